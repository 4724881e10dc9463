/*
 * Builds and drives the wizard page for a configuration's reports: a tree of reports, tables and
 * fields on the left, and on the right one panel for each kind of node. SetTree gives each node a
 * key and a tag made of row ids. A click reads them, loads the matching panel and keeps the row's
 * id in lngReportIndex, lngTableIndex or lngFieldIndex. Saving, deleting, previewing and
 * publishing a report work on lngReportIndex, so the report's node has to be clicked, by the user
 * or from code, beforehand. Preview and publish share RunEngine, which opens the target database
 * and releases it.
 */
#include "console/webreports/frmPage06.h"

#include "console/core/ChoiceBox.h"
#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/Samples.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"
#include "console/webreports/ReportEngine.h"
#include "console/webreports/ReportPrompts.h"
#include "console/webreports/ReportSql.h"
#include "console/webreports/ReportStore.h"
#include "console/webreports/PageText.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSqlQuery>
#include <QTabBar>
#include <QVBoxLayout>
#include <cstdio>

namespace console::reports {

using namespace page;

namespace {

// Returns the widget with its own type, so that a control can be created, named and assigned in
// one expression.
template <typename W>
W* Named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

// With typing set, the box also takes text that is not in its list; the related table and the two
// parameter values use this.
QComboBox* Choices(QWidget* parent, const char* name, const QStringList& items, bool typing = false) {
    auto* box = Named(new QComboBox(parent), name);
    box->setEditable(typing);
    box->addItems(items);
    ChooseFromList(box);
    return box;
}

// Shared by both parameter boxes. The blank first entry lets a parameter stay without an operator.
const QStringList kOperators{"", "=", "<>", "<", ">", "<=", ">=", "like", "not like"};

} // namespace

// The panels must be added in the order Intro, Report, Table, Field, because tvReports_NodeClick
// picks them by index 0 to 3. The reports themselves are read later, by the timer that Form_Load
// starts.
frmPage06::frmPage06() : WizardPage(6, "PAGE 6: Reporting Supplement to Interface") {
    setObjectName("frmPage06");
    auto* grid = new QGridLayout(body);
    lblMessage = Named(new QLabel(body), "lblMessage");
    Label2 = Named(new QLabel("Create web-based tabular reports for this configuration. These reports will be added to "
                              "the administrator interface that you made on Page 5. If you have not yet made this "
                              "interface, please go back and do so.",
                              body),
                   "Label2");
    Label2->setWordWrap(true);
    tvReports = Named(new QTreeWidget(body), "tvReports");
    tvReports->setHeaderHidden(true);
    SSTab1 = Named(new QTabWidget(body), "SSTab1");
    // The tab widget serves as a stack of panels: the node clicked in the tree decides which one
    // is shown, so the tabs themselves stay out of sight.
    SSTab1->tabBar()->hide();
    grid->addWidget(lblMessage, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->addWidget(tvReports, 2, 0);
    grid->addWidget(SSTab1, 2, 1);

    auto* intro = new QWidget;
    auto* introLayout = new QVBoxLayout(intro);
    txtIntro = Named(new QTextEdit(intro), "txtIntro");
    txtIntro->setReadOnly(true);
    cmdAddNew = Named(new QPushButton("Add New Report", intro), "cmdAddNew");
    introLayout->addWidget(txtIntro);
    introLayout->addWidget(cmdAddNew);
    SSTab1->addTab(intro, "Intro");

    auto* report = new QWidget;
    auto* rf = new QFormLayout(report);
    txtReportName = Named(new QLineEdit(report), "txtReportName");
    txtReportTitle = Named(new QLineEdit(report), "txtReportTitle");
    txtReportTargetDir = Named(new QLineEdit(report), "txtReportTargetDir");
    // Closed to typing, yet cmdSaveReport_Click writes this text back to the row, so the box must
    // hold the report's own folder whenever a save can happen. The same goes for the domain below.
    txtReportTargetDir->setReadOnly(true);
    txtReportTargetDom = Named(new QLineEdit(report), "txtReportTargetDom");
    txtReportTargetDom->setReadOnly(true);
    // Each caption above its box, so that the boxes take the page's whole width: a folder's path or a
    // domain is long. A path wider still shows from its start, the whole of it in the box's tip.
    rf->setRowWrapPolicy(QFormLayout::WrapAllRows);
    for (QLineEdit* path : {txtReportTargetDir, txtReportTargetDom})
        console::ShowsPathFromStart(path);
    rf->addRow("Report Name:", txtReportName);
    rf->addRow("Report Title:", txtReportTitle);
    rf->addRow("Target directory for the web server ", txtReportTargetDir);
    rf->addRow("Target domain for the web server", txtReportTargetDom);
    auto* buttons = new QHBoxLayout;
    cmdSaveReport = Named(new QPushButton("SAVE", report), "cmdSaveReport");
    cmdDeleteReport = Named(new QPushButton("Delete", report), "cmdDeleteReport");
    cmdPreview = Named(new QPushButton("Preview", report), "cmdPreview");
    cmdPublish = Named(new QPushButton("Publish", report), "cmdPublish");
    for (QPushButton* b : {cmdSaveReport, cmdDeleteReport, cmdPreview, cmdPublish})
        buttons->addWidget(b);
    rf->addRow(buttons);
    cmdNewTable2 = Named(new QPushButton("Add a Table for this Report", report), "cmdNewTable2");
    // tvReports_NodeClick shows this button for a report without tables, where there is no table
    // node that would lead to the "Add New" button of the Table panel.
    cmdNewTable2->hide();
    rf->addRow(cmdNewTable2);
    lblProgress = Named(new QLabel("Building Report...", report), "lblProgress");
    pgBuildProgress = Named(new QProgressBar(report), "pgBuildProgress");
    // RunEngine passes the engine's progress values on unchanged, and QProgressBar ignores a value
    // outside this range.
    pgBuildProgress->setRange(0, 100);
    lblProgress->hide();
    pgBuildProgress->hide();
    rf->addRow(lblProgress, pgBuildProgress);
    SSTab1->addTab(report, "Report");

    auto* table = new QWidget;
    auto* tf = new QFormLayout(table);
    lblTbl = Named(new QLabel("Edit the table properties below. If you need a different table or view, and it is not "
                              "shown on the left panel, you may enter it below. That table or view, however, must lie "
                              "within the database for this configuration.",
                              table),
                   "lblTbl");
    lblTbl->setWordWrap(true);
    tf->addRow(lblTbl);
    txtTableName = Named(new QLineEdit(table), "txtTableName");
    txtTableTitle = Named(new QLineEdit(table), "txtTableTitle");
    cboTableType = Choices(table, "cboTableType", {"", "Parent", "Child", "Lookup"});
    cboRelatedTable = Choices(table, "cboRelatedTable", {}, true);
    cboLocalJoin = Choices(table, "cboLocalJoin", {});
    cboForeignJoin = Choices(table, "cboForeignJoin", {});
    tf->addRow("Table/View Name", txtTableName);
    tf->addRow("Table Title in Rpt.", txtTableTitle);
    tf->addRow("Type of Table", cboTableType);
    tf->addRow("Related Table", cboRelatedTable);
    tf->addRow("Local Join Field", cboLocalJoin);
    tf->addRow("Foreign Join Field", cboForeignJoin);
    auto* tableButtons = new QHBoxLayout;
    cmdSaveTable = Named(new QPushButton("SAVE ", table), "cmdSaveTable");
    cmdNewTable = Named(new QPushButton("Add New", table), "cmdNewTable");
    cmdSelectFields = Named(new QPushButton("Pick Fields", table), "cmdSelectFields");
    cmdDeleteTable = Named(new QPushButton("Delete", table), "cmdDeleteTable");
    for (QPushButton* b : {cmdSaveTable, cmdNewTable, cmdSelectFields, cmdDeleteTable})
        tableButtons->addWidget(b);
    tf->addRow(tableButtons);
    lblTableMsg = Named(new QLabel("Click on a field name on the left to modify it. Click on the report's name to "
                                   "preview or publish.",
                                   table),
                        "lblTableMsg");
    lblTableMsg->setAlignment(Qt::AlignCenter);
    lblTableMsg->setWordWrap(true);
    lblTableMsg->setStyleSheet("color: red; font-weight: bold;");
    lblTableMsg->hide();
    tf->addRow(lblTableMsg);
    SSTab1->addTab(table, "Table");

    auto* field = new QWidget;
    auto* ff = new QFormLayout(field);
    txtColName = Named(new QLineEdit(field), "txtColName");
    txtColName->setReadOnly(true);
    txtColName->setStyleSheet("background-color: #ffffc0;");
    QStringList orders{""};
    // The orders are three-digit text, so that sorting them as text gives the numeric order: "002"
    // comes before "010", while a plain "2" would come after "10". SetTree relies on this in its
    // ORDER BY.
    for (int i = 1; i <= 999; ++i)
        orders << QString::asprintf("%03d", i);
    cboColOrder = Choices(field, "cboColOrder", orders);
    cboVisible = Choices(field, "cboVisible", {"Show", "Hide"});
    txtColHeader = Named(new QLineEdit(field), "txtColHeader");
    cboSQLOrder = Choices(field, "cboSQLOrder", {"", "Ascending", "Descending"});
    cboSumOptions = Choices(field, "cboSumOptions", {"", "Sum", "Average", "Count"});
    cboParamType1 = Choices(field, "cboParamType1", kOperators);
    cboParamValue1 = Choices(field, "cboParamValue1", {"", "<GET PROMPT>"}, true);
    cboConjunction = Choices(field, "cboConjunction", {"", "And", "Or"});
    cboParamType2 = Choices(field, "cboParamType2", kOperators);
    cboParamValue2 = Choices(field, "cboParamValue2", {"", "<GET PROMPT>"}, true);
    cmdSaveField = Named(new QPushButton("SAVE", field), "cmdSaveField");
    cmdDeleteField = Named(new QPushButton("Delete", field), "cmdDeleteField");
    cmdFinishedAddingFields = Named(new QPushButton("Finished Adding Fields", field), "cmdFinishedAddingFields");
    Label4 = Named(new QLabel("To create a parameter prompt, select the {Prompt...} for the value field. If you use "
                              "multiple prompts in a report, make sure that your selections are unique.",
                              field),
                   "Label4");
    Label4->setWordWrap(true);
    ff->addRow("Field Name", txtColName);
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(cboColOrder);
    orderRow->addWidget(cboVisible);
    ff->addRow("Field Display Order", orderRow);
    ff->addRow("Field Header", txtColHeader);
    ff->addRow("SQL Sort Order", cboSQLOrder);
    ff->addRow("Sum Options", cboSumOptions);
    auto* p1 = new QHBoxLayout;
    p1->addWidget(cboParamType1);
    p1->addWidget(cboParamValue1);
    ff->addRow("Parameter #1", p1);
    ff->addRow("And/Or, if necessary", cboConjunction);
    auto* p2 = new QHBoxLayout;
    p2->addWidget(cboParamType2);
    p2->addWidget(cboParamValue2);
    ff->addRow("Parameter #2", p2);
    ff->addRow(Label4);
    auto* fieldButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdSaveField, cmdDeleteField, cmdFinishedAddingFields})
        fieldButtons->addWidget(b);
    ff->addRow(fieldButtons);
    SSTab1->addTab(field, "Field");

