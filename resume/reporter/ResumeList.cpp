// The resume list, the returned form of a resume, the clear step and the help list.
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "resume/settings/Database.h"
#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace resume {

// Fills the list with one item per resume, keyed "ID" plus the number, such as "ID17". A failed
// query is reported, and the menu, the tab and the selection are still set, over an empty list.
void frmReporter::ViewResumes() {
    SetListMode("browse");
    LstMain->setSortingEnabled(false);
    LstMain->clear();
    LstMain->setHeaderLabel("Please Select a Resume");
    try {
        QSqlQuery q = Run(db_, "Select ID, FullName from Tallywright");
        std::vector<std::pair<QString, QString>> rows; // name, key
        while (q.next())
            rows.emplace_back(q.value(1).toString(), QStringLiteral("ID") + q.value(0).toString());
        // Sorted here, once, rather than by the list item by item.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            // Names compare without case; the stable sort leaves equal names in the order the
            // query returned them.
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(rows.size()));
        for (auto& [name, key] : rows) {
            auto* item = new QTreeWidgetItem(QStringList{name});
            item->setData(0, KeyRole, key);
            items.push_back(item);
        }
        // All items go in with one call, and the tree owns them from here on.
        LstMain->addTopLevelItems(items);
    } catch (const DbFailure& e) {
        Report(e);
    }
    BuildMenu(kBrowseMenu);
    SSTab1->setCurrentIndex(0);
    SelectFirstItem();
}

// Gives std::nullopt for an empty list, no selection or an ID that has no row. A row whose name is
// null gives empty text instead. DbFailure passes through to the caller.
std::optional<std::string> frmReporter::GetReturnedFormName() {
    if (LstMain->topLevelItemCount() == 0)
        return std::nullopt;
    const auto id = SelectedId();
    if (!id)
        return std::nullopt;
    QSqlQuery q = Run(db_, "Select sw_Name_of_Returned_Form from Tallywright WHERE ID = ?", {*id});
    if (!q.next())
        return std::nullopt;
    return Text(q.value(0));
}

void frmReporter::ViewReturnedForm() {
    std::string name;
    try {
        // No resume and an empty name are treated alike: the path below then ends at the
        // ProcessedFiles folder, and that is what gets opened.
        name = GetReturnedFormName().value_or("");
    } catch (const DbFailure& e) {
        Report(e);
        return;
    }
    // A stored name is reduced to its base name: it comes from a returned document.
    const std::size_t slash = name.find_last_of("/\\");
    // Both kinds of slash count on every platform, so "forms\a/b.doc" becomes "b.doc".
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    // Tested after the cut, because "x/.." leaves "..", which would lead out of ProcessedFiles.
    if (name == "." || name == "..")
        name.clear();
    QDesktopServices::openUrl(QUrl::fromLocalFile(common::FromAnsi(folder_ + "ProcessedFiles/" + name)));
}

// Writes an empty report page, shows it, then empties the query lines, the SQL text and the list.
// When the page cannot be written the later steps are skipped, so the entries stay as they were.
void frmReporter::ClearViews() {
    const std::string path = folder_ + "Report.htm";
    QFile::remove(common::FromAnsi(path));
    QCoreApplication::processEvents();
    int marker = 0;
    try {
        QFile file(common::FromAnsi(path));
        if (!file.open(QIODevice::Append))
            throw DbFailure(75, "Path/File access error");
        marker = 1;
        if (file.write("<HTML><TITLE>Empty</TITLE><BODY></HTML>\r\n") < 0)
            throw DbFailure(75, "Path/File access error");
        // Closing writes out the buffered text before the page is shown.
        file.close();
        marker = 2;
        ShowReportPage();
        marker = 3;
        for (int i = 0; i < 10; ++i)
            for (QComboBox* box : {cboField[i], cboOperator[i], cboLineEnd[i], cboValue[i]}) {
                box->setEditText({});
                box->clear();
            }
        marker = 4;
        // Starts at 1: the first line is emptied above but its open state is left alone.
        for (int i = 1; i < 10; ++i)
            SetLineOpen(i, false);
        marker = 5;
        txtSQL->clear();
        LstMain->clear();
    } catch (const DbFailure& e) {
        common::ReportNumberedError(e.number, e.what(), " in Clear Procedure, line " + std::to_string(marker));
    }
}

