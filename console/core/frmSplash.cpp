/*
 * Shows the start window and gets the workflow database connected before that window closes. The
 * constructor builds the labels and starts a one-shot timer; its tick, or an earlier press of the
 * close button, runs tmr_Timer, which connects and then queues the closing, accepted or rejected
 * according to ProgramEnded. ConnectWorkflowDatabase takes the connection text from the ini file
 * and calls SelectFile until that text names an existing file or the person gives up. SelectFile
 * hands its choice back only through the ini file, so the loop has to read the text again on each
 * round.
 */
#include "console/core/frmSplash.h"

#include "console/core/ModMain.h"
#include "console/core/PageFrame.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/GeneralDate.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSqlDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace console {

namespace {

// Read once, in the constructor, so a new value reaches only the windows built after
// SetSplashInterval was called.
int splashInterval = 2000;

QLabel* Line(QWidget* parent, const char* name, const QString& text, const QString& family, double size,
             bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    l->setFont(f);
    return l;
}

// The suite's mark: a blue "V" of two strokes over an orange ground line, on white.
QPixmap SuiteMark() {
    QPixmap mark(96, 96);
    mark.fill(Qt::white);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath v;
    v.moveTo(12, 14);
    v.lineTo(48, 78);
    v.lineTo(84, 14);
    p.setPen(QPen(QColor(0, 64, 160), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(v);
    p.setPen(QPen(QColor(192, 64, 0), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(18, 88, 78, 88);
    return mark;
}

} // namespace

void SetSplashInterval(int ms) {
    splashInterval = ms;
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    setStyleSheet("QDialog { background: white; }");
    // Integer division gives 495 by 238 pixels.
    resize(7425 / 15, 3570 / 15);
    auto* box = new QVBoxLayout(this);
    bttnClose = new QPushButton("x", this);
    bttnClose->setObjectName("bttnClose");
    bttnClose->setFixedSize(18, 18);
    box->addWidget(bttnClose, 0, Qt::AlignRight);
    imgLogo = new QLabel(this);
    imgLogo->setObjectName("imgLogo");
    imgLogo->setPixmap(SuiteMark());
    auto* row = new QHBoxLayout;
    row->addWidget(imgLogo, 0, Qt::AlignTop);
    auto* labels = new QVBoxLayout;
    row->addLayout(labels, 1);
    box->addLayout(row);
    labels->addWidget(lblCompanyProduct = Line(this, "lblCompanyProduct", "Tarvelle", "Arial", 20.25, true));
    labels->addWidget(lblProductName = Line(this, "lblProductName", "Velmora Veruz System", "Arial", 20.25, true));
    labels->addWidget(Label2 = Line(this, "Label2", "Routewright", "Arial", 24, true));
    labels->addWidget(lblPlatform = Line(this, "lblPlatform", "For Linux desktops", "Arial", 12, false));
    labels->addWidget(lblVersion = Line(this, "lblVersion", "Version", "Arial", 11.25, true));
    labels->addWidget(lblDate = Line(this, "lblDate", "Compile Date:", "Arial", 9.75, true));
    lblVersion->setStyleSheet("color: rgb(192, 64, 0);");
    lblDate->setStyleSheet("color: blue;");
    lblVersion->setText("Version " + QCoreApplication::applicationVersion());
    // The date is the last modification time of the program file on disk. If the file cannot be
    // found, the label keeps its bare "Compile Date:".
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (program.exists())
        lblDate->setText("Compile Date: " + common::GeneralDateText(program.lastModified()));
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    // A single shot makes isActive() true only until the tick, and the close button relies on that
    // to tell a start still waiting from one already under way.
    tmr->setSingleShot(true);
    tmr->setInterval(splashInterval);
    connect(tmr, &QTimer::timeout, this, &frmSplash::tmr_Timer);
    // At the start the window may go only once the workflow database is connected: its button (which
    // Enter presses as well) connects it at once rather than leaving without a connection.
    connect(bttnClose, &QPushButton::clicked, this, [this] {
        // Three cases: a waiting timer means connect now; a stopped timer with the counter at 0
        // means the window was shown without a start and simply closes; a counter of 1 means the
        // start is running or its closing is queued, so the press is ignored.
        if (tmr->isActive())
            tmr_Timer();
        else if (runCounter_ == 0)
            accept();
    });
    tmr->start();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // QDialog answers Escape by rejecting the window. Returning here without calling the base
    // class keeps it open, whether or not help was asked for.
    if (event->key() == Qt::Key_Escape) {
        try {
            if (AsksForHelp(*event))
                GetHelpContext(bttnClose);
        } catch (const std::exception& e) {
            ReportHandlerError("Form_KeyPress", e.what());
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSplash::tmr_Timer() {
    if (runCounter_ > 0)
        return;
    // Both steps come before the connecting, which can open boxes with their own event loops: a
    // click handled meanwhile finds the timer stopped and the counter at 1, and starts nothing a
    // second time.
    tmr->stop();
    ++runCounter_;
    setProperty("startingUp", true);
    ConnectWorkflowDatabase();
    // Queued: the tick may come while the window is still being shown, before its loop runs.
    QMetaObject::invokeMethod(this, ProgramEnded() ? &QDialog::reject : &QDialog::accept, Qt::QueuedConnection);
}

// Gives no result. A failed open is shown in a box and then returns just as a success does, while
// a cancelled file choice has already called EndProgram inside SelectFile.
void frmSplash::ConnectWorkflowDatabase() {
    for (;;) {
        // The lambda limits the wait cursor to reading the ini file, so it is gone before a
        // message box or file dialog opens.
        const std::string text = [] {
            const common::WaitCursor busy;
            return common::Trim(ReadIniValue("Database", "ConnectString", ConfigIni()));
        }();
        const std::string path = DatabasePathOf(text);
        // A text that still holds the placeholder, names no path or names a file that is not there
        // leads to the file dialog instead of an attempt to open it.
        if (text.find("[PROG_PATH]") != std::string::npos || path.empty() ||
            !QFileInfo(QString::fromStdString(path)).isFile()) {
            if (!SelectFile())
                return;
            continue;
        }
        // Two steps up from the file, so /srv/suite/db/Workflow.db leads to /srv/suite. It is set
        // before the open and stays set if that fails.
        ServerDataRoot = GetParentFolder(GetParentFolder(path));
        std::string error;
        if (!OpenWorkflowConnection(text, &error))
            // The connection text may carry a password: the box never shows it.
            common::MsgBox(common::FromAnsi(error + "\r\n\r\n" + MaskPasswords(text) + "\r\n\r\n0"),
                           common::MsgButtons::OK, common::MsgIcon::None, "Error");
        return;
    }
}

// An exception is reported and still gives true, which sends the caller back to the ini text for
// another look.
bool frmSplash::SelectFile() {
    try {
        // The boxes of the first start open over the splash, where the person is looking.
        common::MsgBox("Please locate the database file: Workflow.db", common::MsgButtons::OK, common::MsgIcon::None,
                       {}, 1, this);
        const auto chosen = common::OpenFileDialog("Please find ''Workflow.db''",
                                                   QString::fromStdString(WorkflowDatabaseSearchStart()), {}, this);
        if (!chosen || chosen->isEmpty()) {
            common::MsgBox("Nothing can happen without a connection to ''Workflow.db''. Goodbye.",
                           common::MsgButtons::OK, common::MsgIcon::Critical, "This program must abort", 1, this);
            EndProgram();
            return false;
        }
        const std::string path = common::ToAnsi(*chosen);
        WriteIniValue("Database", "ConnectString", WorkflowConnectionText(path));
        const QString name = "console-select-file";
        {
            // The block ends the life of the query and the handle before removeDatabase, which Qt
            // requires to be called with no user of the connection left. Locals go in reverse
            // order: rows first, then close, which closes the database, then db.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(*chosen);
            struct Close {
                QSqlDatabase& db;
                ~Close() { db.close(); }
            } close{db};
            if (!db.open())
                throw DatabaseError("The file " + path + " cannot be opened as a database.");
            // Only an empty Central gets a row; an existing one is left alone. For
            // /srv/suite/db/Workflow.db the stored folder is /srv/suite/FormMail.
            QSqlQuery rows = RunQuery(db, "SELECT count(*) FROM Central");
            if (rows.next() && rows.value(0).toLongLong() == 0)
                RunQuery(db, "INSERT INTO Central (FormMailFolder) VALUES (?)",
                         {common::FromAnsi(GetParentFolder(GetParentFolder(path)) + "/FormMail")});
        }
        QSqlDatabase::removeDatabase(name);
    } catch (const std::exception& e) {
        ReportHandlerError("SelectFile", e.what());
        // Unwinding has already destroyed the handle and query, so the name can be released for
        // the next attempt.
        QSqlDatabase::removeDatabase("console-select-file");
    }
    return true;
}

} // namespace console
