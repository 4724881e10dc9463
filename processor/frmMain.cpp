/*
 * Shows the processor's main window and starts runs from it. Settings are loaded from config.ini
 * into the widgets and address_; the button, the timer and a command-line start all go through one
 * method, which gathers those settings afresh for the run. While it works, the processor calls
 * back through the display methods, which switch the buttons, the meter and the run panel. The
 * address in use is kept in address_, while the read-only box may show just its first part.
 * Closing the window writes the settings back and ends the program.
 */
#include "processor/frmMain.h"

#include "processor/GridForm.h"
#include "processor/frmPasswords.h"

#include "common/dialogs/AddressDialogs.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/SafeNames.h"
#include "common/mail/StoredAddress.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace processor {

namespace {
// Position and wording both matter: OpenDialogFor goes by the index, cmdPath_Click looks for
// "LAN", "FTP" and "Email" in the text, and the whole text is what config.ini keeps, so a renamed
// entry would no longer match a saved choice.
const char* const Kinds[] = {"My PC or LAN", "An Email Server", "An FTP Server", "A Removable Drive"};

// Cuts at the first comma, or at the first bar when there is no comma: "host,x|y" gives "host",
// "host|x" gives "host", and a text with neither comes back whole.
std::string ShortForm(const std::string& a) {
    if (a.find(',') != std::string::npos)
        return a.substr(0, a.find(','));
    if (a.find('|') != std::string::npos)
        return a.substr(0, a.find('|'));
    return a;
}
} // namespace

