/*
 * Builds the wizard page that collects the settings of the generated site and starts the
 * generation. The constructor lays out the boxes, and Form_Load fills their choices and then the
 * values stored in the configuration's row. cmdRUN_Click copies the boxes into a SiteSettings,
 * hands it to GenerateSite with callbacks for progress and for going to page 3, and shows the
 * directory and domain it holds afterwards. The boxes are written back to the database when the
 * page closes, through closeEvent and SaveFrontEndSettings, not when RUN is pressed.
 */
#include "frmPage05.h"

#include "frmAttributes.h"

#include "console/configurations/FieldMapping.h"
#include "console/core/ChoiceBox.h"
#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/Pickers.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/dialogs/WholeEntries.h"
#include "common/text/Text.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QSqlQuery>
#include <algorithm>
#include <tuple>

namespace console::webfront {

namespace {

// Stored as the base address when the INI table has none, and used in the domain hint.
constexpr const char* kDefaultBase = "http://localhost";
// The picker starts here when no folder is given; cmdSelectDir_Click also refuses this exact
// folder as a target.
constexpr const char* kPickerStart = "/var/www/html";

using common::FromAnsi;
using common::ToAnsi;

// Returns the widget with its own type, so it can be made, named and assigned in one expression.
template <typename W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}


// A hint beside a box is as wide as its text, and shows from its start.
void FitHint(QLineEdit* hint) {
    // The width is measured from the present text, so this has to run again whenever the text
    // changes, as Form_Load does after putting in the configuration's name.
    hint->setMinimumWidth(hint->fontMetrics().horizontalAdvance(hint->text()) + 16);
    // A line edit scrolls to its cursor, so a cursor left at the end could hide the beginning of a
    // long hint.
    hint->setCursorPosition(0);
}
} // namespace

// Stores the default when the property has no row, so the next call finds one. A row with an empty
// value is returned as it is and not replaced.
std::string BaseWebDomain() {
    QSqlQuery q = RunWorkflow("SELECT PROPERTY_VALUE FROM INI WHERE PROPERTY_NAME = 'BaseWebDomain'");
    if (q.next())
        return common::ToAnsi(q.value(0).toString());
    RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('BaseWebDomain', ?)", {QString(kDefaultBase)});
    return kDefaultBase;
}

