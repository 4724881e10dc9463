/*
 * Edits the stored SQL functions in the workflow database and helps to compose and test their
 * statements against an ODBC target. The list on the left picks a row, Retrieve copies it into the
 * boxes, and state_ (browse, add or edit) decides which boxes are open and what Save writes.
 * Picking a statement type starts a guided path over the pages of SQLTab: columns, then lines,
 * then the finished text in txtSQL. Lines wait in lvSQL, and an UPDATE or APPEND goes through that
 * page twice, its first result kept in setList_ or in columnList_ and valueList_. Target
 * connections are opened for one step at a time, and the chosen function's name leaves through
 * DialogResult.
 */
#include "console/returnscripts/frmFunctions.h"

#include "console/returnscripts/Boxes.h"

#include "console/core/Controls.h"
#include "console/core/FormReader.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QSqlError>
#include <QSqlRecord>
#include <set>

namespace console::scripts {

namespace {

// The comparison is exact, so these spellings must stay the same as the entries that Form_Load
// puts in cboBrand. For any other text, an empty one included, user ID and password may stay
// blank.
bool NeedsLogon(const QString& brand) {
    return brand == "Oracle" || brand == "SQL Server" || brand == "MySQL";
}

// "equals" has to stay first: ValidateGen adds that entry by itself and then appends the rest with
// mid(1). Reordering the list would offer one operator twice and lose "equals" from no place but
// this full list.
const QStringList kWhereOperators{"equals", "does not equal", "is greater than", "is greater than or equal to",
                                  "is less than", "is less than or equal to", "must contain", "cannot contain"};
// This caption is also the mode flag of the lines page. WhereMode compares the label with it, so
// it may be shown only while the lines are conditions.
const QString kWhereCaption = "ADD PARAMETERS FOR THE WHERE CLAUSE";

// The target connection for one step of work; released when the step ends.
struct TargetSession {
    // A blank source name is refused before OpenTarget is tried, and a failed opening throws with
    // the driver's text or a general one. When the constructor throws, the destructor does not
    // run, so ReleaseTarget follows only a successful opening. Queries on db() should be declared
    // after the session, so that they are destroyed before the connection is released.
    TargetSession(const QString& dsn, const QString& user, const QString& password) {
        if (common::Trim(ToAnsi(dsn)).empty())
            throw DatabaseError("Data source name not found and no default driver specified");
        std::string error;
        if (!OpenTarget(ToAnsi(dsn), ToAnsi(user), ToAnsi(password), &error))
            throw DatabaseError(error.empty() ? "The data source could not be opened." : error);
    }
    ~TargetSession() { ReleaseTarget(); }
    QSqlDatabase db() const { return TargetConnection(); }
};

// Gets the column names without reading data: the condition 1 = 0 matches no row, yet the result
// still describes its fields. The names come back in the table's own order. It needs an open
// TargetSession and throws when the table can't be read.
std::vector<std::string> Columns(QSqlDatabase db, const std::string& brand, const std::string& table) {
    QSqlQuery q(db);
    if (!q.exec(FromAnsi("SELECT * FROM " + StatementName(brand, table) + " WHERE 1 = 0")))
        throw DatabaseError(q.lastError().text().toStdString());
    std::vector<std::string> out;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        out.push_back(ToAnsi(r.fieldName(i)));
    return out;
}

} // namespace

// Reads the connection that a live TargetSession has opened, so the caller must hold one during
// the call. Tables come first, then views. The brand matters only for leaving out system tables:
// names starting with MSys for Access and with sqlite_ for SQLite, both compared with case.
std::vector<std::string> TargetTables(const std::string& brand) {
    std::vector<std::string> out;
    QSqlDatabase db = TargetConnection();
    for (const QString& t : db.tables(QSql::Tables) + db.tables(QSql::Views)) {
        if (brand == "Access" && t.startsWith("MSys"))
            continue;
        if (brand == kBrandSQLite && t.startsWith("sqlite_"))
            continue;
        out.push_back(ToAnsi(t));
    }
    return out;
}

// Only builds and connects the widgets; the data arrives with Form_Load. The page numbers used
// throughout follow the order of the addWidget calls on SQLTab: 0 is the statement, 1 the checked
// columns, 2 the lines.
frmFunctions::frmFunctions(QWidget* parent) : QDialog(parent) {
    setObjectName("frmFunctions");
    setWindowTitle("SQL Functions");
    // Asking for the title alone leaves out the title bar's usual buttons, which steers the user
    // to bttnClose and its question about the selected item.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    LstFunctions = new QListWidget(this);
    LstFunctions->setObjectName("LstFunctions");
    txtName = NamedBox(this, "txtName");
    cboDSNList = NewChoiceBox(this, "cboDSNList", Typing::Refused);
    txtUID = NamedBox(this, "txtUID");
    txtPWD = NamedBox(this, "txtPWD", true);
    cboBrand = NewChoiceBox(this, "cboBrand", Typing::Refused);
    cboOutput = NewChoiceBox(this, "cboOutput", Typing::Refused);
    cboOutputFormat = NewChoiceBox(this, "cboOutputFormat", Typing::Refused);
    cboSaveAsFile = NewChoiceBox(this, "cboSaveAsFile", Typing::Refused);
    cboDatabaseTables = NewChoiceBox(this, "cboDatabaseTables", Typing::Unlisted);
    cboUseFieldNames = NewChoiceBox(this, "cboUseFieldNames", Typing::Refused);
    cboTemplate = NewChoiceBox(this, "cboTemplate", Typing::Unlisted);
    grid->addWidget(new QLabel("Function", this), 0, 0);
    grid->addWidget(LstFunctions, 1, 0, 12, 1);
    const std::pair<const char*, QWidget*> fields[] = {
        {"Function Name", txtName},          {"ODBC Driver", cboDSNList},         {"ODBC User ID", txtUID},
        {"ODBC Password", txtPWD},          {"Select Database Brand", cboBrand},  {"Table / View ", cboDatabaseTables},
        {"SQL Statement Type", cboTemplate}, {"Output", cboOutput},               {"Output Format", cboOutputFormat},
        {"Save as File?", cboSaveAsFile},   {"Use Column Headers?", cboUseFieldNames}};
    int row = 0;
    // The caption and its box share a row because the counter moves on only in the second call.
    // The order of the pairs above is therefore the order on screen.
    for (const auto& [caption, w] : fields) {
        grid->addWidget(new QLabel(caption, this), row, 1);
        grid->addWidget(w, row++, 2);
    }

    SQLTab = new QStackedWidget(this);
    SQLTab->setObjectName("SQLTab");
    grid->addWidget(SQLTab, 0, 3, 12, 1);
    auto* page0 = new QWidget(SQLTab);
    auto* g0 = new QGridLayout(page0);
    lblSQLMsg = new QLabel(page0);
    lblSQLMsg->setObjectName("lblSQLMsg");
    lblSQLMsg->setWordWrap(true);
    txtSQL = new QPlainTextEdit(page0);
    txtSQL->setObjectName("txtSQL");
    // Read-only and disabled are two separate locks on this box. The first is lifted by Edit, by
    // listing tables and by loading a table's columns; the second follows the state through
    // EnableControls.
    txtSQL->setReadOnly(true);
    cmdTestSQL = NamedButton(page0, "cmdTestSQL", "TEST SQL STATEMENT");
    g0->addWidget(lblSQLMsg, 0, 0);
    g0->addWidget(txtSQL, 1, 0);
    g0->addWidget(cmdTestSQL, 2, 0);
    auto* page1 = new QWidget(SQLTab);
    auto* g1 = new QGridLayout(page1);
    chkDataFields = new QListWidget(page1);
    chkDataFields->setObjectName("chkDataFields");
    cmdSelectAll = NamedButton(page1, "cmdSelectAll", "SELECT ALL");
    cmdSelectNone = NamedButton(page1, "cmdSelectNone", "DESELECT ALL");
    cmdGoToParams = NamedButton(page1, "cmdGoToParams", "GO TO NEXT STEP");
    g1->addWidget(new QLabel("SELECT FIELDS", page1), 0, 0, 1, 3);
    g1->addWidget(new QLabel("Please check all fields that you want in the table.", page1), 1, 0, 1, 3);
    g1->addWidget(chkDataFields, 2, 0, 1, 3);
    g1->addWidget(cmdSelectAll, 3, 0);
    g1->addWidget(cmdSelectNone, 3, 1);
    g1->addWidget(cmdGoToParams, 3, 2);
    auto* page2 = new QWidget(SQLTab);
    auto* g2 = new QGridLayout(page2);
    lblParams = new QLabel(page2);
    lblParams->setObjectName("lblParams");
    cboFields = NewChoiceBox(page2, "cboFields", Typing::Unlisted);
    cboOperators = NewChoiceBox(page2, "cboOperators", Typing::Unlisted);
    cboFormFields = NewChoiceBox(page2, "cboFormFields", Typing::Unlisted);
    cboLineEnd = NewChoiceBox(page2, "cboLineEnd", Typing::Unlisted);
    lblConj = new QLabel("End (select)", page2);
    lblConj->setObjectName("lblConj");
    lvSQL = NamedListView(page2, "lvSQL", {"Field From Table", "Operator", "Enterd Text or Form Field", "End with"});
    cmdNewLine = NamedButton(page2, "cmdNewLine", "NEW LINE");
    cmdSaveLine = NamedButton(page2, "cmdSaveLine", "SAVE");
    cmdDeleteLine = NamedButton(page2, "cmdDeleteLine", "DELETE");
    cmdGoToNextFromParams = NamedButton(page2, "cmdGoToNextFromParams", "FINISH");
    g2->addWidget(lblParams, 0, 0, 1, 4);
    g2->addWidget(new QLabel("Press NEW LINE to add a new line, fill in all options below, and press SAVE to add it.", page2),
                  1, 0, 1, 4);
    g2->addWidget(new QLabel("Field Name (select)", page2), 2, 0);
    g2->addWidget(new QLabel("Operator (select)", page2), 2, 1);
    g2->addWidget(new QLabel("Value (select or type)", page2), 2, 2);
    g2->addWidget(lblConj, 2, 3);
    g2->addWidget(cboFields, 3, 0);
    g2->addWidget(cboOperators, 3, 1);
    g2->addWidget(cboFormFields, 3, 2);
    g2->addWidget(cboLineEnd, 3, 3);
    g2->addWidget(lvSQL, 4, 0, 1, 4);
    g2->addWidget(cmdNewLine, 5, 0);
    g2->addWidget(cmdSaveLine, 5, 1);
    g2->addWidget(cmdDeleteLine, 5, 2);
    g2->addWidget(cmdGoToNextFromParams, 5, 3);
    SQLTab->addWidget(page0);
    SQLTab->addWidget(page1);
    SQLTab->addWidget(page2);
    SQLTab->addWidget(new QWidget(SQLTab));
    SQLTab->addWidget(new QWidget(SQLTab));

    auto* buttons = new QHBoxLayout;
    bttnAdd = NamedButton(this, "bttnAdd", "Add");
    bttnEdit = NamedButton(this, "bttnEdit", "Edit");
    bttnSave = NamedButton(this, "bttnSave", "Save");
    bttnDelete = NamedButton(this, "bttnDelete", "Delete");
    bttnUndo = NamedButton(this, "bttnUndo", "Undo");
    bttnHelp = NamedButton(this, "bttnHelp", "Help");
    bttnClose = NamedButton(this, "bttnClose", "Close");
    for (QPushButton* b : {bttnAdd, bttnEdit, bttnSave, bttnDelete, bttnUndo, bttnHelp, bttnClose})
        buttons->addWidget(b);
    grid->addLayout(buttons, 13, 0, 1, 4);

    // The name and the handler are captured by value because they are used long after this
    // constructor has returned. Each click runs its handler through Trap under the name given
    // here.
    auto on = [this](QPushButton* b, const char* name, auto fn) {
        connect(b, &QPushButton::clicked, this, [name, fn] { Trap(name, fn); });
    };
    // The boxes are emptied first and then opened, so a new function starts from blanks and not
    // from the row shown before. The entries of the drop-down lists stay.
    on(bttnAdd, "bttnAdd_Click", [this] {
        Clear();
        SetSystemState("add");
    });
    on(bttnEdit, "bttnEdit_Click", [this] {
        SetSystemState("edit");
        txtSQL->setReadOnly(false);
    });
    on(bttnSave, "bttnSave_Click", [this] { bttnSave_Click(); });
    on(bttnDelete, "bttnDelete_Click", [this] { bttnDelete_Click(); });
    // Undo is the same as clicking the selected row again: the stored values are read back over
    // whatever was typed, and Retrieve ends in browse.
    on(bttnUndo, "bttnUndo_Click", [this] { LstFunctions_Click(); });
    on(bttnHelp, "bttnHelp_Click", [this] { GetHelpContext(this); });
    on(bttnClose, "bttnClose_Click", [this] { bttnClose_Click(); });
    on(cmdTestSQL, "cmdTestSQL_Click", [this] { cmdTestSQL_Click(); });
    on(cmdSelectAll, "cmdSelectAll_Click", [this] {
        for (int i = 0; i < chkDataFields->count(); ++i)
            chkDataFields->item(i)->setCheckState(Qt::Checked);
    });
    on(cmdSelectNone, "cmdSelectNone_Click", [this] {
        for (int i = 0; i < chkDataFields->count(); ++i)
            chkDataFields->item(i)->setCheckState(Qt::Unchecked);
    });
    // cmdNewLine_Click blanks the boxes of the next page and sets its button to SAVE, so the first
    // line entered there is added as a new one.
    on(cmdGoToParams, "cmdGoToParams_Click", [this] {
        SQLTab->setCurrentIndex(2);
        cmdNewLine_Click();
    });
    on(cmdNewLine, "cmdNewLine_Click", [this] { cmdNewLine_Click(); });
    // Connected without the helper because cmdSaveLine_Click brings its own Trap, which also
    // serves the call from cmdGoToNextFromParams_Click.
    connect(cmdSaveLine, &QPushButton::clicked, this, [this] { cmdSaveLine_Click(); });
    on(cmdDeleteLine, "cmdDeleteLine_Click", [this] { cmdDeleteLine_Click(); });
    on(cmdGoToNextFromParams, "cmdGoToNextFromParams_Click", [this] { cmdGoToNextFromParams_Click(); });
    connect(lvSQL, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { lvSQL_ItemClick(i); });
    connect(LstFunctions, &QListWidget::itemClicked, this, [this] { Trap("LstFunctions_Click", [this] { LstFunctions_Click(); }); });
    connect(LstFunctions, &QListWidget::itemDoubleClicked, this,
            [this] { Trap("LstFunctions_DblClick", [this] { bttnClose_Click(); }); });
    // The activated signal comes from a user's pick and not from setCurrentIndex or setEditText,
    // so handlers may change boxes without setting each other off. The loading_ test is made when
    // the signal arrives, not when it is connected.
    auto choice = [this](QComboBox* box, const char* name, auto fn) {
        connect(box, qOverload<int>(&QComboBox::activated), this, [this, name, fn](int) {
            if (!loading_)
                Trap(name, fn);
        });
    };
    choice(cboDSNList, "cboDSNList_Click", [this] { cboDSNList_Click(); });
    choice(cboBrand, "cboBrand_Click", [this] { cboBrand_Click(); });
    choice(cboOutput, "cboOutput_Click", [this] { cboOutput_Click(); });
    choice(cboOutputFormat, "cboOutputFormat_Click", [this] { cboOutputFormat_Click(); });
    choice(cboSaveAsFile, "cboSaveAsFile_Click", [this] { cboSaveAsFile_Click(); });
    choice(cboUseFieldNames, "cboUseFieldNames_Click", [this] { cboUseFieldNames_Click(); });
    choice(cboDatabaseTables, "cboDatabaseTables_Click", [this] { cboDatabaseTables_Click(); });
    choice(cboTemplate, "cboTemplate_Click", [this] { cboTemplate_Click(); });
    // The field box updates its tip only on a pick, while the value box, where free text is usual,
    // follows each change of its text.
    connect(cboFields, qOverload<int>(&QComboBox::activated), this, [this](int) { cboFields->setToolTip(cboFields->currentText()); });
    connect(cboFormFields, &QComboBox::editTextChanged, this, [this](const QString& t) { cboFormFields->setToolTip(t); });
    txtName->installEventFilter(this);
}

// Notes that a key was pressed in the name box; bttnSave_Click reads the note to decide whether
// the list entry needs a new caption. The event is passed on to the base class, so the key still
// reaches the box.
bool frmFunctions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtName && event->type() == QEvent::KeyPress)
        nameTyped_ = true;
    return QDialog::eventFilter(watched, event);
}

