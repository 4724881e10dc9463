// A continuation page: a copy of one add page of the footer inserted after the shown page, its rows
// moved behind those of the other pages.
#include "reader/document/ActiveDocument.h"
#include "reader/document/ContinuationPage.h"

#include "common/text/TagText.h"

#include <stdexcept>

namespace reader {

namespace {

// The add page's number and size from "Page n^size"; a key without a whole size is refused.
std::pair<std::string, long long> ParsePageKey(const std::string& key) {
    const std::size_t caret = key.find('^');
    if (caret == std::string::npos)
        throw std::runtime_error("The continuation page " + key + " names no page size.");
    std::string number = key.substr(0, caret);
    for (std::size_t at = number.find("Page "); at != std::string::npos; at = number.find("Page "))
        number.erase(at, 5);
    const std::string size = key.substr(caret + 1, key.find('^', caret + 1) - caret - 1);
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(size, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != size.size() || value <= 0 || value > 2147483647LL)
        throw std::runtime_error("The continuation page " + key + " has no valid page size.");
    return {number, value};
}

} // namespace

void ActiveDocument::InsertContinuationPage(const std::string& pageKey, const ContinuationPageRequest& request) {
    const auto [number, size] = ParsePageKey(pageKey);
    std::string compressed = common::GetValue("PAGE_" + number, DocumentFooter);
    if (number.empty() || compressed.empty())
        throw std::runtime_error("The form holds no add page " + number + ".");
    if (!page_ || !request.navigate)
        throw std::runtime_error("No page is shown.");
    const int start = currentPageNumber_;

    // Only the pressed push button leaves its page, not what else a Shift press selected.
    PushButtons& buttons = page_->PageControls().PushButtons();
    for (int position = 1; position <= buttons.Count(); ++position)
        if (buttons.Item(position)->vbIndex == request.pressedButton) {
            buttons.Remove(position);
            page_->SetIsDirty(true);
            break;
        }

    // One entry more; the pages after the start page move back by one, their keys stay.
    const StoredPage last = pages_.Item(pages_.Count());
    pages_.Add(last.Key + 1, 0, {}).SetTextFrom(last);
    const int count = pages_.Count();
    for (int p = count - 1; p >= start + 2; --p) {
        StoredPage& to = pages_.Item(p);
        to.SetTextFrom(pages_.Item(p - 1));
    }
    StoredPage& copy = pages_.Item(start + 1);
    copy.SetCompressedText(std::move(compressed));
    copy.DecompressedSize = size;
    copy.IsAddPage = false;

    if (request.returnToStartPage)
        surface_.hide();
    request.navigate(start + 1);
    if (currentPageNumber_ != start + 1) {
        // refused: the store is put back as it was and nothing is renumbered
        for (int p = start + 1; p < count; ++p) {
            StoredPage& to = pages_.Item(p);
            to.SetTextFrom(pages_.Item(p + 1));
        }
        pages_.Remove(count);
        surface_.show();
        throw std::runtime_error("The continuation page cannot be shown now.");
    }
    if (request.returnToStartPage)
        surface_.hide();
    if (request.renumbering)
        request.renumbering->RenumberRows(*this);
    page_->SetIsDirty(true);
    if (request.returnToStartPage)
        request.navigate(start);
    surface_.show();
    isDirty_ = true;
}

} // namespace reader