// Makes the widgets first, then places them row by row, then connects them. The event filters have
// to come after the last widget, and no data is read here; that is left to Form_Load.
frmPage05::frmPage05() : WizardPage(5, "PAGE 5: Make an Interface to Your Database") {
    setObjectName("frmPage05");
    auto* grid = new QGridLayout(body);
    lblMessage = Named(new QLabel("Database administrator app. for [ ]", body), "lblMessage");
    // A folder may be typed as well as chosen.
    txtDirectory = Named(new QLineEdit(body), "txtDirectory");
    console::ShowsPathFromStart(txtDirectory);
    cmdSelectDir = Named(new QPushButton("SELECT", body), "cmdSelectDir");
    txtExample1 = Named(new QLineEdit(" (example: /var/www/html/testdir)", body), "txtExample1");
    txtExample2 = Named(new QLineEdit(QString("(%1/testdir)").arg(kDefaultBase), body), "txtExample2");
    // The hints are read, not typed into: each as wide as its text.
    for (QLineEdit* hint : {txtExample1, txtExample2}) {
        hint->setReadOnly(true);
        FitHint(hint);
    }
    txtDomain = Named(new QLineEdit(body), "txtDomain");
    for (int i = 0; i < 3; ++i) {
        auto* box = Named(new QComboBox(body), QString("cboFormFields_%1").arg(i));
        box->setEditable(true);
        ChooseFromList(box);
        // Shows the full text as a tooltip, for names longer than the box.
        connect(box, &QComboBox::currentTextChanged, box, [box](const QString& t) { box->setToolTip(t); });
        common::ListShowsEntriesWhole(box);
        cboFormFields.push_back(box);
    }
    for (int i = 0; i < 2; ++i) {
        auto* box = Named(new QLineEdit(body), QString("txtFormFields_%1").arg(i));
        // A separator between two label fields has at most two characters; a longer stored one is
        // cut when it is set.
        box->setMaxLength(2);
        txtFormFields.push_back(box);
    }
    chkLines = Named(new QCheckBox("Add Lines", body), "chkLines");
    cboOffset = Named(new QComboBox(body), "cboOffset");
    cboOffset->setEditable(true);
    ChooseFromList(cboOffset);
    cmdValidation = Named(new QPushButton("Field Validation", body), "cmdValidation");
    cmdRUN = Named(new QPushButton("RUN", body), "cmdRUN");
    pb = Named(new QProgressBar(body), "pb");
    pb->setRange(0, 100);
    // The current grid row: the last widget of a line moves it on with r++, so a widget added to
    // the end of a line has to take over the increment.
    int r = 0;
    grid->addWidget(lblMessage, r++, 0, 1, 6);
    // Each step's hint on the line of its caption, as wide as its text, and the box below across the page.
    grid->addWidget(new QLabel("STEP 1: Please select a target directory for the web server", body), r, 0, 1, 3);
    grid->addWidget(txtExample1, r++, 3, 1, 3);
    grid->addWidget(txtDirectory, r, 0, 1, 5);
    grid->addWidget(cmdSelectDir, r++, 5);
    grid->addWidget(new QLabel("STEP 2: Please enter the target domain for the web server ", body), r, 0, 1, 3);
    grid->addWidget(txtExample2, r++, 3, 1, 3);
    grid->addWidget(txtDomain, r++, 0, 1, 6);
    grid->addWidget(new QLabel("STEP 3: Please select how you want to identify the records.", body), r++, 0, 1, 6);
    // The record label is field, separator, field, separator, field: each box says which it holds.
    const char* parts[] = {"Field 1", "Separator", "Field 2", "Separator", "Field 3"};
    // Runs parallel to parts: entry i is the box under caption i, and the boxes below are placed
    // in the same five columns.
    QWidget* partBoxes[] = {cboFormFields[0], txtFormFields[0], cboFormFields[1], txtFormFields[1],
                            cboFormFields[2]};
    for (int i = 0; i < 5; ++i) {
        auto* label = Named(new QLabel(parts[i], body), QString("lblRecordLabel_%1").arg(i));
        label->setBuddy(partBoxes[i]);
        grid->addWidget(label, r, i);
    }
    ++r;
    grid->addWidget(cboFormFields[0], r, 0);
    grid->addWidget(txtFormFields[0], r, 1);
    grid->addWidget(cboFormFields[1], r, 2);
    grid->addWidget(txtFormFields[1], r, 3);
    grid->addWidget(cboFormFields[2], r++, 4);
    grid->addWidget(new QLabel("STEP 4: Set Details", body), r++, 0, 1, 6);
    grid->addWidget(chkLines, r, 0);
    grid->addWidget(new QLabel("Page Vertical Offset", body), r, 1);
    grid->addWidget(cboOffset, r, 2);
    grid->addWidget(new QLabel("Pixels", body), r, 3);
    grid->addWidget(cmdValidation, r++, 4);
    grid->addWidget(new QLabel("STEP 5: Begin Process", body), r, 0);
    grid->addWidget(cmdRUN, r, 1);
    grid->addWidget(pb, r++, 2, 1, 4);
    // The page sees every key before its controls.
    installEventFilter(this);
    // Covers only the widgets that exist now, at any depth under the page; one made later would
    // need its own filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    connect(cmdSelectDir, &QPushButton::clicked, this, [this] { cmdSelectDir_Click(); });
    connect(cmdRUN, &QPushButton::clicked, this, [this] { cmdRUN_Click(); });
    connect(cmdValidation, &QPushButton::clicked, this, [this] {
        // Exceptions are caught inside the slot, since Qt does not support letting them pass
        // through its event loop. The dialog lives on the stack and is gone once exec returns.
        try {
            frmAttributes dialog(this);
            dialog.exec();
        } catch (const std::exception& e) {
            ReportHandlerError("cmdValidation_Click", e.what());
        }
    });
}

