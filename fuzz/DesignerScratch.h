#pragma once
// A designer document on the page surface of this process, keeping its undo snapshots and pictures in
// the scratch folder: what the harnesses of the designer's readers open their inputs in.
#include "fuzz/Harnesses.h"

#include "designer/elements/ActivePage.h"

#include <QDir>

#include <memory>
#include <string>

namespace fuzz {

// The window and the surface with its template controls are made once: each input is opened in a
// document of its own over them and closed again as the designer closes a document before it opens
// the next, so that no page is left on the surface for the next input to find.
struct DesignerSurface {
    designer::NullDocumentWindow window;
    designer::frmDesign surface;

    // Kept to the end of the process, as the application is.
    static DesignerSurface& Shared() {
        static DesignerSurface* shared = new DesignerSurface;
        return *shared;
    }
};

struct DesignerScratch {
    DesignerScratch()
        : undo(ScratchFolder() + "Undos/1/"), window(DesignerSurface::Shared().window),
          surface(DesignerSurface::Shared().surface), doc(window, [this](designer::ActiveDocument& d) {
              designer::PageSession session;
              session.undoFolder = undo;
              session.graphicsFolder = ScratchFolder() + "Graphics/";
              return std::make_unique<designer::ActivePage>(d, window, surface, session);
          }) {
        QDir().mkpath(QString::fromStdString(undo));
    }
    ~DesignerScratch() {
        surface.hide();
        doc.CloseDocument();
    }
    DesignerScratch(const DesignerScratch&) = delete;
    DesignerScratch& operator=(const DesignerScratch&) = delete;

    designer::ActivePage& Page() { return static_cast<designer::ActivePage&>(doc.Page()); }

    const std::string undo;
    designer::NullDocumentWindow& window;
    designer::frmDesign& surface;
    designer::ActiveDocument doc;
};

} // namespace fuzz
