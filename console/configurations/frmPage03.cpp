/*
 * Lets the user pair the fields of a form section with the columns of a table in the target
 * database of the current configuration. Loading reads that configuration by CurrentConfigID,
 * fills the section and table lists, then starts a timer that picks the first section. Picking a
 * section lists its fields and picks the table of the same name if there is one; picking a table
 * lists its columns and refreshes the linked pairs. The pairs come from the workflow database, the
 * columns from the shared target connection, which is released when the page closes.
 */
#include "console/configurations/frmPage03.h"

#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"
#include "console/configurations/frmPage02.h"
#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace console::configs {

namespace {

using common::FromAnsi;
using common::ToAnsi;
using common::MsgButtons;
using common::MsgIcon;

using common::ProperCase;

} // namespace

frmPage03::frmPage03() : WizardPage(3, "PAGE 3: Match the form fields to the database fields") {
    auto* box = new QVBoxLayout(body);
    lblMessage = new QLabel(body);
    lblMessage->setObjectName("lblMessage");
    lblODBC = new QLabel("ODBC Driver Missing", body);
    lblODBC->setObjectName("lblODBC");
    lblODBC2 = new QLabel("ODBC Driver Failure", body);
    lblODBC2->setObjectName("lblODBC2");
    for (QLabel* l : {lblODBC, lblODBC2})
        l->setStyleSheet("color: red; border: 1px solid black;");
    box->addWidget(lblMessage);
    box->addWidget(lblODBC);
    box->addWidget(lblODBC2);
    auto* steps = new QHBoxLayout;
    box->addLayout(steps, 1);
    // Builds one titled column and hands back its group box and layout, so that the caller can add
    // the step's own controls under the instruction text.
    auto step = [&](const char* title, const char* text) {
        auto* g = new QGroupBox(title, body);
        auto* l = new QVBoxLayout(g);
        auto* t = new QLabel(text, g);
        t->setWordWrap(true);
        l->addWidget(t);
        steps->addWidget(g);
        return std::pair{g, l};
    };
    auto [g1, l1] = step("Step 1", "Select a form section (grouping of form fields) from the combo box below. Then select a field.");
    cboFormTables = new QComboBox(g1);
    cboFormTables->setObjectName("cboFormTables");
    lvFormFields = NamedListView(g1, "lvFormFields", {"Form Field"});
    txtFormField = NamedBox(g1, "txtFormField");
    l1->addWidget(cboFormTables);
    l1->addWidget(lvFormFields, 1);
    l1->addWidget(txtFormField);
    auto [g2, l2] = step("Step 2", "Make and map the form's database table. If it already exists, you may select it below and map individual fields.");
    cmdMakeTable = NamedButton(g2, "cmdMakeTable", "Make/Map the Table from Step 1");
    cboDatabaseTables = new QComboBox(g2);
    cboDatabaseTables->setObjectName("cboDatabaseTables");
    lvDataFields = NamedListView(g2, "lvDataFields", {"Data Field"});
    txtDatabaseField = NamedBox(g2, "txtDatabaseField");
    l2->addWidget(cmdMakeTable);
    l2->addWidget(cboDatabaseTables);
    l2->addWidget(lvDataFields, 1);
    l2->addWidget(txtDatabaseField);
    auto [g3, l3] = step("Step 3", "View the matched form and database fields.");
    lvLinked = NamedListView(g3, "lvLinked", {"Form Field", "=", "Data Table Field"});
    // Each column as wide as its entries, the table's field too: where the three are wider than the list,
    // it scrolls sideways rather than cutting the last one short.
    lvLinked->header()->setStretchLastSection(false);
    lvLinked->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l3->addWidget(lvLinked, 1);
    // The matched pairs need more room than a single list of names.
    steps->setStretch(0, 2);
    // The stretch factors are 2, 2 and 3: of 700 pixels to share out, the columns get about 200,
    // 200 and 300, as far as their minimum sizes allow.
    steps->setStretch(1, 2);
    steps->setStretch(2, 3);
    auto* buttons = new QHBoxLayout;
    cmdLink = NamedButton(body, "cmdLink", "Press here to link your selected fields ");
    cmdUnlink = NamedButton(body, "cmdUnlink", "Unlink Selected Item");
    buttons->addWidget(cmdLink);
    buttons->addWidget(cmdUnlink);
    box->addLayout(buttons);
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setSingleShot(true);
    tmr->setInterval(10);

    // This covers only the widgets that exist by now, so a control created after this loop would
    // bypass eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Sends an exception from a handler to Trap, which reports it under the given name, so that it
    // does not escape into Qt's event loop. The lambda takes no arguments, so whatever the signal
    // carries is dropped.
    auto on = [this](auto* sender, auto signal, const char* name, auto fn) {
        connect(sender, signal, this, [name, fn] { Trap(name, fn); });
    };
    // Does by program what a user does when picking the first section. With no sections the list
    // is empty and nothing happens.
    connect(tmr, &QTimer::timeout, this, [this] {
        Trap("tmr_Timer", [this] {
            if (cboFormTables->count() > 0) {
                cboFormTables->setCurrentIndex(0);
                cboFormTables_Click();
            }
        });
    });
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex. Code
    // that changes the selection therefore has to call the click method itself, as the timer above
    // does.
    on(cboFormTables, qOverload<int>(&QComboBox::activated), "cboFormTables_Click", [this] { cboFormTables_Click(); });
    on(cboDatabaseTables, qOverload<int>(&QComboBox::activated), "cboDatabaseTables_Click",
       [this] { cboDatabaseTables_Click(); });
    on(lvFormFields, &QTreeWidget::itemClicked, "lvFormFields_Click", [this] {
        if (QTreeWidgetItem* i = lvFormFields->currentItem())
            txtFormField->setText(i->text(0));
    });
    on(lvDataFields, &QTreeWidget::itemClicked, "lvDataFields_Click", [this] { lvDataFields_Click(); });
    on(cmdLink, &QPushButton::clicked, "cmdLink_Click", [this] { cmdLink_Click(); });
    // This handler and the next catch for themselves instead of using Trap, so the user sees the
    // bare error text. Pressing Unlink with no pair selected ends up here, since cmdUnlink_Click
    // throws in that case.
    connect(cmdUnlink, &QPushButton::clicked, this, [this] {
        try {
            cmdUnlink_Click();
        } catch (const std::exception& e) {
            common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::Exclamation, "0");
        }
    });
    connect(cmdMakeTable, &QPushButton::clicked, this, [this] {
        try {
            cmdMakeTable_Click();
        } catch (const std::exception& e) {
            common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::Exclamation, "0");
        }
    });
}