// Builds the widgets first, then loads the settings into them, and connects the signals last.
// SetBar and Reporter touch the meter, the panel and the labels, so they can be called only once
// all of those exist.
frmMain::frmMain(const std::string& workingFolder, QWidget* parent)
    : QMainWindow(parent), processor_(workingFolder) {
    setObjectName("frmMain");
    setWindowTitle(ProgramCaption);
    // The processor reports its progress to this window through the RunDisplay interface; without
    // this the caption, meter and panel would not follow a run.
    processor_.display = this;
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* box = new QVBoxLayout(central);
    // The object name is more than a label: ButtonControls tells the Close button from the others
    // by it.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, central);
        b->setObjectName(name);
        return b;
    };
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel("Scan interval?", central));
    cboInterval = new QComboBox(central);
    cboInterval->setObjectName("cboInterval");
    row1->addWidget(cboInterval);
    row1->addWidget(new QLabel("seconds.", central));
    row1->addWidget(new QLabel("NOTE: \"0\" Means No Scanning.", central));
    box->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel("Where will the returned forms go?", central));
    cboFileDestination = new QComboBox(central);
    cboFileDestination->setObjectName("cboFileDestination");
    row2->addWidget(cboFileDestination, 1);
    box->addLayout(row2);
    auto* row3 = new QHBoxLayout;
    cmdPath = button("cmdPath", "Path/Address");
    cmdPath->setToolTip("Click either to select the path or to enter the FTP parameters");
    row3->addWidget(cmdPath);
    txtDocument = new QLineEdit(central);
    txtDocument->setObjectName("txtDocument");
    txtDocument->setReadOnly(true);
    row3->addWidget(txtDocument, 1);
    box->addLayout(row3);
    auto* row4 = new QHBoxLayout;
    row4->addWidget(
        new QLabel("Will any of these forms be password protected?\nIf so, then press here", central));
    cmdPasswordEdit = button("cmdPasswordEdit", "Edit Form-Password List");
    cmdPasswordEdit->setToolTip(cmdPath->toolTip());
    row4->addWidget(cmdPasswordEdit);
    box->addLayout(row4);
    auto* result = new QGridLayout;
    lblReport1 = new QLabel("Number of Veruz Processed: 0; Number of Rejects: 0", central);
    lblReport1->setObjectName("lblReport1");
    lblReport2 = new QLabel(central);
    lblReport2->setObjectName("lblReport2");
    result->addWidget(lblReport1, 0, 0);
    result->addWidget(lblReport2, 1, 0);
    pctDirs = new QWidget(central);
    pctDirs->setObjectName("pctDirs");
    auto* dirs = new QVBoxLayout(pctDirs);
    cmdProcessedFiles = new QPushButton("<<< GO", pctDirs);
    cmdProcessedFiles->setObjectName("cmdProcessedFiles");
    cmdRejects = new QPushButton("<<< GO", pctDirs);
    cmdRejects->setObjectName("cmdRejects");
    dirs->addWidget(cmdProcessedFiles);
    dirs->addWidget(cmdRejects);
    result->addWidget(pctDirs, 0, 1, 2, 1);
    framReport = new QGroupBox(central);
    framReport->setObjectName("framReport");
    auto* panel = new QGridLayout(framReport);
    panel->addWidget(new QLabel("Form Table:", framReport), 0, 0);
    lblTable = new QLabel(framReport);
    lblTable->setObjectName("lblTable");
    panel->addWidget(lblTable, 0, 1);
    panel->addWidget(new QLabel("Adding Row:", framReport), 1, 0);
    lblRow = new QLabel(framReport);
    lblRow->setObjectName("lblRow");
    panel->addWidget(lblRow, 1, 1);
    framReport->hide();
    // The panel spans the same grid cells as the counters and the folder buttons, so the two must
    // not be visible together; Reporter shows one and hides the other.
    result->addWidget(framReport, 0, 0, 2, 2);
    box->addLayout(result);
    pctMeter = new QWidget(central);
    pctMeter->setObjectName("pctMeter");
    pctMeter->setFixedHeight(16);
    shpMeter = new QWidget(pctMeter);
    shpMeter->setObjectName("shpMeter");
    shpMeter->setStyleSheet("background: blue");
    shpMeter->setGeometry(0, 0, 0, 16);
    box->addWidget(pctMeter);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bttnClose = button("bttnClose", "Close"));
    buttons->addWidget(bttnHelp = button("bttnHelp", "Help"));
    buttons->addWidget(cmdTables = button("cmdTables", "View Data"));
    buttons->addWidget(bttnRun = button("bttnRun", "Run NOW"));
    box->addLayout(buttons);
    setFixedSize(8025 / common::TwipsPerPixel, 5250 / common::TwipsPerPixel);
    // The line that tells a run's outcome is there from the start: made by the first run, it would push
    // the buttons up under the pointer of a person who clicks them again.
    statusBar()->setSizeGripEnabled(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Single shot: one full meter is emptied once. Starting the timer again while it is pending
    // begins the wait anew.
    meterReset_.setSingleShot(true);
    connect(&meterReset_, &QTimer::timeout, this, [this] { shpMeter->resize(0, shpMeter->height()); });

    // Load: the saved settings, the password list, the counters.
    for (const char* kind : Kinds)
        cboFileDestination->addItem(kind);
    for (int i = 0; i <= 60; ++i)
        cboInterval->addItem(QString::number(i));
    const std::string interval = common::ReadIniValue("Current", "Interval");
    const double seconds = common::Val(interval);
    // A number outside 0 to 60 counts as 0, which means no scanning, and a fraction is cut off: 75
    // selects "0", 12.5 selects "12".
    cboInterval->setCurrentText(
        QString::number(seconds >= 0 && seconds <= 60 ? static_cast<int>(seconds) : 0));
    processor_.passwords.GetPasswordList();
    // A saved text that matches no entry gives index -1, which leaves the box without a selection;
    // the Path/Address button then opens no dialog.
    cboFileDestination->setCurrentIndex(
        cboFileDestination->findText(common::FromAnsi(common::ReadIniValue("Current", "Server"))));
    address_ = common::AddressFromStored(common::ReadIniValue("Current", "Path"));
    const std::string& path = address_;
    std::string shown;
    if (path.find(',') != std::string::npos)
        shown = path.substr(0, path.find(','));
    if (path.find('|') != std::string::npos)
        shown = path.substr(0, path.find('|'));
    else if (path.find('\\') != std::string::npos || (!path.empty() && path[0] == '/'))
        shown = path;
    txtDocument->setText(common::FromAnsi(shown));
    // The box holds seconds and the timer takes milliseconds: "30" gives 30000. The timer is
    // started before its timeout is connected, yet no tick is lost, because ticks are delivered by
    // the event loop and not during this constructor.
    Timer1->setInterval(cboInterval->currentText().toInt() * 1000);
    if (Timer1->interval() > 0)
        Timer1->start();
    // Empties the meter, and the next call puts the counters on view with their first count,
    // replacing the texts the labels were made with.
    SetBar(-1);
    Reporter(0);

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // The activated signal comes from a person's choice, not from setCurrentText. Zero has to stop
    // the timer explicitly, as a QTimer with interval 0 would fire whenever the event loop is
    // idle.
    connect(cboInterval, qOverload<int>(&QComboBox::activated), this, [this] {
        Timer1->setInterval(cboInterval->currentText().toInt() * 1000);
        if (Timer1->interval() > 0)
            Timer1->start();
        else
            Timer1->stop();
    });
    // Activated is also sent when the entry already selected is picked again, so that opens its
    // address dialog once more.
    connect(cboFileDestination, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { cboFileDestination_Click(i); });
    connect(cmdPath, &QPushButton::clicked, this, [this] { cmdPath_Click(); });
    connect(bttnRun, &QPushButton::clicked, this, [this] { bttnRun_Click(); });
    connect(bttnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(bttnHelp, &QPushButton::clicked, this, [] { common::ShowHelp("Sortwright.html"); });
    auto open = [this](const char* sub) {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QString::fromStdString(processor_.WorkingFolder() + sub)));
    };
    connect(cmdProcessedFiles, &QPushButton::clicked, this, [open] { open("ProcessedFiles/"); });
    connect(cmdRejects, &QPushButton::clicked, this, [open] { open("RejectedFiles/"); });
    // The offer comes after the dialog has closed, so that rejected forms are taken back against
    // the list as edited. It is made whether or not the list was changed.
    connect(cmdPasswordEdit, &QPushButton::clicked, this, [this] {
        frmPasswords dialog(processor_.passwords, this);
        dialog.exec();
        OfferRejectsAgain();
    });
    connect(cmdTables, &QPushButton::clicked, this, [this] {
        GridForm viewer(processor_.WorkingFolder(), this);
        viewer.exec();
    });
}

