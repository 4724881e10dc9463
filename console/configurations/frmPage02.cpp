/*
 * Runs the wizard page on which workflow configurations are listed, added, edited, deleted and
 * saved. A list row carries its ConfigID; picking one sets CurrentConfigID and copies that
 * Configurations row into the widgets of bound_, each of which names its column in the DataField
 * property, and a save walks the same bindings the other way. ConfigMode (browse, add or edit)
 * decides which buttons and boxes are open and whether a save inserts or updates. A save goes
 * through a chain of checks on the template, the data source and the form's field names, stops at
 * the first refusal, and only then writes the row and its field mapping in one transaction.
 */
#include "console/configurations/frmPage02.h"

#include "console/configurations/Dialects.h"
#include "console/core/ChoiceBox.h"
#include "console/core/Controls.h"
#include "console/core/FormReader.h"
#include "console/core/ModMain.h"
#include "console/core/Pickers.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <filesystem>

namespace console::configs {

// The row last pressed or deleted from, -1 when the page loads. cmdConfigDelete_Click uses it to
// choose the row that takes the deleted one's place.
int LastConfigListIndex = -1;

namespace {

using common::MsgAnswer;
using common::MsgButtons;
using common::MsgIcon;

const QString kCrLf = "\r\n";
// The background of boxes that cannot be edited; CanEdit also gives it to the list while a record
// is open for editing.
const QColor kLocked(255, 255, 192);
const QColor kOpen(255, 255, 255);

using common::FromAnsi;
using common::ToAnsi;
std::string Trimmed(const QString& s) {
    return common::Trim(ToAnsi(s));
}

// Reads a bound widget whatever its kind. A widget that is none of the three gives an empty
// string, so a new kind of bound box needs a branch here and in SetTextOf.
QString TextOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    return {};
}

// The counterpart of TextOf for loading and clearing. An editable combo box takes whatever text it
// is given; a fixed list only selects a matching entry and otherwise stays as it was.
void SetTextOf(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
}

// A combo box is disabled outright, because a read-only edit part alone would still let its list
// be opened. Line and text edits stay enabled, so their text can still be selected and copied.
void Lock(QWidget* w, bool locked) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(locked);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setEnabled(!locked);
        if (c->lineEdit())
            c->lineEdit()->setReadOnly(locked);
    } else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setReadOnly(locked);
}

// The number at the start of a text, 0 without one.
long long LeadingNumber(const std::string& s) {
    const std::string t = common::Trim(s);
    // A sign counts only as the first character: "-12abc" gives -12, while "-" and "abc" give 0
    // because no digit follows `start`.
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    const std::size_t start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i;
    // More digits than a long long holds make std::stoll throw std::out_of_range;
    // RestoreConfigItem catches that and leaves no row selected.
    return i == start ? 0 : std::stoll(t.substr(0, i));
}

// Builds the refusal text. `found` arrives as LengthTest's list between bars, so "|ORDERS|ITEMS|"
// is shown as " ORDERS ITEMS ". `shorten` is the second of the four numbered steps and has to
// bring its own "2)".
std::string OracleMessage(const std::string& found, const char* first, const char* limit, const char* shorten) {
    std::string names = found;
    for (char& c : names)
        if (c == '|')
            c = ' ';
    return std::string(first) + "\r\n\r\n" + names + "\r\n\r\n" + limit + "\r\n\r\n" +
           "1) Open the original DSGN file for this form in the Plotwright.\r\n" + shorten + "\r\n" +
           "3) Save the DSGN file and compile a new Velmora Form.\r\n" +
           "4) Try the Workflow configuration process again with this new form.\r\n";
}

// True when no name is longer than `limit`. Otherwise the names that are too long are shown in one
// message, the same text goes to the system log, and the result is false.
bool LengthTest(const std::vector<std::string>& names, std::size_t limit, const char* first, const char* limitLine,
                const char* shorten) {
    // The opening bar lets the first name be matched like the later ones. With bars on both sides
    // the search compares whole names: "AB" is not taken for already listed because "|ABC|" is
    // there. A list that is still a single bar means nothing was too long.
    std::string found = "|";
    for (const std::string& n : names)
        if (n.size() > limit && found.find("|" + n + "|") == std::string::npos)
            found += n + "|";
    if (found == "|")
        return true;
    const std::string text = OracleMessage(found, first, limitLine, shorten);
    common::MsgBox(FromAnsi(text), MsgButtons::OK, MsgIcon::Information,
                   "Stop! The original form needs changes.");
    WriteSysLog(text);
    return false;
}

} // namespace

