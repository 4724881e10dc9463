#include "fuzz/DesignerScratch.h"

namespace fuzz {

int FuzzDesignFile(const std::uint8_t* data, std::size_t size) {
    const Sealed in = ReadSealed(data, size);
    // The plain variant cancels every question; the protected one answers the password questions.
    QuietDialogs quiet(in.passwordProtected);
    const std::string& folder = ScratchFolder();
    const std::string path = WriteScratchFile(
        "Design.dsgn", SealDocument(in.body, common::ContainerKind::Design, in.passwordProtected));

    DesignerScratch scratch;
    designer::ActiveDocument& doc = scratch.doc;
    doc.SetBackupPath(folder + "Backup.dsgn");
    // A file that does not open is refused with a message; one that opens must save again.
    if (doc.DocumentSetUp(path, 1))
        doc.DocumentSave(1);
    return 0;
}

} // namespace fuzz
