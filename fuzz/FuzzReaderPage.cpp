#include "fuzz/Harnesses.h"

#include "reader/document/ActiveDocument.h"

#include "common/PageCompression.h"

namespace fuzz {

namespace {

struct QuietShell : reader::DocumentShell {
    std::string macAddress() override { return "00-1A-2B-3C-4D-5E"; }
    std::string documentsFolder() override { return ScratchFolder(); }
    bool sessionLogOn() override { return false; }
};

} // namespace

int FuzzReaderPage(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    ScratchFolder();
    const std::string text = Bytes(data, size);

    QuietShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc(shell, surface);
    doc.Pages().Add(1, static_cast<long long>(text.size()), common::CompressPage(text));
    doc.GoToPage(1);
    doc.Page().PageSave();
    return 0;
}

} // namespace fuzz
