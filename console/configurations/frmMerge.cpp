/*
 * Runs the wizard that links data sources to the controls of another form and writes the result as
 * a merge map. The constructor builds four pages in one QStackedWidget, and Form_Load fills them.
 * A single merge goes from Step 1 to Step 2; a bulk merge passes through Step 1A, where a list of
 * conditions becomes bulkQuery_. Step 3 writes and shows the map. The widgets themselves hold most
 * of the state: list rows and the leading digit of a choice are read back when the map is built.
 * The map's path reaches the caller through DialogResult.
 */
#include "console/configurations/frmMerge.h"

#include "console/configurations/MergeMap.h"
#include "console/configurations/MergeSources.h"
#include "console/core/ChoiceBox.h"
#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/PageFrame.h"
#include "console/core/Pickers.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QVBoxLayout>
#include <exception>

namespace console::configs {

namespace {

using common::FromAnsi;
using common::ToAnsi;
using common::MsgButtons;
using common::MsgIcon;

// Two values are kept on column 0 of a list row: the "ID=n" key of InsertNumbered and, for links,
// the digit of the source type.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kTagRole = Qt::UserRole + 1;

// clear() takes the items away, but typed text is no item, so the edit text is emptied as well.
void Empty(QComboBox* c) {
    c->clear();
    c->setCurrentText({});
}

// These texts go unchanged from cboOperators through lvSQL into WhereLine and on to BuildMergeSQL,
// so a new wording here has to be known there too.
const QStringList kOperators = {"equals",         "does not equal",       "is greater than",
                                "is greater than or equal to", "is less than", "is less than or equal to",
                                "must contain",   "cannot contain"};

} // namespace

// Gives the row a free number and puts it at that place. With rows 1, 2, 3 and running at 3,
// deleting row 2 leaves two rows: 4 is too high, 3 is taken, 2 is free, so the new row goes to
// index 1 and running becomes 2.
void InsertNumbered(QTreeWidget* list, short& running, QTreeWidgetItem* item) {
    auto taken = [list](int n) {
        const QString key = "ID=" + QString::number(n);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, kKeyRole).toString() == key)
                return true;
        return false;
    };
    int n = running + 1;
    for (;;) {
        // Counting down to 0 jumps to one above the row count. After the example above, the next
        // row tries 3, 2 and 1, reaches 0 and lands on 4. Three rows cannot take up four numbers,
        // so the loop always ends.
        if (n < 1)
            n = list->topLevelItemCount() + 1;
        if (n <= list->topLevelItemCount() + 1 && !taken(n))
            break;
        --n;
    }
    item->setData(0, kKeyRole, "ID=" + QString::number(n));
    // n - 1 is at most the row count, which Qt takes as the end of the list. The list owns the row
    // from here on.
    list->insertTopLevelItem(n - 1, item);
    running = static_cast<short>(n);
}

