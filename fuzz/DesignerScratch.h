#pragma once
// A designer document on the page surface of this process, keeping its undo snapshots and pictures in
// the scratch folder: what the harnesses of the designer's readers open their inputs in.
#include "fuzz/Harnesses.h"

#include "designer/elements/ActivePage.h"

#include <QCoreApplication>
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
    // The undo snapshots' folder, made once: nothing a document does removes it.
    const std::string undo = [] {
        std::string folder = ScratchFolder() + "Undos/1/";
        QDir().mkpath(QString::fromStdString(folder));
        return folder;
    }();

    // Kept to the end of the process, as the application is.
    static DesignerSurface& Shared() {
        static DesignerSurface* shared = new DesignerSurface;
        return *shared;
    }
};

struct DesignerScratch {
    DesignerScratch()
        : window(DesignerSurface::Shared().window), surface(DesignerSurface::Shared().surface),
          doc(window, [this](designer::ActiveDocument& d) {
              designer::PageSession session;
              session.undoFolder = DesignerSurface::Shared().undo;
              session.graphicsFolder = ScratchFolder() + "Graphics/";
              return std::make_unique<designer::ActivePage>(d, window, surface, session);
          }) {}
    // The events the input left are delivered as the designer's event loop delivers them between two
    // documents. Left waiting, each showing of the surface leaves one more behind for it, and every
    // control unloaded or event posted afterwards searches the whole queue.
    ~DesignerScratch() {
        surface.hide();
        doc.CloseDocument();
        QCoreApplication::sendPostedEvents();
    }
    DesignerScratch(const DesignerScratch&) = delete;
    DesignerScratch& operator=(const DesignerScratch&) = delete;

    designer::ActivePage& Page() { return static_cast<designer::ActivePage&>(doc.Page()); }

    designer::NullDocumentWindow& window;
    designer::frmDesign& surface;
    designer::ActiveDocument doc;
};

} // namespace fuzz
