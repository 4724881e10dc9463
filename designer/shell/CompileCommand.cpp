// File > Compile: the checks that a design must pass before it becomes a form document, and the
// reports on its fields and labels.
#include "designer/shell/frmMain.h"

#include "designer/shell/DataObjectArrays.h"
#include "designer/shell/ShellSeams.h"
#include "designer/support/Catalogues.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/Ini.h"
#include "common/text/Names.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace designer {

namespace {

// Caption of the boxes that block a compile; the two warnings that can be passed carry their own.
const QString kRefusal = QStringLiteral("Can't compile, yet. Form needs adjustment.");

QString A(const std::string& bytes) {
    return common::FromAnsi(bytes);
}

// A problem list counts when it is longer than 3 characters and is shown without its separator.
bool Listed(const std::string& list) {
    return list.size() > 3;
}
// The callers end each entry with ", " or a line break, both two characters long: "ORDERS, " is
// shown as "ORDERS".
std::string Shown(const std::string& list) {
    return list.substr(0, list.size() - 2);
}

// The entries of a plain catalogue ("|a|b||c|") as a set of whole entries.
bool HasEntry(const std::string& catalogue, const std::string& entry) {
    // The bars around both sides force a match of whole entries: "LabelBox (1)" is not found in
    // "|LabelBox (11)|".
    return ("|" + catalogue + "|").find("|" + entry + "|") != std::string::npos;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string FieldListPath() {
    return common::WorkingFolder() + "FieldList.txt";
}

void OpenReport(const std::string& path) {
    OpenWithDesktop(QString::fromLocal8Bit(path.c_str()));
}

// The entries of the field report (GetDocumentFields' report form) that an earlier line names
// already, in proper case, each after the heading of its page: "Page 2: Name (0) , ".
std::string RedundantFieldsOf(std::string text) {
    std::string result;
    // Tabs and blanks are made equal before the lines are compared, and the heading test below
    // looks for four blanks.
    for (char& c : text)
        if (c == '\t')
            c = ' ';
    // Proper case over blanks, tabs and line breaks: the first letter of each word in capitals.
    bool start = true;
    // Bringing all names to one case makes "ORDER_NO" and "order_no" the same entry, "Order_no";
    // an underscore does not start a new word.
    for (char& c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            start = true;
            continue;
        }
        // The cast to unsigned char is needed because toupper and tolower are undefined for
        // negative values, which a plain char above 127 can have.
        c = start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                  : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        start = false;
    }
    // The lines are read in place; the text outlives them.
    std::vector<std::string_view> lines;
    // Each "\r\n" holds one "\n", so this count plus one is enough room for all the pieces.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const std::string_view all(text);
    for (std::size_t from = 0;;) {
        const std::size_t at = all.find("\r\n", from);
        if (at == std::string_view::npos) {
            lines.push_back(all.substr(from));
            break;
        }
        lines.push_back(all.substr(from, at - from));
        from = at + 2;
    }
    // Every entry line ends in its blank, so lines seen before are whole entries: a set of them
    // answers at once where a search through all earlier lines would grow with the document.
    std::unordered_set<std::string_view> seen;
    seen.reserve(lines.size());
    std::string heading;
    // The piece behind the last line break is left out; for "a\r\nb\r\n" that is the empty third
    // one. The split yields at least one piece, and writing i + 1 < size avoids subtracting from
    // an unsigned size.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.find_first_not_of(' ') == std::string_view::npos)
            continue;
        // insert reports false for a line that is already in the set, and that is what makes it
        // redundant. The first use is never listed, so a name used three times appears twice. The
        // heading belongs to the page of the repeated use, which is where the reader has to look.
        if (seen.insert(line).second) {
            if (line.find("    Page") != std::string_view::npos)
                heading = common::Trim(line);
        } else {
            result.append(heading).append(" ").append(line).append(", ");
        }
    }
    return result;
}

} // namespace