// Works in separate try blocks, so a failed read leaves its part of the page at its defaults and
// the rest still loads. The order matters: filling the lists resets the shown texts, so the stored
// values have to be set last.
void frmPage05::Form_Load() {
    pb->setValue(0);
    modContainer::SetUpPage(this);
    try {
        lblMessage->setText(
            FromAnsi("Database front-end for the " + common::ProperCase(GetConfigName()) + " configuration"));
    } catch (const std::exception&) {
    }
    try {
        // Fills the field lists only while they are empty, so loading again does not double the
        // names.
        if (cboFormFields[0]->count() == 0) {
            std::vector<MatchRow> singles;
            for (MatchRow& m : MatchRows(CurrentConfigID))
                if (m.formRow == 0)
                    singles.push_back(std::move(m));
            std::stable_sort(singles.begin(), singles.end(), [](const MatchRow& a, const MatchRow& b) {
                return std::tie(a.formTable, a.formField) < std::tie(b.formTable, b.formField);
            });
            for (const MatchRow& m : singles)
                for (QComboBox* box : cboFormFields)
                    box->addItem(common::FromAnsi(m.formField));
            // The first item added to a combo box becomes its current one, so without this each
            // box would show the first field as if it had been chosen.
            for (QComboBox* box : cboFormFields)
                box->setEditText({});
        }
    } catch (const std::exception&) {
    }
    for (int i = -150; i <= 150; ++i)
        cboOffset->addItem(QString::number(i));
    // Replaces the -150 that the first added item would show, and stands when the configuration
    // has no offset stored.
    cboOffset->setEditText("-50");
    try {
        QSqlQuery q = RunWorkflow("SELECT FrontEndDomain, FrontEndTargetDirectory, FrontEndListItemPart1, "
                                  "FrontEndListItemPart2, FrontEndListItemPart3, FrontEndListItemPart4, "
                                  "FrontEndListItemPart5, FrontEndPageOffset, UseFormLines, ConfigName "
                                  "FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        // Without a row for the configuration the boxes keep the defaults set above.
        if (!q.next())
            return;
        txtDomain->setText(q.value(0).toString());
        txtDirectory->setText(q.value(1).toString());
        cboFormFields[0]->setEditText(q.value(2).toString());
        txtFormFields[0]->setText(q.value(3).toString());
        cboFormFields[1]->setEditText(q.value(4).toString());
        txtFormFields[1]->setText(q.value(5).toString());
        cboFormFields[2]->setEditText(q.value(6).toString());
        // A null offset keeps the -50, and a null UseFormLines leaves the check box as it is.
        if (!q.value(7).isNull())
            cboOffset->setEditText(FromAnsi(common::NumberText(q.value(7).toDouble())));
        if (!q.value(8).isNull())
            chkLines->setChecked(q.value(8).toLongLong() != 0);
        const QString name = q.value(9).toString();
        // For a configuration named Shop the hint becomes " (example: /var/www/html/Shop)". The
        // placeholder is then normally gone, so a second load changes nothing.
        txtExample1->setText(txtExample1->text().replace("testdir", name));
        txtExample2->setText(txtExample2->text().replace("testdir", name));
        for (QLineEdit* hint : {txtExample1, txtExample2})
            FitHint(hint);
    } catch (const std::exception&) {
    }
}

// The values have to stay in the order of the question marks. The five list item parts alternate
// field and separator, as Form_Load reads them back.
void frmPage05::SaveFrontEndSettings() {
    RunWorkflow("UPDATE Configurations SET FrontEndDomain = ?, FrontEndTargetDirectory = ?, FrontEndListItemPart1 = ?, "
                "FrontEndListItemPart2 = ?, FrontEndListItemPart3 = ?, FrontEndListItemPart4 = ?, "
                "FrontEndListItemPart5 = ?, FrontEndPageOffset = ?, UseFormLines = ? WHERE ConfigID = ?",
                {txtDomain->text(), txtDirectory->text(), cboFormFields[0]->currentText(), txtFormFields[0]->text(),
                 cboFormFields[1]->currentText(), txtFormFields[1]->text(), cboFormFields[2]->currentText(),
                 common::Val(ToAnsi(cboOffset->currentText())), chkLines->isChecked() ? -1 : 0,
                 QVariant(static_cast<qlonglong>(CurrentConfigID))});
}

// Cleans up the chosen folder, refuses the web root and folders named wwwroot, and then suggests a
// domain made of the base address and the folder's last part.
void frmPage05::cmdSelectDir_Click() {
    // Reports a failure of the step and lets the rest of the handler go on.
    auto step = [](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            ReportHandlerError("cmdSelectDir_Click", e.what());
        }
    };
    // The picker opens at the folder typed or chosen before, else at the web root, else where the workflow
    // database is; a cancelled pick keeps what the box holds.
    const QString before = txtDirectory->text();
    const QString start = !common::Trim(ToAnsi(before)).empty()  ? PickerStartFolder(before)
                          : QFileInfo(kPickerStart).isDir() ? QString(kPickerStart)
                                                            : PickerStartFolder(QString());
    std::optional<QString> chosen = common::FolderDialog("Select a folder", start, this);
    // The web root itself counts as no choice.
    std::string folder = (chosen ? *chosen : before).toStdString();
    // Without this, "/var/www/html/" would not match the web root below, and "/var/www/html/shop/"
    // would have an empty last part. A lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/' && folder != "/")
        folder.pop_back();
    if (folder == kPickerStart)
        folder.clear();
    txtDirectory->setText(QString::fromStdString(folder));
    // With no folder left, the domain stays as it was.
    if (common::Trim(folder).empty())
        return;
    // When there is no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole text counts
    // as the last part.
    const std::string last = common::Trim(folder.substr(folder.rfind('/') + 1));
    if (common::Lower(last) == "wwwroot") {
        common::MsgBox("Please Select a directory OTHER THAN wwwroot.\r\n\r\nUse a subdirectory");
        txtDirectory->clear();
        return;
    }
    std::string base;
    step([&] { base = BaseWebDomain(); });
    if (base.empty() || base.back() != '/')
        base += "/";
    // Reached with an empty last part when the folder is "/", which has no name to build an
    // address from.
    if (last.empty())
        return;
    // An address the person typed stays; one derived from the folder before follows the new folder.
    const std::string previous = before.toStdString();
    const std::string derived = base + common::Trim(previous.substr(previous.rfind('/') + 1));
    if (common::Trim(txtDomain->text().toStdString()).empty() ||
        (!common::Trim(previous).empty() && txtDomain->text().toStdString() == derived))
        txtDomain->setText(QString::fromStdString(base + last));
}

