#pragma once
// The voice recorder of a voice-signature field: shows the statement to read, records it (at most ten
// seconds), plays it back, clears it, and on closing asks whether the recording is the signature.
// Every value it reads or writes is the field control's own.
#include "reader/elements/AudioDevices.h"
#include "reader/elements/AudioSign.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace reader {

// The longest recording kept, in milliseconds.
inline constexpr int kRecordingMilliseconds = 10000;

// The statement's bracketed field tokens get the row 0; the system tokens keep none.
QString AddDefaultRowToTokens(QString text);

struct RecorderHost {
    std::function<void()> markPageDirty;
    // The token replacement of the command interpreter, without URL encoding.
    std::function<std::string(const std::string&)> substituteVariables;
    std::function<void()> showHelp;
};

class frmAudioMessage : public QDialog {
    Q_OBJECT
public:
    frmAudioMessage(AudioSign& field, RecorderHost host, QWidget* parent = nullptr);
    ~frmAudioMessage() override;

    QLabel* lblInstructions;
    QPlainTextEdit* txtScript;
    QPushButton *cmdRecord, *cmdStop, *cmdPlay, *cmdClear, *cmdClose;
    QTimer* Timer1;

    bool RecordingMade = false;

    void cmdRecord_Click();
    void cmdStop_Click();
    void cmdPlay_Click();
    void cmdClear_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void Timer1_Timer();
    void Captured(const QByteArray& pcm);
    // The closing steps, once, whichever way the dialog closes.
    void Closing();

    QPointer<AudioSign> field_;
    RecorderHost host_;
    std::unique_ptr<AudioInput> input_;
    std::unique_ptr<AudioOutput> output_;
    WaveData recording_;
    long long framesLeft_ = 0;
    bool inputStarted_ = false;
    bool closed_ = false;
};

} // namespace reader
