// Page 6's Table panel: one report table shown, checked against the target database, saved, added as a
// placeholder, deleted, and its fields picked.
#include "console/webreports/frmPage06.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"
#include "console/webreports/PageText.h"
#include "console/webreports/ReportEngine.h"
#include "console/webreports/ReportStore.h"
#include "console/webreports/ReportTableStore.h"
#include "console/webreports/TargetSchema.h"
#include "console/webreports/frmSelectFields.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/ValueRules.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QSqlQuery>

namespace console::reports {

using namespace page;

namespace {

// Compared exactly and in this case with the trimmed name in the panel. TableExists refuses it
// before it asks the target database.
const char* const kPlaceholder = "NEW_TABLE_NAME";

// Only the text of the box is lowered, so `type` has to be passed in lower case: "Parent" matches
// "parent", but nothing would match "Parent" as the argument.
bool IsType(const QComboBox* box, const char* type) {
    return box->currentText().toLower() == type;
}

void NoActionTaken(const QString& text) {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Information, "No action taken.");
}

// Only informs the user; the table has been stored by the time this is shown and stays stored.
void ParentWarning(const char* title) {
    common::MsgBox("This report cannot have more than one parent table or view. You will need to adjust this before "
                   "using the report.",
                   common::MsgButtons::OK, common::MsgIcon::Information, title);
}

} // namespace

// Callers have to expect an exception: SetColumnDropdown reports it, TableExists turns it into
// false, and the field picker gets it through its column source.
QSqlDatabase frmPage06::OpenedTarget() {
    QSqlDatabase db = TargetConnection();
    if (!db.isOpen()) {
        // The connection is fetched again after the open, so the test below looks at the current
        // one and not at the handle taken before it.
        OpenConfigDatabase("", "");
        db = TargetConnection();
    }
    if (!db.isOpen())
        throw DatabaseError("Operation is not allowed when the object is closed.");
    return db;
}

// Switches the panel's own four buttons together; cmdNewTable2 is not among them.
void frmPage06::EnableTableButtons(bool enabled) {
    for (QPushButton* b : {cmdSaveTable, cmdNewTable, cmdSelectFields, cmdDeleteTable})
        b->setEnabled(enabled);
}

// Fills the panel from the stored row, then sets which boxes can be used from the type. It sets
// the table the picker works on, but not lngTableIndex, which saving and deleting rely on.
void frmPage06::ShowTable(long tableId) {
    SelectedReportTable = tableId;
    QSqlQuery q = RunWorkflow("SELECT * FROM ReportTables WHERE REPORT_TABLE_ID = ?", {Id(tableId)});
    if (q.next()) {
        txtTableName->setText(FromAnsi(ColumnText(q, "RT_TABLE_NAME", true)));
        txtTableTitle->setText(FromAnsi(ColumnText(q, "RT_TABLE_TITLE", true)));
        SetBoxText(cboTableType, FromAnsi(ColumnText(q, "RT_TYPE", true)));
        SetBoxText(cboRelatedTable, FromAnsi(ColumnText(q, "RT_RELATED_TABLE", true)));
        SetBoxText(cboLocalJoin, FromAnsi(ColumnText(q, "RT_LOCAL_JOIN_FIELD", true)));
        SetBoxText(cboForeignJoin, FromAnsi(ColumnText(q, "RT_FOREIGN_JOIN_FIELD", true)));
    }
    // Lets go of the result before the target database is read for the join lists.
    q.finish();
    // A parent is joined to nothing, so its three relation boxes are closed. SetJoinFieldDropdowns
    // ends by enabling both join boxes, which is why it is called for the other types only.
    const bool parent = IsType(cboTableType, "parent");
    for (QComboBox* box : {cboRelatedTable, cboLocalJoin, cboForeignJoin})
        box->setEnabled(!parent);
    if (!parent)
        SetJoinFieldDropdowns();
    if (QTreeWidgetItem* node = FindNode("RTB" + QString::number(tableId)))
        node->setText(0, txtTableTitle->text());
}

// Replaces the list but keeps the text. If the target cannot be read, the failure is reported and
// the earlier text is still put back, so a stored join field does not vanish from the panel.
void frmPage06::SetColumnDropdown(const QString& table, QComboBox* box) {
    const QString text = box->currentText();
    box->clear();
    try {
        TargetSchema schema(OpenedTarget());
        for (const std::string& column : schema.Columns(ToAnsi(table)))
            box->addItem(FromAnsi(column));
    } catch (const std::exception& e) {
        ReportHandlerError("cboDatabaseTables_Click", e.what());
    }
    SetBoxText(box, text);
}

