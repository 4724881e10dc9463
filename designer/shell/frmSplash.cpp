/*
 * Builds a small frameless window that shows the product's name, version and build date, and
 * closes itself from a timer. The constructor lays out the labels, fills in the version and date
 * through Form_Load, then starts the timer. When it fires, tmr_Timer either waits briefly and
 * closes, or, with the start-up flag set, first looks for the program that opens .kwf files and
 * tells the user if none is found. That check runs as separate guarded steps, so a failure in one
 * is reported and the window still reaches accept().
 */
#include "designer/shell/frmSplash.h"

#include "designer/shell/ShellSeams.h"
#include "designer/shell/ShellState.h"
#include "designer/shell/frmMain.h"
#include "designer/support/Programs.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/GeneralDate.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/dialogs/WindowPlacement.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace designer {

namespace {

// Makes one centred Arial label. The parent owns it, so callers keep a plain pointer and never
// delete it; the object name lets the label be found by name.
QLabel* Text(QWidget* parent, const char* name, const QString& text, int points, bool bold, bool italic = false,
             bool underline = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Each step of the reader check reports its own failure and the check goes on.
void Step(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        common::MsgBox(QString::fromLocal8Bit(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       QStringLiteral("Main Script"));
    }
}

} // namespace

QString frmSplash::NoDownloadAdvice() {
    return QStringLiteral("It was not found beside Plotwright or on the PATH, and no download of it is offered "
                          "here. Build it beside Plotwright (make run PROGRAM=fillwright), or build and register "
                          "it as the program for .kwf files with make install-desktop; then start Plotwright "
                          "again.");
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);
    setFixedSize(497, 237);
    auto* column = new QVBoxLayout(this);
    bttnClose = new QToolButton(this);
    bttnClose->setObjectName(QStringLiteral("bttnClose"));
    bttnClose->setText(QStringLiteral("X"));
    bttnClose->hide();
    column->addWidget(bttnClose, 0, Qt::AlignRight);
    column->addWidget(lblProductName = Text(this, "lblProductName", QStringLiteral("Velmora Veruz System"), 20, true, true, true));
    column->addWidget(Label2 = Text(this, "Label2", QStringLiteral("Plotwright"), 24, true));
    column->addWidget(lblCompanyProduct = Text(this, "lblCompanyProduct", QStringLiteral("Tarvelle"), 20, true));
    column->addWidget(lblPlatform = Text(this, "lblPlatform", QStringLiteral("For Linux"), 12, false));
    column->addWidget(lblVersion = Text(this, "lblVersion", {}, 11, true));
    lblVersion->setStyleSheet(QStringLiteral("color: #c06000"));
    column->addWidget(lblDate = Text(this, "lblDate", {}, 10, true));
    lblDate->setStyleSheet(QStringLiteral("color: blue"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    column->addWidget(Image1);
    tmr = new QTimer(this);
    tmr->setObjectName(QStringLiteral("tmr"));
    // Milliseconds: the window stays up for two seconds before tmr_Timer runs.
    tmr->setInterval(2000);
    connect(tmr, &QTimer::timeout, this, [this] { tmr_Timer(); });
    connect(bttnClose, &QToolButton::clicked, this, [this] {
        common::Guarded("bttnClose_Click", [this] { bttnClose_Click(); });
    });
    // At start it stands at a place of its own in the middle of the screen, so that the question its
    // timer may ask opens on it.
    if (!parent)
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The rectangle is built from the fixed size because only its centre is known:
            // moveCenter shifts it whole, and its top left corner is then what move() needs.
            QRect placed(QPoint(), size());
            placed.moveCenter(screen->availableGeometry().center());
            move(placed.topLeft());
        }
    Form_Load();
    tmr->start();
}

void frmSplash::CentreNextBox() {
    // The toolkit places a box before it knows the box's size, and by a place of the splash that a
    // window manager may not have told it yet.
    QTimer::singleShot(0, this, [this] {
        // The splash may itself be the active modal window when no box has opened, and it must not
        // be centred over itself.
        if (QWidget* box = QApplication::activeModalWidget(); box && box != this)
            common::CentreOver(*box, *this);
    });
}

void frmSplash::Form_Load() {
    common::Guarded("Form_Load", [this] {
        QString version = QApplication::applicationVersion();
        if (version.isEmpty())
            version = QStringLiteral("3.1.0");
        lblVersion->setText(QStringLiteral("Version ") + version);
        // The date shown is the executable's last modification time, so copying or touching the
        // file can change it.
        const QFileInfo program(QApplication::applicationFilePath());
        lblDate->setText(QStringLiteral("Compile Date: ") +
                         common::GeneralDateText(program.lastModified()));
    });
}

void frmSplash::tmr_Timer() {
    // Stopped first because the boxes below run their own event loops, in which a repeating timer
    // would fire again and start a second check.
    tmr->stop();
    if (!GetStartUpFlag()) {
        common::Delay(2);
        accept();
        return;
    }
    const std::string probe = common::WorkingFolder() + "IgnoreThis.kwf";
    // Declared outside the steps so that a search that throws leaves it empty, which the next step
    // treats as not found.
    std::string reader;
    Step([&] { common::WriteFileAtomically(probe, "TEST\r\n"); });
    Step([&] { reader = FindExecutablePath(probe); });
    Step([&] {
        // Any path of ten characters or more counts as found: "/usr/bin/x" has exactly ten and
        // passes, while an empty result goes on to the message.
        if (reader.size() >= 10)
            return;
        const QString needed =
            QStringLiteral("Certain features of this program require having the Fillwright on this machine.\r\n\r\n");
        // The maker's download page is opened only over https; without a server to fetch it from there is
        // nothing to install, so the box says how to get the reader instead of offering it.
        const std::string server = common::Trim(common::ReadIniValue("GENERAL", "DownloadServer"));
        CentreNextBox();
        // Only a bare host name is accepted, since the scheme and path are added below; a value
        // such as "host/folder" is handled like an empty one.
        if (server.empty() || server.find('/') != std::string::npos) {
            common::MsgBox(needed + NoDownloadAdvice(), common::MsgButtons::OK, common::MsgIcon::Information, {}, 1,
                           this);
            return;
        }
        const common::MsgAnswer answer =
            common::MsgBox(needed + QStringLiteral("Would you like to install it now?"), common::MsgButtons::YesNo,
                           common::MsgIcon::Question, {}, 1, this);
        // This leaves only the step, so the probe file is still removed and the splash still
        // closes.
        if (answer != common::MsgAnswer::Yes)
            return;
        OpenWithDesktop(QStringLiteral("https://") + common::FromAnsi(server) + QStringLiteral("/Downloads/Options.asp"));
        if (frmMain* main = MainWindow())
            main->showMinimized();
    });
    // Runs whatever the earlier steps did; if the probe was never written, remove() just returns
    // false.
    Step([&] { QFile::remove(QString::fromLocal8Bit(probe.c_str())); });
    accept();
}

void frmSplash::bttnClose_Click() {
    accept();
}

} // namespace designer
