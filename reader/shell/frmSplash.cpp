/*
 * Shows the product window, either modally at start-up or as the About window. The constructor
 * leaves the timer stopped and the Close button hidden, so RunModal or ShowAsAbout has to follow
 * it. In the modal case a single timer tick does the waiting or the address lookup, and its
 * accept() ends the exec() that RunModal is blocked in.
 */
#include "reader/shell/frmSplash.h"

#include "reader/shell/frmMain.h"

#include "common/text/TagText.h"
#include "common/text/GeneralDate.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace reader {

// Returned by reference so that a caller can change the pause for the whole program.
int& frmSplash::WaitMs() {
    static int ms = 3000;
    return ms;
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSplash");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(7455 / 15, 3870 / 15);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto label = [this, layout](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
        return l;
    };
    label("lblCompanyProduct", "Tarvelle");
    lblProductName = label("lblProductName", "Velmora Veruz System");
    label("Label2", "Fillwright");
    label("Label3", "For Distribution Everywhere");
    label("lblPlatform", "For Debian GNU/Linux");
    lblVersion = label("lblVersion", "Version " + QApplication::applicationVersion());
    // The date shown is the executable's modification time, so anything that touches the file
    // changes it.
    const QFileInfo exe(QApplication::applicationFilePath());
    lblDate = label("lblDate", "Compile Date: " + common::GeneralDateText(exe.lastModified()));
    lblInternet = label("lblInternet", QString());
    QFont bold = lblInternet->font();
    bold.setBold(true);
    lblInternet->setFont(bold);
    bttnClose = new QPushButton("Close", this);
    bttnClose->setObjectName("bttnClose");
    bttnClose->hide();
    layout->addWidget(bttnClose);
    connect(bttnClose, &QPushButton::clicked, this, &QDialog::close);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    if (frmMain* main = MainWindow())
        main->EnableDocumentTools(false);
}

void frmSplash::RunModal() {
    // The timer has to start first: exec() blocks, and its event loop is what delivers the tick.
    Timer1->start();
    exec();
}

void frmSplash::ShowAsAbout() {
    Timer1->stop();
    bttnClose->show();
    show();
}

void frmSplash::Timer1_Timer() {
    // The timer would repeat every 500 ms, so it stops before the slow work begins.
    Timer1->stop();
    lblInternet->setText("Checking for Internet Access");
    // A stored address needs no lookup, only the pause, given in seconds: 1500 ms becomes 1.5.
    // With neither a stored address nor a main window, the dialog closes at once.
    if (!common::ReadIniValue("GENERAL", "MacAddress").empty())
        common::Delay(WaitMs() / 1000.0);
    else if (frmMain* main = MainWindow())
        main->GetMACAddress();
    lblInternet->setText("Please Stand by...");
    accept();
}

} // namespace reader