// Builds and connects the widgets only; the data comes in Form_Load, which has to run before the
// wizard is shown.
frmMerge::frmMerge(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMerge");
    setWindowTitle("Write to a Form");
    // The size of a console page, so the wizard stands where the pages stand.
    resize(static_cast<int>(common::TwipsToPixels(11445)), static_cast<int>(common::TwipsToPixels(7410)));
    auto* outer = new QVBoxLayout(this);
    SSTab1 = new QStackedWidget(this);
    outer->addWidget(SSTab1);

    // Step 1
    auto* s1 = new QWidget;
    auto* g1 = new QGridLayout(s1);
    lblMessage = new QLabel(s1);
    lblMessage->setWordWrap(true);
    lstFiles = new QListWidget(s1);
    lstFiles->setObjectName("lstFiles");
    txtTemplate = NamedBox(s1, "txtTemplate");
    txtConfigName = NamedBox(s1, "txtConfigName");
    txtTemplate->setReadOnly(true);
    txtConfigName->setReadOnly(true);
    cboMergeType = NewChoiceBox(s1, "cboMergeType", Typing::None);
    lblWarning = new QLabel(s1);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setWordWrap(true);
    lblWarning->setStyleSheet("color: red;");
    cmdGoToNextStep = NamedButton(s1, "cmdGoToNextStep", "GO TO THE NEXT STEP");
    // Stays off until cboMergeType_Click, so Step 1 cannot be left before a merge type has been
    // picked.
    cmdGoToNextStep->setEnabled(false);
    g1->addWidget(lblMessage, 0, 0, 1, 2);
    g1->addWidget(new QLabel("First, select a form to be merged below:", s1), 1, 0);
    g1->addWidget(lstFiles, 2, 0, 6, 1);
    g1->addWidget(new QLabel("The selected template is:", s1), 2, 1);
    g1->addWidget(txtTemplate, 3, 1);
    g1->addWidget(new QLabel("The configuration name of this template  is:", s1), 4, 1);
    g1->addWidget(txtConfigName, 5, 1);
    g1->addWidget(new QLabel("Now select a merge type", s1), 6, 1);
    g1->addWidget(cboMergeType, 7, 1);
    g1->addWidget(lblWarning, 8, 0, 1, 2);
    g1->addWidget(cmdGoToNextStep, 9, 1);

    // Step 2
    auto* s2 = new QWidget;
    auto* g2 = new QGridLayout(s2);
    auto* intro = new QLabel("In this step, you will populate the form selected in Step 1. The target form's controls can be "
                             "text boxes, drop-down boxes, check boxes, labels, rich text boxes, or grid box cells. Link "
                             "only the fields that you seek to populate.",
                             s2);
    intro->setWordWrap(true);
    cboTargetFormField = NewChoiceBox(s2, "cboTargetFormField", Typing::None);
    cboSourceType = NewChoiceBox(s2, "cboSourceType", Typing::None);
    // This box must accept text that is not in its list: source type 4 takes free text and type 5
    // a file path.
    cboSourceFieldList = NewChoiceBox(s2, "cboSourceFieldList", Typing::Listed);
    lblSource = new QLabel("Select or enter the source value", s2);
    cmdLink = NamedButton(s2, "cmdLink", "Link");
    lvLinks = NamedListView(s2, "lvLinks", {"Target Field", "=", "Source Data"});
    cmdGoToStep1 = NamedButton(s2, "cmdGoToStep1", "RETURN TO STEP 1");
    cmdUnlink = NamedButton(s2, "cmdUnlink", "UNLINK");
    cmdGoToStep3 = NamedButton(s2, "cmdGoToStep3", "GO TO STEP 3");
    // cmdLink_Click turns the button on, and cmdUnlink_Click turns it off again with the last
    // link.
    cmdGoToStep3->setEnabled(false);
    g2->addWidget(intro, 0, 0, 1, 4);
    g2->addWidget(new QLabel("Select the target form's control", s2), 1, 0);
    g2->addWidget(new QLabel("Select the source type", s2), 1, 1);
    g2->addWidget(lblSource, 1, 2);
    g2->addWidget(cboTargetFormField, 2, 0);
    g2->addWidget(cboSourceType, 2, 1);
    g2->addWidget(cboSourceFieldList, 2, 2);
    g2->addWidget(cmdLink, 2, 3);
    g2->addWidget(lvLinks, 3, 0, 1, 4);
    g2->addWidget(cmdGoToStep1, 4, 0);
    g2->addWidget(cmdUnlink, 4, 1);
    g2->addWidget(cmdGoToStep3, 4, 3);

    // Step 3
    auto* s3 = new QWidget;
    auto* g3 = new QVBoxLayout(s3);
    lblSummary = new QLabel(s3);
    lblSummary->setObjectName("lblSummary");
    txtFinalOutput = new QPlainTextEdit(s3);
    txtFinalOutput->setObjectName("txtFinalOutput");
    txtFinalOutput->setReadOnly(true);
    txtFinalOutput->setFont(QFont("Courier New"));
    lblFinal = new QLabel(s3);
    lblFinal->setObjectName("lblFinal");
    lblFinal->setStyleSheet("color: red;");
    cmdReturnToStep2 = NamedButton(s3, "cmdReturnToStep2", "RETURN TO STEP 2");
    cmdClose = NamedButton(s3, "cmdClose", "CLOSE");
    for (QWidget* w : std::initializer_list<QWidget*>{lblSummary, txtFinalOutput, lblFinal, cmdReturnToStep2, cmdClose})
        g3->addWidget(w);

    // Step 1A
    auto* s4 = new QWidget;
    auto* g4 = new QGridLayout(s4);
    cboDSNList = NewChoiceBox(s4, "cboDSNList", Typing::Listed);
    txtID = NamedBox(s4, "txtID");
    txtPW = NamedBox(s4, "txtPW");
    txtPW->setEchoMode(QLineEdit::Password);
    txtMergeTable = NamedBox(s4, "txtMergeTable");
    cmdAcceptSQL = NamedButton(s4, "cmdAcceptSQL", "Verify this Connection");
    cboFields = NewChoiceBox(s4, "cboFields", Typing::Listed);
    cboOperators = NewChoiceBox(s4, "cboOperators", Typing::Listed);
    cboValues = NewChoiceBox(s4, "cboValues", Typing::Listed);
    cboLineEnd = NewChoiceBox(s4, "cboLineEnd", Typing::Listed);
    // The caption is also the mode: cmdSaveLine_Click adds a row when it reads "SAVE" and rewrites
    // the selected row otherwise. A new wording here means changing that comparison and the places
    // that set the caption back.
    cmdSaveLine = NamedButton(s4, "cmdSaveLine", "SAVE");
    lvSQL = NamedListView(s4, "lvSQL", {"Field Name", "Operator", "Value", "Line Termination"});
    cmdBackTo1 = NamedButton(s4, "cmdBackTo1", "RETURN TO STEP 1");
    cmdNewLine = NamedButton(s4, "cmdNewLine", "NEW LINE");
    cmdDeleteLine = NamedButton(s4, "cmdDeleteLine", "DELETE LINE");
    cmdSaveSQLList = NamedButton(s4, "cmdSaveSQLList", "SAVE AND CLOSE");
    g4->addWidget(new QLabel("Select a Data Source", s4), 0, 0);
    g4->addWidget(cboDSNList, 1, 0);
    g4->addWidget(new QLabel("Logon", s4), 0, 1);
    g4->addWidget(txtID, 1, 1);
    g4->addWidget(new QLabel("Password", s4), 0, 2);
    g4->addWidget(txtPW, 1, 2);
    g4->addWidget(new QLabel("Enter a table or view", s4), 0, 3);
    g4->addWidget(txtMergeTable, 1, 3);
    g4->addWidget(cmdAcceptSQL, 1, 4);
    g4->addWidget(new QLabel("Select Parameters", s4), 2, 0);
    g4->addWidget(new QLabel("Field Name (select)", s4), 3, 0);
    g4->addWidget(new QLabel("Operator (select)", s4), 3, 1);
    g4->addWidget(new QLabel("Value (select or type)", s4), 3, 2);
    g4->addWidget(new QLabel("End (select)", s4), 3, 3);
    g4->addWidget(cboFields, 4, 0);
    g4->addWidget(cboOperators, 4, 1);
    g4->addWidget(cboValues, 4, 2);
    g4->addWidget(cboLineEnd, 4, 3);
    g4->addWidget(cmdSaveLine, 4, 4);
    g4->addWidget(lvSQL, 5, 0, 1, 5);
    g4->addWidget(cmdBackTo1, 6, 0);
    g4->addWidget(cmdNewLine, 6, 1);
    g4->addWidget(cmdDeleteLine, 6, 2);
    g4->addWidget(cmdSaveSQLList, 6, 4);

    // One HELP button a step, each opening the wizard's help topic.
    for (int i = 0; i < 4; ++i) {
        // The buttons start under SSTab1; the addWidget calls after the loop move each one to the
        // page of its layout.
        cmdHelp[i] = NamedButton(SSTab1, ("cmdHelp_" + std::to_string(i)).c_str(), "HELP");
        connect(cmdHelp[i], &QPushButton::clicked, this,
                [this, i] { Trap("bttnHelp_Click", [&] { GetHelpContext(cmdHelp[i]); }); });
    }
    g1->addWidget(cmdHelp[0], 9, 0);
    g2->addWidget(cmdHelp[1], 4, 2);
    g3->addWidget(cmdHelp[2]);
    g4->addWidget(cmdHelp[3], 6, 3);
    // This order gives the page indexes: Step 1, 2, 3 and then 1A. The values of Step have to
    // follow it, not the order in which the user meets the pages.
    for (QWidget* w : {s1, s2, s3, s4})
        SSTab1->addWidget(w);

    // Makes a handler for a plain move to a page. s is copied into it, because the handler runs
    // long after this call has ended.
    auto show = [this](Step s) { return [this, s] { SSTab1->setCurrentIndex(s); }; };
    connect(lstFiles, &QListWidget::itemClicked, this, [this] { lstFiles_Click(); });
    // activated comes only when the user picks an entry, so code that fills a box or sets its
    // index does not start these handlers.
    connect(cboMergeType, &QComboBox::activated, this, [this] { cboMergeType_Click(); });
    connect(cmdGoToNextStep, &QPushButton::clicked, this, [this] { cmdGoToNextStep_Click(); });
    connect(cboDSNList, &QComboBox::activated, this, [this] { cboDSNList_Click(); });
    connect(cmdAcceptSQL, &QPushButton::clicked, this, [this] { cmdAcceptSQL_Click(); });
    connect(cboFields, &QComboBox::activated, this, [this] { cboFields->setToolTip(cboFields->currentText()); });
    connect(cmdSaveLine, &QPushButton::clicked, this, [this] { cmdSaveLine_Click(); });
    connect(lvSQL, &QTreeWidget::itemClicked, this, [this] { lvSQL_Click(); });
    connect(cmdNewLine, &QPushButton::clicked, this, [this] {
        for (QComboBox* c : {cboFields, cboOperators, cboValues, cboLineEnd})
            c->setCurrentText({});
        // Ends the update mode: without this the next save would look for a selected row instead
        // of adding one.
        cmdSaveLine->setText("SAVE");
    });
    connect(cmdDeleteLine, &QPushButton::clicked, this, [this] { cmdDeleteLine_Click(); });
    connect(cmdSaveSQLList, &QPushButton::clicked, this, [this] { cmdSaveSQLList_Click(); });
    connect(cmdBackTo1, &QPushButton::clicked, this, show(Step1));
    connect(cboTargetFormField, &QComboBox::activated, this, [this] { cboTargetFormField_Click(); });
    connect(cboSourceType, &QComboBox::activated, this, [this] { cboSourceType_Click(); });
    connect(cmdLink, &QPushButton::clicked, this, [this] { cmdLink_Click(); });
    connect(cmdUnlink, &QPushButton::clicked, this, [this] { cmdUnlink_Click(); });
    connect(cmdGoToStep1, &QPushButton::clicked, this, show(Step1));
    connect(cmdGoToStep3, &QPushButton::clicked, this, [this] { cmdGoToStep3_Click(); });
    connect(cmdReturnToStep2, &QPushButton::clicked, this, show(Step2));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Returns false, after telling the user, when the incoming forms directory is not set. A failing
// query or a missing configuration row leaves as an exception, which RunMergeWizard logs.
bool frmMerge::Form_Load() {
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    // 0 stands for a place not yet set, and the wizard is then centred: on a screen 1024 pixels
    // wide, a window of 600 gets its left edge at 512 - 300 = 212, stored in twips.
    if (modContainer::PageLeft == 0)
        modContainer::PageLeft = common::PixelsToTwips(screen.width() / 2.0 - width() / 2.0);
    if (modContainer::PageTop == 0)
        modContainer::PageTop = common::PixelsToTwips(screen.height() / 2.0 - height() / 2.0);
    // The saved place is that of a page's contents, without the desktop's frame: the wizard covers the page.
    setGeometry(QRect(QPoint(static_cast<int>(common::TwipsToPixels(modContainer::PageLeft)),
                             static_cast<int>(common::TwipsToPixels(modContainer::PageTop))),
                      size()));
    // The tint marks the condition boxes as not ready; cmdAcceptSQL_Click turns the same boxes
    // white after the connection has opened.
    for (QWidget* w : std::initializer_list<QWidget*>{cboFields, cboOperators, cboValues, cboLineEnd, lvSQL})
        SetBoxColour(w, QColor(0xFF, 0xFF, 0xC0));
    QSqlQuery config = RunWorkflow("SELECT ConfigName, ODBC_DSN FROM Configurations WHERE ConfigID = ?",
                                   {QVariant(static_cast<qlonglong>(CurrentConfigID))});
    if (!config.next())
        throw DatabaseError("The current configuration has no row.");
    configName_ = common::Trim(ColumnText(config, "ConfigName", true));
    lblMessage->setText(
        FromAnsi("Merge a form with data from the " + configName_ + " form, or from a table in the " +
                 common::Trim(ColumnText(config, "ODBC_DSN", true)) + " database, or from other sources."));
    QSqlQuery central = RunWorkflow("SELECT LANSpecs FROM Central");
    incoming_ = central.next() ? common::Trim(ColumnText(central, "LANSpecs", true)) : std::string();
    if (incoming_.empty()) {
        common::MsgBox("You absolutely, positively must provide an incoming forms directory on Page 1. Select ''Local "
                       "or LAN Directory'' in the top section and pick a directory. Do that first. Then you may run "
                       "this wizard.",
                       MsgButtons::OK, MsgIcon::Exclamation, "Prerequisite missing.");
        return false;
    }
    // "/data/in" becomes "/data/in/", and a slash already there is not doubled. back() needs a
    // text that is not empty, which the return above ensures.
    if (incoming_.back() != '/')
        incoming_ += '/';
    templates_ = ServerDataRoot + "/Templates/";
    maps_ = ServerDataRoot + "/MergeTemplates/";
    // InsertNumbered adds one before it uses a counter, so both lists start at 1. An empty
    // bulkQuery_ stands for a single merge.
    linkNumber_ = lineNumber_ = 0;
    bulkQuery_.clear();
    SSTab1->setCurrentIndex(Step1);
    const QDir folder(FromAnsi(templates_));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        lstFiles->addItem(name);
    // With the workflow database on a local file system the data sources come from ODBC and
    // "(None)" is preset; otherwise they come from a table and nothing is chosen. cboDSNList_Click
    // is called by hand, as setting the text sends no activated signal.
    if (OnLocalFileSystem(GetWorkflowDatabasePath())) {
        FillDSNListFromODBC(cboDSNList);
        cboDSNList->setCurrentText("(None)");
        cboDSNList_Click();
    } else {
        FillDSNListFromTable(cboDSNList);
        cboDSNList->setCurrentIndex(-1);
    }
    return true;
}

// Reads the clicked template and refills what depends on it: the target controls, the names shown
// beside the list and the merge types.
void frmMerge::lstFiles_Click() {
    QListWidgetItem* picked = lstFiles->currentItem();
    if (!picked)
        return;
    const std::string file = ToAnsi(picked->text());
    cboTargetFormField->clear();
    cboSourceFieldList->clear();
    const MergeTargetForm form = ReadMergeTargets(templates_ + file);
    for (const MergeTarget& t : form.targets)
        cboTargetFormField->addItem(FromAnsi(TargetEntry(t)));
    // Qt selects the first entry added to an empty box; -1 takes that back, so the user has to
    // choose.
    cboTargetFormField->setCurrentIndex(-1);
    if (form.configName)
        txtConfigName->setText(FromAnsi(*form.configName));
    setWindowTitle(FromAnsi("Fields Loaded for " + file));
    txtTemplate->setText(FromAnsi(file));
    // The list stays empty when the configuration names match, so no merge type can be picked for
    // that form.
    cboMergeType->clear();
    if (configName_ == ToAnsi(txtConfigName->text())) {
        common::MsgBox("You have selected the form being processed in this configuration. For security considerations, "
                       "the server cannot write to a form once it has been submitted by a user. Picking any other "
                       "form, however, would be acceptable.",
                       MsgButtons::OK, MsgIcon::Critical, "Not this form...");
    } else {
        cboMergeType->addItems({"1) Single Merge (standard)", "2) Bulk Merge (from a table)"});
        cboMergeType->setCurrentIndex(-1);
    }
    // One row is enough to know that the form is mapped, hence LIMIT 1. An unmapped form brings a
    // warning only; the wizard goes on.
    QSqlQuery mapped = RunWorkflow("SELECT 1 FROM FormDatabaseMatch WHERE ConfigurationID = ? LIMIT 1",
                                   {QVariant(static_cast<qlonglong>(CurrentConfigID))});
    if (!mapped.next())
        lblWarning->setText(FromAnsi(
            "WARNING: The primary form, " + configName_ +
            ", is not mapped to a database. You will not be able to transfer data from that form into " +
            file +
            " until you have mapped it to a database. To do so, close this wizard and complete "
            "Page 3 of this configuration."));
}

// The leading digit is the real value: cboSourceType_Click branches on it and cmdLink_Click stores
// it with the link. Rebuilding the list also drops an entry 6 that cmdSaveSQLList_Click added for
// a bulk merge.
void frmMerge::ListSourceTypes() {
    cboSourceType->clear();
    cboSourceType->addItems({"1) Field from the Primary Form", "2) Product of a SQL Function", "3) System Variable",
                             "4) Text String", "5) Contents of a Text File"});
    cboSourceType->setCurrentIndex(-1);
    Empty(cboSourceFieldList);
}

// Choosing a type, even the same one again, starts the source choices of Step 2 afresh. A bulk
// merge also empties the four condition boxes, while rows already in lvSQL stay.
void frmMerge::cboMergeType_Click() {
    ListSourceTypes();
    if (cboMergeType->currentText().startsWith('2'))
        for (QComboBox* c : {cboFields, cboOperators, cboValues, cboLineEnd})
            Empty(c);
    cmdGoToNextStep->setEnabled(true);
}

void frmMerge::cmdGoToNextStep_Click() {
    SSTab1->setCurrentIndex(cboMergeType->currentText().startsWith('1') ? Step2 : Step1A);
}

// Fills in logon and password from the first configuration, by ConfigID, that uses the chosen data
// source. When none does, the two boxes keep what they hold.
void frmMerge::cboDSNList_Click() {
    const std::string dsn = common::Trim(ToAnsi(cboDSNList->currentText()));
    try {
        // This entry is an action and no data source, so it is caught before the lookup.
        if (dsn == "<ADD NEW>") {
            ExplainNewDataSource(cboDSNList);
            return;
        }
        QSqlQuery q = RunWorkflow("SELECT ODBC_Logon, ODBC_Password FROM Configurations WHERE ODBC_DSN = ? ORDER BY ConfigID",
                                  {QVariant(FromAnsi(ToAnsi(cboDSNList->currentText())))});
        if (q.next()) {
            txtID->setText(FromAnsi(ColumnText(q, "ODBC_Logon", true)));
            txtPW->setText(FromAnsi(ColumnText(q, "ODBC_Password", true)));
        }
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi("User selected " + ToAnsi(cboDSNList->currentText()) + "\r\n" + e.what()),
                       MsgButtons::OK, MsgIcon::Information, "Error in cboDSNList_Click");
        WriteSysLog(std::string("Error in cboDSNList_Click: ") + e.what());
    }
}