// Asks only when there are forms rejected for want of a password, and any answer but Yes leaves
// them where they are. Taking them back does not start a run; they wait in the inbox for the next
// one.
void frmMain::OfferRejectsAgain() {
    const std::size_t rejects = processor_.PasswordRejects().size();
    if (rejects == 0)
        return;
    const QString count = QString::number(rejects);
    if (common::MsgBox(count + (rejects == 1 ? " returned form was" : " returned forms were") +
                           " rejected for want of a password. Do you want to take " +
                           (rejects == 1 ? "it" : "them") + " again with the password list as it is now?",
                       common::MsgButtons::YesNo, common::MsgIcon::Question, "Rejected Forms", 1,
                       this) != common::MsgAnswer::Yes)
        return;
    const int moved = processor_.TakeBackPasswordRejects();
    // The forms have left the rejects folder, so the counters are worked out again. The message
    // below tells the number moved, not the number offered.
    FinalCalcs();
    statusBar()->showMessage(QString::number(moved) + (moved == 1 ? " rejected form is" : " rejected forms are") +
                             " back in the inbox: Run NOW takes " + (moved == 1 ? "it." : "them."));
}

// Every change of address made through the dialogs ends here, which keeps the full address and the
// text shown in step.
void frmMain::ShowAddress(const std::string& address) {
    address_ = address;
    txtDocument->setText(common::FromAnsi(ShortForm(address)));
}

// Runs the modal dialog for an entry of Kinds and returns the address it holds afterwards. The
// result of exec is not looked at, so after a cancel too the dialog's own address() decides. Index
// 3, the removable drive, has no dialog and returns the address unchanged.
std::string frmMain::OpenDialogFor(int index, const std::string& address) {
    if (index == 0) {
        common::frmDirectory d(address, processor_.WorkingFolder(), this);
        d.exec();
        return d.address();
    }
    if (index == 1) {
        common::frmEmail d(address_, this);
        d.exec();
        return d.address();
    }
    if (index == 2) {
        common::frmSetFTP d(address, this);
        d.exec();
        return d.address();
    }
    return address;
}

void frmMain::cboFileDestination_Click(int index) {
    ShowAddress(OpenDialogFor(index, address_));
}

// Each entry of Kinds contains at most one of the three words, so at most one dialog opens. With
// the removable drive or no selection the same address is simply shown again.
void frmMain::cmdPath_Click() {
    std::string a = address_;
    const QString kind = cboFileDestination->currentText();
    if (kind.contains("LAN"))
        a = OpenDialogFor(0, a);
    if (kind.contains("FTP"))
        a = OpenDialogFor(2, a);
    if (kind.contains("Email"))
        a = OpenDialogFor(1, a);
    ShowAddress(a);
}

void frmMain::bttnRun_Click() {
    // Read from the widgets once, at the start: a choice changed later goes into the settings of
    // the next run.
    RunSettings s;
    s.address = address_;
    s.shownAddress = common::ToAnsi(txtDocument->text());
    s.kind = common::ToAnsi(cboFileDestination->currentText());
    s.interval = common::ToAnsi(cboInterval->currentText());
    s.commandArguments = commandArguments;
    if (processor_.ProcessReturnedVeruz(s)) {
        // nothing more: the run restored the buttons and the caption
    }
    // Done whatever the run returned, so the counters come back into view and include the forms it
    // filed.
    Reporter(0);
}