// Must run once, before the dialog is shown: the fixed entries and the function list are appended
// without clearing, so a second call would double them. While loading_ is set,
// cboDatabaseTables_Click returns at once, which keeps the first Retrieve from connecting to the
// target.
void frmFunctions::Form_Load() {
    loading_ = true;
    Trap("Form_Load", [this] {
        CurrentPage = this;
        lblSQLMsg->setText("SQL Statement\nHINT: If you need to tie a form to a record, then set the record's sw_Form_ID "
                           "field equal to that form's [{fn:Form_ID}]. You will need this to update specific records.");
        SQLTab->setCurrentIndex(0);
        FillDSNListFromODBC(cboDSNList);
        QSqlQuery q = RunWorkflow("SELECT SampleForm FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        // Without a row for CurrentConfigID the rest of the loading is skipped, the function list
        // included.
        if (!q.next())
            throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
        const std::string sample = ColumnText(q, "SampleForm", true);
        q.finish();
        // The result is not looked at, so a template that can't be read costs only the entries of
        // the value box and loading goes on.
        FillDocumentFields(ServerDataRoot + "/Templates/" + sample);
        cboBrand->addItems({"", "SQLite", "Oracle", "SQL Server", "MySQL"});
        cboOutput->addItems({"", "No Output", "First Field", "Record Count", "Table"});
        cboOutputFormat->addItems({"", "None", "Number", "Text String", "Comma-Delimited Table", "Tab-Delimited Table",
                                   "XML Table", "HTML Table"});
        cboSaveAsFile->addItems({"", "Yes", "No"});
        cboUseFieldNames->addItems({"", "Yes", "No"});
        cboTemplate->addItems({"SELECT", "DELETE", "UPDATE", "APPEND"});
        // Adding entries to an empty combo box makes the first one current, so the choice has to
        // be taken away again afterwards.
        for (QComboBox* b : {cboBrand, cboOutput, cboOutputFormat, cboSaveAsFile, cboUseFieldNames, cboTemplate})
            b->setCurrentIndex(-1);
        QSqlQuery all = RunWorkflow("SELECT FunctionID, FunctionName FROM functions ORDER BY FunctionID");
        while (all.next()) {
            auto* item = new QListWidgetItem(all.value(1).toString(), LstFunctions);
            // The key travels with the list entry; SelectedFunction and the save read it from
            // here, so two functions may bear the same name.
            item->setData(Qt::UserRole, all.value(0));
        }
        all.finish();
        if (LstFunctions->count() > 0) {
            // Making the row current also selects it, and Retrieve needs both, because
            // SelectedFunction refuses a row that is only current.
            LstFunctions->setCurrentRow(0);
            Retrieve();
        }
        // Retrieve has already done this when there was a function to show; the call here covers
        // an empty list.
        SetSystemState("browse");
    });
    loading_ = false;
}

// Reads the sample form and offers its fields as values. The header and pages are loaded from the
// document fetched just before, so those calls keep their order. The box is cleared only after the
// reading, so a failure there returns false and leaves its entries alone. ValidateGen later
// replaces them with the mapped fields.
bool frmFunctions::FillDocumentFields(const std::string& path) {
    const common::WaitCursor busy;
    try {
        ClearFieldLists();
        GetWholeDocument(path, GetConfigFormPassword());
        LoadDocHeaderData();
        ReadDocumentPages();
        cboFormFields->clear();
        cboFormFields->addItem("fn:GET_FORM_ID");
        std::set<std::string> added;
        // Only fields of row "0" are offered, each name once: Name, Name and Qty in row 0 and Item
        // in row 1 give [Name] and [Qty].
        for (const DocumentField& f : Reader.Fields)
            if (f.row == "0" && added.insert(f.name).second)
                cboFormFields->addItem(FromAnsi("[" + f.name + "]"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Knows three states. Browse locks the boxes and opens Add and Edit; add and edit do the reverse.
// The word is stored first because other methods, such as cboDatabaseTables_Click and
// bttnSave_Click, act on state_ and not on the buttons.
void frmFunctions::SetSystemState(const std::string& state) {
    state_ = state;
    if (state == "browse") {
        bttnSave->setEnabled(false);
        bttnAdd->setEnabled(true);
        bttnEdit->setEnabled(true);
        EnableControls(false);
    } else if (state == "add" || state == "edit") {
        bttnSave->setEnabled(true);
        bttnAdd->setEnabled(false);
        bttnEdit->setEnabled(false);
        EnableControls(true);
        // Entering edit loads the table names in advance, but only when source, user ID and
        // password are all filled in. A function without a logon keeps its old list until the user
        // asks for one.
        if (state == "edit" && !cboDSNList->currentText().isEmpty() && !txtUID->text().isEmpty() &&
            !txtPWD->text().isEmpty()) {
            // ListDatabaseTables clears the box when it connects, so the stored table name is kept
            // aside and written back afterwards.
            const QString table = cboDatabaseTables->currentText();
            ListDatabaseTables(false);
            cboDatabaseTables->setEditText(table);
        }
    }
}

// Gathers the boxes by type, so a combo box or line edit added to the dialog later is locked and
// coloured along with the others. The function list and the line buttons are not among them and
// stay as they are.
void frmFunctions::EnableControls(bool enabled) {
    Trap("EnableControls", [&] {
        const QColor colour = enabled ? QColor(255, 255, 255) : QColor(255, 255, 196);
        QList<QWidget*> boxes;
        for (QComboBox* c : findChildren<QComboBox*>())
            boxes << c;
        // An editable combo box contains a line edit of its own. Those are passed over because the
        // combo box already stands in the list and takes its line edit along.
        for (QLineEdit* e : findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(e->parentWidget()))
                boxes << e;
        boxes << txtSQL << cmdTestSQL;
        for (QWidget* w : boxes) {
            w->setEnabled(enabled);
            SetBoxColour(w, colour);
        }
    });
}

// Empties the texts but keeps the entries of the combo boxes, since the brand and statement type
// lists are filled only in Form_Load. The checked columns go entirely, because they belong to the
// table shown before.
void frmFunctions::Clear() {
    Trap("Clear", [this] {
        for (QComboBox* c : findChildren<QComboBox*>())
            c->setEditText(QString());
        for (QLineEdit* e : findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(e->parentWidget()))
                e->clear();
        txtSQL->clear();
        chkDataFields->clear();
    });
}

// Qt keeps the current item and the selection apart, so a current item may be unselected. Both are
// required here, and without them the method throws, which stops Retrieve and bttnDelete_Click
// before they touch the database.
long long frmFunctions::SelectedFunction() const {
    QListWidgetItem* item = LstFunctions->currentItem();
    if (!item || !item->isSelected())
        throw std::runtime_error("Object variable or With block variable not set");
    return item->data(Qt::UserRole).toLongLong();
}

// Copies the selected row into the boxes and ends in browse, whatever the state was before. A key
// that is no longer in the table leaves the boxes as they were. The numbers given to text follow
// the order of the SELECT, so a column added in the middle shifts those after it.
void frmFunctions::Retrieve() {
    Trap("Retrieve", [this] {
        QSqlQuery q = RunWorkflow("SELECT FunctionName, Driver, UserID, Password, Brand, SQLText, Output, OutputFormat, "
                                  "SaveAsFile, DatabaseTable, UseFieldNames, SQLType FROM functions WHERE FunctionID = ?",
                                  {QVariant(static_cast<qlonglong>(SelectedFunction()))});
        if (q.next()) {
            auto text = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
            txtName->setText(text(0));
            cboDSNList->setEditText(text(1));
            txtUID->setText(text(2));
            txtPWD->setText(text(3));
            cboBrand->setEditText(text(4));
            txtSQL->setPlainText(text(5));
            cboOutput->setEditText(text(6));
            cboOutputFormat->setEditText(text(7));
            cboSaveAsFile->setEditText(text(8));
            cboDatabaseTables->setEditText(text(9));
            cboUseFieldNames->setEditText(text(10));
            cboTemplate->setEditText(text(11));
        }
        q.finish();
        SQLTab->setCurrentIndex(0);
        // This has to come before the change to browse, in which the handler returns at once.
        // After Undo, or after saving a new function, the state is still add or edit, and the
        // columns of the stored table are loaded again.
        Trap("cboDatabaseTables_Click", [this] { cboDatabaseTables_Click(); });
        SetSystemState("browse");
    });
}

void frmFunctions::LstFunctions_Click() {
    if (LstFunctions->count() > 0)
        Retrieve();
}

// Checks the boxes, then inserts or updates by state_. The conditions are tested in the order of
// the list and only the first failure is reported, with nothing written. User ID and password are
// demanded only for the brands of NeedsLogon.
void frmFunctions::bttnSave_Click() {
    const std::pair<bool, const char*> checks[] = {
        {txtName->text().isEmpty(), "Please complete the Function Name field."},
        {cboDSNList->currentText().isEmpty(), "Please complete the ODBC field."},
        {txtUID->text().isEmpty() && NeedsLogon(cboBrand->currentText()), "Please complete the User ID field."},
        {txtPWD->text().isEmpty() && NeedsLogon(cboBrand->currentText()), "Please complete the PWD field."},
        {txtSQL->toPlainText().isEmpty(), "Please complete the SQL Statement field."},
        {cboOutput->currentText().isEmpty(), "Please complete the Output field."},
        {cboOutputFormat->currentText().isEmpty(), "Please complete the Output Format field."},
        {cboSaveAsFile->currentText().isEmpty(), "Please complete the Save As File field."},
        {cboDatabaseTables->currentText().isEmpty(), "Please complete the Table/View field."},
        {cboUseFieldNames->currentText().isEmpty(), "Please complete the Use Field Names field."}};
    for (const auto& [fails, message] : checks)
        if (fails) {
            common::MsgBox(message, common::MsgButtons::OK, common::MsgIcon::None, QString(), 1, this);
            return;
        }
    // The values are bound by position. Their order must match both the column text below and the
    // column list of the INSERT, so a new column has to be added in the same place in all three.
    const QVariantList values{txtName->text(),         cboDSNList->currentText(),     txtUID->text(),
                              txtPWD->text(),          cboBrand->currentText(),       txtSQL->toPlainText(),
                              cboOutput->currentText(), cboOutputFormat->currentText(), cboSaveAsFile->currentText(),
                              cboDatabaseTables->currentText(), cboUseFieldNames->currentText(), cboTemplate->currentText()};
    const char* columns = "FunctionName = ?, Driver = ?, UserID = ?, Password = ?, Brand = ?, SQLText = ?, Output = ?, "
                          "OutputFormat = ?, SaveAsFile = ?, DatabaseTable = ?, UseFieldNames = ?, SQLType = ?";
    // Runs one write with its values bound in order and throws when it fails, so no step after it
    // is taken. The query is handed back because the INSERT still needs its new key.
    auto run = [&](const QString& sql, const QVariantList& bound) {
        QSqlQuery q(WorkflowConnection());
        q.prepare(sql);
        for (const QVariant& v : bound)
            q.addBindValue(v);
        if (!q.exec())
            throw DatabaseError(q.lastError().text().toStdString());
        return q;
    };
    // A write that fails leaves the dialog in its state with the boxes as typed.
    if (state_ == "add") {
        QSqlQuery q = run("INSERT INTO functions (FunctionName, Driver, UserID, Password, Brand, SQLText, Output, "
                          "OutputFormat, SaveAsFile, DatabaseTable, UseFieldNames, SQLType) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          values);
        // Read before finish, which makes the query inactive.
        const long long id = q.lastInsertId().toLongLong();
        q.finish();
        LstFunctions->clear();
        QSqlQuery all = RunWorkflow("SELECT FunctionID, FunctionName FROM functions ORDER BY FunctionID");
        while (all.next()) {
            auto* item = new QListWidgetItem(all.value(1).toString(), LstFunctions);
            item->setData(Qt::UserRole, all.value(0));
            // The new entry is found again by its key, as another function may have the same name.
            // Making it current selects it for the Retrieve that follows.
            if (all.value(0).toLongLong() == id)
                LstFunctions->setCurrentItem(item);
        }
        all.finish();
        Retrieve();
    } else if (state_ == "edit") {
        if (QListWidgetItem* item = LstFunctions->currentItem(); item && item->isSelected()) {
            // The key goes last: the first twelve placeholders belong to the SET list and the
            // thirteenth to the WHERE.
            QVariantList bound = values;
            bound << item->data(Qt::UserRole);
            run(QString("UPDATE functions SET %1 WHERE FunctionID = ?").arg(columns), bound);
            if (nameTyped_)
                item->setText(txtName->text());
        }
    }
    nameTyped_ = false;
    SetSystemState("browse");
}

// Deletes without asking. SelectedFunction throws when nothing is selected, so that case ends
// before the DELETE. The database row goes first and the list entry after it.
void frmFunctions::bttnDelete_Click() {
    const long long id = SelectedFunction();
    RunWorkflow("DELETE FROM functions WHERE FunctionID = ?", {QVariant(static_cast<qlonglong>(id))});
    const int row = LstFunctions->currentRow();
    // takeItem gives the entry up to the caller, so it has to be deleted here.
    delete LstFunctions->takeItem(row);
    // The row above becomes the selected one: after row 3 it is row 2. After row 0 it is the new
    // row 0, if one is left; with an empty list nothing is retrieved.
    const int next = row > 0 ? row - 1 : 0;
    if (next < LstFunctions->count()) {
        LstFunctions->setCurrentRow(next);
        Retrieve();
    }
    SetSystemState("browse");
}

// Both answers close the dialog; Yes also puts the function's name in DialogResult. After No, or
// without a selected row, DialogResult keeps the text it had. A double click on the list comes
// here too.
void frmFunctions::bttnClose_Click() {
    if (QListWidgetItem* item = LstFunctions->currentItem(); item && item->isSelected())
        if (common::MsgBox("Use selected item?", common::MsgButtons::YesNo, common::MsgIcon::Question, QString(), 1,
                           this) == common::MsgAnswer::Yes)
            DialogResult = ToAnsi(item->text());
    accept();
}

// Takes back a choice made too early and says what is missing. The click handlers use it to lead
// the user through the boxes in order: name, source, logon, brand, statement, output, format,
// file, headers.
void frmFunctions::Refuse(QComboBox* box, const QString& message) {
    box->setEditText(QString());
    box->setCurrentIndex(-1);
    common::MsgBox(message, common::MsgButtons::OK, common::MsgIcon::None, QString(), 1, this);
}

void frmFunctions::cboDSNList_Click() {
    if (txtName->text().isEmpty())
        return Refuse(cboDSNList, "Please complete the Function Name field.");
    if (common::Trim(ToAnsi(cboDSNList->currentText())) == "<ADD NEW>")
        ExplainNewDataSource(cboDSNList);
    // Table names belong to the source they were read from, so a new source throws them away. What
    // remains is the entry that makes cboDatabaseTables_Click fetch a fresh list.
    cboDatabaseTables->clear();
    cboDatabaseTables->addItem("<LIST TABLES>");
    cboDatabaseTables->setCurrentIndex(-1);
    cboDatabaseTables->setEditText(QString());
}

void frmFunctions::cboBrand_Click() {
    const QString brand = cboBrand->currentText();
    if (cboDSNList->currentText().isEmpty())
        return Refuse(cboBrand, "Please complete the ODBC field.");
    if (NeedsLogon(brand) && txtUID->text().isEmpty())
        return Refuse(cboBrand, "Please complete the User ID field.");
    if (NeedsLogon(brand) && txtPWD->text().isEmpty())
        return Refuse(cboBrand, "Please complete the PWD field.");
}

// Fits the three boxes that depend on the output to the choice made. Outputs with one sensible
// setting get a single entry, already selected; Table gets lists with nothing selected, so the
// user has to pick. Record Count, for example, leaves only Number, No and No.
void frmFunctions::cboOutput_Click() {
    if (txtSQL->toPlainText().isEmpty())
        return Refuse(cboOutput, "Please complete the SQL Statement field.");
    auto fixed = [](QComboBox* box, const QString& text) {
        box->clear();
        box->addItem(text);
        box->setCurrentIndex(0);
    };
    auto list = [](QComboBox* box, const QStringList& entries) {
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    };
    const QString output = cboOutput->currentText();
    if (output.isEmpty()) {
        cboOutputFormat->clear();
        cboSaveAsFile->clear();
        cboUseFieldNames->setEditText(QString());
    } else if (output == "No Output") {
        fixed(cboOutputFormat, "None");
        fixed(cboSaveAsFile, "No");
        fixed(cboUseFieldNames, "No");
    } else if (output == "First Field") {
        fixed(cboOutputFormat, "Text String");
        fixed(cboSaveAsFile, "No");
        // Here only the text is set, so the other entries of the box stay open to choice.
        cboUseFieldNames->setEditText("No");
    } else if (output == "Record Count") {
        fixed(cboOutputFormat, "Number");
        fixed(cboSaveAsFile, "No");
        fixed(cboUseFieldNames, "No");
    } else if (output == "Table") {
        list(cboOutputFormat, {"", "Comma-Delimited Table", "Tab-Delimited Table", "XML Table", "HTML Table"});
        list(cboSaveAsFile, {"Yes", "No"});
        list(cboUseFieldNames, {"Yes", "No"});
    }
}

void frmFunctions::cboOutputFormat_Click() {
    if (cboOutput->currentText().isEmpty())
        Refuse(cboOutputFormat, "Please complete the Output field.");
}

void frmFunctions::cboSaveAsFile_Click() {
    // For "No Output" the format was already filled in by cboOutput_Click, so it needs no check.
    // cboUseFieldNames_Click makes the same exception.
    if (cboOutput->currentText() != "No Output" && cboOutputFormat->currentText().isEmpty())
        Refuse(cboSaveAsFile, "Please complete the Output Format field.");
}

void frmFunctions::cboUseFieldNames_Click() {
    if (cboOutput->currentText() != "No Output" && cboSaveAsFile->currentText().isEmpty())
        Refuse(cboUseFieldNames, "Please complete the Save As File field.");
}

// Fills the table box from the target; tell asks for the closing message, which the silent call
// from SetSystemState leaves out. The old entries are cleared only once the connection stands, so
// a refused connection keeps them. After a successful listing "<LIST TABLES>" is gone until a
// source is picked again.
void frmFunctions::ListDatabaseTables(bool tell) {
    try {
        TargetSession session(cboDSNList->currentText(), txtUID->text(), txtPWD->text());
        cboDatabaseTables->clear();
        for (const std::string& t : TargetTables(ToAnsi(cboBrand->currentText())))
            cboDatabaseTables->addItem(FromAnsi(t));
        cboDatabaseTables->setCurrentIndex(-1);
    } catch (const std::exception&) {
        common::MsgBox("There is a problem with the connection", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Results", 1, this);
    }
    txtSQL->setReadOnly(false);
    if (tell)
        common::MsgBox("Table names have been loaded. Please check the drop-down box again.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Your list is ready.", 1, this);
}

// Does one of two things by the text in the box: "<LIST TABLES>" fetches the names, while any
// other text is taken as a table whose columns fill the check list and the field box. Browse is
// left out at the start because Retrieve calls this for each row shown, and looking at functions
// should not open connections. The brand is needed first, since it decides how the table name is
// quoted.
void frmFunctions::cboDatabaseTables_Click() {
    if (loading_ || state_ == "browse")
        return;
    if (common::Trim(ToAnsi(cboBrand->currentText())).empty()) {
        common::MsgBox("Please select a brand.", common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast...",
                       1, this);
        cboDatabaseTables->setEditText(QString());
        return;
    }
    if (cboDatabaseTables->currentText() == "<LIST TABLES>")
        return ListDatabaseTables(true);
    chkDataFields->clear();
    for (const char* fixedRow : {"CHECK ALL FIELDS", "UN-CHECK ALL FIELDS", "----------------", "sw_Form_ID"})
        chkDataFields->addItem(fixedRow);
    cboFields->clear();
    cboFields->addItem("sw_Form_ID");
    TargetSession session(cboDSNList->currentText(), txtUID->text(), txtPWD->text());
    for (const std::string& c : Columns(session.db(), ToAnsi(cboBrand->currentText()), ToAnsi(cboDatabaseTables->currentText()))) {
        chkDataFields->addItem(FromAnsi(c));
        cboFields->addItem(FromAnsi(c));
    }
    // A list entry shows a check box only after it has been given a check state, so this also
    // makes the boxes appear.
    for (int i = 0; i < chkDataFields->count(); ++i)
        chkDataFields->item(i)->setCheckState(Qt::Unchecked);
    txtSQL->setReadOnly(false);
}

// True while the lines are conditions, false while they are assignments or new values. The answer
// comes from the caption alone, so SetWhereMode and cboTemplate_Click are the places that switch
// it.
bool frmFunctions::WhereMode() const {
    return lblParams->text() == kWhereCaption;
}

void frmFunctions::SetWhereMode() {
    lblParams->setText(kWhereCaption);
    cmdGoToNextFromParams->setText("FINISH");
    cboLineEnd->show();
    lblConj->show();
}

// Starts composing a new statement. Old lines and output choices are dropped, and SetWhereMode
// comes first to undo what an earlier UPDATE or APPEND hid. DELETE then goes straight to the text,
// SELECT to the columns, and UPDATE and APPEND to the lines.
void frmFunctions::cboTemplate_Click() {
    if (state_ == "browse")
        return;
    if (common::Trim(ToAnsi(cboDatabaseTables->currentText())).empty()) {
        common::MsgBox("Please select a database table.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast...", 1, this);
        cboTemplate->setEditText(QString());
        return;
    }
    lvSQL->clear();
    cboOutput->clear();
    // A statement that changes data returns nothing to show, so this is the only entry; the SELECT
    // branch adds the other three.
    cboOutput->addItem("No Output");
    cboOutput->setCurrentIndex(-1);
    cboOutputFormat->clear();
    cboSaveAsFile->clear();
    cboUseFieldNames->setEditText(QString());
    SetWhereMode();
    const QString type = cboTemplate->currentText();
    if (type == "DELETE") {
        // The lines have just been cleared, so this gives DELETE FROM Orders; with no WHERE, and
        // the text page opens for the user to go on by hand.
        txtSQL->setPlainText(FromAnsi(BuildStatement()));
        SQLTab->setCurrentIndex(0);
    } else if (type == "SELECT") {
        SQLTab->setCurrentIndex(1);
        cboOutput->addItems({"First Field", "Record Count", "Table"});
        cboOutput->setCurrentIndex(-1);
    } else if (type == "UPDATE" || type == "APPEND") {
        SQLTab->setCurrentIndex(2);
        // Any caption other than kWhereCaption turns the page to assignments. The line end is
        // hidden with it, because there the end is a fixed ", ".
        lblParams->setText(type == "UPDATE" ? "SELECT FIELDS TO UPDATE" : "SELECT FIELDS TO POPULATE IN NEW ROW");
        cmdGoToNextFromParams->setText("NEXT");
        cboLineEnd->hide();
        lblConj->hide();
    }
    lblSQLMsg->setText("Edit the SQL Statement below. Remember to enclose any form field references in the following "
                       "bracket combination: [{FIELD_NAME}].");
    // Has to follow the branches above: ValidateGen chooses the operators by whether cboLineEnd is
    // hidden.
    ValidateGen();
    cmdSaveLine->setText("SAVE");
}

// Tests the connection and the table, then refills the boxes of the two building pages. A missing
// entry or a failed connection ends it early, with those boxes as they were. A table that can't be
// read is reported, but the operators, line ends and values are still filled.
void frmFunctions::ValidateGen() {
    const common::WaitCursor busy;
    const QString dsn = cboDSNList->currentText(), brand = cboBrand->currentText();
    QString refusal;
    if (dsn.isEmpty())
        refusal = "Please select an ODBC driver";
    else if (NeedsLogon(brand) && txtUID->text().isEmpty())
        refusal = "Please provide a user ID";
    else if (NeedsLogon(brand) && txtPWD->text().isEmpty())
        refusal = "Please provide a password";
    else if (cboDatabaseTables->currentText().isEmpty())
        refusal = "Please enter the name of a table that is accessible through " + dsn;
    if (!refusal.isEmpty()) {
        common::MsgBox(refusal, common::MsgButtons::OK, common::MsgIcon::None, QString(), 1, this);
        return;
    }
    // Held by pointer so that the session opened in the first try block lives on into the second,
    // while each kind of failure gets its own message. It is released when the method returns.
    std::unique_ptr<TargetSession> session;
    try {
        session = std::make_unique<TargetSession>(dsn, txtUID->text(), txtPWD->text());
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Connection Validation Problem", 1, this);
        WriteSysLog(std::string("Error in cmdAcceptSQL_Click: ") + e.what() + " Connection Validation Problem");
        return;
    }
    try {
        // The names are read before the lists are cleared, so a failure keeps the old entries.
        const auto columns = Columns(session->db(), ToAnsi(brand), ToAnsi(cboDatabaseTables->currentText()));
        cboFields->clear();
        chkDataFields->clear();
        for (const std::string& c : columns) {
            cboFields->addItem(FromAnsi(c));
            auto* item = new QListWidgetItem(FromAnsi(c), chkDataFields);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Recordset Validation Problem", 1, this);
        WriteSysLog(std::string("Error in cmdAcceptSQL_Click: ") + e.what() + " Recordset Validation Problem");
    }
    cboOperators->clear();
    cboOperators->addItem("equals");
    // isHidden tells whether the box itself was hidden, whichever page is in front. isVisible
    // would be false on a covered page too, and after picking SELECT or DELETE it would wrongly
    // leave "equals" alone in the list.
    if (!cboLineEnd->isHidden())
        cboOperators->addItems(kWhereOperators.mid(1));
    cboLineEnd->clear();
    cboLineEnd->addItems({"AND", "OR", "END"});
    for (QComboBox* b : {cboFields, cboOperators, cboLineEnd})
        b->setCurrentIndex(-1);
    try {
        cboFormFields->clear();
        // These entries are also what cmdSaveLine_Click compares a value with. A text equal to one
        // of them is stored as a reference, and other text as typed.
        for (const std::string& entry : MappedFieldEntries(CurrentConfigID))
            cboFormFields->addItem(FromAnsi(entry));
        cboFormFields->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Recordset Validation Problem", 1, this);
    }
}

// Prepares the boxes for an extra line. The selection is taken away along with the caption,
// because cmdGoToNextFromParams_Click reads a filled field box without a selected line as unsaved
// work.
void frmFunctions::cmdNewLine_Click() {
    for (QComboBox* b : {cboFields, cboOperators, cboFormFields, cboLineEnd}) {
        b->setCurrentIndex(-1);
        b->setEditText(QString());
    }
    cmdSaveLine->setText("SAVE");
    lvSQL->clearSelection();
    lvSQL->setCurrentItem(nullptr);
}

std::vector<std::string> frmFunctions::ValueEntries() const {
    std::vector<std::string> out;
    for (int i = 0; i < cboFormFields->count(); ++i)
        out.push_back(ToAnsi(cboFormFields->itemText(i)));
    return out;
}

// Adds a line or changes the selected one, as the caption of cmdSaveLine says. All boxes must be
// filled; the line end counts only for conditions. A picked Qty.1 is stored as [{Qty.1}] and a
// typed 5 as 5.
void frmFunctions::cmdSaveLine_Click() {
    Trap("cmdSaveLine", [this] {
        const bool where = WhereMode();
        if (cboFields->currentText().isEmpty() || cboOperators->currentText().isEmpty() ||
            cboFormFields->currentText().isEmpty() || (where && cboLineEnd->currentText().isEmpty())) {
            common::MsgBox("Please fill in all fields.", common::MsgButtons::OK, common::MsgIcon::Information,
                           "Incomplete", 1, this);
            return;
        }
        // When a stored line comes back for a change, its value is already [{Qty.1}]. That is not
        // the entry Qty.1, so it is not wrapped a second time. The fixed ", " is what SetList
        // relies on when it cuts the end of its text.
        const QStringList texts{cboFields->currentText(), cboOperators->currentText(),
                                FromAnsi(MakeFieldReference(ToAnsi(cboFormFields->currentText()), ValueEntries())),
                                where ? cboLineEnd->currentText() : QString(", ")};
        if (cmdSaveLine->text() == "SAVE") {
            // The tree owns the new line and places it last, and that order is kept in the
            // statement.
            new QTreeWidgetItem(lvSQL, texts);
        } else if (cmdSaveLine->text() == "UPDATE") {
            QTreeWidgetItem* line = lvSQL->currentItem();
            if (!line || !line->isSelected())
                return;
            for (int i = 0; i < 4; ++i)
                line->setText(i, texts[i]);
        }
    });
}

// Copies the line back into the boxes and switches the button to UPDATE, so the next save
// overwrites this line. For an assignment the ", " lands in the hidden line end box, where it does
// no harm, as the save writes its own.
void frmFunctions::lvSQL_ItemClick(QTreeWidgetItem* line) {
    cboFields->setEditText(line->text(0));
    cboOperators->setEditText(line->text(1));
    cboFormFields->setEditText(line->text(2));
    cboLineEnd->setEditText(line->text(3));
    cmdSaveLine->setText("UPDATE");
}

void frmFunctions::cmdDeleteLine_Click() {
    // Deleting a tree item also takes it out of its tree, so no further call is needed.
    if (QTreeWidgetItem* line = lvSQL->currentItem(); line && line->isSelected())
        delete line;
}

// Reads the lines from top to bottom, which is the order of the conditions in the statement. The
// four columns fill BuilderLine by position: column, op, value, end.
std::vector<BuilderLine> frmFunctions::Lines() const {
    std::vector<BuilderLine> out;
    for (int i = 0; i < lvSQL->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* l = lvSQL->topLevelItem(i);
        out.push_back({ToAnsi(l->text(0)), ToAnsi(l->text(1)), ToAnsi(l->text(2)), ToAnsi(l->text(3))});
    }
    return out;
}

namespace {
// Binds the table name into the callback that the builder asks for delimiters. The name is
// captured by copy because the callback outlives this call.
Delimiter ForTable(const std::string& table) {
    return [table](const std::string& column, const std::string& comparison, const std::string& side) {
        return GetMergeLiteral(table, column, comparison, side);
    };
}
} // namespace

// Ends one pass over the lines. For conditions it builds the statement and shows it. For an UPDATE
// or APPEND it stores the assignments as text, empties the list and turns the same page over to
// conditions, so the button is pressed twice: first as NEXT, then as FINISH.
void frmFunctions::cmdGoToNextFromParams_Click() {
    const bool selected = lvSQL->currentItem() && lvSQL->currentItem()->isSelected();
    if (!cboFields->currentText().isEmpty() && !selected &&
        common::MsgBox("Do you want to save first?", common::MsgButtons::YesNo, common::MsgIcon::Question,
                       "Before you go...", 1, this) == common::MsgAnswer::Yes)
        cmdSaveLine_Click();
    if (WhereMode()) {
        txtSQL->setPlainText(FromAnsi(BuildStatement()));
        SQLTab->setCurrentIndex(0);
        return;
    }
    const std::string table = ToAnsi(cboDatabaseTables->currentText()), brand = ToAnsi(cboBrand->currentText());
    // Taken before lvSQL is cleared below; after that the first pass survives only in setList_ or
    // in columnList_ and valueList_.
    const auto lines = Lines();
    if (cboTemplate->currentText() == "UPDATE") {
        setList_ = SetList(brand, lines, ForTable(table));
    } else {
        columnList_ = ColumnList(brand, lines);
        valueList_ = ValueList(lines, ForTable(table));
    }
    lvSQL->clear();
    for (QComboBox* b : {cboFields, cboOperators, cboFormFields, cboLineEnd})
        b->setEditText(QString());
    SetWhereMode();
    // The first pass offered only "equals"; conditions may use the whole list.
    cboOperators->clear();
    cboOperators->addItems(kWhereOperators);
    cboOperators->setCurrentIndex(-1);
}

// Collects the parts from the widgets and the stored texts. All three texts are handed over each
// time, and the type decides which are used, so one left from an earlier UPDATE does not enter a
// SELECT. Checked columns go in list order, and none checked means all columns.
std::string frmFunctions::BuildStatement() {
    StatementParts p;
    p.type = ToAnsi(cboTemplate->currentText());
    p.table = ToAnsi(cboDatabaseTables->currentText());
    p.brand = ToAnsi(cboBrand->currentText());
    for (int i = 0; i < chkDataFields->count(); ++i)
        if (chkDataFields->item(i)->checkState() == Qt::Checked)
            p.fields.push_back(ToAnsi(chkDataFields->item(i)->text()));
    p.where = Lines();
    p.setList = setList_;
    p.columnList = columnList_;
    p.valueList = valueList_;
    // The qualifier is needed: inside the class the bare name would find this method and not the
    // builder's function.
    return scripts::BuildStatement(p, ForTable(p.table));
}

void frmFunctions::cmdTestSQL_Click() {
    if (common::Trim(ToAnsi(cboBrand->currentText())).empty()) {
        common::MsgBox("First you must select the database brand.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast...", 1, this);
        return;
    }
    const std::string statement = common::Trim(ToAnsi(txtSQL->toPlainText()));
    if (statement.empty()) {
        common::MsgBox("First you must enter a SQL statement.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast...", 1, this);
        return;
    }
    const std::string run = WithStandInValues(statement);
    const std::string upper = common::Upper(statement);
    const QString table = cboDatabaseTables->currentText();
    QString note;
    // The extra hint is added only when neither word occurs anywhere in the text, as in an INSERT
    // with fixed values or a DELETE without conditions.
    if (upper.find("WHERE") == std::string::npos && upper.find("SELECT") == std::string::npos)
        note = "\r\n\r\nPlease check your table, " + table + ", because changes might have been made.";
    try {
        TargetSession session(cboDSNList->currentText(), txtUID->text(), txtPWD->text());
        // Declared after the session, so it is destroyed first, also when the user answers No and
        // the method returns from here.
        QSqlQuery q(session.db());
        if (!IsQuery(statement)) {
            if (common::MsgBox("Data in your table, " + table + ", might be changed. Are you sure you want to do this?",
                               common::MsgButtons::YesNo, common::MsgIcon::Question, "WARNING", 1,
                               this) != common::MsgAnswer::Yes)
                return;
        } else {
            // Has to be set before exec. The rows are never stepped through, so the driver need
            // not keep them for moving back.
            q.setForwardOnly(true);
        }
        if (!q.exec(FromAnsi(run)))
            throw DatabaseError(q.lastError().text().toStdString());
        q.finish();
    } catch (const std::exception& e) {
        common::MsgBox(
            "The command was tested against the database and returned the following error: \r\n\r\n" +
                FromAnsi(e.what()),
            common::MsgButtons::OK, common::MsgIcon::Exclamation, "Test Failed", 1, this);
        return;
    }
    common::MsgBox("The command was tested against the database and returned no errors" + note, common::MsgButtons::OK,
                   common::MsgIcon::Exclamation, "Test Passed", 1, this);
}

// Form_Load comes before exec so that the boxes are filled when the dialog appears. Nothing is
// returned; a caller finds the chosen name in DialogResult.
void RunFunctionsDialog(QWidget* owner) {
    frmFunctions dialog(owner);
    dialog.Form_Load();
    dialog.exec();
}

} // namespace console::scripts
