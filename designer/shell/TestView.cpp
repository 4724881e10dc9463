// View > What the Audience Will See: a throw-away form document shown in the reader.
#include "designer/shell/frmMain.h"

#include "designer/shell/ShellSeams.h"
#include "designer/support/Programs.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace designer {

void frmMain::mnuAudienceView_Click() {
    if (!document_)
        return;
    common::MsgBox(QStringLiteral("The form you are about to see is only a test version. DO NOT distribute it. It "
                                  "is not compiled and it has not been error-checked.\r\n\r\nTo make a "
                                  "distributable form, please go to FILE ---> COMPILE VELMORA FORM.\r\n\r\nAlso note "
                                  "that file control features have been disabled in the following screen to block "
                                  "distribution."),
                   common::MsgButtons::OK, common::MsgIcon::None, QStringLiteral("CAUTION"), 1, this);
    const auto notFound = [this] {
        common::MsgBox(QStringLiteral("Reader not found."), common::MsgButtons::OK, common::MsgIcon::Information,
                       QStringLiteral("Unable to show form"), 1, this);
    };
    try {
        // The person who set the password is not asked for it again by the copy.
        if (!document_->MakeVelmoraForm(1, true)) {
            notFound();
            return;
        }
        const std::string folder = ReaderFolder(RunningProgramFolder());
        const QString reader = QString::fromLocal8Bit((folder + "/fillwright").c_str());
        const QString copy = QString::fromLocal8Bit((common::WorkingFolder() + "TempFile.kwf").c_str());
        // No file association carries the test switch, so only the reader itself can show the copy.
        if (!QFileInfo(reader).isExecutable() || !StartProgram(reader, {copy, QStringLiteral("-t")}))
            notFound();
    } catch (const std::exception&) {
        notFound();
    }
    SetBar(100);
}

} // namespace designer
