/*
 * Builds a frameless dialog that ends by itself: the single-shot timer and the close button both
 * lead to accept(), so the result is the same either way, and the two-second count begins in the
 * constructor.
 */
#include "processor/frmSplash.h"

#include "common/text/GeneralDate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace processor {

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplash");
    setStyleSheet("background: white");
    auto* box = new QVBoxLayout(this);
    bttnClose = new QPushButton("x", this);
    bttnClose->setObjectName("bttnClose");
    bttnClose->setFixedSize(16, 16);
    box->addWidget(bttnClose, 0, Qt::AlignRight);
    for (const char* line : {"Tarvelle", "Velmora Veruz System", "Sortwright"})
        box->addWidget(new QLabel(line, this));
    box->addWidget(new QLabel("Version " + QCoreApplication::applicationVersion(), this));
    // The date shown is the executable file's last-modified time, so it changes when the file is
    // written again.
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    box->addWidget(new QLabel("Compile Date: " + common::GeneralDateText(built), this));
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setSingleShot(true);
    connect(tmr, &QTimer::timeout, this, &QDialog::accept);
    connect(bttnClose, &QPushButton::clicked, this, &QDialog::accept);
    tmr->start(2000);
}

} // namespace processor