// Shared gate of cmdAcceptSQL_Click and cmdSaveSQLList_Click. It names only the first thing
// missing and tests for empty text alone; whether the source opens shows later, in
// MergeTableColumns.
bool frmMerge::CheckBulkSource() {
    const char* missing = nullptr;
    if (cboDSNList->currentText().isEmpty())
        missing = "Please select an ODBC driver";
    else if (txtID->text().isEmpty())
        missing = "Please provide a user ID";
    else if (txtPW->text().isEmpty())
        missing = "Please provide a password";
    if (missing) {
        common::MsgBox(missing);
        return false;
    }
    if (txtMergeTable->text().isEmpty()) {
        common::MsgBox("Please enter the name of a table that is accessible through " + cboDSNList->currentText());
        return false;
    }
    return true;
}

// The handler for MergeConnectionError has to stand before the one for std::exception, its base:
// otherwise a failed connection would be taken for an unreadable table and the lists would be
// filled all the same.
void frmMerge::cmdAcceptSQL_Click() {
    if (!CheckBulkSource())
        return;
    std::vector<std::string> columns;
    try {
        columns = MergeTableColumns(ToAnsi(cboDSNList->currentText()), ToAnsi(txtID->text()), ToAnsi(txtPW->text()),
                                    ToAnsi(txtMergeTable->text()));
    } catch (const MergeConnectionError& e) {
        // Without a connection there is nothing to list: the check ends here.
        common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::Information,
                       "Connection Validation Problem");
        WriteSysLog(std::string("Error in cmdAcceptSQL_Click: ") + e.what() + " Connection Validation Problem");
        return;
    } catch (const std::exception& e) {
        // A table that cannot be read leaves its column list empty; the other lists are still offered.
        common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::Information,
                       "Recordset Validation Problem");
        WriteSysLog(std::string("Error in cmdAcceptSQL_Click: ") + e.what() + " Recordset Validation Problem");
    }
    cboFields->clear();
    for (const std::string& c : columns)
        cboFields->addItem(FromAnsi(c));
    cboOperators->clear();
    cboOperators->addItems(kOperators);
    cboLineEnd->clear();
    for (const std::string& end : LineEnds(columns.size()))
        cboLineEnd->addItem(FromAnsi(end));
    for (QWidget* w : std::initializer_list<QWidget*>{cboFields, cboLineEnd, cboValues, cboOperators, lvSQL})
        SetBoxColour(w, Qt::white);
    // cmdSaveLine_Click later compares the chosen value with these very entries to tell a form
    // field from typed text.
    ListPrimaryFormFields(cboValues);
    // Comes after the filling, because a box selects its first entry when it is filled.
    for (QComboBox* c : {cboFields, cboOperators, cboValues, cboLineEnd})
        c->setCurrentText({});
    common::MsgBox("Validation passed. " + txtMergeTable->text() + " has " + QString::number(columns.size()) +
                   " fields.");
}

