/*
 * Asks whether to start the reader now and acts on the button pressed. YES finds the program,
 * launches it and closes the window; when either step fails, failed_ is set and a box gives the
 * reason first. NO keeps the window open with a hint and a single OK button. After exec returns,
 * main turns failed() into the exit code.
 */
#include "helpers/startwright/frmScript.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/SuitePrograms.h"

#include <QFileInfo>
#include <QProcess>

namespace helpers {

frmScript::frmScript(QString programFolder, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      folder_(std::move(programFolder)) {
    setObjectName("frmScript");
    setWindowTitle("Fillwright Setup Complete!");
    // The children stand at fixed coordinates without a layout, so the window must not be resized.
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
    // OK spans x 12 to 289 in the same row as YES (16 to 149) and NO (160 to 289), so it stays
    // hidden until cmdNo_Click has hidden those two.
    cmdOK->hide();
    connect(cmdYes, &QPushButton::clicked, this, &frmScript::cmdYes_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmScript::cmdNo_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmScript::cmdYes_Click() {
    QString folder = folder_;
    // main passes the folder with a trailing "/"; one is cut, so "/opt/x/" is searched from as
    // "/opt/x".
    if (folder.endsWith('/'))
        folder.chop(1);
    // The path goes through the local 8-bit encoding both ways, as FindReader works with narrow
    // strings. An empty answer means not found.
    const QString program =
        QString::fromLocal8Bit(common::FindReader(folder.toLocal8Bit().toStdString(), "helpers/startwright").c_str());
    QString title, why;
    if (program.isEmpty()) {
        title = "Fillwright Not Found";
        why = "Fillwright was not found, so it has not been started. It is looked for beside Startwright, in the "
              "reader's folder of the same build, and on the PATH. Build it (make run PROGRAM=fillwright) or "
              "install it, then start Startwright again.";
    } else {
        // "-m": the reader's window starts minimised and is made the active one.
        QProcess reader;
        reader.setProgram(program);
        reader.setArguments({"-m"});
        // The reader starts in its own folder and not in the one Startwright was called from.
        reader.setWorkingDirectory(QFileInfo(program).absolutePath());
        // Returns once the process is launched. The reader then runs on independently of this
        // QProcess and window, and how it ends later is not noticed here.
        if (!reader.startDetached()) {
            title = "Fillwright Not Started";
            why = "Fillwright could not be started: " + reader.errorString() +
                  ". Check that it can be run, then start Startwright again.";
        }
    }
    // The reason doubles as the failure mark: it stays empty only when the launch succeeded.
    if (!why.isEmpty()) {
        failed_ = true;
        common::MsgBox(why, common::MsgButtons::OK, common::MsgIcon::Critical, title, 1, this);
    }
    // Reached after success and failure alike, so the dialog's result does not tell them apart;
    // failed_ does.
    accept();
}

// failed_ stays false, so declining ends the program with 0, whether by OK or by closing the
// window.
void frmScript::cmdNo_Click() {
    cmdYes->hide();
    cmdNo->hide();
    cmdOK->show();
    txtMsg->setPlainText("To start the program in the future, please double-"
                         "click on the yellow and blue icon on your desktop.");
    setWindowTitle("Launch Declined");
}

} // namespace helpers