// Adds this page's own widgets, lays them out, ties the boxes to columns and connects the signals.
// The boxes used here without being created, such as cboDSNList, txtUID and LstConfiguration, must
// exist before this body runs. Apart from that the choices stay empty until Form_Load fills them.
frmPage02::frmPage02() : console::frmPage02(ControlsOnly{}) {
    auto* grid = new QGridLayout(body);
    // Close rows: the page's fixed height holds every box, the note on the logging table and the six
    // returner fields above the buttons.
    grid->setVerticalSpacing(3);
    cboDatabaseBrand->addItems({}); // entries come with the load
    cboDatabaseBrand->setEditable(true);
    cboDSNList->setEditable(true);
    ChooseFromList(cboDatabaseBrand);
    ChooseFromList(cboDSNList);
    cmdGetForm = NamedButton(body, "cmdGetForm", "Select a Form");
    cmdGetForm->setToolTip("Click to select the form");
    cmdViewForm = NamedButton(body, "cmdViewForm", "View");
    cmdViewForm->setEnabled(false);
    txtFormUsed = NamedBox(body, "txtFormUsed");
    txtConfigName = NamedBox(body, "txtConfigName");
    cboDocHasPassword = NewChoiceBox(body, "cboDocHasPassword", Typing::Unlisted);
    txtDocPassword = NamedBox(body, "txtDocPassword", true);
    txtConfigNotes = new QTextEdit(body);
    txtConfigNotes->setObjectName("txtConfigNotes");
    txtConfigNotes->setAcceptRichText(false);
    cboUseLogTable = NewChoiceBox(body, "cboUseLogTable", Typing::Unlisted);
    // The object names count from 1 and the array from 0: index 0 is cboAppIDInfo1, bound further
    // down to ApplicantIDInfo1.
    for (int i = 0; i < 6; ++i)
        cboAppIDInfo[i] = NewChoiceBox(body, ("cboAppIDInfo" + std::to_string(i + 1)).c_str(), Typing::Unlisted);
    cmdConfigAdd = NamedButton(body, "cmdConfigAdd", "Add Configuration");
    cmdConfigEdit = NamedButton(body, "cmdConfigEdit", "Edit");
    cmdConfigSave = NamedButton(body, "cmdConfigSave", "Save");
    cmdConfigDelete = NamedButton(body, "cmdConfigDelete", "Delete");
    cmdConfigUndo = NamedButton(body, "cmdConfigUndo", "Undo");
    cmdConfigUndo->setEnabled(false);
    // A single shot of 50 ms, started as the last step of Form_Load, so the restored record is
    // loaded from the event loop after Form_Load has returned.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(50);

    int row = 0;
    // Adds one captioned row and moves `row` on. The caption stands in column 1 and the first
    // widget in column 2, stretched over column 3 when there is no second one. Column 0 stays free
    // for the list, which is added once the number of rows is known.
    auto line = [&](const char* label, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(new QLabel(label, body), row, 1);
        grid->addWidget(a, row, 2, 1, b ? 1 : 2);
        if (b)
            grid->addWidget(b, row, 3);
        ++row;
    };
    auto* formButtons = new QWidget(body);
    auto* fb = new QHBoxLayout(formButtons);
    fb->setContentsMargins(0, 0, 0, 0);
    fb->addWidget(cmdGetForm);
    fb->addWidget(cmdViewForm);
    line("", formButtons, txtFormUsed);
    ShowsPathFromStart(txtFormUsed);
    line("Enter Name of Configuration", txtConfigName);
    line("Is Form Password-Protected?", cboDocHasPassword);
    line("Form Password", txtDocPassword);
    line("ODBC Data Source Name", cboDSNList);
    line("Database Brand", cboDatabaseBrand);
    line("ODBC Database User ID", txtUID);
    line("ODBC Password", txtPWD);
    line("Configuration Notes", txtConfigNotes);
    auto* logNote =
        new QLabel("NOTE: Answering ''Yes'' will create the table KWF_WORKFLOW_LOG in the target database, "
                   "selected above, if the table does not exist there.",
                   body);
    logNote->setWordWrap(true); // on one line it would widen the page past its size
    line("Want a Logging Table?", cboUseLogTable);
    // Under the question, across the captions and the boxes, where its lines have the height they need.
    grid->addWidget(logNote, row++, 1, 1, 3);
    grid->addWidget(new QLabel("Returner Identification Fields (Form fields, such as name or SSN, that identify who is "
                               "filling it out) ",
                               body),
                    row++, 1, 1, 3);
    // Six boxes in three rows of two: for i = 3, i / 2 is 1 and 1 + i % 2 * 2 is 3, so the box
    // stands in the second of these rows at column 3. Even ones start at column 1 and span two
    // columns.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(cboAppIDInfo[i], row + i / 2, 1 + i % 2 * 2, 1, i % 2 ? 1 : 2);
    // The loop places its boxes by offset and leaves `row` alone, so their three rows are counted
    // here; the list's height and the button row depend on it.
    row += 3;
    auto* buttons = new QWidget(body);
    auto* bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmdConfigAdd, cmdConfigEdit, cmdConfigSave, cmdConfigDelete, cmdConfigUndo})
        bl->addWidget(b);
    // The list down the left beside the boxes, the buttons along the foot under both.
    grid->addWidget(LstConfiguration, 0, 0, row, 1);
    grid->addWidget(buttons, row, 0, 1, 4);

    // The one table that ties a box to its column. Loading, saving and clearing walk bound_, so
    // another stored box needs only an entry here. QSqlRecord::indexOf ignores case, which is why
    // "odbc_brand" may stand beside "ODBC_DSN".
    const std::pair<QWidget*, const char*> bindings[] = {
        {txtFormUsed, "SampleForm"},      {txtConfigName, "ConfigName"},   {cboDocHasPassword, "DocHasPW"},
        {txtDocPassword, "DocPW"},        {cboDSNList, "ODBC_DSN"},        {txtUID, "ODBC_Logon"},
        {txtPWD, "ODBC_Password"},        {cboDatabaseBrand, "odbc_brand"}, {txtConfigNotes, "ConfigNotes"},
        {cboUseLogTable, "UseLogTable"},  {cboAppIDInfo[0], "ApplicantIDInfo1"}, {cboAppIDInfo[1], "ApplicantIDInfo2"},
        {cboAppIDInfo[2], "ApplicantIDInfo3"}, {cboAppIDInfo[3], "ApplicantIDInfo4"},
        {cboAppIDInfo[4], "ApplicantIDInfo5"}, {cboAppIDInfo[5], "ApplicantIDInfo6"}};
    for (const auto& [w, column] : bindings) {
        w->setProperty("DataField", column);
        bound_.push_back(w);
    }

    // findChildren goes down through the whole tree, the edit parts of combo boxes included, but
    // it sees only what exists now: a widget created later would not pass through eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Connects a signal to a handler that runs through Trap under the given name. The inner lambda
    // takes no parameters, so the signal's arguments are dropped.
    auto on = [this](auto* sender, auto signal, const char* name, auto fn) {
        connect(sender, signal, this, [name, fn] { Trap(name, fn); });
    };
    // This signal also comes when code sets the row, as after a save or a delete, so it only
    // adjusts the buttons. The record is loaded by the press handler, by the timer or by a direct
    // call. While adding or editing, the buttons are left as SetMode put them.
    on(LstConfiguration, &QListWidget::currentRowChanged, "LstConfiguration_Click", [this] {
        const bool any = LstConfiguration->count() > 0;
        if (ConfigMode == "browse") {
            cmdConfigEdit->setEnabled(any);
            cmdConfigDelete->setEnabled(any);
        }
    });
    // A press is used because it also comes for the row that is already current, where
    // currentRowChanged stays silent; pressing it again reloads the record.
    on(LstConfiguration, &QListWidget::itemPressed, "LstConfiguration_MouseDown", [this] {
        LastConfigListIndex = LstConfiguration->currentRow();
        SelectCurrentConfiguration();
    });
    connect(Timer1, &QTimer::timeout, this, [this] { Trap("Timer1_Timer", [this] { SelectCurrentConfiguration(); }); });
    on(cmdConfigAdd, &QPushButton::clicked, "cmdConfigAdd_Click", [this] { cmdConfigAdd_Click(); });
    on(cmdConfigEdit, &QPushButton::clicked, "cmdConfigEdit_Click", [this] { cmdConfigEdit_Click(); });
    // Not run through Trap: the method catches std::exception itself, and its result matters only
    // to bttnClose_Click.
    connect(cmdConfigSave, &QPushButton::clicked, this, [this] { cmdConfigSave_Click(); });
    connect(cmdConfigDelete, &QPushButton::clicked, this, [this] {
        try {
            cmdConfigDelete_Click();
        } catch (const std::exception& e) {
            common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::None, "Error 0");
        }
    });
    on(cmdConfigUndo, &QPushButton::clicked, "cmdConfigUndo_Click", [this] { cmdConfigUndo_Click(); });
    on(cmdGetForm, &QPushButton::clicked, "cmdGetForm_Click", [this] { cmdGetForm_Click(); });
    on(cmdViewForm, &QPushButton::clicked, "cmdViewForm_Click", [this] { cmdViewForm_Click(); });
    // activated comes only when the user chooses an entry, not from setCurrentText or
    // setCurrentIndex. Loading a record into these boxes therefore neither raises the questions in
    // the handlers nor marks the settings as changed.
    on(cboDocHasPassword, qOverload<int>(&QComboBox::activated), "cboDocHasPassword_Click",
       [this] { cboDocHasPassword_Click(); });
    on(cboDSNList, qOverload<int>(&QComboBox::activated), "cboDSNList_Click", [this] { cboDSNList_Click(); });
    connect(cboDSNList, &QComboBox::editTextChanged, this, [this](const QString& t) { cboDSNList->setToolTip(t); });
    on(cboDatabaseBrand, qOverload<int>(&QComboBox::activated), "cboDatabaseBrand_Click",
       [this] { cboDatabaseBrand_Click(); });
    on(cboUseLogTable, qOverload<int>(&QComboBox::activated), "cboUseLogTable_Click", [this] { cboUseLogTable_Click(); });
    for (QComboBox* c : cboAppIDInfo)
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { SettingsChanged = true; });
    // textChanged, unlike activated, also follows changes made by code: loading a record that
    // names a form opens View, and Delete too while browsing.
    connect(txtFormUsed, &QLineEdit::textChanged, this, [this](const QString& t) {
        cmdViewForm->setEnabled(!t.isEmpty());
        cmdConfigDelete->setEnabled(!t.isEmpty() && ConfigMode == "browse");
    });
    // Drops the connections already made to this button's click, so that the page is left by Next
    // only through the CanAdvance check connected below.
    disconnect(bttnNext, &QPushButton::clicked, nullptr, nullptr);
    on(bttnNext, &QPushButton::clicked, "bttnNext_Click", [this] {
        if (CanAdvance())
            modContainer::GoNextPage(this);
    });
}

