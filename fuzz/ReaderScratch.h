#pragma once
// A form document on the reader's page surface of this process: what the harnesses of the reader's
// page readers show their inputs in.
#include "fuzz/Harnesses.h"

#include "reader/document/ActiveDocument.h"

namespace fuzz {

struct QuietShell : reader::DocumentShell {
    std::string macAddress() override { return "00-1A-2B-3C-4D-5E"; }
    std::string documentsFolder() override { return ScratchFolder(); }
    bool sessionLogOn() override { return false; }
};

// The surface with its template controls is made once: each input is shown in a document of its own
// over it and closed again as the reader closes a document before it opens the next, which unloads the
// page's controls and forgets the faces and pictures the document's boxes kept.
struct ReaderScratch {
    ReaderScratch() : doc(shell, Surface()) { ScratchFolder(); }
    ~ReaderScratch() { doc.CloseDocument(); }
    ReaderScratch(const ReaderScratch&) = delete;
    ReaderScratch& operator=(const ReaderScratch&) = delete;

    // Kept to the end of the process, as the application is.
    static reader::frmDesign& Surface() {
        static reader::frmDesign* surface = new reader::frmDesign;
        return *surface;
    }

    QuietShell shell;
    reader::ActiveDocument doc;
};

} // namespace fuzz