// Needs both table names; with either one empty, the lists and their enabled state stay as they
// are. The local box gets the columns of the panel's table, the foreign box those of the related
// table.
void frmPage06::SetJoinFieldDropdowns() {
    if (txtTableName->text().isEmpty() || cboRelatedTable->currentText().isEmpty())
        return;
    SetColumnDropdown(txtTableName->text(), cboLocalJoin);
    SetColumnDropdown(cboRelatedTable->currentText(), cboForeignJoin);
    cboLocalJoin->setEnabled(true);
    cboForeignJoin->setEnabled(true);
}

// A new table name changes which columns the local join can offer. Without a related table this
// does nothing.
void frmPage06::txtTableName_Validate() {
    SetJoinFieldDropdowns();
}

// Shows its own message before it returns false, so a caller that adds a message makes the user
// see two in a row.
bool frmPage06::TableExists() {
    const std::string name = common::Trim(ToAnsi(txtTableName->text()));
    if (name == kPlaceholder) {
        common::MsgBox("''NEW_TABLE_NAME'' is not the name of an actual table. It is merely a placeholder. In this "
                       "area, you need to enter and save the name of a real table from the database in place of "
                       "''NEW_TABLE_NAME''.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast...");
        return false;
    }
    // Table() is called only for its exception; its result is dropped. An unlisted name and a
    // connection that cannot be opened both end in the same message below.
    try {
        // Only a name the target lists is ever put into a statement.
        TargetSchema(OpenedTarget()).Table(name);
        return true;
    } catch (const std::exception&) {
        // Has its own try, so a failure to read the DSN only leaves its name out of the message
        // and does not replace it with another error.
        std::string dsn;
        try {
            dsn = GetTrimmedConfigDSN();
        } catch (const std::exception&) {
        }
        common::MsgBox(
            txtTableName->text().prepend("The table, ") +
                FromAnsi(", cannot be reached via your " + dsn +
                         " database connection. Please enter another table or view in the same database."),
            common::MsgButtons::OK, common::MsgIcon::Critical, "Not so fast...");
        return false;
    }
}

void frmPage06::cboTableType_Click() {
    const common::WaitCursor busy;
    try {
        // Comes before the existence check, so the relation is emptied even when the table turns
        // out to be missing.
        if (IsType(cboTableType, "parent"))
            for (QComboBox* box : {cboRelatedTable, cboLocalJoin, cboForeignJoin})
                ClearBox(box);
        const bool exists = TableExists();
        // ShowTable closes this box for a parent, so a change to child has to open it again. The
        // new list holds at most one table, the one that GetParentDatabaseTable gives for the name
        // in the panel.
        if (IsType(cboTableType, "child") && exists) {
            cboRelatedTable->setEnabled(true);
            cboRelatedTable->clear();
            cboRelatedTable->setCurrentText("");
            const std::string parent = GetParentDatabaseTable(ToAnsi(txtTableName->text()));
            if (!parent.empty())
                cboRelatedTable->addItem(FromAnsi(parent));
            // Adding the first item to an empty combo box makes it current. Taking that back
            // leaves the choice to the user, and cboRelatedTable_Click is what then fills the join
            // lists.
            cboRelatedTable->setCurrentIndex(-1);
        }
    } catch (const std::exception& e) {
        ReportHandlerError("cboTableType_Click", e.what());
    }
}

void frmPage06::cboRelatedTable_Click() {
    try {
        // Has to come first: it fills and enables the join boxes, which the test below looks at.
        // Refilling them later would also replace the lists under the chosen defaults.
        SetJoinFieldDropdowns();
        // When the chosen table is the one GetParentDatabaseTable gives, both sides join on the
        // same column, so the user need not pick it twice. Any other table leaves the join to the
        // user.
        if (cboLocalJoin->isEnabled() && cboForeignJoin->isEnabled() &&
            ToAnsi(cboRelatedTable->currentText()) == GetParentDatabaseTable(ToAnsi(txtTableName->text()))) {
            SetBoxText(cboLocalJoin, "sw_Name_of_Returned_Form");
            SetBoxText(cboForeignJoin, "sw_Name_of_Returned_Form");
        }
    } catch (const std::exception& e) {
        ReportHandlerError("cboRelatedTable_Click", e.what());
    }
}

