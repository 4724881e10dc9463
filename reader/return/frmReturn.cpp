#include "reader/return/frmReturn.h"

#include "reader/document/ActiveDocument.h"
#include "reader/return/Sending.h"
#include "reader/return/modMail.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace reader {

namespace {

const char* kCanClose = "YOU CAN CLOSE THIS WINDOW NOW.";
const char* kChooseWay = "Please select a return option.";

std::string Slashed(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// The name an upload goes under until its bytes are in; Sortwright collects only names that end in "kwf".
std::string PartName(const std::string& name) {
    return name + ".part";
}

double SecondsSinceMidnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

frmReturn::frmReturn(ActiveDocument& doc, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), doc_(doc), shell_(doc.Shell()) {
    setObjectName("frmReturn");
    setWindowTitle("Please select a return method");
    setPalette(QPalette(QColor(0xC0, 0xC0, 0xC0)));
    setAutoFillBackground(true);
    framOptions = new QFrame(this);
    framOptions->setObjectName("framOptions");
    framOptions->setToolTip(kChooseWay);
    auto* row = new QHBoxLayout(framOptions);
    auto option = [&](QRadioButton*& b, const char* name, const char* caption) {
        b = new QRadioButton(caption, framOptions);
        b->setObjectName(name);
        row->addWidget(b);
    };
    option(optLAN, "optLAN", "Local Area Network");
    option(optFTP, "optFTP", "FTP");
    option(optHTTP, "optHTTP", "HTTP");
    option(optEmail, "optEmail", "Email");
    optEmail->setVisible(false);
    txtFeedback = new QPlainTextEdit(this);
    txtFeedback->setObjectName("txtFeedback");
    txtFeedback->setReadOnly(true);
    bttnSend = new QPushButton("&Return to Sender", this);
    bttnSend->setObjectName("bttnSend");
    bttnHelp = new QPushButton("&Help", this);
    bttnHelp->setObjectName("bttnHelp");
    QFont bold = bttnSend->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    bttnSend->setFont(bold);
    bttnHelp->setFont(bold);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bttnSend);
    buttons->addStretch();
    buttons->addWidget(bttnHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(framOptions);
    layout->addWidget(txtFeedback, 1);
    layout->addLayout(buttons);
    resize(5790 / 15, 4790 / 15);
    connect(bttnSend, &QPushButton::clicked, this, &frmReturn::bttnSend_Click);
    connect(bttnHelp, &QPushButton::clicked, this, &frmReturn::bttnHelp_Click);
    tmr = new QTimer(this);
    tmr->setObjectName("tmr");
    tmr->setSingleShot(true);
    tmr->setInterval(100);
    connect(tmr, &QTimer::timeout, this, &frmReturn::tmr_Timer);
    tmr->start();
    Log("Opening the Return window");
}

frmReturn::~frmReturn() {
    WaitForTidying();
    Log("Closing the Return window");
}

void frmReturn::StartTidying() {
    if (!closingFtp_ && !doneSave_ && setAside_.empty())
        return;
    FinishTidying(); // one left by an earlier return ends first
    struct Leftovers {
        cFTP* ftp;
        std::unique_ptr<PendingSave> save;
        std::string aside;
        void operator()() {
            if (ftp)
                ftp->CloseConnection();
            save.reset();
            if (!aside.empty())
                ::unlink(aside.c_str());
            aside.clear();
        }
    };
    // The connection's object stays here, and goes once its goodbye is said.
    tidyingFtp_ = std::move(closingFtp_);
    if (tidyingFtp_)
        disconnect(tidyingFtp_.get(), nullptr, this, nullptr);
    auto leftovers =
        std::make_shared<Leftovers>(Leftovers{tidyingFtp_.get(), std::move(doneSave_), std::move(setAside_)});
    setAside_.clear();
    try {
        tidying_ = std::async(std::launch::async, [leftovers] { (*leftovers)(); });
    } catch (const std::system_error&) {
        (*leftovers)();
    }
}

void frmReturn::FinishTidying() {
    if (tidying_.valid()) {
        tidying_.wait();
        tidying_ = {};
    }
    tidyingFtp_.reset();
}

void frmReturn::WaitForTidying() {
    StartTidying();
    FinishTidying();
}

void frmReturn::Log(const std::string& text) {
    doc_.WriteSysLog(text);
}

void frmReturn::FeedbackAndLog(const std::string& line) {
    Feedback(line + "\r\n");
    Log(line);
}

void frmReturn::Feedback(const std::string& text, bool fresh) {
    if (fresh)
        feedback_.clear();
    feedback_ += text;
    QString shown = common::FromAnsi(feedback_);
    shown.remove('\r');
    txtFeedback->setPlainText(shown);
    txtFeedback->verticalScrollBar()->setValue(txtFeedback->verticalScrollBar()->maximum());
    txtFeedback->repaint();
}

void frmReturn::bttnHelp_Click() {
    shell_.showHelp("frmReturn");
}

void frmReturn::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1)
        bttnHelp_Click();
    QDialog::keyReleaseEvent(event);
}