// Form_Load comes here when the configuration cannot be read, has no row, or names no DSN. It
// returns straight afterwards, so the lists stay unfilled and the timer is not started.
void frmPage03::Deactivate() {
    lblMessage->setText("This page is deactivated because no ODBC DSN was selected on Page 1");
    for (QPushButton* b : {cmdLink, cmdUnlink, cmdMakeTable})
        b->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{cboFormTables, cboDatabaseTables, lvFormFields, lvDataFields, lvLinked}) {
        w->setEnabled(false);
        SetBoxColour(w, QColor(255, 255, 192));
    }
}

void frmPage03::Form_Load() {
    const common::WaitCursor busy;
    WizardPage::Form_Load();
    std::string dsn, name;
    try {
        QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        // Throwing turns a missing row into the same case as a failed query, so one catch block
        // deals with both.
        if (!q.next())
            throw DatabaseError("no configuration");
        dsn = ColumnText(q, "ODBC_DSN");
        name = ColumnText(q, "ConfigName", true);
    } catch (const std::exception&) {
        Deactivate();
        return;
    }
    // The DSN is trimmed before the comparison, so " (None) " counts as no choice just as an empty
    // value does.
    if (common::Trim(dsn).empty() || common::Trim(dsn) == "(None)") {
        Deactivate();
        return;
    }
    lblMessage->setText(
        FromAnsi("Form-database links in the " + ProperCase(common::Trim(name)) + " configuration "));
    for (QWidget* w : std::initializer_list<QWidget*>{cmdLink, cmdUnlink, cmdMakeTable, cboFormTables, cboDatabaseTables,
                                                      lvFormFields, lvDataFields, lvLinked})
        w->setEnabled(true);
    try {
        for (const std::string& s : FormSections(CurrentConfigID))
            cboFormTables->addItem(FromAnsi(s));
        // A combo box selects its first entry by itself when filled from empty. Clearing the
        // selection leaves the first choice to the timer, which also runs the click handler.
        cboFormTables->setCurrentIndex(-1);
    } catch (const std::exception&) {
    }
    const bool exists = DSNExists(dsn);
    // This label is also a flag: cmdMakeTable_Click refuses to work while it is visible.
    lblODBC->setVisible(!exists);
    // Must be hidden before the tables are listed, because ListTablesInDatabase shows it when the
    // listing fails.
    lblODBC2->setVisible(false);
    // An exception here does not stop the page from opening: the table list stays empty and the
    // form sections can still be browsed.
    if (exists) {
        try {
            OpenConfigDatabase({}, {});
            ListTablesInDatabase();
        } catch (const std::exception&) {
        }
    }
    // Started last, so both lists are filled when it fires. The selection then runs from the event
    // loop, after this method has returned.
    tmr->start();
}