    tmrLoad = Named(new QTimer(this), "tmrLoad");
    // One shot after 10 ms: the tree is filled from the event loop, after Form_Load has returned,
    // and CurrentConfigID is read at that moment rather than when the connection is made.
    tmrLoad->setSingleShot(true);
    tmrLoad->setInterval(10);
    connect(tmrLoad, &QTimer::timeout, this, [this] { SetTree(CurrentConfigID); });
    // itemClicked is sent for the user's clicks, not when code changes the current item. Code that
    // moves the selection therefore calls tvReports_NodeClick itself.
    connect(tvReports, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { tvReports_NodeClick(n); });
    connect(cmdAddNew, &QPushButton::clicked, this, &frmPage06::cmdAddNew_Click);
    connect(cmdSaveReport, &QPushButton::clicked, this, &frmPage06::cmdSaveReport_Click);
    connect(cmdDeleteReport, &QPushButton::clicked, this, &frmPage06::cmdDeleteReport_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmPage06::cmdPreview_Click);
    connect(cmdPublish, &QPushButton::clicked, this, &frmPage06::cmdPublish_Click);
    connect(cmdSaveField, &QPushButton::clicked, this, &frmPage06::cmdSaveField_Click);
    connect(cmdDeleteField, &QPushButton::clicked, this, &frmPage06::cmdDeleteField_Click);
    connect(cmdFinishedAddingFields, &QPushButton::clicked, this, &frmPage06::cmdFinishedAddingFields_Click);
    // activated is sent when the user picks an entry, not when code sets one, so filling the boxes
    // from a row does not run the handler. The lambda copies box, since the loop variable is gone
    // by the time the signal arrives.
    for (QComboBox* box : {cboColOrder, cboSQLOrder, cboSumOptions, cboParamType1, cboConjunction, cboParamType2,
                           cboParamValue1, cboParamValue2})
        connect(box, &QComboBox::activated, this, [this, box] { FieldBoxActivated(box); });
    connect(cmdSaveTable, &QPushButton::clicked, this, &frmPage06::cmdSaveTable_Click);
    connect(cmdNewTable, &QPushButton::clicked, this, &frmPage06::AddNewTable);
    connect(cmdNewTable2, &QPushButton::clicked, this, &frmPage06::AddNewTable);
    connect(cmdSelectFields, &QPushButton::clicked, this, &frmPage06::cmdSelectFields_Click);
    connect(cmdDeleteTable, &QPushButton::clicked, this, &frmPage06::cmdDeleteTable_Click);
    connect(cboTableType, &QComboBox::activated, this, &frmPage06::cboTableType_Click);
    connect(cboRelatedTable, &QComboBox::activated, this, &frmPage06::cboRelatedTable_Click);
    // editingFinished comes on Return as well as on loss of focus, which is why the destructor has
    // to cut this connection.
    connect(txtTableName, &QLineEdit::editingFinished, this, &frmPage06::txtTableName_Validate);
}