void frmReturn::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a transfer would leave the document half returned: the dialog goes as
    // soon as the channel has run.
    if (running_) {
        closeAsked_ = true;
        event->ignore();
    } else {
        QDialog::closeEvent(event);
    }
}

void frmReturn::reject() {
    if (running_)
        closeAsked_ = true;
    else
        QDialog::reject();
}

void frmReturn::tmr_Timer() {
    tmr->stop();
    if (busy_)
        return;
    busy_ = true;
    int enabled = 0;
    QRadioButton* only = nullptr;
    const std::pair<const std::string*, QRadioButton*> channels[] = {{&doc_.ReturnFTPAddress, optFTP},
                                                                       {&doc_.ReturnURLAddress, optHTTP},
                                                                       {&doc_.ReturnLANAddress, optLAN},
                                                                       {&doc_.ReturnEmailAddress, optEmail}};
    for (const auto& [address, option] : channels) {
        const bool defined = !common::Trim(*address).empty();
        option->setEnabled(defined);
        if (defined) {
            ++enabled;
            only = option;
        }
    }
    if (enabled == 1) {
        only->setChecked(true);
        bttnSend->setEnabled(false);
        bttnSend_Click();
        return;
    }
    busy_ = false;
}

void frmReturn::bttnSend_Click() {
    if (running_)
        return;
    if (!optFTP->isChecked() && !optHTTP->isChecked() && !optLAN->isChecked() && !optEmail->isChecked()) {
        // Nothing is sent and nothing is locked: the dialog stays and asks for a way.
        Feedback(std::string(kChooseWay) + "\r\n", true);
        return;
    }
    running_ = true;
    whyNot_.clear();
    handedOver_ = false;
    bttnSend->setEnabled(false);
    // What goes is the return that stands for the document as it is now: a copy never confirmed goes
    // again, carrying the note and lock it was saved with; one that went through goes again only when
    // the person says so.
    return_ = std::make_unique<DocumentReturn>(doc_);
    bool ok = false;
    if (return_->Find() != DocumentReturn::Standing::Confirmed || SendAgainAnswered()) {
        try {
            if (optFTP->isChecked())
                ok = ReturnByFtp();
            else if (optHTTP->isChecked())
                ok = DoHTTP();
            else if (optLAN->isChecked())
                ok = ReturnByLan();
            else
                ok = ReturnByEmail();
        } catch (const std::exception& e) {
            common::MsgBox(common::FromAnsi(e.what()));
            Log(e.what());
        }
        if (ok)
            return_->Confirm(!optEmail->isChecked()); // a mail that went is confirmed by no one
    }
    StartTidying();
    shell_.animateBusyIcon(false);
    running_ = false;
    // The dialog may go at once: the main window keeps what the return ended in.
    shell_.showStatus(common::FromAnsi(Outcome(ok)));
    // A return that went through is done, and the dialog with it. After a failure it stays with what went
    // wrong, and the person may try again, unless they closed it while the channel ran. A copy left to be
    // mailed by hand keeps the dialog with the steps to do so until the person closes it.
    bttnSend->setEnabled(!ok);
    if ((ok && !handedOver_) || closeAsked_)
        close();
}

std::string frmReturn::Outcome(bool ok) const {
    std::string way;
    if (optFTP->isChecked())
        way = "by FTP to " + doc_.ReturnFTPAddress + Slashed(doc_.ReturnFTPDirectory());
    else if (optHTTP->isChecked())
        way = "by HTTP to " + doc_.ReturnURLAddress;
    else if (optLAN->isChecked())
        way = "by LAN to the folder " + doc_.ReturnLANAddress;
    else
        way = "by mail to " + common::Trim(doc_.ReturnEmailAddress);
    if (ok && !handedOver_)
        return "Sent " + way + " under the name " + SenderFileName() + ".";
    if (handedOver_)
        return "Not sent " + way + ": the copy to send by hand is " + UploadCopiesFolder(doc_) + "/" +
               SenderFileName() + " (its path is on the clipboard).";
    if (!whyNot_.empty())
        return "Not sent " + way + ": " + whyNot_ + ".";
    // Else why not is the last line the channel wrote.
    std::string why = feedback_;
    while (!why.empty() && (why.back() == '\r' || why.back() == '\n' || why.back() == ' '))
        why.pop_back();
    if (const std::size_t end = why.find_last_of("\r\n"); end != std::string::npos)
        why.erase(0, end + 1);
    return "Not sent " + way + (why.empty() ? "." : ": " + why);
}