// Runs the checks in a fixed order and leaves at the first one that fails, so the form is written
// only after the last has passed. Two checks are warnings: several parent tables, where the user
// may go on, and long names for Oracle, which never stops the run. Each return leaves only the
// guarded lambda, and the page reading ends with it.
void frmMain::mnuMakeForm_Click() {
    if (!document_)
        return;
    // Any failure inside a check stops the run with the error convention: no form is written from a
    // design that was not checked whole.
    common::Guarded("mnuMakeForm_Click", [this] {
        ActiveDocument& doc = *document_;
        CatalogueNotes& notes = Catalogue();
        // True means that OK was pressed, which the callers take as a wish to see the list. The
        // compile ends with either answer.
        const auto refuse = [this](const std::string& text) {
            return common::MsgBox(A(text), common::MsgButtons::OKCancel, common::MsgIcon::Information, kRefusal, 1,
                                  this) == common::MsgAnswer::OK;
        };
        const auto critical = [this](const std::string& text) {
            common::MsgBox(A(text), common::MsgButtons::OK, common::MsgIcon::Critical, kRefusal, 1, this);
        };

        // The checks read every stored page many times over; each is inflated once.
        std::optional<StoredPageReading> reading(std::in_place);
        // Loaded from the document up front; FieldsThatAre0and1 answers from these arrays further
        // down.
        DataObjectArrays data;
        data.LoadArrays(doc);

        // The field report is made once: it notes the missing names and shows the redundant fields.
        const std::string redundant = RedundantFieldsOf(GetDocumentFields(doc, "Yes"));
        // These notes are a by-product of the GetDocumentFields call above, so the test has to
        // follow it.
        if (!notes.MissingFieldNotes.empty()) {
            if (refuse("One or more field names are missing. Every data entry control must have a field name.\r\n"
                       "Press the OK button to see the list of controls."))
                mnuValidate_Click();
            return;
        }
        if (!redundant.empty()) {
            if (refuse("Before you compile this Velmora Form, you will need to eliminate any redundant fields.\r\n"
                       "Press the OK button to see the fields."))
                mnuValidate_Click();
            return;
        }
        // Called for the table notes it leaves in the catalogue; the returned list is not used
        // here.
        GetDocumentTables(doc);
        if (!notes.MissingTableNotes.empty()) {
            if (refuse("One or more table names are missing. Every data entry control must have a table name.\r\n"
                       "Press the OK button to see the list of controls."))
                mnuValidate_Click();
            return;
        }
        // The text comes back empty when no table mixes row 0 with higher rows. There is no list
        // to open for this problem, so the answer of the box is ignored.
        if (const std::string mixed = data.FieldsThatAre0and1(); !mixed.empty()) {
            refuse("The following tables have problems.\r\n" + mixed +
                   "\r\nA table cannot have fields that are both Row 0 and Row 1 or greater. Parent tables have a "
                   "row number of 0. Child tables have row numbers of 1 or more.");
            return;
        }

        // Several parent tables: a warning the author may pass.
        if (const std::string list = notes.DocumentTableList; list.find('|') != std::string::npos) {
            std::string parents;
            // Entries with "(0)" are the parent tables, and the text before that mark is the name.
            // "A(0)|B(0)|C(1)" gives "A, B, ", cut to "A, B" below.
            for (const std::string& entry : common::SplitBars(list))
                if (const auto at = entry.find("(0)"); at != std::string::npos)
                    parents += entry.substr(0, at) + ", ";
            if (parents.size() >= 2)
                parents.resize(parents.size() - 2);
            // With the last separator gone, a comma that remains means at least two parents; a
            // single "A" passes without a question. Yes stops the compile after a tip, No lets it
            // go on.
            if (parents.find(',') != std::string::npos &&
                common::MsgBox(A("This form is listing different primary tables: " + parents +
                                 ". Typically, this is a mistake. However, \r\nit also may have been what you "
                                 "intended. Do you want to STOP now and take another look?\r\n"),
                               common::MsgButtons::YesNo, common::MsgIcon::Information,
                               QStringLiteral("Warning on Table Structure"), 1, this) == common::MsgAnswer::Yes) {
                common::MsgBox(QStringLiteral(
                                   "TIP: To make the table names uniform in all fields on this page, you should do "
                                   "the following: \r\n\r\n1) From the EDIT Menu, click on SELECT CONTROLS, "
                                   "followed by ALL DATA CONTROLS.\r\n2) From the VIEW Menu, click on PROPERTY "
                                   "WINDOW. \r\n3) In the Property Window, enter the correct value for the "
                                   "''TableName'' property.\r\n4) Click on the word, ''TableName,'' to commit the "
                                   "change."),
                               common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
                return;
            }
        }

        // Reserved words as table names. Without a readable Commands.xml the words are unknown, and a
        // design is not passed unchecked.
        const std::string commandsPath = common::FindFileIgnoringCase(common::WorkingFolder(), "Commands.xml");
        // The file is opened only to learn whether it can be read. Nothing is read through this
        // handle, and it is closed before the words are fetched.
        QFile commands(QString::fromLocal8Bit(commandsPath.c_str()));
        if (!commands.open(QIODevice::ReadOnly)) {
            critical("Commands.xml cannot be read from the working folder, so the table names cannot be checked "
                     "against the reserved words.\r\nPlease restore Commands.xml.");
            return;
        }
        commands.close();
        {
            // Bars at both ends and capitals on both sides compare whole words without regard to
            // case: "Order" is found in "|ORDER|" but not in "|ORDERS|".
            const std::string reserved = "|" + common::Upper(common::GetCommandsValue("ReservedWords")) + "|";
            const std::vector<std::string> tables = common::SplitBars(GetDocumentTables(doc));
            std::string problems;
            // Starts at 1 because piece 0 is what stands before the list's first bar.
            for (std::size_t i = 1; i < tables.size(); ++i) {
                const std::string t = common::Trim(tables[i]);
                if (!t.empty() && reserved.find("|" + common::Upper(t) + "|") != std::string::npos)
                    problems += t + ", ";
            }
            if (Listed(problems)) {
                critical("The following tables have names that will cause problems\r\nwhen used in a database: " +
                         Shown(problems) + "\r\nPlease rename them.");
                return;
            }
        }

        // Runs only while the menu item is checked.
        if (mnuOracleWarning->isChecked()) {
            const std::vector<std::string> fields = common::SplitBars(GetDocumentFields(doc));
            std::string longNames;
            for (std::size_t i = 1; i < fields.size(); ++i) {
                const std::string f = common::Trim(fields[i]);
                // The length counts the name without its row: "CUSTOMER_NAME (0)" has 13
                // characters. A name of 24 passes and one of 25 is listed, which leaves room for
                // the 6 added characters within the limit of 30. An entry without " (" is measured
                // whole.
                if (!f.empty() && f.substr(0, f.find(" (")).size() > 24)
                    longNames += f + ", ";
            }
            if (Listed(longNames) &&
                common::MsgBox(
                    A("*TO TURN THIS SPECIFIC WARNING OFF, PRESS THE ''YES'' BUTTON.*\r\n\r\nIf you plan on using "
                      "this form to populate an Oracle table, then please limit the length of your field and table "
                      "names to 24 characters in length. Oracle has a top limit of 30 characters and the "
                      "Routewright System can add up to 6 characters. \r\n\r\nThe fields in question are \r\n" +
                      Shown(longNames) + ".This is not a problem for other database systems."),
                    common::MsgButtons::YesNo, common::MsgIcon::Information, QStringLiteral("Warning to Oracle Users."),
                    1, this) == common::MsgAnswer::Yes) {
                // Yes switches off the warning in the menu and in the stored settings. The compile
                // continues with either answer.
                mnuOracleWarning->setChecked(false);
                common::WriteIniValue("GENERAL", "OracleWarning", "False");
            }
        }

        // Accessibility references to labels: each must name a label that exists.
        {
            const std::string labels = GetDocumentLabelRefs(doc);
            // Run for the reference list that it leaves in the catalogue, which the loop below
            // reads.
            GetDocumentFields(doc);
            std::string problems;
            // An item reads field, colon, references, and the references are parted by "~" because
            // the bar already parts the items. With labels 1 and 2 on the form, "NAME
            // (0):LBL^LabelBox (2)~LBL^LabelBox (9)" yields one problem, "Ref. to LabelBox (9) in
            // field NAME (0)".
            for (const std::string& raw : common::SplitBars(notes.FieldSec508List)) {
                const std::string item = common::Trim(raw);
                if (item.empty() || item.find("LBL^") == std::string::npos)
                    continue;
                const auto colon = item.find(':');
                const std::string field = item.substr(0, colon);
                const std::string refs = colon == std::string::npos ? std::string() : item.substr(colon + 1);
                for (const std::string& ref : common::SplitBars(Replace(refs, "~", "|"))) {
                    // Other kinds of reference may stand beside the label ones and are not
                    // checked. The four characters cut off next are "LBL^".
                    if (ref.rfind("LBL^", 0) != 0)
                        continue;
                    const std::string target = ref.substr(4);
                    if (!HasEntry(labels, target))
                        problems += "Ref. to " + target + " in field " + field + "\r\n";
                }
            }
            if (Listed(problems)) {
                critical("This problem concerns the Section 508 references in your form fields.\r\n\r\nThe following "
                         "Section 508 references are pointing to non-existent labels.\r\n\r\n" +
                         Shown(problems) +
                         "\r\n\r\nThese bad references will cause error messages if the ''Use Text Reader "
                         "Interface'' option is selected in the Reader. Please go to each form field cited above "
                         "and reset its ''Sec508Refs'' property.");
                return;
            }
        }

        // Field references in push-button command lists.
        {
            // Formulas may refer to labels as well as fields, and they write a label as "lab (3)"
            // where the catalogue has "LabelBox (3)". The labels are therefore rewritten before
            // both lists are put in capitals, and each reference is put in capitals before the
            // lookup.
            const std::string known =
                common::Upper(GetDocumentFields(doc) + Replace(GetDocumentLabelRefs(doc), "LabelBox (", "lab ("));
            std::string problems, button;
            for (const std::string& task : common::SplitBars(GetDocumentFormulas(doc))) {
                // The button's name is remembered for the tasks that follow, since only its first
                // entry carries it. This must stand before the skip below, or later problems would
                // be reported under the previous button.
                if (task.rfind("PushButton (", 0) == 0 && task.find('~') != std::string::npos)
                    button = task.substr(0, task.find('~'));
                if (task.empty() || !common::HasInsertKeyword(task))
                    continue;
                // The three separators are brought to a bar one after another so that one split
                // serves for all: "x:NAME (0)^TOTAL (1)" falls into "x", "NAME (0)" and "TOTAL
                // (1)". The first piece is not a reference and is not looked at.
                const std::vector<std::string> pieces =
                    common::SplitBars(Replace(Replace(Replace(common::Trim(task), ":", "~"), "^", "~"), "~", "|"));
                for (std::size_t i = 1; i < pieces.size(); ++i) {
                    const std::string& p = pieces[i];
                    // Only a piece shaped like a field entry is looked up: no blank at either end,
                    // and its first ")" is its last character. "NAME (0)" qualifies; "(a) + (b)"
                    // does not, because its first ")" comes early. References to push buttons and
                    // pieces with doubled quotes are passed over.
                    if (p.empty() || p.front() == ' ' || p.back() == ' ' || p.find(')') != p.size() - 1 ||
                        p.find("PushButton") != std::string::npos || p.find("''") != std::string::npos)
                        continue;
                    if (!HasEntry(known, common::Upper(p)))
                        problems += button + " refers to field " + p + ", which is not in this form.\r\n";
                }
            }
            if (Listed(problems)) {
                critical("This problem concerns the fields that are being referenced by your button formulas.\r\n\r\n"
                         "The following buttons have formulas with references to non-existent fields.\r\n\r\n" +
                         Shown(problems) +
                         "\r\n\r\nThese bad references will cause error messages if the buttons are pressed. "
                         "Please go to each button listed above and modify its script.");
                return;
            }
        }

        // Ends the reading that served the checks before the form is written.
        reading.reset();
        SetBar(0);
        lblStatus->clear();
        lblStatus->setToolTip({});
        const bool written = doc.MakeVelmoraForm(3);
        SetBar(100);
        // The progress strip alone does not say that a form now exists, nor where.
        if (written) {
            lblStatus->setText(QStringLiteral("Velmora Form compiled: ") +
                               QString::fromLocal8Bit(doc.LastWrittenPath().c_str()));
            lblStatus->setToolTip(lblStatus->text()); // whole, where the strip is too narrow for it
        }
    });
}

// --- Reports ---------------------------------------------------------------------------------------

std::string frmMain::GetRedundantFields() {
    // Declared outside the lambda so that it can be returned after the guard; without a document
    // it stays empty.
    std::string result;
    common::Guarded("GetRedundantFields", [&] {
        if (document_)
            result = RedundantFieldsOf(GetDocumentFields(*document_, "Yes"));
    });
    return result;
}

void frmMain::mnuFieldList_Click() {
    common::Guarded("mnuFieldList_Click", [this] {
        if (!document_)
            return;
        // mnuValidate_Click writes to the same FieldList.txt, so whichever of the two runs later
        // replaces the other's report.
        common::WriteFileAtomically(FieldListPath(), GetDocumentFields(*document_, "Yes") + "\r\n");
        OpenReport(FieldListPath());
    });
}

void frmMain::mnuOutputLabelText_Click() {
    common::Guarded("mnuOutputLabelText_Click", [this] {
        if (!document_)
            return;
        const std::string path = common::WorkingFolder() + "LabelText.txt";
        // The file must be complete before the desktop is asked to open it. This report has a file
        // of its own.
        common::WriteFileAtomically(path, GetDocumentLabels(*document_, "Yes") + "\r\n");
        OpenReport(path);
    });
}

// Unlike the compile, this does not stop at the first kind of problem: redundant names, missing
// field names and missing table names go into one report. The compile calls it to show its lists,
// so each of them is gathered afresh here.
void frmMain::mnuValidate_Click() {
    common::Guarded("mnuValidate_Click", [this] {
        if (!document_)
            return;
        std::string report;
        if (const std::string redundant = GetRedundantFields(); redundant.size() >= 5)
            report += "These field names are redundant:\r\n\r\n" + Shown(redundant) + "\r\n";
        // Brings the missing-field notes up to date before they are read; GetDocumentTables does
        // the same for the table notes.
        GetDocumentFields(*document_, "Yes");
        if (!Catalogue().MissingFieldNotes.empty())
            report += "These controls have missing field names:\r\n\r\n" + Catalogue().MissingFieldNotes + "\r\n\r\n\r\n";
        GetDocumentTables(*document_);
        if (!Catalogue().MissingTableNotes.empty())
            report += "These controls have missing table names:\r\n\r\n" + Catalogue().MissingTableNotes + "\r\n\r\n\r\n";
        // Written even when the report is empty, so that an earlier list of problems does not stay
        // in the file.
        common::WriteFileAtomically(FieldListPath(), report);
        if (!report.empty()) {
            OpenReport(FieldListPath());
            return;
        }
        common::MsgBox(QStringLiteral("No redundant field names, blank field names, or blank table names have been found."),
                       common::MsgButtons::OK, common::MsgIcon::Exclamation, QStringLiteral("Congratulations"), 1, this);
    });
}

} // namespace designer
