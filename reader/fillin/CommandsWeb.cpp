// Push-button commands that go to a web address: a template filled with the document's fields and
// system values, and a post of every field in the address's query.
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActiveDocument.h"
#include "reader/fillin/FieldCollection.h"
#include "reader/fillin/UrlEncode.h"

#include "common/dialogs/Dialogs.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <stdexcept>

namespace reader {

namespace {

// Every occurrence of `token`, found in any letter case, becomes `value`; the rest keeps its case.
void ReplaceToken(QString& text, const QString& token, const QString& value) {
    // The search goes on behind the inserted value, so a value that contains the token itself is
    // not replaced again and the loop ends.
    for (qsizetype at = text.indexOf(token, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(token, at + value.size(), Qt::CaseInsensitive))
        text.replace(at, token.size(), value);
}

} // namespace

// Fills the bracketed names in the address, fields first and system values second, and then goes
// there. An error while the fields are collected is shown and logged, but the address is still
// opened with the system values filled in.
void CommandInterpreter::ExecuteHTTP(const QString& parameter) {
    ActiveDocument& document = Document();
    auto report = [&document](const std::exception& e) {
        const QString description = QString::fromStdString(e.what());
        common::MsgBox(description, common::MsgButtons::OK, common::MsgIcon::Information, "ExecuteHTTP command");
        document.WriteSysLog("Error in the ExecuteHTTP command: " + description.toStdString());
    };
    document.WriteSysLog("ExecuteHTTP Begins");
    QString address = parameter;
    try {
        // Only fields that are not repeating take part. The shown page is read from its controls,
        // so entries not yet stored count. The name is encoded before the comparison, so the
        // address must hold it in encoded form.
        for (const DocumentField& field : CollectDocumentFields(document, false, ShownPage::Controls))
            ReplaceToken(address, "[" + URLEncode(field.name) + "]", URLEncode(field.value));
        // Removes only brackets with nothing between them; a name that matches no field stays in
        // the address.
        address.remove("[]");
    } catch (const std::exception& e) {
        report(e);
    }
    // Date and time come from a single clock reading, so they cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale c = QLocale::c();
    const std::pair<const char*, QString> system[] = {
        {"[SysDate]", c.toString(now.date(), "yyyy-MM-dd")},
        {"[SysTime]", c.toString(now.time(), "HH:mm:ss")},
        {"[SysFormID]", QString::fromStdString(document.DocumentGUID)},
        {"[SysMACAddress]", QString::fromStdString(document.Shell().macAddress())},
        {"[SysLANID]", LoginName()},
        {"[SysVarSession]", state_.SysVarSession},
        {"[SysUploadCopyPathAndFile]", state_.SysUploadCopyPathAndFile},
    };
    for (const auto& [token, value] : system)
        ReplaceToken(address, token, URLEncode(value));
    host_.GoToAddress(address);
    document.WriteSysLog("ExecuteHTTP Ends");
}

// Builds the query from a fixed head and one name=value pair per non-repeating field. The
// parameter must come without a query of its own, since "?" is always appended.
void CommandInterpreter::HTTPPost(const QString& parameter) {
    ActiveDocument& document = Document();
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale c = QLocale::c();
    // Each call makes a new identifier of 32 upper-case hex digits, without braces or hyphens.
    QString address = parameter + "?sw_ID_of_Returner=" + QString::fromStdString(document.Shell().macAddress()) +
                      "&sw_Form_ID =" + QUuid::createUuid().toString(QUuid::Id128).toUpper() +
                      "&sw_Date_of_Return=" + c.toString(now.date(), "yyyyMMdd") +
                      "&sw_Time_of_Return=" + URLEncode(c.toString(now.time(), "HH:mm:ss"));
    try {
        for (const DocumentField& field : CollectDocumentFields(document, false, ShownPage::Controls))
            address += "&" + URLEncode(field.name) + "=" + URLEncode(field.value);
    } catch (const std::exception& e) {
        // Unlike in ExecuteHTTP the error is only logged, and the address is opened with what it
        // holds so far.
        document.WriteSysLog(std::string("Error in the HTTPPost command: ") + e.what());
    }
    host_.GoToAddress(address);
}

} // namespace reader
