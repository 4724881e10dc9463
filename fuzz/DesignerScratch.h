#pragma once
// A designer document on one page surface, keeping its undo snapshots and pictures in the scratch folder:
// what the harnesses of the designer's readers open their inputs in.
#include "fuzz/Harnesses.h"

#include "designer/elements/ActivePage.h"

#include <QDir>

#include <memory>
#include <string>

namespace fuzz {

struct DesignerScratch {
    DesignerScratch()
        : undo(ScratchFolder() + "Undos/1/"), doc(window, [this](designer::ActiveDocument& d) {
              designer::PageSession session;
              session.undoFolder = undo;
              session.graphicsFolder = ScratchFolder() + "Graphics/";
              return std::make_unique<designer::ActivePage>(d, window, surface, session);
          }) {
        QDir().mkpath(QString::fromStdString(undo));
    }

    designer::ActivePage& Page() { return static_cast<designer::ActivePage&>(doc.Page()); }

    const std::string undo;
    designer::NullDocumentWindow window;
    designer::frmDesign surface;
    designer::ActiveDocument doc;
};

} // namespace fuzz