void frmPage03::closeEvent(QCloseEvent* event) {
    WizardPage::closeEvent(event);
    ReleaseTarget();
}

bool frmPage03::eventFilter(QObject* watched, QEvent* event) {
    if (PreviewKey(watched, event))
        return true;
    // The two table boxes are chosen from, never typed into.
    if (event->type() == QEvent::KeyPress && (watched == cboFormTables || watched == cboDatabaseTables))
        return true;
    return WizardPage::eventFilter(watched, event);
}

// Reads the logon and brand that decide which tables are listed; both stay empty if the
// configuration has no row. Opens the target connection itself if it is not open yet, and handles
// its own listing errors with a box and the failure label.
void frmPage03::ListTablesInDatabase() {
    std::string logon, brand;
    {
        QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        if (q.next()) {
            logon = ColumnText(q, "ODBC_Logon", true);
            brand = ColumnText(q, "ODBC_Brand", true);
        }
    }
    try {
        if (!TargetConnection().isOpen())
            OpenConfigDatabase({}, {});
        for (const std::string& t : ListTargetTablesFor(TargetConnection(), brand, logon))
            cboDatabaseTables->addItem(FromAnsi(t));
        cboDatabaseTables->model()->sort(0);
        // Comes after the filling and sorting, since the first entry added becomes the current
        // one.
        cboDatabaseTables->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        // With ODBC the database name can be a whole connection string, password included, so it
        // goes through MaskPasswords before it is shown.
        common::MsgBox("Error in the List Tables In Database function\r\n" + FromAnsi(e.what()) + "\r\n" +
                           FromAnsi(MaskPasswords(ToAnsi(TargetConnection().databaseName()))),
                       MsgButtons::OK, MsgIcon::Information, "Results");
        lblODBC2->setVisible(true);
        lblODBC2->raise();
    }
}

void frmPage03::cboFormTables_Click() {
    const std::string section = ToAnsi(cboFormTables->currentText());
    if (common::Trim(section).empty())
        return;
    // The old table choice is dropped first. RefreshLinkedList below then finds no table and
    // disables Link and Unlink, which come back only once a table is chosen.
    cboDatabaseTables->setCurrentIndex(-1);
    lvDataFields->clear();
    lvFormFields->clear();
    for (const MatchRow& r : SectionRows(CurrentConfigID, section)) {
        auto* item = new QTreeWidgetItem(lvFormFields, {FromAnsi(r.formField)});
        // Hidden data on the row: the match row's id as text, such as "ID=42" for id 42, and in
        // the next role the form field's type.
        item->setData(0, Qt::UserRole, FromAnsi("ID=" + std::to_string(r.id)));
        item->setData(0, Qt::UserRole + 1, FromAnsi(r.formType));
    }
    RefreshLinkedList();
    // The names must agree exactly, case included: section "Orders" picks table "Orders" but not
    // "orders". Without a match, no table is selected.
    for (int i = 0; i < cboDatabaseTables->count(); ++i)
        if (cboDatabaseTables->itemText(i) == FromAnsi(section)) {
            cboDatabaseTables->setCurrentIndex(i);
            cboDatabaseTables_Click();
            break;
        }
}