void frmReturn::TakeBackReturn(bool copyMade) {
    return_->NotConfirmed(copyMade);
}

bool frmReturn::SendAgainAnswered() {
    if (return_->SendAgainAsked())
        return true;
    const std::string line =
        "This document was sent already, on " + return_->SentOn() + ". Nothing was sent again.";
    Feedback(line + "\r\n", true);
    Log(line);
    whyNot_ = "it was sent already, on " + return_->SentOn();
    return false;
}

void frmReturn::ResendFeedback() {
    WaitForTidying();
    FeedbackAndLog("This is Return " + std::to_string(doc_.ReturnNumber) + " for this document.");
    FeedbackAndLog("The last try was not confirmed. Sending its copy again: " + return_->SenderName());
    const std::string folder = UploadCopiesFolder(doc_);
    shell_.setUploadCopyText(folder + " \\ " + return_->SenderName());
}

std::unique_ptr<PendingSave> frmReturn::BeginSenderFile() {
    WaitForTidying();
    // A return of its own: the note, and the lock when the document takes no edits once returned.
    return_->Start(GetSenderFileName(shell_.macAddress()),
                   ReturnNote(doc_.ReturnNumber, GetWorkstationTime()), doc_.NoEdits == 1);
    Log("MakeSenderFile begins");
    FeedbackAndLog("Saving document.");
    FeedbackAndLog("This is Return " + std::to_string(doc_.ReturnNumber) + " for this document.");
    // The folder is made whole before the save, so the save and the copies name the same file.
    if (doc_.PathOfDocument.empty() || doc_.PathOfDocument.back() != '/')
        doc_.PathOfDocument += "/";
    std::unique_ptr<PendingSave> save = doc_.BeginSave();
    if (!save)
        SaveFailed();
    else
        return_->Record(); // before a byte leaves
    return save;
}

void frmReturn::SaveFailed() {
    // The save has told why; with no saved document there is nothing to send.
    return_->SaveFailed();
    Feedback("The document could not be saved. Nothing was sent.\r\n");
    Log("MakeSenderFile ends");
}

void frmReturn::SavedFeedback() {
    const std::string saved = "File saved at " + GetWorkstationTime() + ".";
    FeedbackAndLog(saved);
    FeedbackAndLog("Document saved. Copying to temporary file.");
}

bool frmReturn::CopySenderFile() {
    const std::string folder = UploadCopiesFolder(doc_);
    Log("Directory " + folder + " created.");
    Log("Copy from: " + doc_.PathOfDocument + doc_.NameOfDocument());
    Log("Copy to: " + folder + "/" + return_->SenderName());
    shell_.setUploadCopyText(folder + " \\ " + return_->SenderName());
    const bool copied =
        !folder.empty() && SnapshotSavedDocument(doc_, doc_.PathOfDocument + doc_.NameOfDocument(),
                                                 folder + "/" + return_->SenderName(), &setAside_);
    if (!copied) {
        Feedback("The document could not be copied. Nothing was sent.\r\n");
        TakeBackReturn(false);
    }
    Log("MakeSenderFile ends");
    return copied;
}

bool frmReturn::MakeSenderFile() {
    if (return_->Resending()) {
        ResendFeedback();
        return true;
    }
    std::unique_ptr<PendingSave> save = BeginSenderFile();
    if (!save)
        return false;
    if (!save->Finish()) {
        SaveFailed();
        return false;
    }
    SavedFeedback();
    const bool copied = CopySenderFile();
    doneSave_ = std::move(save);
    return copied;
}

