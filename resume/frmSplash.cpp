/*
 * Builds the splash with its timer set but not started: the caller connects the timeout, starts
 * the timer and closes the window after its work, while the close button handled here ends it
 * early.
 */
#include "resume/frmSplash.h"

#include "common/text/GeneralDate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QVBoxLayout>

namespace resume {

frmSplash::frmSplash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSplash");
    setStyleSheet("background: white");
    auto* box = new QVBoxLayout(this);
    bttnClose = new QPushButton("x", this);
    bttnClose->setObjectName("bttnClose");
    bttnClose->setFixedSize(16, 16);
    box->addWidget(bttnClose, 0, Qt::AlignRight);
    for (const char* line : {"Tarvelle", "Velmora Veruz System", "Tallywright", "For Linux desktops"})
        box->addWidget(new QLabel(line, this));
    lblVersion = new QLabel("Version " + QCoreApplication::applicationVersion(), this);
    lblVersion->setObjectName("lblVersion");
    // Taken from the program file's modification time, so it changes with anything that touches
    // that file.
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    lblDate = new QLabel("Compile Date: " + common::GeneralDateText(built), this);
    lblDate->setObjectName("lblDate");
    box->addWidget(lblVersion);
    box->addWidget(lblDate);
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setSingleShot(true);
    // The splash holds the start for its whole time: a coarse timer may run out up to a twentieth
    // early.
    tmr->setTimerType(Qt::PreciseTimer);
    // Only a default; StartTallywright sets its own interval before it starts the timer.
    tmr->setInterval(2000);
    // The timer is stopped first because accepting only hides the dialog: a timer left running
    // could still fire and run the connection.
    connect(bttnClose, &QPushButton::clicked, this, [this] {
        tmr->stop();
        accept();
    });
}

} // namespace resume