// The table name box loses the focus while the window closes, after this part of it is gone.
frmPage06::~frmPage06() {
    // The box is a child widget and is deleted only by the QWidget base destructor, so it can
    // still send its signal once this class's own members are destroyed.
    txtTableName->disconnect(this);
}

// Puts the page back to its introduction and heading, then leaves the reading of the reports to
// the timer.
void frmPage06::Form_Load() {
    SSTab1->setCurrentIndex(0);
    modContainer::SetUpPage(this);
    std::string name;
    // The name serves the heading alone, so a failed lookup leaves it blank and the page still
    // loads.
    try {
        name = common::ProperCase(GetConfigName());
    } catch (const std::exception&) {
    }
    lblMessage->setText(FromAnsi("Database reports for the " + name + " configuration"));
    txtIntro->setPlainText("To create a report, simply click on the ADD NEW REPORT button at the bottom of this panel. "
                           "\r\n\r\nOn the left panel, you will see a new tree view presentation of the report. It will "
                           "list all of the database tables that are associated with this configuration, beginning with "
                           "the primary table. Under each table is a list of all of its fields. You must select each "
                           "field that you want to see in the report. \r\n\r\nTo edit any node, simply click on it.");
    // Starting a timer that is already running begins its wait again, so two loads in quick
    // succession fill the tree once.
    tmrLoad->start();
}