bool frmReturn::ReturnByLan() {
    Feedback("Local Area Network method selected.\r\n", true);
    Log("Local Area Network method selected.");
    if (!MakeSenderFile())
        return false;
    const std::string lan = doc_.ReturnLANAddress;
    Feedback("File copied. Beginning transfer to " + lan + "\r\n");
    Log("File copied into local upload directory. Now beginning transfer to " + lan);
    const std::string copy = return_->CopyPath();
    const std::string target = (lan.empty() || lan.back() == '/' ? lan : lan + "/") + return_->SenderName();
    const bool copied = CopyFileInVista(doc_, copy, target);
    Log("This file has now been copied: " + copy);
    Log("It is now here: " + target);
    bool ok = copied && QFileInfo::exists(QString::fromStdString(target));
    if (ok) {
        Feedback("File copied. End of operation.\r\n");
        Feedback(kCanClose);
        setWindowTitle(kCanClose);
    } else {
        whyNot_ = "the copy could not be put there";
        TakeBackReturn(true);
    }
    shell_.setBar(100);
    return ok;
}

namespace {

// The folders of a return path in order: "\pub\veruz\" gives pub, then veruz.
std::vector<std::string> FtpPathParts(const std::string& path) {
    const std::string text = Slashed(path);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos)
            slash = text.size();
        std::string part = text.substr(start, slash - start);
        if (!common::Trim(part).empty())
            parts.push_back(std::move(part));
        start = slash + 1;
    }
    return parts;
}

} // namespace

void frmReturn::ChangeTheDirectory(const std::string& dir) {
    // The folder was entered (or, when it could not be, the one in force kept) before the lines are shown.
    Feedback("Changing Directory to " + dir + "\r\n");
}

void frmReturn::ChangeFtpPath(const std::string& path) {
    Feedback("Parsing\r\n");
    for (const std::string& part : FtpPathParts(path))
        ChangeTheDirectory(part);
    Feedback("Current directory is " + Slashed(path) + "\r\n");
}