void frmMerge::ListPrimaryFormFields(QComboBox* combo) {
    combo->clear();
    for (const std::string& f : PrimaryFormFields(CurrentConfigID))
        combo->addItem(FromAnsi(f));
}

// Takes the four boxes into lvSQL as a new or rewritten row. With "Orders.City.1" in the list,
// choosing it stores "{Orders.City.1}", while a typed "Paris" stays as it is.
void frmMerge::cmdSaveLine_Click() {
    std::vector<std::string> entries;
    for (int i = 0; i < cboValues->count(); ++i)
        entries.push_back(ToAnsi(cboValues->itemText(i)));
    // Their order has to match the columns of lvSQL, which lvSQL_Click and cmdSaveSQLList_Click
    // read back by position.
    const QStringList texts = {cboFields->currentText(), cboOperators->currentText(),
                               FromAnsi(MarkFormFieldValue(ToAnsi(cboValues->currentText()), entries)),
                               cboLineEnd->currentText()};
    if (cmdSaveLine->text() == "SAVE") {
        for (QComboBox* c : {cboFields, cboOperators, cboValues, cboLineEnd})
            if (c->currentText().isEmpty()) {
                common::MsgBox("Please fill in all fields.", MsgButtons::OK, MsgIcon::Information, "Incomplete");
                return;
            }
        InsertNumbered(lvSQL, lineNumber_, new QTreeWidgetItem(texts));
    } else if (QTreeWidgetItem* line = lvSQL->currentItem(); line && line->isSelected()) {
        for (int c = 0; c < 4; ++c)
            line->setText(c, texts[c]);
    }
    for (QComboBox* c : {cboFields, cboOperators, cboValues, cboLineEnd})
        c->setCurrentText({});
    lvSQL->clearSelection();
    cmdSaveLine->setText("SAVE");
}

