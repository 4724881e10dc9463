#include "fuzz/DesignerScratch.h"

namespace fuzz {

int FuzzDesignerPage(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const std::string text = Bytes(data, size);

    DesignerScratch scratch;
    designer::ActiveDocument& doc = scratch.doc;
    doc.Pages().Add(1, static_cast<long>(text.size()), StoredPageBytes(text));
    doc.SetCurrentPageNumberNoNav(1);
    auto& page = scratch.Page();
    try {
        page.Retrieve(1, {}, {});
    } catch (const std::exception&) {
        return 0; // a page that does not convert is refused, as opening a document refuses it
    }
    // What was read must write back.
    (void)page.PageText();
    page.PageSave(false);
    return 0;
}

} // namespace fuzz
