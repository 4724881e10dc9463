/*
 * Lets the user tick the columns a report table uses and hands the ticks to the store in one go.
 * Form_Load has to succeed before the dialog is shown: it makes sure there is a table row, then
 * fills the list, importing the columns from the target database when none are stored. The table
 * is held in SelectedReportTable, which is shared with the page's Table panel and outlives the
 * dialog. The dialog closes as accepted only after a save that did not throw.
 */
#include "console/webreports/frmSelectFields.h"

#include "console/core/ModMain.h"
#include "console/core/Workflow.h"
#include "common/text/Text.h"

#include <QHBoxLayout>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace console::reports {

namespace {

// Hands the widget back, so it can be created, named and assigned in one expression.
template <typename W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

using common::FromAnsi;

} // namespace

frmSelectFields::frmSelectFields(long reportId, TableEntry panel, ColumnSource columns, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      reportId_(reportId), panel_(std::move(panel)), columns_(std::move(columns)) {
    setObjectName("frmSelectFields");
    setWindowTitle("Select Fields");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblFields = Named(new QLabel(this), "lblFields");
    lblFields->setWordWrap(true);
    lstFields = Named(new QListWidget(this), "lstFields");
    cmdSelectAll = Named(new QPushButton("SELECT ALL", this), "cmdSelectAll");
    cmdSelectNone = Named(new QPushButton("DESELECT ALL", this), "cmdSelectNone");
    cmdSave = Named(new QPushButton("SAVE AND CLOSE", this), "cmdSave");
    layout->addWidget(lblFields);
    layout->addWidget(lstFields);
    auto* row = new QHBoxLayout;
    row->addWidget(cmdSelectAll);
    row->addWidget(cmdSelectNone);
    layout->addLayout(row);
    layout->addWidget(cmdSave);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmSelectFields::cmdSelectAll_Click);
    connect(cmdSelectNone, &QPushButton::clicked, this, &frmSelectFields::cmdSelectNone_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSelectFields::cmdSave_Click);
}

// An id of 0 means that no table has been shown yet. The row is then made from the panel's values
// and its id is kept in the shared variable, so opening the picker again does not add a second
// one.
bool frmSelectFields::Form_Load() {
    try {
        if (SelectedReportTable == 0)
            SelectedReportTable = AddTableFromEditor(reportId_, panel_);
        LoadFieldList();
        return true;
    } catch (const std::exception& e) {
        ReportHandlerError("frmSelectFields_Load", e.what());
        return false;
    }
}

void frmSelectFields::LoadFieldList() {
    const QVariant table(static_cast<qlonglong>(SelectedReportTable));
    const char* sql = "SELECT REPORT_TABLE_FIELD_ID, RTF_COL_NAME, RTF_IS_SELECTED FROM ReportTableFields "
                      "WHERE RTF_TABLE_ID = ? ORDER BY RTF_COL_NAME";
    QSqlQuery q = RunWorkflow(sql, {table});
    // Holds the result of the first next(), so the loop below starts on that row and does not skip
    // it.
    bool more = q.next();
    // No stored fields means that the columns were not imported yet. If the target cannot be read,
    // the failure is reported and the import runs with an empty list. The same query is then run
    // again to pick up the new rows and their ids.
    if (!more) {
        auto report = [](const std::string& why) { ReportHandlerError("ImportTable", why); };
        std::vector<std::string> columns;
        try {
            columns = columns_();
        } catch (const std::exception& e) {
            report(e.what());
        }
        ImportTable(SelectedReportTable, columns, report);
        q = RunWorkflow(sql, {table});
        more = q.next();
    }
    lstFields->clear();
    for (; more; more = q.next()) {
        auto* item = new QListWidgetItem(FromAnsi(ColumnText(q, "RTF_COL_NAME", true)), lstFields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The row id travels with the item, so saving does not have to find the field again by its
        // name.
        item->setData(Qt::UserRole, q.value(0));
        item->setCheckState(q.value(2).toLongLong() != 0 ? Qt::Checked : Qt::Unchecked);
    }
    lblFields->setText(FromAnsi(
        "Check the fields to be used from the table, " + panel_.name +
        ". You will still need to select the fields' order properties before they will appear in the "
        "report."));
}

void frmSelectFields::TickAll(bool ticked) {
    for (int i = 0; i < lstFields->count(); ++i)
        lstFields->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void frmSelectFields::cmdSelectAll_Click() {
    TickAll(true);
}

void frmSelectFields::cmdSelectNone_Click() {
    TickAll(false);
}

void frmSelectFields::cmdSave_Click() {
    // Unticked items are passed as well, so taking a tick away is saved too. The order is that of
    // the list, sorted by column name.
    std::vector<FieldPick> picks;
    for (int i = 0; i < lstFields->count(); ++i) {
        const QListWidgetItem* item = lstFields->item(i);
        picks.push_back({static_cast<long>(item->data(Qt::UserRole).toLongLong()), common::ToAnsi(item->text()),
                         item->checkState() == Qt::Checked});
    }
    try {
        SaveFieldPicks(picks);
    } catch (const std::exception& e) {
        // Nothing was written; the list stays open for another try.
        ReportHandlerError("cmdSave_Click", e.what());
        return;
    }
    accept();
}

} // namespace console::reports