void frmPage06::AddNewTable() {
    try {
        // With no report index set, the id comes from the current node's data, as the second piece
        // between "|" signs: "a|17|b" gives 17. A missing piece or one that is not a number gives
        // 0, and the method ends.
        if (lngReportIndex < 1)
            if (QTreeWidgetItem* node = tvReports->currentItem())
                lngReportIndex = node->data(0, Qt::UserRole + 1).toString().split('|').value(1).toLong();
        if (lngReportIndex < 1)
            return; // no report to add a table to
        // Lets a report have one placeholder at a time, so the user names the last new table
        // before adding another.
        if (ReportHasPlaceholderTable(lngReportIndex)) {
            common::MsgBox("Please edit the ''NEW_TABLE_NAME'' record first.", common::MsgButtons::OK,
                           common::MsgIcon::Information, "Not so fast...");
            tvReports->setFocus();
            return;
        }
        AddPlaceholderTable(lngReportIndex);
        // The new table gets its node only through this rebuild.
        SetTree(CurrentConfigID);
    } catch (const std::exception& e) {
        ReportHandlerError("tvReports_NodeClick", e.what());
    }
}

// The checks that need just the panel come first, and the target database is asked last. Each
// failing check returns before SaveTable.
void frmPage06::cmdSaveTable_Click() {
    try {
        const bool child = IsType(cboTableType, "child");
        if (child && cboRelatedTable->currentText().trimmed().isEmpty()) {
            NoActionTaken("Child tables require the selection of a related table.");
            return;
        }
        if (child && (cboLocalJoin->currentText().trimmed().isEmpty() ||
                      cboForeignJoin->currentText().trimmed().isEmpty())) {
            NoActionTaken("Before you can save, you must select the fields that your child (local) table has in "
                          "common with the parent (foreign) table.");
            return;
        }
        // A "|" in the title would shift every later element of the lists a published page reads.
        if (common::RefuseReservedValue(ToAnsi(txtTableTitle->text()), true))
            return;
        if (!TableExists()) {
            NoActionTaken("The table or view, " + txtTableName->text() + " currently does not exist in the database.");
            return;
        }
        SaveTable();
        // Asked after the save so that the count includes the type just stored. It warns and does
        // not undo the save.
        if (IsType(cboTableType, "parent") && ReportHasMoreThanOneParent(lngReportIndex))
            ParentWarning("This report was saved, but...");
    } catch (const std::exception& e) {
        ReportHandlerError("cmdSaveTable_Click", e.what());
    }
}

void frmPage06::SaveTable() {
    const common::WaitCursor busy;
    try {
        // The six values go by position: name, title, type, related table, local join, foreign
        // join. An exception here skips the new caption, so the tree keeps the old title.
        SaveReportTable(lngTableIndex, {ToAnsi(txtTableName->text()), ToAnsi(txtTableTitle->text()), ToAnsi(cboTableType->currentText()),
                                        ToAnsi(cboRelatedTable->currentText()), ToAnsi(cboLocalJoin->currentText()),
                                        ToAnsi(cboForeignJoin->currentText())});
        if (QTreeWidgetItem* node = FindNode("RTB" + QString::number(lngTableIndex)))
            node->setText(0, txtTableTitle->text());
    } catch (const std::exception& e) {
        ReportHandlerError("tvReports_NodeClick", e.what());
    }
}

// The id is copied for the same reason as in cmdDeleteField_Click: showing the next node can
// change lngTableIndex before this handler ends.
void frmPage06::cmdDeleteTable_Click() {
    const long id = lngTableIndex;
    DeleteNode(FindNode("RTB" + QString::number(id)), "Delete request for " + txtTableName->text(),
               [id] { DeleteReportTable(id); }, "cmdDeleteTable_Click");
}

void frmPage06::cmdSelectFields_Click() {
    try {
        if (!TableExists()) {
            NoActionTaken("The table or view, " + txtTableName->text() + " currently does not exist in the database.");
            return;
        }
        // Stores the panel before the picker opens, because the rebuild of the tree afterwards can
        // load the panel again from the stored row.
        SaveTable();
        const TableEntry panel{ToAnsi(txtTableName->text()), ToAnsi(txtTableTitle->text()), ToAnsi(cboTableType->currentText()),
                               ToAnsi(cboRelatedTable->currentText()), ToAnsi(cboLocalJoin->currentText()),
                               ToAnsi(cboForeignJoin->currentText())};
        // The column source has its own copy of the name and is run only if the picker finds no
        // stored fields for the table. It uses this page for the connection, so the page has to
        // outlive the picker, as it does here.
        frmSelectFields picker(lngReportIndex, panel, [this, name = panel.name] {
            return TargetSchema(OpenedTarget()).Columns(name);
        }, this);
        // When the list cannot be loaded the dialog is not shown. The tree is rebuilt in either
        // case, since Form_Load may already have added a table.
        if (picker.Form_Load())
            picker.exec();
        SetTree(CurrentConfigID);
        lblTableMsg->show();
    } catch (const std::exception& e) {
        ReportHandlerError("cmdSelectFields_Click", e.what());
    }
}

} // namespace console::reports
