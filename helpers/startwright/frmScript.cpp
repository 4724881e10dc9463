#include "helpers/startwright/frmScript.h"

#include "common/Dialogs.h"

#include <QFileInfo>
#include <QProcess>

namespace helpers {

frmScript::frmScript(QString programFolder, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      folder_(std::move(programFolder)) {
    setObjectName("frmScript");
    setWindowTitle("Fillwright Setup Complete!");
    setFixedSize(303, 115);
    txtMsg = new QTextEdit(this);
    txtMsg->setObjectName("txtMsg");
    txtMsg->setGeometry(16, 8, 273, 57);
    txtMsg->setFrameShape(QFrame::NoFrame);
    txtMsg->setReadOnly(true);
    txtMsg->setFont(QFont("Arial", 12));
    // The box holds its longest text, three lines of it, without a margin that would push the last one out.
    txtMsg->document()->setDocumentMargin(0);
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsg->setStyleSheet("background: palette(button)");
    txtMsg->setPlainText("Do you want to start the program now?");
    QFont bold("Sans Serif", 12, QFont::Bold);
    cmdYes = new QPushButton("YES", this);
    cmdYes->setObjectName("cmdYes");
    cmdYes->setGeometry(16, 72, 133, 33);
    cmdNo = new QPushButton("NO", this);
    cmdNo->setObjectName("cmdNo");
    cmdNo->setGeometry(160, 72, 129, 33);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(12, 72, 277, 33);
    for (QPushButton* b : {cmdYes, cmdNo, cmdOK})
        b->setFont(bold);
    cmdOK->hide();
    connect(cmdYes, &QPushButton::clicked, this, &frmScript::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmScript::cmdNo_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmScript::cmdYes_Click() {
    const QString program = folder_ + "fillwright";
    QString why;
    if (!QFileInfo(program).isExecutable())
        why = "The program " + program + " cannot be found.";
    // "-m": the reader's window starts minimised and is made the active one.
    else if (!QProcess::startDetached(program, {"-m"}, folder_))
        why = "The program " + program + " could not be started.";
    if (!why.isEmpty())
        common::MsgBox(why, common::MsgButtons::OK, common::MsgIcon::Critical, windowTitle(), 1, this);
    accept();
}

void frmScript::cmdNo_Click() {
    cmdYes->hide();
    cmdNo->hide();
    cmdOK->show();
    txtMsg->setPlainText("To start the program in the future, please double-"
                         "click on the yellow and blue icon on your desktop.");
    setWindowTitle("Launch Declined");
}

} // namespace helpers