// Loads a row back for editing. A form field comes with its braces, matches no plain entry at the
// next save and so gets no second pair.
void frmMerge::lvSQL_Click() {
    QTreeWidgetItem* line = lvSQL->currentItem();
    if (!line)
        return;
    cboFields->setCurrentText(line->text(0));
    cboOperators->setCurrentText(line->text(1));
    cboValues->setCurrentText(line->text(2));
    cboLineEnd->setCurrentText(line->text(3));
    cmdSaveLine->setText("UPDATE");
}

void frmMerge::cmdDeleteLine_Click() {
    QTreeWidgetItem* line = lvSQL->currentItem();
    // An item can stay current after clearSelection, so the selection is asked too. Deleting a
    // QTreeWidgetItem takes it out of the tree, which frees its number for InsertNumbered.
    if (line && line->isSelected())
        delete line;
}

// Turns the rows, in their order on screen, into the query of a bulk merge. bulkQuery_ changes
// only when BuildMergeSQL succeeds; if it throws, the page stays open for correction.
void frmMerge::cmdSaveSQLList_Click() {
    if (!CheckBulkSource())
        return;
    std::vector<WhereLine> lines;
    for (int i = 0; i < lvSQL->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* l = lvSQL->topLevelItem(i);
        lines.push_back({ToAnsi(l->text(0)), ToAnsi(l->text(1)), ToAnsi(l->text(2)), ToAnsi(l->text(3))});
    }
    try {
        bulkQuery_ = BuildMergeSQL(ToAnsi(txtMergeTable->text()), lines);
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::Information, "Incomplete");
        return;
    }
    // Entry 6 is added only here, so fields of the merge table are on offer only once the query
    // has been built.
    cboSourceType->addItem("6) Field from the merge table: " + txtMergeTable->text());
    SSTab1->setCurrentIndex(Step2);
}