void frmPage03::cboDatabaseTables_Click() {
    const std::string table = ToAnsi(cboDatabaseTables->currentText());
    if (common::Trim(table).empty())
        return;
    lvDataFields->clear();
    try {
        std::string brand;
        QSqlQuery q = RunWorkflow("SELECT ODBC_Brand FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        if (q.next())
            brand = ColumnText(q, "ODBC_Brand", true);
        const Dialect d = AlignmentDialect(common::Trim(brand));
        int n = 0;
        // A brand without an alignment dialect is read with the SQLite one, so the columns are
        // still asked for.
        for (const TargetColumn& c : TargetColumns(TargetConnection(), d == Dialect::None ? Dialect::SQLite : d, table)) {
            // Columns starting with "sw_" are reserved for internal use. They are skipped before
            // the counter moves, so for sw_id, Name and City the list holds Name as "ID=1" and
            // City as "ID=2".
            if (c.name.compare(0, 3, "sw_") == 0)
                continue;
            auto* item = new QTreeWidgetItem(lvDataFields, {FromAnsi(c.name)});
            item->setData(0, Qt::UserRole, FromAnsi("ID=" + std::to_string(++n)));
        }
    } catch (const std::exception& e) {
        ReportHandlerError("cboDatabaseTables_Click", e.what());
    }
    // Runs even after a reported error, so the pairs and buttons still follow the table now
    // selected.
    RefreshLinkedList();
}

void frmPage03::lvDataFields_Click() {
    QTreeWidgetItem* i = lvDataFields->currentItem();
    if (!i)
        return;
    if (i->text(0).startsWith("sw_")) {
        common::MsgBox("All fields beginning with 'sw_' are reserved for internal use. Please select another item for matching",
                       MsgButtons::OK, MsgIcon::Information, "Not so fast . . .");
        return;
    }
    txtDatabaseField->setText(i->text(0));
}

// Links belong to a section and a table together, so both must be chosen before Link and Unlink
// are enabled.
void frmPage03::RefreshLinkedList() {
    const std::string section = ToAnsi(cboFormTables->currentText()), table = ToAnsi(cboDatabaseTables->currentText());
    if (common::Trim(section).empty() || common::Trim(table).empty()) {
        cmdLink->setEnabled(false);
        cmdUnlink->setEnabled(false);
        return;
    }
    cmdLink->setEnabled(true);
    cmdUnlink->setEnabled(true);
    lvLinked->clear();
    for (const MatchRow& r : LinkedRows(CurrentConfigID, section, table)) {
        auto* item = new QTreeWidgetItem(lvLinked, {FromAnsi(r.formField), "=", FromAnsi(r.dbField)});
        // cmdUnlink_Click reads this id back to know which match row to unlink. It is stored as a
        // plain number, unlike the "ID=" texts of the other two lists.
        item->setData(0, Qt::UserRole, QVariant(static_cast<qlonglong>(r.id)));
    }
}

void frmPage03::cmdLink_Click() {
    if (common::Trim(ToAnsi(txtFormField->text())).empty() || common::Trim(ToAnsi(txtDatabaseField->text())).empty())
        return;
    const common::WaitCursor busy;
    LinkField(CurrentConfigID, ToAnsi(cboFormTables->currentText()), ToAnsi(txtFormField->text()));
    RefreshLinkedList();
}

void frmPage03::cmdUnlink_Click() {
    QTreeWidgetItem* item = lvLinked->currentItem();
    // The exception is meant for the button's handler in the constructor, which shows it as a
    // message. Any other caller has to catch it too.
    if (!item)
        throw std::runtime_error("Invalid procedure call or argument");
    UnlinkField(item->data(0, Qt::UserRole).toLongLong());
    lvLinked->clear();
    RefreshLinkedList();
}

void frmPage03::cmdMakeTable_Click() {
    const common::WaitCursor busy;
    if (lblODBC->isVisible()) {
        common::MsgBox("First you need to set the ODBC driver.", MsgButtons::OK, MsgIcon::Information, "Not so fast...");
        return;
    }
    {
        QSqlQuery q = RunWorkflow("SELECT ODBC_Brand FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        // Read again on every press, so a brand changed since the page was loaded is used. Without
        // a row it becomes empty.
        DatabaseBrand = q.next() ? common::Trim(ColumnText(q, "ODBC_Brand", true)) : std::string();
    }
    const std::string section = ToAnsi(cboFormTables->currentText());
    if (common::Trim(section).empty()) {
        common::MsgBox("First, you must enter a table name.", MsgButtons::OK, MsgIcon::Information, "Not so fast . . .");
        return;
    }
    std::string table;
    // On false the lists and the selection stay as they were. On success the name of the table to
    // select comes back through the last argument.
    if (!MakeMapSection(TargetConnection(), DatabaseBrand, CurrentConfigID, section, &table))
        return;
    // The list is searched by the table's exact name: one of another case is another entry.
    const QString name = FromAnsi(table);
    int at = cboDatabaseTables->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0) {
        // A new table is appended without sorting again, so its position is the last one, count
        // minus one.
        cboDatabaseTables->addItem(name);
        at = cboDatabaseTables->count() - 1;
    }
    cboDatabaseTables->setCurrentIndex(at);
    // setCurrentIndex does not emit activated, so the columns are loaded by calling the handler
    // directly.
    cboDatabaseTables_Click();
    RefreshLinkedList();
}

// Registers a factory for each page; no page is built until its factory is called. Inside this
// namespace frmPage02 means the derived class declared here, not its base of the same name in
// console.
void RegisterConfigurationPages() {
    RegisterPage(2, [] { return static_cast<WizardPage*>(new frmPage02); });
    RegisterPage(3, [] { return static_cast<WizardPage*>(new frmPage03); });
}

} // namespace console::configs
