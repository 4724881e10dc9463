#include "fuzz/Harnesses.h"

#include "resume/intake/ResumeDocument.h"

namespace fuzz {

int FuzzResumeDocument(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const Sealed in = ReadSealed(data, size);
    const std::string path = WriteScratchFile(
        "Resume.kwf", SealDocument(in.body, common::ContainerKind::Form, in.passwordProtected));

    // The intake's document password is the one the protected variant is sealed with; a second try at
    // the prompt is cancelled.
    resume::ResumeDocument doc;
    resume::ReadResumeDocument(doc, path, in.passwordProtected ? kDocumentPassword : "",
                               [] { return std::optional<std::string>(); });
    if (!doc.Readable())
        return 0;
    (void)resume::GetPrimaryTable(doc.TableNameList(), doc.RowNumberList(), doc.databaseName);
    return 0;
}

} // namespace fuzz