// A new target voids the source chosen before it, so type and value have to be picked again.
void frmMerge::cboTargetFormField_Click() {
    cboSourceFieldList->clear();
    cboSourceType->setCurrentIndex(-1);
    cboSourceFieldList->setCurrentText({});
}

// Offers the values that fit the source type, told by its first character; an empty type gives a
// null QChar and matches no branch.
void frmMerge::cboSourceType_Click() {
    Empty(cboSourceFieldList);
    const QString type = cboSourceType->currentText();
    const QChar digit = type.isEmpty() ? QChar() : type[0];
    try {
        if (digit == '1') {
            lblSource->setText("Select the source field");
            ListPrimaryFormFields(cboSourceFieldList);
        } else if (digit == '2') {
            lblSource->setText("Select a function");
            QSqlQuery q = RunWorkflow("SELECT FunctionName FROM functions");
            while (q.next())
                cboSourceFieldList->addItem(FromAnsi(ColumnText(q, "FunctionName", true)));
        } else if (digit == '3') {
            lblSource->setText("Select a system variable");
            cboSourceFieldList->addItems({"System_Date", "System_Time"});
        } else if (digit == '4') {
            lblSource->setText("Enter your text here");
        } else if (digit == '5') {
            lblSource->setText("Select a file");
            if (const auto path = common::OpenFileDialog("Select a file", QString::fromStdString(FileDialogStart()), {}, this))
                cboSourceFieldList->setCurrentText(*path);
            // Skips the reset at the end, which would wipe the path just put into the box. A
            // cancelled dialog leaves the box empty.
            return;
        } else if (digit == '6') {
            lblSource->setText("Select the source table field");
            // The columns are read anew with the entries of Step 1A, so the data source has to be
            // reachable here as well.
            for (const std::string& c : MergeTableColumns(ToAnsi(cboDSNList->currentText()), ToAnsi(txtID->text()),
                                                          ToAnsi(txtPW->text()), ToAnsi(txtMergeTable->text())))
                cboSourceFieldList->addItem(FromAnsi(c));
        }
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::Information,
                       "Error in ListFieldsFromAnyTable_Click");
        WriteSysLog(std::string("Error in ListFieldsFromAnyTable_Click: ") + e.what());
    }
    cboSourceFieldList->setCurrentIndex(-1);
}