// The lists are filled before RestoreConfigItem picks a row, and Timer1 starts last so that its
// load finds that row set. A failure while filling is shown and ends the load there, before the
// mode is set and the timer started.
void frmPage02::Form_Load() {
    LastConfigListIndex = -1;
    WizardPage::Form_Load();
    try {
        if (OnLocalFileSystem(GetWorkflowDatabasePath()))
            FillDSNListFromODBC(cboDSNList);
        else
            FillDSNListFromTable(cboDSNList);
        cboDatabaseBrand->addItems({"", "SQLite", "Oracle", "SQL Server", "MySQL"});
        cboDocHasPassword->addItems({"No", "Yes"});
        cboUseLogTable->addItems({"No", "Yes"});
        // The brand and the two questions start with nothing chosen, so that an answer comes from
        // the record or the user; without this the first entry would look like one. The data
        // source list keeps whatever its fill left current.
        for (QComboBox* c : {cboDSNList, cboDatabaseBrand, cboDocHasPassword, cboUseLogTable})
            c->setCurrentIndex(c == cboDSNList ? c->currentIndex() : -1);
        FillConfigurationList();
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::None, "Error 0");
        return;
    }
    RestoreConfigItem();
    ConfigPageVisited = true;
    SetMode("browse");
    SettingsChanged = false;
    Timer1->start();
}

// Rebuilds the list in name order and keeps each ConfigID in the item's user data, which is where
// the selection methods read it. No row is current afterwards, so a caller that wants one has to
// set it.
void frmPage02::FillConfigurationList() {
    LstConfiguration->clear();
    QSqlQuery q = RunWorkflow("SELECT * FROM Configurations ORDER BY ConfigName");
    while (q.next()) {
        auto* item = new QListWidgetItem(FromAnsi(ColumnText(q, "ConfigName", true)), LstConfiguration);
        item->setData(Qt::UserRole, q.value("ConfigID"));
    }
    LstConfiguration->setCurrentRow(-1);
}

// The stored value is a position in the name-ordered list, not a ConfigID, so the list has to be
// filled first. With three rows, 0 to 2 select a row, while 3 or a negative number selects
// nothing.
void frmPage02::RestoreConfigItem() {
    try {
        QSqlQuery q = RunWorkflow("SELECT * FROM INI WHERE PROPERTY_NAME = 'ConfigItem'");
        if (q.next() && !q.value("PROPERTY_NAME").isNull()) {
            const long long at = LeadingNumber(ColumnText(q, "PROPERTY_VALUE", true));
            if (at >= 0 && at < LstConfiguration->count())
                LstConfiguration->setCurrentRow(static_cast<int>(at));
        }
    } catch (const std::exception&) {
        // a missing row or an unreadable table leaves no entry selected
    }
}

void frmPage02::StoreConfigItem() {
    // No selection is stored as the row count, one past the last row. With five rows 5 is written,
    // and RestoreConfigItem, which takes only 0 to 4 for such a list, then selects nothing.
    const int at = LstConfiguration->currentRow() >= 0 ? LstConfiguration->currentRow() : LstConfiguration->count();
    // An existing row is updated by its ID and a missing one inserted, so closing the page again
    // and again does not pile up ConfigItem rows.
    QSqlQuery q = RunWorkflow("SELECT ID FROM INI WHERE PROPERTY_NAME = 'ConfigItem'");
    if (q.next())
        RunWorkflow("UPDATE INI SET PROPERTY_VALUE = ? WHERE ID = ?", {QString::number(at), q.value(0)});
    else
        RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('ConfigItem', ?)", {QString::number(at)});
}

// A failure to store the position is shown but does not hold the page open: the base class still
// receives the event.
void frmPage02::closeEvent(QCloseEvent* event) {
    // CLOSE ends the program without unloading the page: the position is then not stored.
    if (!ProgramEnded()) {
        try {
            StoreConfigItem();
        } catch (const std::exception& e) {
            common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::None, "Error 0");
        }
    }
    WizardPage::closeEvent(event);
}

// PreviewKey gets each event first, and one that it reports as handled goes no further. What
// remains for this page is to refuse typing in the two boxes that are filled by choosing a form;
// other events go on to the base class.
bool frmPage02::eventFilter(QObject* watched, QEvent* event) {
    if (PreviewKey(watched, event, &SettingsChanged))
        return true;
    if (event->type() != QEvent::KeyPress)
        return WizardPage::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys that carry no text, such as the arrows, are let through, so the caret can still move in
    // these boxes. Backspace counts as typing even if its event brings no text.
    const bool character = !key->text().isEmpty() || key->key() == Qt::Key_Backspace;
    if (character && (watched == txtConfigName || watched == txtFormUsed)) {
        common::MsgBox(watched == txtConfigName ? "This field is read-only, and it is populated when a form is selected."
                                                : "Please use the button on the left to make a form selection.");
        // Returning true swallows the key, so the box never receives it.
        return true;
    }
    return WizardPage::eventFilter(watched, event);
}

// Puts the buttons and boxes in the state that belongs to a mode. An unknown mode is remembered in
// ConfigMode but changes nothing else. Add and edit differ here only in the clearing;
// SaveConfigurationRecord tells them apart later by ConfigMode.
void frmPage02::SetMode(const std::string& mode) {
    ConfigMode = mode;
    if (mode != "browse" && mode != "add" && mode != "edit")
        return;
    const bool editing = mode != "browse";
    if (mode == "add")
        GeneralClear();
    CanEdit(editing);
    // Edit and Delete need something to work on, so with an empty list browsing leaves only Add
    // open.
    const bool any = LstConfiguration->count() > 0;
    cmdConfigAdd->setEnabled(!editing);
    cmdConfigEdit->setEnabled(!editing && any);
    cmdConfigDelete->setEnabled(!editing && any);
    cmdConfigSave->setEnabled(editing);
    cmdGetForm->setEnabled(editing);
    cmdConfigUndo->setEnabled(editing);
    if (!editing)
        SettingsChanged = false;
}

