#include "fuzz/Harnesses.h"

#include "designer/elements/ActivePage.h"

#include "common/PageCompression.h"

#include <QDir>

namespace fuzz {

int FuzzDesignerPage(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const std::string& folder = ScratchFolder();
    const std::string undo = folder + "Undos/1/";
    QDir().mkpath(QString::fromStdString(undo));
    const std::string text = Bytes(data, size);

    designer::NullDocumentWindow window;
    designer::frmDesign surface;
    designer::ActiveDocument doc(window, [&](designer::ActiveDocument& d) {
        designer::PageSession session;
        session.undoFolder = undo;
        session.graphicsFolder = folder + "Graphics/";
        return std::make_unique<designer::ActivePage>(d, window, surface, session);
    });
    doc.Pages().Add(1, static_cast<long>(text.size()), common::CompressPage(text));
    doc.SetCurrentPageNumberNoNav(1);
    auto& page = static_cast<designer::ActivePage&>(doc.Page());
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
