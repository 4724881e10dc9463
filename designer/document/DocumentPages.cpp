// Building the page store from an opened body, and page insertion, deletion and add-page flags.
#include "designer/document/ActiveDocument.h"
#include "designer/document/BlankPage.h"
#include "designer/document/HeaderValues.h"

#include "common/crypto/Container.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"

#include <memory>
#include <stdexcept>

namespace designer {

namespace {

// A stated page size, or -1 when the entry is missing or not a whole number; such a page is refused
// with a message when it is shown, instead of being decompressed on a guess.
long SizeEntry(const std::vector<std::string>& sizes, std::size_t k) {
    if (k >= sizes.size())
        return -1;
    try {
        return StrictLong(sizes[k], "PAGE_SIZES");
    } catch (const std::invalid_argument&) {
        return -1;
    }
}

} // namespace

void ActiveDocument::BuildPageStore() {
    const std::vector<std::string> sizes = common::SplitBarList(header_.PageSizes);
    const std::vector<std::string> flags = common::SplitBarList(header_.AddPageList);
    StoredPages& store = Pages();
    // The pages keep their bytes where they lie in the body, which they share from here on.
    const auto body = std::make_shared<const std::string>(std::move(documentText_));
    documentText_.clear();
    int k = 1;
    for (const common::PageBlockView& block : common::PageBlockViews(*body)) {
        // The pages run from 1 without a gap; the first missing number ends the store.
        if (block.addPage || block.number != k)
            break;
        StoredPage& page = store.Add(k, SizeEntry(sizes, static_cast<std::size_t>(k)), {});
        page.ShareCompressedText(body, block.compressed);
        if (static_cast<std::size_t>(k) < flags.size())
            if (const auto flag = FlagValue(flags[static_cast<std::size_t>(k)]))
                page.SetIsAddPage(*flag);
        ++k;
    }
}

void ActiveDocument::ApplyAddPageList() {
    if (header_.AddPageList.find('|') == std::string::npos || !pages_)
        return;
    const std::vector<std::string> flags = common::SplitBarList(header_.AddPageList);
    for (int i = 1; i <= pages_->Count(); ++i) {
        if (static_cast<std::size_t>(i) >= flags.size())
            break;
        if (const auto flag = FlagValue(flags[static_cast<std::size_t>(i)]))
            pages_->Item(i).SetIsAddPage(*flag);
    }
}

bool ActiveDocument::InsertNewPage() {
    if (isDirty_ && page_) {
        page_->PageSave(false);
        // A page still dirty could not be stored; a clean one is in the store already.
        if (page_->IsDirty())
            return false;
    }
    // The place a deleted page was taken from moves with the new one.
    deletedPage_.reset();
    long width = header_.DefaultPageWidth, height = header_.DefaultPageHeight, color = kWhite;
    if (currentPageNumber_ >= 1) {
        width = Page().Width();
        height = Page().Height();
        color = Page().BackColor();
    }
    const std::string text = BlankPageText(width, height, color);
    std::string compressed = common::CompressPage(text);
    if (currentPageNumber_ == Pages().Count()) {
        const int n = currentPageNumber_ + 1;
        SetCurrentPageNumber(n);
        Pages().Add(n, static_cast<long>(text.size()), std::move(compressed));
        ReplacePage().Retrieve(n, {}, {});
    } else {
        AddPageInMiddleOfDocument();
    }
    return true;
}

void ActiveDocument::AddPageInMiddleOfDocument() {
    StoredPages& store = Pages();
    const int n = currentPageNumber_;
    {
        const StoredPage& last = store.Item(store.Count());
        const int key = last.PageKey() + 1;
        const long size = last.DecompressedSize();
        std::string text = last.CompressedText();
        const bool add = last.IsAddPage();
        store.Add(key, size, std::move(text)).SetIsAddPage(add);
    }
    for (int i = store.Count() - 1; i >= n + 2; --i) {
        StoredPage& to = store.Item(i);
        const StoredPage& from = store.Item(i - 1);
        to.SetCompressedText(from.CompressedText());
        to.SetDecompressedSize(from.DecompressedSize());
        to.SetIsAddPage(from.IsAddPage());
    }
    const bool addFlag = Page().IsAddPage();
    const std::string text =
        BlankPageText(header_.DefaultPageWidth, header_.DefaultPageHeight, kWhite, addFlag);
    StoredPage& fresh = store.Item(n + 1);
    fresh.SetCompressedText(common::CompressPage(text));
    fresh.SetDecompressedSize(static_cast<long>(text.size()));
    fresh.SetIsAddPage(addFlag);
    GoToPage(n + 1);
    Page().SetIsDirty(true);
}

void ActiveDocument::DeleteCurrentPage() {
    if (Pages().Count() == 1) {
        const auto answer = common::MsgBox(
            QStringLiteral("When the document only has one page, the most that you can do is clear the page. "
                           "Would you like to do that?"),
            common::MsgButtons::YesNo, common::MsgIcon::None,
            QStringLiteral("Can't delete the only page of a single page document."));
        SetIsDirty(true);
        if (answer == common::MsgAnswer::Yes) {
            Page().ClearPage();
            SetIsDirty(true);
        }
        return;
    }
    // The page as shown is what a later undo brings back.
    if (!Page().StoreIfDirty())
        return;
    const std::string controls = common::GetValue("CONTROLS", Pages().Item(currentPageNumber_).PageText());
    if (controls.find_first_not_of(" \t\r\n") != std::string::npos &&
        common::MsgBox(QStringLiteral("Page ") + QString::number(currentPageNumber_) +
                           QStringLiteral(" holds fields. Do you want to delete it with everything on it?\r\n"
                                          "Edit > Undo brings it back."),
                       common::MsgButtons::YesNo, common::MsgIcon::Question, QStringLiteral("Delete This Page"),
                       2) != common::MsgAnswer::Yes)
        return;
    ReplacePage();
    deletedAt_ = currentPageNumber_;
    deletedPage_ = Pages().Take(currentPageNumber_);
    const int n = currentPageNumber_ > Pages().Count() ? currentPageNumber_ - 1 : currentPageNumber_;
    SetCurrentPageNumber(n);
    Page().Retrieve(n, {}, {});
    SetIsDirty(true);
}

bool ActiveDocument::RestoreDeletedPage() {
    if (!deletedPage_)
        return false;
    if (page_ && !page_->StoreIfDirty())
        return false;
    ReplacePage();
    Pages().Put(deletedAt_, std::move(deletedPage_));
    SetCurrentPageNumber(deletedAt_);
    Page().Retrieve(deletedAt_, {}, {});
    SetIsDirty(true);
    return true;
}

} // namespace designer