// Lists the help pages in FileOrder. When the HelpFiles table is missing, it offers to choose
// another database, and ends the program if none is chosen; any other query failure is only shown
// in a box.
void frmReporter::LoadHelpList() {
    SetListMode("help");
    LstMain->setSortingEnabled(false);
    LstMain->setHeaderLabel("Need Help? Click on an Item below.");
    const auto box = [this](int number, const std::string& text) {
        common::MsgBox(common::FromAnsi(text), common::MsgButtons::OK, common::MsgIcon::Critical,
                       QString::number(number), 1, this);
    };
    // Executed directly and not through Run, so that the failure can be examined here without an
    // exception.
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec("Select * from HelpFiles ORDER BY FileOrder")) {
        const DbFailure failure = FailureOf(q, "HelpFiles");
        if (!failure.missingTable) {
            box(failure.number, failure.what());
            return;
        }
        const auto answer = common::MsgBox(
            "Certain tables necessary to the Tallywright are missing.\r\nThis means that you have the wrong "
            "database.\r\n\r\nWould you like to find the correct one?",
            common::MsgButtons::YesNo, common::MsgIcon::Critical, "ABORTING", 1, this);
        std::optional<QString> file;
        if (answer == common::MsgAnswer::Yes)
            file = common::OpenFileDialog("Please find ''ReturnedData.db''", QString::fromStdString(folder_), {}, this);
        if (file && !file->isEmpty()) {
            // Only the two settings are written; this call neither opens the chosen file nor fills
            // the list.
            const std::string f = common::ToAnsi(*file);
            common::WriteIniValue("Database", "ConnectString", SQLiteConnectString(f));
            common::WriteIniValue("Database", "DataReportString", SQLiteDataReportString(f));
            return;
        }
        common::MsgBox("Nothing can happen without a database. Goodbye.", common::MsgButtons::OK,
                       common::MsgIcon::Critical, "This program must abort", 1, this);
        // A handler, when one is set, decides what happens; otherwise the program quits with exit
        // code 1.
        if (onAbort)
            onAbort();
        else // also when the event loop has not started yet
            QTimer::singleShot(0, qApp, [] { QApplication::exit(1); });
        return;
    }
    int row = 0;
    std::vector<std::string> keys;
    while (q.next()) {
        ++row;
        const std::string key = programFolder_ + "Help/" + Text(q.value("Filename"));
        // A page listed twice brings up an error box and keeps its first entry; the loop then goes
        // on with the next row.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            box(35602, "Key is not unique in collection");
        } else {
            keys.push_back(key);
            const double level = common::Val(Text(q.value("indent")));
            // Three blanks for each indent level, held between 0 and 60: level 2 gives 6, level 25
            // gives 60 instead of 75. The lower bound matters because a negative count would turn
            // into a huge size in the cast.
            const long long blanks = common::RoundEven(level * 3);
            AddItem(key, std::string(static_cast<std::size_t>(std::clamp(blanks, 0LL, 60LL)), ' ') +
                             Text(q.value("ListItem")));
        }
        // The entry with order number 1 is also the page shown at the start.
        if (common::Val(Text(q.value("FileOrder"))) == 1)
            ShowPage(wb_rtb, key);
    }
    QApplication::restoreOverrideCursor();
}

// Takes the item's key as the path of a page, so it fits only the help list; the keys of the
// resume list are of the form "ID17". Without a selection nothing happens.
void frmReporter::ShowHelpPage() {
    if (QTreeWidgetItem* item = Selected())
        ShowPage(wb_rtb, common::ToAnsi(item->data(0, KeyRole).toString()));
}

} // namespace resume