void frmMain::RunEnded(const RunSummary& summary) {
    // Stays until the next run: a run that stored, rejected or found nothing would otherwise look as
    // if it had not run at all.
    statusBar()->showMessage(common::FromAnsi(summary.Text()));
}

void frmMain::Timer1_Timer() {
    if (processor_.IsRunning())
        return; // a tick inside a run is dropped
    bttnRun_Click();
}

// The writes are chained with &&, so the first one that fails keeps the later ones from being
// tried. The result matters to a command-line start, which turns false into a failing exit code.
bool frmMain::SaveSettings() {
    bool saved =
        common::WriteIniValue("Current", "Interval", common::ToAnsi(cboInterval->currentText())) &&
        common::WriteIniValue("Current", "Server", common::ToAnsi(cboFileDestination->currentText()));
    // Turning the address into its stored form can throw; that is reported here and counts as not
    // saved, instead of escaping into the close event.
    try {
        saved = saved && common::WriteIniValue("Current", "Path", common::StoredAddress(address_));
    } catch (const std::exception& e) {
        common::ReportError("Form_Unload", e.what());
        return false;
    }
    if (!saved)
        common::ReportError("Form_Unload", "The settings could not be written to config.ini; the file keeps "
                                           "the settings it had.");
    return saved;
}

// The window closes even when saving failed, since SaveSettings has reported it by then. A
// command-line start does not rely on this event and calls SaveSettings itself.
void frmMain::closeEvent(QCloseEvent* event) {
    SaveSettings();
    event->accept();
    QApplication::quit();
}

// The search goes through nested widgets as well, so it reaches the two folder buttons inside
// pctDirs. Close stays usable throughout.
void frmMain::ButtonControls(bool enabled) {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->objectName() != "bttnClose")
            b->setEnabled(enabled);
}

// The caption doubles as the signal for a run's state, compared by exact text: "Extracting data"
// locks the buttons, the program's own caption or "Waiting" frees them, and other captions leave
// them as they are.
void frmMain::SetCaption(const std::string& caption) {
    if (caption == "Extracting data")
        ButtonControls(false);
    if (caption == ProgramCaption || caption == "Waiting")
        ButtonControls(true);
    setWindowTitle(common::FromAnsi(caption));
}

void frmMain::SetBar(int percent) {
    if (percent <= 0) {
        meterReset_.stop();
        shpMeter->resize(0, shpMeter->height());
    } else if (percent >= 100) {
        // Shown full for a moment; the run does not wait for it.
        shpMeter->resize(static_cast<int>(pctMeter->width() * 1.1), shpMeter->height());
        // One second later meterReset_ sets the width to 0. The 1.1 above makes the bar wider than
        // its frame, which clips it, so no gap is left at the right.
        meterReset_.start(1000);
    } else {
        // Multiplied before dividing, since whole numbers would otherwise lose the share: 25 of a
        // 400 wide meter is 25 * 400 / 100 = 100, while 25 / 100 would be 0.
        shpMeter->resize(percent * pctMeter->width() / 100, shpMeter->height());
    }
    pctMeter->update();
}

void frmMain::Reporter(int mode) {
    framReport->setVisible(mode != 0);
    lblReport1->setVisible(mode == 0);
    lblReport2->setVisible(mode == 0);
    pctDirs->setVisible(mode == 0);
    // Counting reads both folders, so it is left out while the run panel is on view.
    if (mode == 0)
        FinalCalcs();
}

// Only fills the labels; they are seen while Reporter has the run panel on view.
void frmMain::ShowTableRow(const std::string& table, int row) {
    lblTable->setText(common::FromAnsi(table));
    lblRow->setText(QString::number(row));
}

// Counts by name, in the folder itself and not below it. A folder that does not exist lists
// nothing and gives 0.
int frmMain::CountFiles(const std::string& folder) {
    int count = 0;
    for (const QString& n : QDir(QString::fromStdString(folder)).entryList(QDir::Files))
        count += common::HasFormExtension(n.toStdString());
    return count;
}

// The numbers come from what is in the folders now, not from a tally of runs, so forms filed
// earlier count and forms removed by hand do not.
void frmMain::FinalCalcs() {
    lblReport1->setText("Number of forms in the Processed Files directory: " +
                        QString::number(CountFiles(processor_.WorkingFolder() + "ProcessedFiles/")));
    lblReport2->setText("Number of forms in the Rejected Files directory: " +
                        QString::number(CountFiles(processor_.WorkingFolder() + "RejectedFiles/")));
}

} // namespace processor