void frmMerge::cmdLink_Click() {
    const QString target = cboTargetFormField->currentText(), type = cboSourceType->currentText(),
                  value = cboSourceFieldList->currentText();
    // Type 4 alone may come without a value, so an empty text string can be linked. The check also
    // makes sure that type[0] below exists.
    if (target.isEmpty() || type.isEmpty() || (value.isEmpty() && !type.startsWith('4'))) {
        common::MsgBox("Please fill in all fields.", MsgButtons::OK, MsgIcon::Information, "Incomplete");
        return;
    }
    auto* row = new QTreeWidgetItem(QStringList{target, "=", value});
    row->setData(0, kTagRole, QString(type[0]));
    // lvLinks owns the row from here on. Links have their own counter, apart from that of the
    // condition lines.
    InsertNumbered(lvLinks, linkNumber_, row);
    cboTargetFormField->setCurrentIndex(-1);
    cboSourceType->setCurrentIndex(-1);
    Empty(cboSourceFieldList);
    cmdGoToStep3->setEnabled(true);
}

void frmMerge::cmdUnlink_Click() {
    QTreeWidgetItem* row = lvLinks->currentItem();
    if (!row || !row->isSelected())
        return;
    delete row;
    if (lvLinks->topLevelItemCount() == 0)
        cmdGoToStep3->setEnabled(false);
}

