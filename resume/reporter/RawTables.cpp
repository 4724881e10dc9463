// The resume tables as they are stored: listed, shown in the grid and written to a workbook.
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/TableSheet.h"
#include "resume/reporter/WorkbookPackage.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/Text.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <map>

namespace resume {

namespace {
// The table of the chosen entry as the catalogue spells it, and quoted for a statement.
std::pair<std::string, std::string> ChosenTable(const QTreeWidgetItem* item, const QSqlDatabase& db) {
    if (!item)
        throw DbFailure(91, "No table is selected.");
    const std::string name = common::ToAnsi(item->text(0));
    const auto table = QuotedTable(db, name);
    if (!table)
        throw DbFailure(1, "no such table: " + name);
    return {name, *table};
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

const char* const kSheetNameRule =
    "a sheet name holds at most 31 characters, none of []:*?/\\ and no apostrophe at either end";

// The table's name as a sheet can carry it: cut to 31 characters, each character a sheet name cannot
// hold, and an apostrophe at either end, as "_".
QString SheetNameOf(const QString& table) {
    QString sheet = table.left(31);
    for (QChar& c : sheet)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = '_';
    if (sheet.startsWith('\''))
        sheet[0] = '_';
    if (sheet.endsWith('\''))
        sheet[sheet.size() - 1] = '_';
    return sheet;
}

// What each column of the result is, as the database declares it. SQLite's driver gives most declared
// types as text, so its own declarations are read.
std::vector<CellKind> ColumnKinds(const QSqlDatabase& db, const std::string& table, const QSqlRecord& record) {
    std::vector<CellKind> kinds;
    std::map<QString, QString> declared;
    if (db.driverName() == "QSQLITE") {
        QSqlQuery info = Run(db, "PRAGMA table_info(" + table + ")");
        while (info.next())
            declared[info.value(1).toString().toLower()] = info.value(2).toString();
    }
    for (int c = 0; c < record.count(); ++c) {
        const auto found = declared.find(record.fieldName(c).toLower());
        kinds.push_back(found != declared.end() ? CellKindOfDeclared(found->second)
                                                : CellKindOfType(record.field(c).metaType()));
    }
    return kinds;
}
} // namespace

void frmReporter::RawDataCommand() {
    SetListMode("tables");
    LstMain->setSortingEnabled(false);
    LstMain->clear();
    LstMain->setHeaderLabel("Please Select a Table");
    SSTab1->setCurrentIndex(4);
    try {
        for (const std::string& name : CatalogNames(db_))
            if (name.compare(0, 11, "tallywright") == 0)
                AddItem(name, name);
    } catch (const std::exception& e) {
        Report(e);
    }
    LstMain->setSortingEnabled(true);
    LstMain->sortItems(0, Qt::AscendingOrder);
    BuildMenu(kTablesMenu);
    SelectFirstItem();
}

void frmReporter::ShowRawTable() {
    try {
        const auto [name, table] = ChosenTable(Selected(), db_);
        data1->setQuery("Select * from " + common::FromAnsi(table), db_);
        if (data1->lastError().isValid())
            throw DbFailure(1, common::ToAnsi(data1->lastError().text()));
        while (data1->canFetchMore())
            data1->fetchMore();
        DataGrid1->setModel(data1);
        // Each heading is read whole: a column is at least as wide as its name.
        QHeaderView* header = DataGrid1->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
        SSTab1->setCurrentIndex(4);
    } catch (const std::exception& e) {
        Report(e);
    }
}

void frmReporter::ExportToExcelCommand() {
    try {
        const auto [name, table] = ChosenTable(Selected(), db_);
        const std::string path = folder_ + "Export.xlsx";
        // A spreadsheet program keeps a lock file beside a workbook it has open; replacing the workbook
        // then would pull it from under that program.
        for (const char* lock : {".~lock.Export.xlsx#", "~$Export.xlsx"})
            if (Exists(folder_ + lock))
                throw DbFailure(70, "Export.xlsx is still open in another program (" + folder_ + lock +
                                        " is there). Close it there and export again.");
        const std::string templatePath = folder_ + "Template.xlsx";
        if (!Exists(templatePath))
            throw DbFailure(53, "The template " + templatePath +
                                    " is missing; Export to Excel copies it and adds the table's sheet. "
                                    "Tallywright puts it back from its program folder at its next start.");
        WorkbookPackage book(templatePath);
        const QString table16 = common::FromAnsi(name);
        const QString sheet = SheetNameOf(table16);
        for (const QString& kept : book.SheetNames())
            if (kept.compare(sheet, Qt::CaseInsensitive) == 0)
                throw DbFailure(3010, "The template " + templatePath + " already holds a sheet named " +
                                          common::ToAnsi(kept) + ", the sheet that the export adds. Rename "
                                          "or remove that sheet in the template and export again.");

        QSqlQuery q = Run(db_, "SELECT * FROM " + table + " LIMIT 65535");
        const QSqlRecord record = q.record();
        std::vector<QString> names;
        for (int c = 0; c < record.count(); ++c)
            names.push_back(record.fieldName(c));
        const std::vector<CellKind> kinds = ColumnKinds(db_, table, record);
        std::map<CellKind, int> styles;
        for (const CellKind kind : kinds)
            if (kind != CellKind::Text && kind != CellKind::Number)
                styles[kind] = book.DateStyle(kind);
        TableSheet out(names, kinds, styles, book.Dates1904());
        while (q.next())
            out.AddRow(q);
        book.AddSheet(sheet, out.Finish());
        // Written whole under a temporary name and renamed over the last export: a failed write leaves
        // no half workbook.
        std::string error;
        if (!common::TryWriteFileAtomically(path, book.Bytes(), &error))
            throw DbFailure(75, error);

        std::string text = "The table " + name + " was exported to " + path + ".";
        if (sheet != table16)
            text += " Its sheet is named " + common::ToAnsi(sheet) + ": " + kSheetNameRule + ".";
        common::MsgBox(common::FromAnsi(text), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Export to Excel", 1, this);
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(common::FromAnsi(path))))
            common::MsgBox(common::FromAnsi("No program on this computer opens the workbook. It is " + path +
                                            "; open it with a spreadsheet program."),
                           common::MsgButtons::OK, common::MsgIcon::Information, "Export to Excel", 1, this);
        SSTab1->setCurrentIndex(4);
    } catch (const std::exception& e) {
        Report(e);
    }
}

} // namespace resume
