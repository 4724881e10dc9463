#pragma once
// The return dialog: sends the open document back to its sender by the channel its header names (LAN
// folder, FTP server, HTTP upload), reporting each step in its feedback box. It stays open with that
// feedback while the channel runs and closes itself once the return went through; after a failure it
// stays for another try. While a channel runs it cannot be started again, and a close waits for its end.
// What it sends is the return that stands for the document (DocumentReturn); the dialog shows it.
#include "reader/return/DocumentReturn.h"
#include "reader/return/cFTP.h"

#include <QDialog>
#include <QElapsedTimer>
#include <future>
#include <memory>
#include <string>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace reader {

class ActiveDocument;
class PendingSave;
class DocumentShell;

class frmReturn : public QDialog {
    Q_OBJECT
public:
    frmReturn(ActiveDocument& doc, QWidget* parent = nullptr);
    ~frmReturn() override;

    QFrame* framOptions = nullptr;
    QRadioButton *optLAN = nullptr, *optFTP = nullptr, *optHTTP = nullptr, *optEmail = nullptr;
    QPlainTextEdit* txtFeedback = nullptr;
    QPushButton *bttnSend = nullptr, *bttnHelp = nullptr;
    QTimer* tmr = nullptr;

    // The feedback exactly as written, CR LF line ends included.
    const std::string& FeedbackText() const { return feedback_; }
    std::string SenderFileName() const { return return_ ? return_->SenderName() : std::string(); }
    bool Running() const { return running_; }
    // The time-out of every network wait of a channel.
    void SetTimeoutMs(long ms) { timeoutMs_ = ms; }

    void tmr_Timer();
    void bttnSend_Click();
    void bttnHelp_Click();
    bool ReturnByFtp();
    bool ReturnByLan();
    bool DoHTTP();
    bool ReturnByEmail();
    void mFTP_FileTransferProgress(long lCurrentBytes, long lTotalBytes);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void reject() override;

private:
    // The sender name, the return note and the save: its first half, with the return recorded (nothing
    // when it failed, told), the feedback once saved, and the sender copy of the saved file (the return
    // taken back when it fails).
    std::unique_ptr<PendingSave> BeginSenderFile();
    void SaveFailed();
    void SavedFeedback();
    bool CopySenderFile();
    bool MakeSenderFile();
    static common::SimpleFTP::PutSource SavedBytes(const PendingSave& save);
    void ChangeFtpPath(const std::string& path);
    void ChangeTheDirectory(const std::string& dir);
    // The document as it was before the return, on disk as well; a return whose copy was made keeps
    // that copy for the next try. A resent copy took nothing to take back.
    void TakeBackReturn(bool copyMade);
    void ResendFeedback();
    // A return that went through, pressed again: the person says whether it goes again.
    bool SendAgainAnswered();
    // What a return leaves once it has told its outcome: the connection's goodbye, the save's threads
    // letting the replaced file go, and the earlier sender copy of the same name that it set aside. It
    // goes on a thread of its own; the next return and the dialog's end wait for it.
    void StartTidying();
    void FinishTidying();
    void WaitForTidying();
    // What the main window's status line says once the channel has run: where the return went, or why
    // it did not.
    std::string Outcome(bool ok) const;
    void Feedback(const std::string& text, bool fresh = false);
    // A line in the feedback, and the same without its line end in the log.
    void FeedbackAndLog(const std::string& line);
    void Log(const std::string& text);

    ActiveDocument& doc_;
    DocumentShell& shell_;
    std::unique_ptr<cFTP> mFTP;
    std::unique_ptr<cFTP> closingFtp_, tidyingFtp_;
    std::unique_ptr<PendingSave> doneSave_;
    std::string setAside_;
    std::future<void> tidying_;
    std::unique_ptr<DocumentReturn> return_; // the return the last click sent, or tried to
    std::string feedback_;
    bool busy_ = false;
    bool running_ = false;
    bool closeAsked_ = false;
    bool handedOver_ = false; // the mail channel left the copy for the person to send
    std::string whyNot_;      // a failure that the feedback gives no line for
    long timeoutMs_ = common::SimpleFTP::DefaultTimeoutMs;
    QElapsedTimer lastRepaint_;
};

} // namespace reader