// Asks for the path, writes the map and fills Step 3. It returns false without a word when no
// usable path was chosen, and after a message when the write failed; Step 3 keeps its old contents
// in both cases.
bool frmMerge::WriteMergeMap(const std::string& dsn, const std::string& logon, const std::string& password,
                             const std::string& query) {
    const std::string file = ToAnsi(txtTemplate->text());
    const std::string path = ChooseMergeMapPath(maps_, file);
    // A path ending in "/.XML" has an extension but no name: "/maps/.XML" is refused,
    // "/maps/a.XML" passes. The size test comes first because size() - 5 is unsigned and would
    // wrap for a shorter path.
    if (common::Trim(path).empty() || (path.size() >= 5 && path.substr(path.size() - 5) == "/.XML"))
        return false;
    std::vector<MergeLink> links;
    for (int i = 0; i < lvLinks->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* r = lvLinks->topLevelItem(i);
        // Column 1 holds just the "=" sign and is left out; the middle value is the type digit
        // stored by cmdLink_Click.
        links.push_back({ToAnsi(r->text(0)), ToAnsi(r->data(0, kTagRole).toString()), ToAnsi(r->text(2))});
    }
    const MergeSource source{dsn, logon, password, query};
    std::string error;
    if (!WriteMergeMapFile(path, templates_, file, source, incoming_, links, &error)) {
        common::MsgBox(FromAnsi("The merge map " + path + " could not be written: " + error), MsgButtons::OK,
                       MsgIcon::Exclamation);
        return false;
    }
    lblSummary->setText(FromAnsi("The merge map for " + file + " has been written:"));
    // The text is built again from the same inputs for display, and only this copy goes through
    // MaskMapPassword.
    txtFinalOutput->setPlainText(
        FromAnsi(MaskMapPassword(MergeMapText(templates_, file, source, incoming_, links))));
    lblFinal->setText(FromAnsi(path));
    return true;
}

void frmMerge::cmdGoToStep3_Click() {
    // For a single merge the map gets an empty data source, logon, password and query. When
    // nothing is written, the wizard stays on Step 2.
    const bool bulk = !bulkQuery_.empty();
    if (WriteMergeMap(bulk ? ToAnsi(cboDSNList->currentText()) : std::string(), bulk ? ToAnsi(txtID->text()) : std::string(),
                      bulk ? ToAnsi(txtPW->text()) : std::string(), bulkQuery_))
        SSTab1->setCurrentIndex(Step3);
}

// Returns the path of the last map written, or an empty string when there is none. DialogResult is
// cleared first because it is global and could still hold an earlier answer; WriteMergeMapFile
// sets it only after a successful write.
std::string RunMergeWizard(QWidget* parent) {
    DialogResult.clear();
    frmMerge wizard(parent);
    try {
        if (!wizard.Form_Load())
            return {};
    } catch (const std::exception& e) {
        WriteSysLog(std::string("Error in frmMerge.Form_Load: ") + e.what());
        return {};
    }
    // The result of exec is not used, so a map already written counts however the window is
    // closed.
    wizard.exec();
    return DialogResult;
}

} // namespace console::configs
