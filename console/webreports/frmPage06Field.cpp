// Page 6's Field panel: one report field shown, its boxes picked in their order of entry, saved, taken out
// of the report, and the numbering of the report's display orders checked when the fields are done.
#include "console/webreports/frmPage06.h"

#include "console/core/ModMain.h"
#include "console/core/Workflow.h"
#include "console/webreports/PageText.h"
#include "console/webreports/ReportPrompts.h"
#include "console/webreports/ReportSql.h"
#include "console/webreports/ReportTableStore.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/ValueRules.h"

#include <QSqlQuery>

namespace console::reports {

using namespace page;

namespace {

// Trims first, so a box that holds only spaces counts as not filled in.
bool Blank(const QComboBox* box) {
    return box->currentText().trimmed().isEmpty();
}

void NotSoFast(const QString& text) {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast...");
}

} // namespace

// Setting the boxes' texts here runs none of the pick rules: they answer `activated` only.
void frmPage06::ShowField(long fieldId) {
    // A field whose row is gone leaves the panel showing what it showed before.
    QSqlQuery q = RunWorkflow("SELECT * FROM ReportTableFields WHERE REPORT_TABLE_FIELD_ID = ?", {Id(fieldId)});
    if (!q.next())
        return;
    // The order list offers one more place than the table has chosen fields.
    QSqlQuery n = RunWorkflow("SELECT COUNT(*) FROM ReportTableFields WHERE RTF_IS_SELECTED <> 0 AND RTF_TABLE_ID = ?",
                              {q.value("RTF_TABLE_ID")});
    // A table with 4 chosen fields offers 001 to 005, so a new field can go last. When the count
    // cannot be read it is taken as 0 and the list holds only 001. The cap of 999 keeps each entry
    // at three digits.
    const int count = n.next() ? n.value(0).toInt() : 0;
    cboColOrder->clear();
    for (int i = 1; i <= count + 1 && i <= 999; ++i)
        cboColOrder->addItem(QString::asprintf("%03d", i));
    // Reads from `q` by reference, so the query has to stay on the field's row until the last box
    // is filled.
    auto show = [&q](QComboBox* box, const char* column) {
        SetBoxText(box, FromAnsi(ColumnText(q, column, true)));
    };
    // Has to follow the rebuilding of the list, because clear() also drops the text of the box.
    show(cboColOrder, "RTF_COL_ORDER");
    show(cboVisible, "RTF_VISIBLE");
    txtColName->setText(FromAnsi(ColumnText(q, "RTF_COL_NAME", true)));
    txtColHeader->setText(FromAnsi(ColumnText(q, "RTF_COL_HEADER", true)));
    show(cboSQLOrder, "RTF_SQL_ORDER");
    show(cboSumOptions, "RTF_SUM_OPTION");
    show(cboParamType1, "RTF_PARAM_TYPE_1");
    show(cboParamValue1, "RTF_PARAM_VALUE_1");
    show(cboConjunction, "RTF_PARAM_CONJUNCTION");
    show(cboParamType2, "RTF_PARAM_TYPE_2");
    show(cboParamValue2, "RTF_PARAM_VALUE_2");
}

// Runs when the pick is already in the box, so the tests below judge the panel with the new pick
// included. A refused pick is undone by emptying the box, not by putting the earlier value back.
void frmPage06::FieldBoxActivated(QComboBox* picked) {
    // Choosing an order also fills in the visibility, which opens the sorting, summary and first
    // operator boxes in one step. No rule below concerns this box, so the method can end here.
    if (picked == cboColOrder) {
        SetBoxText(cboVisible, "Show");
        return;
    }
    struct Rule {
        QComboBox* box;
        bool refused;
        const char* text;
    };
    // Read once before any message is shown, so each rule judges the same state of the panel.
    const bool noOrder = Blank(cboColOrder), noVisibility = Blank(cboVisible);
    // A row refuses a pick in `box` when `refused` holds. With order 002 and an empty visibility,
    // a pick in cboSQLOrder passes the first row and fails the second, which gives one message and
    // an emptied box. The rows for the second operator and the two values also test that the box
    // itself is filled, so picking an empty entry there is accepted.
    const Rule rules[] = {
        {cboSQLOrder, noOrder, "Please select the field display order before selecting the sorting order."},
        {cboSQLOrder, noVisibility, "Please select whether this field is visible before selecting the sorting order."},
        {cboSumOptions, noOrder, "Please select the field display order before selecting any summary options."},
        {cboSumOptions, noVisibility,
         "Please select whether this field is visible before selecting any summary options."},
        {cboParamType1, noOrder, "Please select the field display order before selecting this parameter."},
        {cboParamType1, noVisibility, "Please select whether this field is visible before selecting this parameter."},
        {cboConjunction, Blank(cboParamType1), "Please complete the first parameter selections before selecting AND or OR."},
        {cboParamType2, !Blank(cboParamType2) && Blank(cboConjunction),
         "Please make the AND/OR selection above before selecting this parameter type."},
        {cboParamValue1, Blank(cboParamType1) && !Blank(cboParamValue1),
         "Please select the comparative operator before selecting the value."},
        {cboParamValue2, Blank(cboParamType2) && !Blank(cboParamValue2),
         "Please select the comparative operator before selecting the value."},
    };
    // The loop does not stop at the first match: with both order and visibility empty, the user
    // gets two messages for one pick.
    bool refused = false;
    for (const Rule& r : rules) {
        if (r.box == picked && r.refused) {
            NotSoFast(r.text);
            refused = true;
        }
    }
    // Leaves before the prompt step, so a refused "<GET PROMPT>" uses up no token.
    if (refused) {
        ClearBox(picked);
        return;
    }
    // Both values are passed as they stand on screen, including a token in the other box that has
    // not been saved yet. If the lookup fails, the box keeps the text "<GET PROMPT>".
    if ((picked == cboParamValue1 || picked == cboParamValue2) && picked->currentText() == "<GET PROMPT>") {
        try {
            picked->setCurrentText(FromAnsi(GetLatestPrompt(lngReportIndex, ToAnsi(cboParamValue1->currentText()),
                                                            ToAnsi(cboParamValue2->currentText()))));
        } catch (const std::exception& e) {
            ReportHandlerError("GetLatestPrompt", e.what());
        }
    }
}

// Goes from the current field to the name of the table that owns it. The text is empty when the
// field has no row, and the type lookup in cmdSaveField_Click then searches with an empty table
// name.
std::string frmPage06::FieldTable() const {
    QSqlQuery q = RunWorkflow("SELECT ReportTables.RT_TABLE_NAME FROM ReportTableFields INNER JOIN ReportTables "
                              "ON ReportTableFields.RTF_TABLE_ID = ReportTables.REPORT_TABLE_ID "
                              "WHERE REPORT_TABLE_FIELD_ID = ?",
                              {Id(lngFieldIndex)});
    return q.next() ? ColumnText(q, "RT_TABLE_NAME", true) : std::string();
}

// Each check returns before the UPDATE, so a refused field leaves its stored row and its tree
// caption as they were.
void frmPage06::cmdSaveField_Click() {
    try {
        // Checked again here because the pick rules can be passed and then undone: with both
        // operators set, picking an empty AND/OR entry is accepted, and only this test stops the
        // save.
        if (!Blank(cboParamType1) && !Blank(cboParamType2) && Blank(cboConjunction)) {
            common::MsgBox("Please make the AND/OR selection above before selecting this parameter type.",
                           common::MsgButtons::OK, common::MsgIcon::Information, "Field Not Saved");
            return;
        }
        const std::string column = ToAnsi(txtColName->text());
        const std::string values[] = {ToAnsi(cboParamValue1->currentText()), ToAnsi(cboParamValue2->currentText())};
        // A "|" would shift every later element of the lists a published page reads.
        for (const std::string& v : {ToAnsi(txtColHeader->text()), values[0], values[1]})
            if (common::RefuseReservedValue(v, true))
                return;
        // The type belongs to the pair of table and column. With no matching row `letter` stays
        // empty and the number check below is skipped.
        QSqlQuery t = RunWorkflow("SELECT DB_FieldType FROM FormDatabaseMatch WHERE DB_Table = ? AND DB_FieldName = ?",
                                  {FromAnsi(FieldTable()), FromAnsi(column)});
        const std::string letter = t.next() ? ColumnText(t, "DB_FieldType", true) : std::string();
        if (letter == "I" || letter == "C" || letter == "D") {
            // Both values are tested, whether or not their operators are set. An empty value, a
            // number or a prompt token passes; for such a column a plain word ends the save with a
            // message.
            for (const std::string& v : values) {
                if (!v.empty() && !IsNumberText(v) && !IsPromptToken(v)) {
                    common::MsgBox(FromAnsi("The value of " + column + " must be a number."),
                                   common::MsgButtons::OK, common::MsgIcon::Information, "Field Not Saved");
                    return;
                }
            }
        }
        // The last check before the write; a result of true means stop.
        if (HasUniquePrompts(lngReportIndex, values[0], values[1], column))
            return;
        // The column name is shown in the panel but not written back; it only served the checks
        // above.
        RunWorkflow("UPDATE ReportTableFields SET RTF_COL_ORDER = ?, RTF_VISIBLE = ?, RTF_COL_HEADER = ?, "
                    "RTF_SQL_ORDER = ?, RTF_SUM_OPTION = ?, RTF_PARAM_TYPE_1 = ?, RTF_PARAM_VALUE_1 = ?, "
                    "RTF_PARAM_CONJUNCTION = ?, RTF_PARAM_TYPE_2 = ?, RTF_PARAM_VALUE_2 = ? "
                    "WHERE REPORT_TABLE_FIELD_ID = ?",
                    {cboColOrder->currentText(), cboVisible->currentText(), txtColHeader->text(),
                     cboSQLOrder->currentText(), cboSumOptions->currentText(), cboParamType1->currentText(),
                     cboParamValue1->currentText(), cboConjunction->currentText(), cboParamType2->currentText(),
                     cboParamValue2->currentText(), Id(lngFieldIndex)});
        // Field 12 has the key RTF12. With order 003 and header City its caption becomes "003)
        // City", and without an order just "City". A field that has no node is still saved.
        if (QTreeWidgetItem* node = FindNode("RTF" + QString::number(lngFieldIndex))) {
            const QString order = cboColOrder->currentText();
            node->setText(0, order.isEmpty() ? txtColHeader->text() : order + ") " + txtColHeader->text());
        }
    } catch (const std::exception& e) {
        ReportHandlerError("cmdSaveField_Click", e.what());
    }
}

// The id is copied because DeleteNode shows another node after the delete, which can change
// lngFieldIndex. The field is unselected through the store, and the title of the question carries
// the report's name.
void frmPage06::cmdDeleteField_Click() {
    const long id = lngFieldIndex;
    DeleteNode(FindNode("RTF" + QString::number(id)), "Delete request for " + txtReportName->text(),
               [id] { UnselectField(id); }, "cmdDeleteField_Click");
}

// Checks the numbering table by table before it leaves the Field panel, and stops at the first
// table that fails, so the user corrects one table at a time.
void frmPage06::cmdFinishedAddingFields_Click() {
    try {
        QSqlQuery t = RunWorkflow("SELECT REPORT_TABLE_ID, RT_TABLE_NAME FROM ReportTables WHERE RT_REPORT_ID = ?",
                                  {Id(lngReportIndex)});
        while (t.next()) {
            if (!IsFieldOrderContinuous(lngReportIndex, static_cast<long>(t.value(0).toLongLong()))) {
                NotSoFast(FromAnsi("There is a problem with the numbering of the reporting fields in table " +
                                   ColumnText(t, "RT_TABLE_NAME", true) + ". Please fix the order."));
                return;
            }
        }
        QTreeWidgetItem* node = tvReports->currentItem();
        // The report sits two levels above a field: field, table, report. A current node without a
        // grandparent stays selected, and only the tab changes.
        if (node && !node->text(0).isEmpty() && node->parent() && node->parent()->parent()) {
            QTreeWidgetItem* report = node->parent()->parent();
            tvReports->setCurrentItem(report);
            // setCurrentItem() sends no click signal, so the click handler is called directly to
            // load the report's data.
            tvReports_NodeClick(report);
        }
        // Comes after the node handler, so this tab is the one left in front.
        SSTab1->setCurrentIndex(1);
    } catch (const std::exception&) {
        // A check that cannot be read ends the handler; the Field panel stays.
    }
}

} // namespace console::reports
