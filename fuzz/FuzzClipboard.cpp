#include "fuzz/DesignerScratch.h"

namespace fuzz {

int FuzzClipboard(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const std::string copy = WriteScratchFile("copy.xml", Bytes(data, size));

    DesignerScratch scratch;
    designer::ActiveDocument& doc = scratch.doc;
    // The page pasted onto is white, the colour the surface is left in when a page is closed: a
    // page of another colour would send a change of palette through every control on the surface twice
    // an input, as it opens and as it closes, work that is not the paste's. A copy file that states a
    // colour still brings it.
    static const std::string empty =
        "<PAGE_HEADER>\r\n\t<WIDTH>850</WIDTH>\r\n\t<HEIGHT>1100</HEIGHT>\r\n"
        "\t<BACK_COLOR>16777215</BACK_COLOR>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
    static const std::string stored = StoredPageBytes(empty);
    doc.Pages().Add(1, static_cast<long>(empty.size()), stored);
    doc.SetCurrentPageNumberNoNav(1);
    auto& page = scratch.Page();
    page.Retrieve(1, {}, {});
    // Pasted twice, so that the second paste finds the names and numbers of the first taken.
    for (int paste = 0; paste < 2; ++paste) {
        try {
            page.Retrieve(1, copy, "Yes");
        } catch (const std::exception&) {
            return 0; // a copy file that does not convert is refused, as the paste reports it
        }
    }
    // What was pasted must write back.
    (void)page.PageText();
    page.PageSave(false);
    return 0;
}

} // namespace fuzz
