/*
 * Shows the lines of Today.log in reverse order and offers menu items that act on the service. The
 * constructor builds the widgets, then sets logPath_ and the logging ticks, and starts the timers
 * last, because a refresh reads logPath_. RefreshLog loads the file, LogView turns it round, and
 * the result replaces the text of Text1. Suspend, resume and rebuild go out as text through
 * WriteServiceRequest, while the logging type is a row of the INI table with which the two ticks
 * are kept in step.
 */
#include "console/core/frmService.h"

#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/Workflow.h"

#include "common/text/TagText.h"
#include "common/text/GeneralDate.h"
#include "common/text/Text.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>

namespace console {

namespace {

// The menu owns the new action, so the returned pointer is valid for as long as the menu lives.
QAction* Item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace

// Copies one line per pass, with end as the exclusive end of that line. For "A\r\nB\r\n" end runs
// 6, 4, 1, which appends an empty line, then "B", then "A". An empty text gives the heading line
// alone.
std::string LogView(const std::string& text, const std::string& heading) {
    std::string out = heading + "\r\n";
    if (text.empty())
        return out;
    // The exact final length: the text, the heading, and two extra line ends, one after the
    // heading and one after the file's first line.
    out.reserve(text.size() + heading.size() + 4);
    // From the last line back; a file ending in CR LF gives an empty line first.
    for (std::size_t end = text.size();;) {
        // Starting at end - 2 keeps a match wholly before end, so the separator found last time is
        // not found again. Below 2 there is no room for a separator and the unsigned subtraction
        // would wrap.
        const std::size_t at = end >= 2 ? text.rfind("\r\n", end - 2) : std::string::npos;
        const std::size_t start = at == std::string::npos ? 0 : at + 2;
        out.append(text, start, end - start);
        out += "\r\n";
        if (at == std::string::npos)
            return out;
        end = at;
    }
}

frmService::frmService(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmService");
    setWindowTitle("Service Monitor");
    // Twips at 15 to the pixel, which makes the window 746 by 459 pixels.
    resize(11190 / 15, 6885 / 15);
    // The text area sits at a fixed place and follows the window's size (see resizeEvent), so it is
    // placed by hand rather than by a layout.
    auto* area = new QWidget(this);
    area->setObjectName("area");
    setCentralWidget(area);
    Text1 = new QPlainTextEdit(area);
    Text1->setObjectName("Text1");
    Text1->setGeometry(180 / 15, 120 / 15, 10755 / 15, 6555 / 15);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setReadOnly(true);
    QFont f("Arial");
    f.setPointSize(9);
    Text1->setFont(f);
    QMenu* file = menuBar()->addMenu("File");
    mnuRebuild = Item(file, "mnuRebuild", "Rebuild Server Directory Tree");
    mnuExit = Item(file, "mnuExit", "Exit");
    QMenu* edit = menuBar()->addMenu("Edit");
    mnuCopyFile = Item(edit, "mnuCopyFile", "Copy Log File");
    QMenu* logging = menuBar()->addMenu("Logging");
    QMenu* type = logging->addMenu("Logging Type");
    type->setObjectName("mnuType");
    mnuAbbreviated = Item(type, "mnuAbbreviated", "Abbreviated");
    mnuVerbose = Item(type, "mnuVerbose", "Verbose");
    // The two items share no action group, so nothing unticks one when the other is chosen; the
    // code sets both each time.
    mnuAbbreviated->setCheckable(true);
    mnuVerbose->setCheckable(true);
    QMenu* service = menuBar()->addMenu("Service");
    mnuSuspend = Item(service, "mnuSuspend", "Suspend");
    mnuResume = Item(service, "mnuResume", "Resume");
    QMenu* view = menuBar()->addMenu("View");
    mnuRefresh = Item(view, "mnuRefresh", "Refresh");
    QMenu* help = menuBar()->addMenu("Help");
    mnuHelpIndex = Item(help, "mnuHelpIndex", "Help Index");

    connect(mnuRebuild, &QAction::triggered, this,
            [] { Trap("mnuRebuild_Click", [] { WriteServiceRequest("RELIST FOLDERS"); }); });
    connect(mnuSuspend, &QAction::triggered, this, [] { Trap("mnuSuspend_Click", [] { WriteServiceRequest("SUSPEND"); }); });
    connect(mnuResume, &QAction::triggered, this, [] { Trap("mnuResume_Click", [] { WriteServiceRequest("RESUME"); }); });
    connect(mnuExit, &QAction::triggered, this, [this] { Trap("mnuExit_Click", [this] { close(); }); });
    connect(mnuRefresh, &QAction::triggered, this, [this] { Trap("mnuRefresh_Click", [this] { RefreshLog(); }); });
    connect(mnuCopyFile, &QAction::triggered, this, [this] {
        Trap("mnuCopyFile_Click", [this] {
            QClipboard* c = QGuiApplication::clipboard();
            c->clear();
            // Copies the view as shown, heading included and newest line first, not the file's own
            // order.
            c->setText(Text1->toPlainText());
        });
    });
    connect(mnuAbbreviated, &QAction::triggered, this, [this] { SetLoggingType(false); });
    connect(mnuVerbose, &QAction::triggered, this, [this] { SetLoggingType(true); });
    connect(mnuHelpIndex, &QAction::triggered, this, [this] { Trap("mnuHelpIndex_Click", [this] { GetHelpContext(Text1); }); });

    Trap("Form_Load", [this] {
        // The day's log lies under the server data root, whatever case the database file's name has.
        logPath_ = GetParentFolder(GetParentFolder(GetWorkflowDatabasePath())) + "/logfiles/Today.log";
        ReadLoggingType();
    });
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    // Fires once, 100 ms after the event loop takes over, so the window need not wait for the
    // first reading of the log; tmrLog repeats from then on.
    tmr->setSingleShot(true);
    connect(tmr, &QTimer::timeout, this, [this] { Trap("tmr_Timer", [this] { RefreshLog(); }); });
    tmr->start(100);
    tmrLog = new QTimer(this);
    tmrLog->setObjectName("tmrLog");
    connect(tmrLog, &QTimer::timeout, this, [this] { RefreshLog(); });
    tmrLog->start(20000);
}

void frmService::RefreshLog() {
    // Tested on every refresh, so a log that appears later is picked up by the next one and one
    // that vanishes is replaced by the message.
    if (!QFileInfo(QString::fromStdString(logPath_)).isFile()) {
        Text1->setPlainText(common::FromAnsi("Log file " + logPath_ + " not found."));
        return;
    }
    const std::string text = common::GetFileData(logPath_);
    const std::string heading =
        "This screen was last refreshed at " + common::GeneralDate();
    Text1->setPlainText(common::FromAnsi(LogView(text, heading)));
}

void frmService::ReadLoggingType() {
    QSqlQuery q = RunWorkflow("SELECT * FROM INI WHERE PROPERTY_NAME = 'IsDebugVerbose'");
    // Without a stored row both ticks stay off, which tells "not set" apart from either type.
    mnuVerbose->setChecked(false);
    mnuAbbreviated->setChecked(false);
    if (q.next()) {
        // Only the exact text "True" counts as verbose; any other stored value ticks Abbreviated.
        const bool verbose = ColumnText(q, "PROPERTY_VALUE", true) == "True";
        mnuVerbose->setChecked(verbose);
        mnuAbbreviated->setChecked(!verbose);
    }
}

// Updates the row by its ID when there is one and inserts it otherwise, so repeated choices do not
// add rows.
void frmService::SetLoggingType(bool verbose) {
    try {
        QSqlQuery q = RunWorkflow("SELECT ID FROM INI WHERE PROPERTY_NAME = 'IsDebugVerbose'");
        const bool found = q.next();
        const QVariant id = found ? q.value(0) : QVariant();
        // Ends the SELECT before the same table is written; id already holds its own copy of the
        // value.
        q.finish();
        const QString value = verbose ? "True" : "False";
        if (found)
            RunWorkflow("UPDATE INI SET PROPERTY_VALUE = ? WHERE ID = ?", {value, id});
        else
            RunWorkflow("INSERT INTO INI (PROPERTY_NAME, PROPERTY_VALUE) VALUES ('IsDebugVerbose', ?)", {value});
        // A click has already toggled the checkable item, so choosing the ticked one again would
        // leave it unticked. setChecked does not emit triggered, so this does not call back into
        // the method.
        mnuVerbose->setChecked(verbose);
        mnuAbbreviated->setChecked(!verbose);
    } catch (const std::exception& e) {
        // Brings the ticks back to what the table holds, since the click changed one of them
        // although the write failed.
        ReadLoggingType();
        ReportHandlerError(verbose ? "mnuVerbose_Click" : "mnuAbbreviated_Click", e.what());
    }
}

void frmService::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Width less 600 twips, height less 1150, of the whole window; a window made too small for that
    // leaves the text area as it was.
    const int width = this->width() - 600 / 15;
    const int height = this->height() - 1150 / 15;
    if (width > 0 && height > 0)
        Text1->resize(width, height);
}

} // namespace console