// Walks the whole tree and compares keys, which are unique because a prefix for the kind of row
// comes before the row's id, as in "RPT12". The result is null when no node has the key, and
// callers must allow for that.
QTreeWidgetItem* frmPage06::FindNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(tvReports); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Rebuilds the tree with nested queries: reports, their tables, their chosen fields. A tag repeats
// its parent's tag and adds its own table and id, so field 56 of table 34 in report 12 has
// "REPORT|12|ReportTables|34|ReportTableFields|56". Split at the bars, the ids stand at positions
// 1, 3 and 5, where tvReports_NodeClick reads them. Every node pointer taken before this call is
// invalid after it, because the old items are deleted.
void frmPage06::SetTree(long configId) {
    tvReports->clear();
    auto add = [](QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& tag) {
        // The constructor appends the item as the parent's last child, so the order of the query
        // is the order on screen.
        auto* n = new QTreeWidgetItem(parent, {text});
        n->setData(0, Qt::UserRole, key);
        n->setData(0, Qt::UserRole + 1, tag);
        return n;
    };
    // The reports hang below this node, so each report, table and field node has a parent that
    // DeleteNode can move to.
    auto* root = new QTreeWidgetItem(tvReports, {"Welcome"});
    root->setData(0, Qt::UserRole, "INT1");
    root->setData(0, Qt::UserRole + 1, "Begin|");
    root->setExpanded(true);
    try {
        QSqlQuery r = RunWorkflow("SELECT * FROM Reports WHERE CONFIG_ID = ? ORDER BY REPORT_ID", {Id(configId)});
        while (r.next()) {
            const QString rid = r.value("REPORT_ID").toString();
            const std::string title = ColumnText(r, "REPORT_TITLE", true);
            const QString rtag = "REPORT|" + rid;
            auto* rn = add(root, "RPT" + rid,
                           FromAnsi(title.empty() ? ColumnText(r, "REPORT_NAME", true) : title), rtag);
            rn->setExpanded(true);
            // With the types the Table panel offers, descending text order gives Parent, Lookup,
            // Child, so the parent table heads the list.
            QSqlQuery t = RunWorkflow("SELECT * FROM ReportTables WHERE RT_REPORT_ID = ? "
                                      "ORDER BY RT_TYPE DESC, RT_TABLE_NAME ASC",
                                      {r.value("REPORT_ID")});
            while (t.next()) {
                const QString tid = t.value("REPORT_TABLE_ID").toString();
                const std::string ttitle = ColumnText(t, "RT_TABLE_TITLE", true);
                const QString ttag = rtag + "|ReportTables|" + tid;
                auto* tn =
                    add(rn, "RTB" + tid,
                        FromAnsi(ttitle.empty() ? ColumnText(t, "RT_TABLE_NAME", true) : ttitle), ttag);
                tn->setExpanded(true);
                // Columns that are not chosen for the report get no node.
                QSqlQuery f = RunWorkflow("SELECT REPORT_TABLE_FIELD_ID, RTF_COL_ORDER, RTF_COL_HEADER FROM ReportTableFields "
                                          "WHERE RTF_TABLE_ID = ? AND RTF_IS_SELECTED <> 0 "
                                          "ORDER BY RTF_COL_ORDER, RTF_COL_NAME",
                                          {t.value("REPORT_TABLE_ID")});
                while (f.next()) {
                    const QString fid = f.value(0).toString();
                    const std::string order = ColumnText(f, "RTF_COL_ORDER", true);
                    const std::string header = ColumnText(f, "RTF_COL_HEADER", true);
                    // Order "003" with header "City" is shown as "003) City"; without an order the
                    // header stands alone.
                    add(tn, "RTF" + fid, FromAnsi(order.empty() ? header : order + ") " + header),
                        ttag + "|ReportTableFields|" + fid);
                }
            }
        }
    } catch (const std::exception& e) {
        // The tree was emptied at the start, so after a failure it holds the nodes added up to
        // that point.
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Error in SetTree");
    }
}