// Opens the boxes and closes the list, or the reverse. While a record is being edited no other can
// be picked, so CurrentConfigID goes on naming the row that a save will update.
void frmPage02::CanEdit(bool editable) {
    LstConfiguration->setEnabled(!editable);
    SetBoxColour(LstConfiguration, editable ? kLocked : kOpen);
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QTextEdit*>(w) &&
            !qobject_cast<QCheckBox*>(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget()))
            continue; // the edit part of a combo box goes with its box
        if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setEnabled(editable);
        else
            Lock(w, !editable);
        SetBoxColour(w, editable ? kOpen : kLocked);
    }
}

// Empties the boxes on the screen only. The stored row and the list's selection stay, which is
// what lets cmdConfigUndo_Click bring the record back afterwards.
void frmPage02::GeneralClear() {
    for (QWidget* w : bound_)
        SetTextOf(w, {});
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setChecked(false);
}

// Switched off when adding or editing begins, so that the page is not left with a half-made
// record; Undo, a finished save and Refuse switch it on again.
void frmPage02::NavBarSwitch(bool enabled) {
    for (QPushButton* b : {bttnFirst, bttnLast, bttnNext, bttnPrevious, bttnRun})
        b->setEnabled(enabled);
}

// The gate for both Next and bttnLast_Click: a row with a name must be current. The message
// depends on whether there is anything to select at all.
bool frmPage02::CanAdvance() {
    if (LstConfiguration->currentRow() >= 0 && !LstConfiguration->currentItem()->text().isEmpty())
        return true;
    common::MsgBox(LstConfiguration->count() == 0 ? "First, you must create and select a configuration."
                                                  : "First, you must select a configuration.",
                   MsgButtons::OK, MsgIcon::Information, "Not so fast . . . ");
    return false;
}

void frmPage02::bttnLast_Click() {
    if (CanAdvance())
        modContainer::GoLastPage(this);
}

// Makes the list's current row the program's current configuration and loads it. Without a row
// CurrentConfigID becomes 0, so an ID selected earlier does not linger, and the boxes are left as
// they are.
void frmPage02::SelectCurrentConfiguration() {
    QListWidgetItem* item = LstConfiguration->currentRow() >= 0 ? LstConfiguration->currentItem() : nullptr;
    CurrentConfigID = item ? item->data(Qt::UserRole).toLongLong() : 0;
    if (item && !common::Trim(ToAnsi(item->text())).empty())
        LoadConfigurationRecord();
}

// Copies the stored row into the bound boxes by column name. A NULL empties its box, a column
// missing from the result leaves its box alone, and an ID without a row changes nothing on the
// screen.
void frmPage02::LoadConfigurationRecord() {
    QListWidgetItem* item = LstConfiguration->currentRow() >= 0 ? LstConfiguration->currentItem() : nullptr;
    CurrentConfigID = item ? item->data(Qt::UserRole).toLongLong() : 0;
    if (!item || common::Trim(ToAnsi(item->text())).empty())
        return;
    try {
        QSqlQuery q = RunWorkflow("SELECT * FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        if (!q.next())
            return;
        const QSqlRecord r = q.record();
        for (QWidget* w : bound_) {
            const int at = r.indexOf(w->property("DataField").toString());
            if (at >= 0)
                SetTextOf(w, q.value(at).isNull() ? QString() : q.value(at).toString());
        }
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()));
    }
}