// The label entries follow the boxes from left to right: field, separator, field, separator,
// field. The offset goes on as text, not as a number.
void frmPage05::cmdRUN_Click() {
    SiteSettings s;
    s.directory = txtDirectory->text().toStdString();
    s.domain = txtDomain->text().toStdString();
    s.label[0] = ToAnsi(cboFormFields[0]->currentText());
    s.label[1] = ToAnsi(txtFormFields[0]->text());
    s.label[2] = ToAnsi(cboFormFields[1]->currentText());
    s.label[3] = ToAnsi(txtFormFields[1]->text());
    s.label[4] = ToAnsi(cboFormFields[2]->currentText());
    s.offsetText = ToAnsi(cboOffset->currentText());
    s.lines = chkLines->isChecked();
    RunSeams seams;
    // The bar runs from 0 to 100, so the progress has to come as a percentage; the bar ignores
    // values outside its range.
    seams.progress = [this](int p) { pb->setValue(p); };
    // Shows page 3, made first if it does not exist, before this page closes. close() runs
    // closeEvent before it returns, so the settings are stored by then and Navigating is reset
    // only after that.
    seams.goToMappingPage = [this] {
        modContainer::RememberPage(this);
        WizardPage* page3 = modContainer::FindPage(3);
        modContainer::ShowPage(page3 ? page3 : CreatePage(3));
        close();
        modContainer::Navigating = false;
    };
    lastRun = GenerateSite(s, seams);
    // Shows the directory and domain as they stand in s after the run, and closeEvent later stores
    // these texts.
    txtDirectory->setText(QString::fromStdString(s.directory));
    txtDomain->setText(QString::fromStdString(s.domain));
}

// Stores the settings before the base class handles the close. When storing fails, the error is
// reported and the page closes without the base class's handling.
void frmPage05::closeEvent(QCloseEvent* event) {
    // CLOSE ends the program at once: what was changed since the last store is not kept.
    if (ProgramEnded()) {
        event->accept();
        return;
    }
    try {
        SaveFrontEndSettings();
    } catch (const std::exception& e) {
        ReportHandlerError("Form_Unload", e.what());
        // The settings could not be kept; the page is not held open for them.
        event->accept();
        return;
    }
    WizardPage::closeEvent(event);
}

// Returning true stops the event, so a key that PreviewKey has handled does not reach the control
// it was meant for.
bool frmPage05::eventFilter(QObject* watched, QEvent* event) {
    if (PreviewKey(watched, event))
        return true;
    return WizardPage::eventFilter(watched, event);
}

// Passes on a function that makes the page, so nothing is built until it is called. The number has
// to match the 5 the constructor gives to WizardPage.
void RegisterPage05() {
    RegisterPage(5, [] () -> WizardPage* { return new frmPage05; });
}

} // namespace console::webfront