// Chooses the panel by the key's prefix and takes the row's id from the tag. Each index member
// changes only after the matching Show call has returned. Exceptions end here, in a message and a
// log entry, so callers such as DeleteNode do not see them.
void frmPage06::tvReports_NodeClick(QTreeWidgetItem* node) {
    if (!node)
        return;
    const QString key = node->data(0, Qt::UserRole).toString();
    const QStringList tag = node->data(0, Qt::UserRole + 1).toString().split('|');
    try {
        if (key.startsWith("INT")) {
            SSTab1->setCurrentIndex(0);
        } else if (key.startsWith("RPT")) {
            SSTab1->setCurrentIndex(1);
            // value() gives an empty string for a part that is not there and toLong() then gives
            // 0, so a short tag leads to id 0 and not to a read past the list's end.
            const long id = tag.value(1).toLong();
            ShowReport(id);
            lngReportIndex = id;
            cmdNewTable2->setVisible(!ReportHasTables(id));
        } else if (key.startsWith("RTB")) {
            lblTableMsg->hide();
            SSTab1->setCurrentIndex(2);
            // processEvents below can deliver a click while lngTableIndex still names the table
            // shown before. The buttons stay off until the new table is loaded and its id is set.
            EnableTableButtons(false);
            QApplication::processEvents();
            const long id = tag.value(3).toLong();
            ShowTable(id);
            lngTableIndex = id;
            EnableTableButtons(true);
        } else if (key.startsWith("RTF")) {
            SSTab1->setCurrentIndex(3);
            const long id = tag.value(5).toLong();
            ShowField(id);
            lngFieldIndex = id;
        }
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Error in tvReports_NodeClick");
        WriteSysLog(std::string("Error in tvReports_NodeClick: ") + e.what());
    }
}