// Builds its statement from the table's own columns, so a bound box without a matching column is
// left out and does not make the write fail. It throws when the database refuses; the caller runs
// it in a transaction and puts CurrentConfigID back on failure.
void frmPage02::SaveConfigurationRecord() {
    const QSqlRecord columns = WorkflowConnection().record("Configurations");
    QStringList names;
    QList<QVariant> values;
    for (QWidget* w : bound_) {
        const int at = columns.indexOf(w->property("DataField").toString());
        if (at < 0)
            continue;
        const QSqlField f = columns.field(at);
        const std::string text = ToAnsi(TextOf(w));
        QVariant v;
        // The box's text is turned into the column's type: for an integer column "12 pages"
        // becomes 12 and a text without a leading number becomes 0. Types not named here take the
        // text as it stands.
        switch (f.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong: v = LeadingNumber(text); break;
        case QMetaType::Double: v = common::Val(text); break;
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            // The continue belongs to the loop over the widgets, so neither a name nor a value is
            // added and the two lists stay in step.
            if (text.empty())
                continue; // an empty date leaves the column as it is
            v = FromAnsi(text);
            break;
        default: v = FromAnsi(text); break;
        }
        names << f.name();
        values << v;
    }
    QSqlQuery q(WorkflowConnection());
    // One mark for each name: three columns give VALUES (?, ?, ?), bound below in the order in
    // which the names were gathered.
    if (ConfigMode == "add") {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << "?";
        q.prepare("INSERT INTO Configurations (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")");
    } else {
        // join puts " = ?, " between the names and the text after it completes the last one:
        // columns a and b give "a = ?, b = ? WHERE ConfigID = ?". The ID therefore has to be the
        // last value bound.
        q.prepare("UPDATE Configurations SET " + names.join(" = ?, ") + " = ? WHERE ConfigID = ?");
        values << QVariant(static_cast<qlonglong>(CurrentConfigID));
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw FailureOf(q.lastError());
    if (ConfigMode == "add") {
        // Takes the highest ConfigID as the new row's, which relies on IDs rising with each
        // insert. It has to happen here because the caller maps the form's fields to
        // CurrentConfigID next, inside the same transaction.
        QSqlQuery last = RunWorkflow("SELECT MAX(ConfigID) FROM Configurations");
        if (last.next())
            CurrentConfigID = last.value(0).toLongLong();
    }
}

// The entry <ADD NEW> is not a data source. It leads to ExplainNewDataSource and gives an empty
// brand, which cboDSNList_Click then puts in the brand box.
std::string frmPage02::GetDriver(const std::string& dsn) {
    if (dsn == "<ADD NEW>") {
        ExplainNewDataSource(cboDSNList);
        return {};
    }
    return BrandOfDriver(DriverOf(dsn));
}

// The form box holds a bare file name, as cmdGetForm_Click sets it. With an empty box the result
// is the folder itself, which the isFile tests turn down.
std::string frmPage02::TemplatePath() const {
    return ServerDataRoot + "/Templates/" + ToAnsi(txtFormUsed->text());
}

// Reads the chosen form into the shared Reader and offers its fields in the six returner boxes,
// keeping what they show. False when no form is named, its file is missing or the reading throws;
// in that last case no message is shown here.
bool frmPage02::FillReturnerFieldCombos() {
    const common::WaitCursor busy;
    try {
        if (Trimmed(txtFormUsed->text()).empty()) {
            common::MsgBox("First you must select a form.", MsgButtons::OK, MsgIcon::Information, "Not so fast . . .");
            return false;
        }
        if (!QFileInfo(FromAnsi(TemplatePath())).isFile()) {
            common::MsgBox("The selected form was not found.", MsgButtons::OK, MsgIcon::Information, "Not so fast . . .");
            return false;
        }
        // Only this form's fields are offered: the reader's lists are emptied first.
        ClearFieldLists();
        GetWholeDocument(TemplatePath(), common::ToAnsi(txtDocPassword->text()));
        LoadDocHeaderData();
        ReadDocumentPages();
        // Clearing the boxes would lose the user's choices, so the texts are set aside by position
        // before any box is emptied.
        std::vector<QString> texts;
        for (QComboBox* c : cboAppIDInfo)
            texts.push_back(c->currentText());
        for (QComboBox* c : cboAppIDInfo)
            c->clear();
        std::vector<std::string> added;
        for (const DocumentField& f : Reader.Fields) {
            // Only entries whose row is "0" are offered, and a name that was already added is
            // passed over. A field called SSN appears as [SSN].
            if (common::Trim(f.row) != "0" || std::find(added.begin(), added.end(), f.name) != added.end())
                continue;
            added.push_back(f.name);
            for (QComboBox* c : cboAppIDInfo)
                c->addItem(FromAnsi("[" + f.name + "]"));
        }
        // Qt makes the first entry added to an empty combo box the current one, so the former
        // texts, blank ones included, have to be put back.
        for (std::size_t i = 0; i < cboAppIDInfo.size(); ++i)
            cboAppIDInfo[i]->setCurrentText(texts[i]);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A name of 24 characters passes and one of 25 is refused; an empty list passes.
bool frmPage02::OracleTableTest(const std::vector<std::string>& tables) {
    return LengthTest(tables, 24, "The following table names are too long to work in a Workflow-Oracle context: ",
                      "These table names cannot exceed 24 characters. Please do the following: ",
                      "2) Shorten the above table names in every control where they appear.");
}

bool frmPage02::OracleFieldTest(const std::vector<std::string>& fields) {
    return LengthTest(fields, 30, "The following field names are too long to work in a Workflow-Oracle context: ",
                      "These field names cannot exceed 30 characters. Please do the following: ",
                      "2) Shorten the above field names in the controls where they appear.");
}

// The shared way out of a check in the save: it gives the reason, opens the navigation again and
// returns false, so a check can end in a single return. The mode is not touched, so the boxes stay
// open for correction. `icon` is a MsgIcon passed as an int.
bool frmPage02::Refuse(const QString& title, const QString& text, int icon) {
    if (!text.isEmpty()) // an empty text: the step has already said why
        common::MsgBox(text, MsgButtons::OK, static_cast<MsgIcon>(icon), title);
    NavBarSwitch(true);
    return false;
}

// The checks run from the boxes through the connection and the data source to the form's contents,
// and nothing goes into Configurations before they have passed. The result is true only when the
// record is stored and the list rebuilt, which bttnClose_Click relies on before it closes. A
// std::exception from any step ends in a message and false.
bool frmPage02::cmdConfigSave_Click() {
    const int info = static_cast<int>(MsgIcon::Information), critical = static_cast<int>(MsgIcon::Critical),
              none = static_cast<int>(MsgIcon::None);
    common::WaitCursor busy;
    try {
        const std::string form = ToAnsi(txtFormUsed->text()), name = ToAnsi(txtConfigName->text());
        const std::string dsn = ToAnsi(cboDSNList->currentText()), brand = ToAnsi(cboDatabaseBrand->currentText());
        const std::string uid = Trimmed(txtUID->text()), pwd = Trimmed(txtPWD->text());
        // 2: the template
        bool found = false;
        // Without a form name one regular file in the folder is enough here, so that an empty box
        // gets the more exact message about the form further down; "not found" then means that the
        // folder holds no files.
        if (form.empty()) {
            for (const auto& e : std::filesystem::directory_iterator(ServerDataRoot + "/Templates"))
                found = found || e.is_regular_file();
        } else {
            found = QFileInfo(FromAnsi(TemplatePath())).isFile();
        }
        if (!found) {
            common::MsgBox("The selected form was not found.", MsgButtons::OK, MsgIcon::Information, "Not so fast . . .");
            busy.Restore();
            return false;
        }
        // A brand is asked for only once a data source is named. If both are missing, the later
        // refusal about the data source is the one the user sees.
        if (common::Trim(brand).empty() && !common::Trim(dsn).empty())
            return Refuse("Section incomplete.", "Sorry. If you pick an ODBC driver, then you must pick a brand.", info);
        if (name.empty())
            return Refuse("Section incomplete.", "Sorry. You must complete the Configuration Name field.", info);
        if (form.empty())
            return Refuse("Section incomplete.", "Sorry. You must identify the form you want to use.", info);
        if (cboDocHasPassword->currentText().isEmpty())
            return Refuse("Section incomplete.", "Sorry. You must stipulate whether this document has a password.", info);
        if (dsn == "(None)" || dsn.empty())
            return Refuse("ODBC Driver Selection Required",
                          "You must complete the DSN field." + kCrLf + "Any scripting of the form requires its being mapped " +
                              kCrLf + "to a database. This is not an option" + kCrLf + kCrLf +
                              "returned  form data into a database.",
                          critical);
        // uid and pwd were trimmed when they were read, so a logon made of blanks counts as
        // missing.
        if (brand == kBrandOracle && (uid.empty() || pwd.empty()))
            return Refuse("Not so fast...", "Oracle always requires a username and password for its ODBC connection.", info);
        if (brand == kBrandSqlServer && (uid.empty() || pwd.empty()))
            return Refuse("Not so fast...",
                          "The Routewright System must always use the username/password logon protocol in connecting to "
                          "SQL Server  -- even if it is connecting locally. Sorry. Rules of the road.",
                          info);
        // 10: the target can be reached
        if (!SetODBCConnection())
            return Refuse("Database Connecion Failed.", "Please verify that your login and password are correct.", info);
        // 12: where an SQLite target's file lies (a Windows web server could not read a personal folder)
        const std::string file = ToAnsi(TargetConnection().databaseName());
        // `file` already holds its own copy of the database name, which can only be asked for
        // while the connection stands, so the target can be let go before the form is read.
        ReleaseTarget();
        // 11: the data source on this workstation
        if (!DSNExists(dsn)) {
            // Each way through this block refuses the save. With a local workflow database the
            // user is only told that the data source is missing; otherwise he may go straight on
            // to setting up a copy on this workstation.
            if (OnLocalFileSystem(GetWorkflowDatabasePath()))
                return Refuse("Problem.",
                              FromAnsi("The DSN, " + dsn + ", is not avaliable on this workstation. "),
                              critical);
            const MsgAnswer a = common::MsgBox(
                FromAnsi("You need to configure a copy of the ODBC DSN, ''" + dsn + ",'' ") + kCrLf +
                    "on this workstation in order to do data mapping on the server." + kCrLf + kCrLf +
                    FromAnsi("Would you like to configure ''" + dsn + ",'' now?"),
                MsgButtons::YesNo, MsgIcon::Information, "Data Connectivity Problem");
            if (a == MsgAnswer::Yes) {
                ExplainNewDataSource(cboDSNList);
                busy.Restore();
                NavBarSwitch(true);
                return false;
            }
            return Refuse("OK, but  . . .", "Until you fix this problem, the next page will not function correctly.",
                          static_cast<int>(MsgIcon::Exclamation));
        }
        if (brand == kBrandSQLite && ((file.find("\\Users\\") != std::string::npos && file.find("Documents") != std::string::npos) ||
                                      file.find("\\Documents and Settings\\") != std::string::npos))
            return Refuse(
                "Access ODBC DSN Adjustment Needed...",
                FromAnsi(
                    "You need to modify this ODBC data source. " + dsn +
                    " is pointing to a database file that is in the personal folder  branch of your windows file "
                    "system: " +
                    file + ". The IIS service cannot read files there.") +
                    kCrLf + kCrLf +
                    "You need to do two things. First, move the Access database file out of the "
                    "''C:\\Users\\*.*'' or ''C:\\Documents and Settings\\*.*'' directory trees." +
                    kCrLf + kCrLf +
                    FromAnsi(
                        "Next, open the ODBC configuration application in Control Panel--->Administrative Tools "
                        "and retarget the " +
                        dsn + " to the new location."),
                info);
        // 13: the fields
        catalogue.clear();
        // Only FormRefused is handled here. Any other exception from the reading goes to the
        // handler at the end of the method, which shows its text.
        try {
            catalogue = ReadFormFields(TemplatePath(), common::ToAnsi(txtDocPassword->text()));
        } catch (const FormRefused&) {
            return Refuse({}, {}, none); // the reader has said why; nothing is saved
        }
        // names and tables run parallel to catalogue, one entry for each of its entries, empty
        // ones included. The index tests below depend on this, so nothing may be left out while
        // filling them.
        std::vector<std::string> names, tables;
        for (const CatalogueEntry& e : catalogue) {
            names.push_back(e.name);
            tables.push_back(e.table);
        }
        // A form without a single named field may still be saved if the user insists. Any other
        // answer leaves with an empty text, since the question itself was the message.
        const bool anyField = std::any_of(catalogue.begin(), catalogue.end(), [](const auto& e) { return !e.name.empty(); });
        if (!anyField &&
            common::MsgBox("The form which you have selected has no fields." + kCrLf +
                               "Something maybe wrong with it. Do you still want to continue?",
                           MsgButtons::YesNo, MsgIcon::None, "Form check") != MsgAnswer::Yes)
            return Refuse({}, {}, none);
        // Serves both lists. Entry i is skipped when the catalogue's entry i has no field name, so
        // the table of an unnamed field is not reported. The hits are joined by commas, and an
        // empty result means that there were none.
        auto badList = [&](const std::vector<std::string>& list) {
            std::string out;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (!catalogue[i].name.empty() && HasBadNameCharacters(list[i]))
                    out += (out.empty() ? "" : ",") + list[i];
            return out;
        };
        if (const std::string bad = badList(tables); !bad.empty())
            return Refuse(
                "Table Name Problem in Form",
                "The following table names contain unacceptable characters:" + kCrLf + kCrLf + FromAnsi(bad) +
                    kCrLf + kCrLf +
                    "Please adjust the table name in the original design document and recompile the form.",
                none);
        if (const std::string bad = badList(names); !bad.empty())
            return Refuse(
                "Field Name Problem in Form",
                "The following field names contain unacceptable characters:" + kCrLf + kCrLf + FromAnsi(bad) +
                    kCrLf + kCrLf +
                    "Please adjust the field name in the original design document and recompile the form.",
                none);
        if (brand == kBrandOracle) {
            // Both tests run before either result is looked at, so a form that breaks both limits
            // shows both messages in one attempt.
            const bool tablesFit = OracleTableTest(tables);
            const bool fieldsFit = OracleFieldTest(names);
            if (!tablesFit || !fieldsFit)
                return Refuse({}, {}, none);
        }
        // Read under the save's own handling: a database that another program holds is told as such.
        std::vector<std::string> reserved;
        InWorkflowTransaction([&] {
            QSqlQuery problems = RunWorkflow("SELECT * FROM ProblemFields");
            while (problems.next())
                reserved.push_back(ColumnText(problems, "ProblemField", true));
        });
        std::string collected;
        for (const std::string& r : reserved)
            if (std::find(names.begin(), names.end(), r) != names.end())
                collected += r + ", ";
        // Each hit was added with ", " after it, so the last two characters are cut: "DATE, USER,
        // " is shown as "DATE, USER". The cut needs at least two characters, which the size test
        // before each call guarantees. `middle` leaves room for an extra paragraph.
        auto naming = [&](const char* what, const QString& middle) {
            return Refuse(
                "Field Naming Problem",
                QString("The following %1 have names that will cause problems").arg(what) + kCrLf +
                    "when used in a database: " + FromAnsi(collected.substr(0, collected.size() - 2)) +
                    middle + kCrLf + "You will need to rename them before we can go forward.",
                critical);
        };
        if (collected.size() > 3)
            return naming("fields", {});
        // Several fields can belong to one table, so each table is taken once, in the order of its
        // first appearance; the message then names it once. Tables that occur only with unnamed
        // fields are left out.
        std::vector<std::string> distinct;
        for (std::size_t i = 0; i < tables.size(); ++i)
            if (!catalogue[i].name.empty() && std::find(distinct.begin(), distinct.end(), tables[i]) == distinct.end())
                distinct.push_back(tables[i]);
        for (const std::string& r : reserved)
            if (std::find(distinct.begin(), distinct.end(), r) != distinct.end())
                collected += r + ", ";
        if (collected.size() > 3)
            return naming("tables", {});
        collected.clear();
        // The test for an empty name comes before t[0] is read. "2ORDERS" is gathered, "ORDERS2"
        // is not.
        for (const std::string& t : distinct)
            if (!t.empty() && t[0] >= '0' && t[0] <= '9')
                collected += t + ", ";
        if (collected.size() > 3)
            return naming("tables", kCrLf + kCrLf + "Tables cannot begin with numeric characters." + kCrLf);
        // 22 to 27: the writes
        txtFormUsed->setText(txtFormUsed->text());
        // setText with an unchanged text sends no textChanged, so the signal is sent by hand to
        // run the handler that sets the View and Delete buttons by the form box.
        emit txtFormUsed->textChanged(txtFormUsed->text());
        // The row and its field mapping are one change: a failure in either leaves neither, so the next
        // Save does not add a second configuration of the same name.
        const long configBefore = CurrentConfigID;
        try {
            InWorkflowTransaction([&] {
                SaveConfigurationRecord();
                // The record has to be saved first: only then does CurrentConfigID name the row
                // that the mapping belongs to, above all for a new configuration. MapFields runs
                // only when HasMappingChanged reports a difference.
                if (HasMappingChanged(CurrentConfigID, catalogue))
                    MapFields(CurrentConfigID, catalogue);
            });
        } catch (...) {
            // In add mode SaveConfigurationRecord may already have set the new row's ID. That row
            // is gone with the failed transaction, so the earlier ID comes back before the
            // exception goes on to the outer handler.
            CurrentConfigID = configBefore;
            throw;
        }
        // Rebuilding the list drops its selection, so the saved entry is looked up again by its
        // name.
        const QString remembered = txtConfigName->text();
        FillConfigurationList();
        for (int i = 0; i < LstConfiguration->count(); ++i)
            if (LstConfiguration->item(i)->text() == remembered) {
                LstConfiguration->setCurrentRow(i);
                break;
            }
        // Browse mode locks the boxes, opens the list and clears SettingsChanged, so closing the
        // page after a save asks nothing.
        SetMode("browse");
        busy.Restore();
        NavBarSwitch(true);
        return true;
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()), MsgButtons::OK, MsgIcon::Information, "Error 0");
        busy.Restore();
        NavBarSwitch(true);
        return false;
    }
}

// Cancel stays on the page, No closes it and drops the edits, and Yes goes through the same checks
// as the Save button.
void frmPage02::bttnClose_Click() {
    if (SettingsChanged) {
        const MsgAnswer a = common::MsgBox("Do you want to save your changes?", MsgButtons::YesNoCancel, MsgIcon::Question,
                                           "Settings have changed.");
        if (a == MsgAnswer::Cancel)
            return;
        // A refused save keeps the page and its edits: the refusal has said what to mend.
        if (a == MsgAnswer::Yes && !cmdConfigSave_Click())
            return;
    }
    WizardPage::bttnClose_Click();
}

// Add mode empties the boxes but leaves the list's selection, so Undo can return to the record
// that was shown before.
void frmPage02::cmdConfigAdd_Click() {
    NavBarSwitch(false);
    SetMode("add");
    txtFormUsed->setFocus();
}

// Without a named row neither the mode nor the navigation changes, so an update cannot begin with
// no record to go to.
void frmPage02::cmdConfigEdit_Click() {
    if (LstConfiguration->currentRow() >= 0 && !LstConfiguration->currentItem()->text().isEmpty()) {
        NavBarSwitch(false);
        SetMode("edit");
    } else {
        common::MsgBox("Please select a configuration for editing first.", MsgButtons::OK, MsgIcon::Information,
                       "Not so fast . . .");
    }
}

// Deletes by CurrentConfigID rather than by list position, then rebuilds the list and moves the
// selection to a neighbour. An exception from the deletion is shown by the lambda connected to the
// button, and the list and boxes are then left as they were.
void frmPage02::cmdConfigDelete_Click() {
    if (common::MsgBox("Are you sure that you want to delete this record?", MsgButtons::YesNo, MsgIcon::Question,
                       "Preparing to Delete") != MsgAnswer::Yes)
        return;
    // Has to be read before FillConfigurationList, which clears the list and with it the current
    // row.
    LastConfigListIndex = LstConfiguration->currentRow();
    const bool selected = LastConfigListIndex >= 0;
    DeleteConfiguration(CurrentConfigID);
    GeneralClear();
    FillConfigurationList();
    const int n = LstConfiguration->count();
    // A sole remaining entry is selected in any case. With more, the same position now holds the
    // following entry: deleting row 2 of five selects row 2 of the remaining four, and deleting
    // row 4 selects row 3, the new last one.
    if (n == 1)
        LstConfiguration->setCurrentRow(0);
    else if (n > 1 && selected)
        LstConfiguration->setCurrentRow(LastConfigListIndex < n ? LastConfigListIndex : n - 1);
    // Setting the row in code does not load it, so the load is asked for here. With no row
    // selected this sets CurrentConfigID to 0.
    SelectCurrentConfiguration();
    if (n == 0) {
        cmdConfigEdit->setEnabled(false);
        cmdConfigDelete->setEnabled(false);
    }
    SettingsChanged = false;
}

// Drops the edits by reading the stored row again. The clearing is needed first because the load
// does nothing without a selected row, and an abandoned new record would then stay on the screen.
void frmPage02::cmdConfigUndo_Click() {
    GeneralClear();
    SelectCurrentConfiguration();
    SetMode("browse");
    NavBarSwitch(true);
    SettingsChanged = false;
}

// Copies the chosen form into the Templates folder, shows its name and takes the configuration
// name from inside the file. A failed copy throws before any box has changed, and the exception
// goes to Trap.
void frmPage02::cmdGetForm_Click() {
    const std::optional<QString> chosen =
        common::OpenFileDialog("Get fields from which file?", QString::fromStdString(FileDialogStart()),
                               "Velmora Veruz (*.kwf)", this);
    if (!chosen || common::Trim(ToAnsi(*chosen)).empty())
        return;
    const std::string from = ToAnsi(*chosen);
    const std::string name = ToAnsi(QFileInfo(*chosen).fileName());
    const std::string target = ServerDataRoot + "/Templates/" + name;
    // The template chosen again is already in place: copying a file onto itself would lose it.
    const bool same =
        QFileInfo(FromAnsi(from)).canonicalFilePath() == QFileInfo(FromAnsi(target)).canonicalFilePath() &&
        QFileInfo::exists(FromAnsi(target));
    if (!same) {
        std::string error;
        if (!common::CopyFileAtomically(from, target, true, &error))
            throw std::runtime_error(error);
    }
    txtFormUsed->setText(FromAnsi(name));
    // Reads the file in the Templates folder, not the chosen one, so the name comes from the same
    // file that a save will check.
    const std::string data = common::GetFileData(target);
    // Only a file with this marker in its first 100 bytes sets the name box; otherwise the box
    // keeps its text. The name starts at offset 100 and ends before the next \x02: with that byte
    // at 112, the 12 bytes from 100 to 111 are taken.
    if (data.substr(0, 100).find("D\x01i\x01s\x01t") != std::string::npos) {
        // The search begins at 99, so an end mark at 99 or 100 is found too and means an empty
        // name. For these the substr below is skipped, which keeps end - 100 from wrapping below
        // zero. Data shorter than 100 bytes counts as having no end mark.
        const std::size_t end = data.size() >= 100 ? data.find('\x02', 99) : std::string::npos;
        if (end == std::string::npos)
            throw std::runtime_error("The form's marker holds no end of its configuration name.");
        txtConfigName->setText(
            FromAnsi(common::Trim(end > 100 ? data.substr(100, end - 100) : std::string())));
    }
    // The form stays selected despite this message, but cmdConfigSave_Click refuses an empty name,
    // so the steps have to be followed before a save.
    if (txtConfigName->text().isEmpty())
        common::MsgBox("This form is missing a configuration name. " + kCrLf +
                           "To fix it, you will need to do the following:" + kCrLf +
                           "1) Open the form's DSGN file in the Plotwright. " + kCrLf +
                           "2) Verify in the form's document properties window that there is a configuration name. If "
                           "there is not one, then enter one. " +
                           kCrLf + "3) Save the DSGN file. " + kCrLf +
                           "4) From the file menu, select ''Compile Velmora Form.''" + kCrLf +
                           "5) Re-import the newly-created KWF file.",
                       MsgButtons::OK, MsgIcon::Information, "Not so fast . . .");
}

void frmPage02::cmdViewForm_Click() {
    common::MsgBox("The form you are about to see is a template." + kCrLf + kCrLf + "     DO NOT PUT DATA IN THIS FORM.",
                   MsgButtons::OK, MsgIcon::Information, "CAUTION");
    // The reader is looked for in this program's own folder. Started detached, it goes on running
    // when the wizard ends; a start that fails gives the same message as a missing file.
    const QString reader = QCoreApplication::applicationDirPath() + "/fillwright";
    // The reader is started by path with the template as its one argument: no command line to split.
    if (!QFileInfo(reader).isExecutable() || !QProcess::startDetached(reader, {FromAnsi(TemplatePath())}))
        common::MsgBox("Reader not found. You need to have the Fillwright installed to use this feature.", MsgButtons::OK,
                       MsgIcon::Information, "Unable to show form");
}

// The boxes build on one another: form, password question, data source, brand. This handler and
// the two after it empty their own box when the one before is blank, but only while the page is
// visible.
void frmPage02::cboDocHasPassword_Click() {
    if (isVisible() && Trimmed(txtFormUsed->text()).empty()) {
        common::MsgBox("Please select a form first.");
        cboDocHasPassword->setCurrentText({});
        return;
    }
    SettingsChanged = true;
}

void frmPage02::cboDSNList_Click() {
    if (isVisible() && Trimmed(cboDocHasPassword->currentText()).empty()) {
        common::MsgBox("Please answer the ''Is Form Password-Protected?'' question first.");
        cboDSNList->setCurrentText({});
        return;
    }
    // The warning is given only in edit mode and only when the choice differs from the stored data
    // source. No puts the stored name back; either way the steps below run, so the brand follows
    // the name that ends up in the box.
    if (ConfigMode == "edit" && ToAnsi(cboDSNList->currentText()) != GetConfigDSN() &&
        common::MsgBox("If you have already done work on this configuration on pages 3-6, it could become unstable if you "
                       "change the ODBC driver. Do you still want to change it?",
                       MsgButtons::YesNo, MsgIcon::Information, "Word to the wise . . .") == MsgAnswer::No)
        cboDSNList->setCurrentText(FromAnsi(GetConfigDSN()));
    cboDatabaseBrand->setCurrentText(FromAnsi(GetDriver(ToAnsi(cboDSNList->currentText()))));
    // The earlier answer was given for another target. Blanking it makes the user answer again,
    // which is what runs the check for the logging table in the new database.
    cboUseLogTable->setCurrentText({});
    SettingsChanged = true;
    cboDSNList->setToolTip(cboDSNList->currentText());
}

void frmPage02::cboDatabaseBrand_Click() {
    if (isVisible() && Trimmed(cboDSNList->currentText()).empty()) {
        common::MsgBox("Please select an ODBC driver first.");
        cboDatabaseBrand->setCurrentText({});
        return;
    }
    SettingsChanged = true;
}

// The answer takes effect at once and not at the save: Yes connects to the target and creates
// KWF_WORKFLOW_LOG if it is not listed there. The conditions that can be tested without a
// connection come first.
void frmPage02::cboUseLogTable_Click() {
    // Lets the closed drop-down list be redrawn before the connection work holds up the event
    // loop.
    QCoreApplication::processEvents();
    SettingsChanged = true;
    const common::WaitCursor busy;
    // Its destructor releases the target on each way out of the method, the early returns and an
    // exception included.
    struct Done {
        ~Done() { ReleaseTarget(); }
    } done;
    const std::string brand = Trimmed(cboDatabaseBrand->currentText());
    const bool noLogon = Trimmed(txtPWD->text()).empty() || Trimmed(txtUID->text()).empty();
    const char* refusal = nullptr;
    if (Trimmed(cboDSNList->currentText()).empty())
        refusal = "Please select an ODBC Data Source Name.";
    else if (brand.empty())
        refusal = "Please select a database brand.";
    else if (brand == kBrandOracle && noLogon)
        refusal = "Oracle always requires a username and password for its ODBC connection.";
    else if (brand == kBrandSqlServer && noLogon)
        refusal = "To work with this system, you must use a connection to SQL Server that requires a username and password.";
    // A null refusal means that the conditions above were met. Otherwise the answer goes back to
    // blank, so the box does not show a Yes that was never carried out.
    if (refusal) {
        common::MsgBox(refusal);
        cboUseLogTable->setCurrentText({});
        return;
    }
    const std::string b = ToAnsi(cboDatabaseBrand->currentText());
    if (b == kBrandOracle) {
        std::vector<std::string> names, tables;
        for (const CatalogueEntry& e : catalogue) {
            names.push_back(e.name);
            tables.push_back(e.table);
        }
        const bool tablesFit = OracleTableTest(tables);
        const bool fieldsFit = OracleFieldTest(names);
        if (!tablesFit || !fieldsFit)
            return;
    }
    if (!SetODBCConnection())
        return;
    // The connection is tried for No as well, but only Yes goes on to the table.
    if (cboUseLogTable->currentText() != "Yes")
        return;
    FillReturnerFieldCombos();
    // The names are looked for with a bar on each side, so a longer name such as
    // KWF_WORKFLOW_LOG_OLD does not pass for the table itself.
    if (ListTargetTables(false).find("|KWF_WORKFLOW_LOG|") != std::string::npos)
        return;
    WriteSysLog("Creating KWF_WORKFLOW_LOG...");
    const Dialect d = LogTableDialect(b);
    const std::vector<std::string> statements = LogTableStatements(d);
    // Matched by index to the Oracle statements, so LogTableStatements may give no more than three
    // there, in the order table, sequence, trigger.
    const char* oracleLines[] = {"Create KWF_WORKFLOW_LOG Table: ", "Create SEQ_WORKFLOW_LOG Sequence: ",
                                 "Create TRG_WORKFLOW_LOG Trigger: "};
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (d == Dialect::Oracle)
            WriteSysLog(oracleLines[i] + statements[i]);
        QSqlQuery q(TargetConnection());
        // exec stands first in the condition, so the statement runs for every dialect. A failure
        // is logged, shown and ends the loop except on Oracle and MySQL, where the loop goes on to
        // the next statement without a message.
        if (!q.exec(FromAnsi(statements[i])) && d != Dialect::Oracle && d != Dialect::MySQL) {
            const std::string why = q.lastError().text().toStdString();
            WriteSysLog("Error in cboUseLogTable_Click: " + why);
            common::MsgBox(FromAnsi(why) + kCrLf + FromAnsi(statements[i]), MsgButtons::OK,
                           MsgIcon::Information, "Error in cboUseLogTable_Click");
            return;
        }
    }
}

} // namespace console::configs