void frmReturn::mFTP_FileTransferProgress(long current, long total) {
    if (total > 0 && total >= current)
        shell_.setBar(static_cast<int>(static_cast<long long>(current) * 100 / total));
    // Window events are let through while the file moves, but not for every block.
    if (!lastRepaint_.isValid() || lastRepaint_.elapsed() >= 50 || current == total) {
        lastRepaint_.restart();
        // Only the window system's own events: a click or a key on any window waits for the channel.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

common::SimpleFTP::PutSource frmReturn::SavedBytes(const PendingSave& save) {
    // The upload follows the seal: it takes what is sealed and waits when it has caught up.
    return [&save, at = std::size_t{0}](char* to, std::size_t max) mutable -> std::size_t {
        const std::size_t ready = save.WaitForBytes(at + 1);
        if (ready <= at)
            return 0;
        const std::size_t n = std::min(max, ready - at);
        std::memcpy(to, save.Data() + at, n);
        at += n;
        return n;
    };
}

bool frmReturn::ReturnByFtp() {
    Feedback("File Transfer Protocol selected.\r\n", true);
    mFTP = std::make_unique<cFTP>();
    connect(mFTP.get(), &cFTP::FileTransferProgress, this, &frmReturn::mFTP_FileTransferProgress);
    mFTP->SetModeActive();
    mFTP->SetTransferBinary();
    mFTP->SetTimeoutMs(timeoutMs_);
    // The connection and the walk to the return folder go on while the document is saved; their lines
    // follow the save's. A folder that cannot be entered leaves the one in force; the upload goes there.
    auto reach = [ftp = mFTP.get(), address = doc_.ReturnFTPAddress, user = doc_.ReturnFTPUserID,
                  password = doc_.ReturnFTPPassword, parts = FtpPathParts(doc_.ReturnFTPDirectory())] {
        if (!ftp->OpenConnection(address, user, password))
            return false;
        for (const std::string& part : parts)
            ftp->SetFTPDirectory(part);
        return true;
    };
    std::future<bool> reached;
    try {
        reached = std::async(std::launch::async, reach);
    } catch (const std::system_error&) {
        reached = std::async(std::launch::deferred, reach);
    }
    // The saved bytes go up as they are sealed, while the disk takes them; the return holds only once
    // both are done. A resent copy goes from its file.
    std::unique_ptr<PendingSave> save;
    if (return_->Resending()) {
        ResendFeedback();
    } else {
        save = BeginSenderFile();
        if (!save) {
            try {
                reached.get();
            } catch (const std::exception&) {
            }
            mFTP->CloseConnection();
            mFTP.reset();
            return false;
        }
        SavedFeedback();
    }
    bool uploaded = false, attempted = false;
    const std::string name = return_->SenderName();
    std::string remote = PartName(name);
    double elapsed = 0;
    Feedback("Connecting...\r\n");
    try {
        if (!reached.get()) {
            Feedback("Unable to make connection. Terminating.\r\n");
        } else {
            Feedback("Connection made with " + doc_.ReturnFTPAddress + "\r\n");
            ChangeFtpPath(doc_.ReturnFTPDirectory());
            Feedback("Opened Veruz Directory. Preparing to upload.\r\n");
            Feedback("Please be patient. Uploading the file could take minutes.\r\n");
            shell_.setBar(0);
            const double start = std::round(SecondsSinceMidnight());
            if (!name.empty()) {
                attempted = true;
                std::string copy = return_->CopyPath();
                uploaded =
                    save ? mFTP->FTPUploadFrom(SavedBytes(*save), static_cast<long>(save->Size()), remote)
                         : mFTP->FTPUploadFile(copy, remote);
                if (!uploaded)
                    Feedback(mFTP->GetLastErrorMessage() + "\r\n");
                elapsed = SecondsSinceMidnight() - start;
            }
        }
    } catch (const std::exception& e) {
        Log(std::string("et_lan error: ") + e.what());
        common::MsgBox(common::FromAnsi(std::string("et_lan error: ") + e.what()));
    }
    bool ok = false, copied = false;
    const bool saved = !save || save->Finish();
    if (!save) {
        ok = uploaded;
    } else if (!saved) {
        SaveFailed();
    } else if ((copied = CopySenderFile())) {
        ok = uploaded;
    }
    // The bytes are in: the return takes its name, which so never holds a copy cut short.
    if (ok && !mFTP->RenameFTPFile(remote, name)) {
        Feedback(mFTP->GetLastErrorMessage() + "\r\n");
        ok = false;
    }
    if (!ok && copied)
        TakeBackReturn(true);
    if (!ok && (uploaded || (attempted && !saved))) {
        // What went up is no return when the document could not be kept: it comes off the server, as
        // does the part that went before the failed save stopped the upload.
        if (!mFTP->DeleteFTPFile(remote) && uploaded)
            Log("The uploaded file " + remote + " could not be removed from the server.");
    } else if (ok) {
        // The closing lines are shown in one step, once the return holds.
        Feedback("Upload complete at " + GetWorkstationTime() + ".\r\n" + "Transmission time required " +
                 QString::number(elapsed < 0 ? 0 : elapsed, 'f', 2).toStdString() + " seconds." +
                 "File transmitted under the name: " + name + "\r\n" + "\r\n\r\n\r\n\r\n" + kCanClose +
                 "\r\n\r\n\r\n\r\n");
        setWindowTitle(kCanClose);
    }
    shell_.setBar(100);
    // The outcome stands whatever the goodbye brings: it is said after the return has been told.
    closingFtp_ = std::move(mFTP);
    doneSave_ = std::move(save);
    return ok;
}

bool frmReturn::DoHTTP() {
    Log("frmReturn DoHTTP Begin");
    Feedback("HyperText Transfer Protocol selected.\r\n", true);
    Log("frmReturn DoHTTP Making Sender File");
    if (!MakeSenderFile())
        return false;
    const std::string url = shell_.substituteVariables(doc_.ReturnURLAddress, true);
    std::string reply;
    try {
        reply = UploadFile(url, return_->CopyPath(), timeoutMs_);
    } catch (const std::exception& e) {
        common::MsgBox(common::FromAnsi(e.what()));
    }
    Feedback(reply + "\r\n");
    Log(feedback_);
    const bool ok = UploadSucceeded(reply);
    if (!ok)
        TakeBackReturn(true);
    return ok;
}

bool frmReturn::ReturnByEmail() {
    if (!MakeSenderFile())
        return false;
    const std::string address = common::Trim(doc_.ReturnEmailAddress);
    const std::string copy = return_->CopyPath();
    if (SendDocumentByEmail(doc_, address, copy)) {
        Feedback(std::string(kCanClose) + "\r\n\r\n\r\n\r\n");
        setWindowTitle(kCanClose);
        return true;
    }
    // The copy stays as returned: the person sends it by hand.
    handedOver_ = true;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(common::FromAnsi(copy));
    Feedback("IMPORTANT NOTE:\r\nThis form has just been copied to \r\n" + copy +
             "\r\nRETURN THE COPY!!!\r\nTo return it, please do the following:\r\n"
             "1) Open a new email with your email program\r\n2) In the TO field, enter: " +
             address + "\r\n3) In the SUBJECT field, enter: \"Returned Form\"\r\n4) ATTACH the following file: " +
             copy + "\r\n[We have copied the file location to the clipboard for you]\r\n5) SEND the email");
    return true;
}

} // namespace reader
