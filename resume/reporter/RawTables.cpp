// The resume tables as they are stored: listed, shown in the grid and written to a workbook.
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/Dialogs.h"
#include "common/Errors.h"
#include "common/Text.h"

#include <QDesktopServices>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <xlsxwriter.h>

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
        SSTab1->setCurrentIndex(4);
    } catch (const std::exception& e) {
        Report(e);
    }
}

void frmReporter::ExportToExcelCommand() {
    try {
        const auto [name, table] = ChosenTable(Selected(), db_);
        const std::string path = folder_ + "Export.xlsx";
        QFile::remove(common::FromAnsi(path));
        if (QFile::exists(common::FromAnsi(path)))
            throw DbFailure(75, "Export.xlsx cannot be replaced; it may still be open.");
        // The statement runs first, so that a table that cannot be read leaves no half workbook.
        QSqlQuery q = Run(db_, "SELECT * FROM " + table + " LIMIT 65535");
        lxw_workbook* book = workbook_new(path.c_str());
        if (!book)
            throw DbFailure(75, "Export.xlsx cannot be written.");
        // A sheet name holds at most 31 characters and none of []:*?/\.
        std::string sheetName = name.substr(0, 31);
        for (char& c : sheetName)
            if (std::string("[]:*?/\\").find(c) != std::string::npos)
                c = '_';
        lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.c_str());
        const QSqlRecord record = q.record();
        for (int c = 0; c < record.count(); ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), record.fieldName(c).toUtf8().constData(),
                                   nullptr);
        lxw_row_t row = 1;
        while (q.next()) {
            for (int c = 0; c < record.count(); ++c) {
                const QVariant v = q.value(c);
                if (v.isNull())
                    continue;
                const auto col = static_cast<lxw_col_t>(c);
                if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ||
                    v.typeId() == QMetaType::Double)
                    worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                else
                    worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
            }
            ++row;
        }
        const lxw_error closed = workbook_close(book);
        if (closed != LXW_NO_ERROR)
            throw DbFailure(static_cast<int>(closed), lxw_strerror(closed));
        common::MsgBox(common::FromAnsi("The table " + name + " was exported to " + path + "."), common::MsgButtons::OK,
                       common::MsgIcon::Information, "Export to Excel", 1, this);
        QDesktopServices::openUrl(QUrl::fromLocalFile(common::FromAnsi(path)));
        SSTab1->setCurrentIndex(4);
    } catch (const std::exception& e) {
        Report(e);
    }
}

} // namespace resume
