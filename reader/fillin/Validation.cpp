/*
 * Finds the fields whose value is still exactly the instruction text that config.ini holds for
 * them and reports them to the user. ConfirmResumeSubmission looks for the button that asks for
 * this check and, after a Yes, calls TallywrightValidate. That collects the fields, looks them up
 * by table and name, gathers the matches in one text and then either shows a message or writes the
 * text to FieldList.txt and opens it.
 */
#include "reader/fillin/Validation.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/fillin/FieldCollection.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/text/Ini.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>

namespace reader {

namespace {

constexpr const char* kResumeCheck = "ValidateFields:Tallywright";

// An entry of nothing but blanks or null characters comes out empty, which the check takes as no
// instruction.
QString Setting(const std::string& ini, const QString& section, const QString& key) {
    QString value = common::FromAnsi(
        common::ReadProfileString(ini, common::ToAnsi(section), common::ToAnsi(key), {}, 254));
    value.remove(QChar(0));
    return value.trimmed();
}

// The report's name for a table: the main table is "top", a child table its own name.
QString SectionName(const QString& table) {
    // The prefix with the underscore has to go first: "Tallywright_Work" becomes "work" and
    // "Tallywright" becomes "top", while in the other order the first would come out as
    // "top_work".
    QString s = table.toLower();
    s.remove("tallywright_");
    s.replace("tallywright", "top");
    return s;
}

} // namespace

void TallywrightValidate(ActiveDocument& document, const QString& prefix, const std::string& dataFolder) {
    auto report = [&document](const std::exception& e) {
        const QString description = QString::fromStdString(e.what());
        common::MsgBox(description, common::MsgButtons::OK, common::MsgIcon::Information,
                       "TallywrightValidate command");
        document.WriteSysLog("Error in the TallywrightValidate command: " + description.toStdString());
    };
    std::vector<DocumentField> fields;
    try {
        fields = CollectDocumentFields(document, false, ShownPage::Controls);
        const std::vector<DocumentField> repeating =
            CollectDocumentFields(document, true, ShownPage::Controls);
        // Repeating fields follow the others, which fixes the numbering of the list. If only their
        // collection throws, the fields gathered before it are still checked.
        fields.insert(fields.end(), repeating.begin(), repeating.end());
    } catch (const std::exception& e) {
        report(e);
    }
    const std::string ini = common::FindFileIgnoringCase(dataFolder, "config.ini");
    QString text = "Before you submit this database, you'll need to address the following issues.\r\n\r\n";
    const qsizetype header = text.size();
    int issues = 0;
    for (const DocumentField& field : fields) {
        const QString &table = field.table, &name = field.name, &value = field.value;
        const QString key = table + "-" + name;
        // Passes over keys such as "-", from a field without table and name, or "A-B".
        if (key.size() <= 3)
            continue;
        const QString instruction = Setting(ini, prefix + "_Validate", key);
        if (instruction.isEmpty() || value != instruction)
            continue;
        // The label is looked up by the field name alone, so fields of the same name in different
        // tables share one.
        text += QString::number(++issues) + ") In the " + SectionName(table) + " section, the " +
                Setting(ini, prefix + "_Labels", name) + " field still contains instruction text (" + value +
                "). Please delete this text and insert the requested information.\r\n";
    }
    if (text.size() == header) {
        common::MsgBox("Good. The fields are clear of instructional text.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Results");
        return;
    }
    // The folder and the file name are joined as they are, so dataFolder has to end in a
    // separator.
    const std::string path = dataFolder + "FieldList.txt";
    try {
        common::WriteFileAtomically(path, common::ToAnsi(text + "\r\n"));
    } catch (const std::exception& e) {
        report(e);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        report(std::runtime_error("File not found: " + path + " cannot be opened."));
}

void ConfirmResumeSubmission(ActiveDocument& document, const std::string& dataFolder) {
    if (!document.HasPage())
        return;
    for (auto& e : document.Page().PageControls().PushButtons()) {
        if (e->values.Formula != kResumeCheck)
            continue;
        const auto answer = common::MsgBox("Before submitting this resume, you need to verify that you have \r\n"
                                           "overwritten all of the instructional text with your responses. \r\n\r\n"
                                           "Are you ready to check?",
                                           common::MsgButtons::YesNo, common::MsgIcon::Question,
                                           "Are you ready to submit your resume?");
        if (answer == common::MsgAnswer::Yes)
            TallywrightValidate(document, "Tallywright", dataFolder);
        // The first matching button settles it, so a page with several of them asks once.
        return;
    }
}

} // namespace reader