void frmPage06::ShowReport(long reportId) {
    QSqlQuery q = RunWorkflow("SELECT * FROM Reports WHERE REPORT_ID = ?", {Id(reportId)});
    // An id without a row leaves the boxes as they are.
    if (!q.next())
        return;
    txtReportName->setText(FromAnsi(ColumnText(q, "REPORT_NAME", true)));
    txtReportTitle->setText(FromAnsi(ColumnText(q, "REPORT_TITLE", true)));
    txtReportTargetDir->setText(FromAnsi(ColumnText(q, "REPORT_TARGET", true)));
    txtReportTargetDom->setText(FromAnsi(ColumnText(q, "REPORT_DOMAIN", true)));
}

// Needs the web front end of page 5. MakeBasicReport creates the report and returns what the boxes
// show; the tree is then read again so that the new rows get their nodes.
void frmPage06::cmdAddNew_Click() {
    try {
        if (!HasWebFrontEnd()) {
            common::MsgBox("Please go to page 5 and build the web tool first.", common::MsgButtons::OK,
                           common::MsgIcon::Critical, "Not so fast . . .");
            return;
        }
        const BasicReport r = MakeBasicReport(CurrentConfigID);
        txtReportName->setText(FromAnsi(r.name));
        txtReportTitle->setText(FromAnsi(r.title));
        txtReportTargetDir->setText(FromAnsi(r.target));
        txtReportTargetDom->setText(FromAnsi(r.domain));
        if (r.parents == 0) {
            SSTab1->setCurrentIndex(1);
            return;
        }
        SetTree(CurrentConfigID);
        // SetTree has replaced all items, so the new node is found by its key. The direct call
        // stands in for the user's click: it loads the row and sets lngReportIndex.
        if (QTreeWidgetItem* node = FindNode("RPT" + QString::number(r.reportId))) {
            tvReports->setCurrentItem(node);
            tvReports_NodeClick(node);
        } else {
            SSTab1->setCurrentIndex(1);
        }
    } catch (const std::exception& e) {
        ReportHandlerError("cmdAddNew_Click", e.what());
    }
}

// Both checks come before the UPDATE, so a report with a second parent, or a reserved value in the
// name or title, leaves the row untouched.
void frmPage06::cmdSaveReport_Click() {
    try {
        if (ReportHasMoreThanOneParent(lngReportIndex)) {
            common::MsgBox("This report cannot have more than one parent table or view. You will need to adjust this "
                           "before using the report.",
                           common::MsgButtons::OK, common::MsgIcon::Information, "Cannot Continue.");
            return;
        }
        for (QLineEdit* box : {txtReportName, txtReportTitle})
            if (common::RefuseReservedValue(ToAnsi(box->text()), true))
                return;
        // The values are bound by position and must stay in the order of the question marks, the
        // id last.
        RunWorkflow("UPDATE Reports SET REPORT_NAME = ?, REPORT_TITLE = ?, REPORT_TARGET = ?, REPORT_DOMAIN = ? "
                    "WHERE REPORT_ID = ?",
                    {txtReportName->text(), txtReportTitle->text(), txtReportTargetDir->text(),
                     txtReportTargetDom->text(), Id(lngReportIndex)});
        if (QTreeWidgetItem* node = tvReports->currentItem())
            node->setText(0, txtReportTitle->text());
    } catch (const std::exception& e) {
        ReportHandlerError("SaveReport", e.what());
    }
}

void frmPage06::cmdDeleteReport_Click() {
    // A copy, so that the report removed is the one whose node was looked up, even if
    // lngReportIndex changes while the question is open.
    const long id = lngReportIndex;
    DeleteNode(FindNode("RPT" + QString::number(id)), "Delete request for " + txtReportName->text(),
               [id] { DeleteReport(id); }, "cmdDeleteReport_Click");
}

// The common course of a deletion: ask, remove the row, drop the node, go to a neighbour. remove
// runs before the node goes, so if it throws, the node stays in the tree and the message names the
// procedure passed in. A null node is allowed: remove still runs, but no other node is selected.
void frmPage06::DeleteNode(QTreeWidgetItem* node, const QString& title, const std::function<void()>& remove,
                           const std::string& procedure) {
    try {
        QTreeWidgetItem* parent = node ? node->parent() : nullptr;
        const int at = parent ? parent->indexOfChild(node) : -1;
        // For the third child, at is 2 and previous is the second child. For the first child, at
        // is 0, previous stays null and the parent is taken instead. These must be read now, as
        // the node cannot be asked once it is deleted.
        QTreeWidgetItem* previous = at > 0 ? parent->child(at - 1) : nullptr;
        if (common::MsgBox("Are you sure?", common::MsgButtons::YesNo, common::MsgIcon::Question, title) !=
            common::MsgAnswer::Yes)
            return;
        remove();
        // Deleting an item takes it out of the tree together with its children, so a report's
        // table and field nodes go with it. Deleting null does nothing.
        delete node;
        QTreeWidgetItem* next = previous ? previous : parent;
        if (next) {
            tvReports->setCurrentItem(next);
            tvReports->setFocus();
            // Replaces the panel of the deleted row with the neighbour's.
            tvReports_NodeClick(next);
        }
    } catch (const std::exception& e) {
        ReportHandlerError(procedure, e.what());
    }
}

