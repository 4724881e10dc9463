#include "designer/shell/ShellSeams.h"

#include "designer/document/ActiveDocument.h"

#include "common/Dialogs.h"
#include "common/Text.h"
#include "common/WorkingFolder.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace designer {

namespace {

ProcessStarter& Starter() {
    static ProcessStarter s = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return s;
}

UrlOpener& Opener() {
    static UrlOpener o = [](const QString& target) {
        const QUrl url = target.contains(QStringLiteral("://")) ? QUrl(target) : QUrl::fromLocalFile(target);
        QDesktopServices::openUrl(url);
    };
    return o;
}

// Until the full dialog is there: a name for a new document on a letter-size page (8.5 x 11 inches
// at 96 pixels an inch), nothing to edit for an open one.
bool PlainProperties(ActiveDocument& document, bool isNew) {
    if (!isNew) {
        common::MsgBox(QStringLiteral("Document: ") + common::FromAnsi(document.NameOfDocument()));
        return false;
    }
    const std::string documents = common::WorkingFolder() + "Documents/";
    int n = 1;
    while (QFile::exists(QString::fromLocal8Bit((documents + "Form_" + std::to_string(n) + ".dsgn").c_str())))
        ++n;
    const std::optional<QString> name = common::InputBox(QStringLiteral("Please give this file a name."),
                                                         QStringLiteral("Document Properties"),
                                                         QStringLiteral("Form_%1").arg(n));
    if (!name || name->trimmed().isEmpty())
        return false;
    document.SetNameOfDocument(common::ToAnsi(name->trimmed()));
    document.SetPathOfDocument(documents);
    document.SetDefaultPageWidth(816);
    document.SetDefaultPageHeight(1056);
    document.SetDefaultPageType("Letter");
    document.InsertNewPage();
    return true;
}

DocumentPropertiesDialog& Properties() {
    static DocumentPropertiesDialog d = PlainProperties;
    return d;
}

} // namespace

SelectionCommands& Selection() {
    static SelectionCommands commands;
    return commands;
}

void SetSelectionCommands(SelectionCommands commands) {
    Selection() = std::move(commands);
}

void SetProcessStarter(ProcessStarter starter) { Starter() = std::move(starter); }
bool StartProgram(const QString& program, const QStringList& arguments) { return Starter()(program, arguments); }
void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }
void OpenWithDesktop(const QString& fileOrUrl) { Opener()(fileOrUrl); }
void SetDocumentPropertiesDialog(DocumentPropertiesDialog dialog) { Properties() = std::move(dialog); }
bool ShowDocumentProperties(ActiveDocument& document, bool isNew) { return Properties()(document, isNew); }

} // namespace designer
