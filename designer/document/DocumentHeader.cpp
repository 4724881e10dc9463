// The document header: the header's values written and read through its description, with what a
// save adds of its own (this designer's version, this machine, the save's stamp, the workflow name).
#include "designer/document/ActiveDocument.h"
#include "designer/document/HeaderValues.h"

#include "common/system/Adapter.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/GeneralDate.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

namespace designer {

namespace pg = common::page;

std::string ActiveDocument::WriteDocHeader() {
    pg::DocumentHeaderValues written = header_;
    written.DesignerVersion = kDesignerVersion;
    written.ID_Code = common::GetMACAddress();
    written.DateLastModified += "|" + common::GeneralDate();
    written.WorkflowName = WorkflowFieldValue(header_.WorkflowName, header_.Name);
    std::string h;
    h.reserve(4096 + footerText_.size() / 64);
    pg::WriteDocumentHeader(h, written, pg::Program::Designer);
    return h;
}

void ActiveDocument::LoadDocHeaderData(const std::string& nameOfFile) {
    const std::string header = common::GetValue("DOCUMENT_HEADER", documentText_);
    // A value that must convert and does not stops the reading; what was read before it stays.
    const auto read = [&](pg::HeaderStage stage) {
        const std::vector<pg::Problem> refused =
            pg::ReadDocumentHeader(header_, header, pg::Program::Designer, stage);
        if (!refused.empty())
            RefuseHeaderValue(common::GetValue(refused.front().property, header), refused.front().property);
    };
    read(pg::HeaderStage::Lock);

    if (header_.ProtectionLevel == 2) {
        const std::optional<QString> answer =
            common::InputBox(QStringLiteral("Please enter the password below and press the OK button\r\nor "
                                            "press the CANCEL button to escape."),
                             QStringLiteral("PASSWORD NEEDED"), {}, true);
        const std::string typed = answer ? common::ToAnsi(answer->trimmed()) : std::string();
        // An empty answer is a cancel; a wrong one is refused, and said so.
        if (typed.empty() || !common::VerifyPassword(header_.Password, typed)) {
            if (!typed.empty())
                common::MsgBox(QStringLiteral("The password does not open this form."), common::MsgButtons::OK,
                               common::MsgIcon::Critical, QStringLiteral("PASSWORD INCORRECT"));
            documentText_.clear();
            return;
        }
        typedPassword_ = typed;
    }

    read(pg::HeaderStage::Rest);
    // The name is the file's; the folder and the lock on moves take their setters' effects.
    SetNameOfDocument(common::GetFileName(nameOfFile));
    SetReturnFTPDirectory(header_.FTPDirectory);
    SetSuspendMoves(header_.SuspendMoves != 0);
}

} // namespace designer