// Surrounds a run of the engine with the parent check, the progress display and the target
// connection; output does the actual work and says whether it finished. The result is also false
// for a report with a second parent and after an exception, which is shown here. The parent check
// stands outside the try block, so an exception from it goes to the caller's handler.
bool frmPage06::RunEngine(const std::function<bool(ReportEngine&)>& output) {
    if (ReportHasMoreThanOneParent(lngReportIndex)) {
        common::MsgBox("This report cannot have more than one parent table or view. You will need to adjust this "
                       "before using the report.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "Cannot Continue.");
        return false;
    }
    lblProgress->show();
    pgBuildProgress->show();
    // Lets the label and bar appear before the engine keeps this thread busy.
    QApplication::processEvents();
    bool finished = false;
    try {
        // Has to come before TargetConnection() is used below; the value it returns is handed to
        // the engine.
        const std::string brand = OpenConfigDatabase("", "");
        // The engine lives inside the try block, so it is destroyed before ReleaseTarget gives up
        // the connection it was built on.
        ReportEngine engine(TargetConnection(), brand);
        engine.onProgress = [this](int v) { pgBuildProgress->setValue(v); };
        finished = output(engine);
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Error in ReportEngine");
    }
    // Reached after success, after a refusal by the engine and after a caught exception alike, so
    // the target does not stay open.
    ReleaseTarget();
    // A refused report leaves the bar and its label in view, as the refusal left them.
    if (finished) {
        lblProgress->hide();
        pgBuildProgress->hide();
    }
    return finished;
}

// The title is taken from the box as it stands, saved or not, while the id is that of the report
// last loaded. The page is written as Report.htm in the working folder.
void frmPage06::cmdPreview_Click() {
    try {
        RunEngine([this](ReportEngine& engine) {
            std::string folder = common::WorkingFolder();
            // An empty folder gets no slash, since "/Report.htm" would point to the root instead
            // of the current folder.
            if (!folder.empty() && folder.back() != '/')
                folder += '/';
            return engine.Preview(lngReportIndex, ToAnsi(txtReportTitle->text()), folder + "Report.htm");
        });
    } catch (const std::exception& e) {
        ReportHandlerError("cmdPreview_Click", e.what());
    }
}

// Title and target folder come from the boxes, not from the row. Only a finished run leads on to
// the closing message.
void frmPage06::cmdPublish_Click() {
    try {
        const bool finished = RunEngine([this](ReportEngine& engine) {
            return engine.Publish(lngReportIndex, ToAnsi(txtReportTitle->text()), ToAnsi(txtReportTargetDir->text()),
                                  common::WorkingFolder(), CurrentConfigID);
        });
        // RunEngine has already shown its own message for a second parent or an exception, so
        // nothing is added here.
        if (!finished)
            return;
        const QString domain = txtReportTargetDom->text();
        // Without a domain there is nowhere to go, so the user is just told that the run is done.
        if (domain.isEmpty()) {
            common::MsgBox("Done!", common::MsgButtons::OK, common::MsgIcon::None, "Report file created.");
        } else if (common::MsgBox("Would you like to go to " + domain + "?", common::MsgButtons::YesNo,
                                  common::MsgIcon::None, "Report file created.") == common::MsgAnswer::Yes) {
            // The slash is added here, so the domain's text is expected to end without one.
            HTTPShellOut(ToAnsi(domain) + "/index.asp");
        }
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()));
    }
}

// Gives the wizard a factory for page 6, the same number the constructor passes to WizardPage. It
// has to run before the wizard asks for that page; the page itself is built only when the factory
// is called.
void RegisterPage06() {
    RegisterPage(6, []() -> WizardPage* { return new frmPage06; });
}

} // namespace console::reports
