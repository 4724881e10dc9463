/*
 * Runs the dialog that records, plays, clears and signs a spoken statement. Record opens an input
 * device whose blocks Captured gathers in recording_; Stop turns them into WAV bytes in the field,
 * and Play reads those bytes back for an output device. The window title doubles as the dialog's
 * state: Stop and Closing compare it to learn what is under way. Recording alone signs nothing, as
 * the field becomes signed only in Closing, after a Yes. The field is held by a guarded pointer
 * that turns null when the control is destroyed, so handlers test it first.
 */
#include "reader/elements/frmAudioMessage.h"

#include "reader/elements/DialogFont.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace reader {

namespace {

// These are window titles, but kRecording and kPlayingBack are also compared with the current
// title to choose what Stop does, so the two must stay different and be set through these
// constants.
const char* const kOpened = "Signature Screen . . .";
const char* const kRecording = "Recording";
const char* const kRecordingStopped = "Recording Stopped";
const char* const kPlayingBack = "Playing Back";
const char* const kPlayStopped = "Play Has Stopped.";

// The system tokens, which take no row.
const char* const kSystemTokens[] = {"SysDate",   "SysTime",   "SysVarSession",           "SysMACAddress",
                                     "SysLANID",  "SysDomain", "SysUploadCopyPathAndFile"};

} // namespace

// Works on the whole text, not token by token: the row goes in before each closing bracket, then
// is taken off the system tokens again. "[Name] on [SysDate]" first becomes "[Name(0)] on
// [SysDate(0)]" and ends as "[Name(0)] on [SysDate]".
QString AddDefaultRowToTokens(QString text) {
    if ((!text.contains(")]") && text.contains("]")) || !text.contains(") ]"))
        text.replace("]", "(0)]");
    for (const char* name : kSystemTokens)
        if (text.contains(name))
            text.replace(QString(name) + "(0)", name);
    return text;
}

frmAudioMessage::frmAudioMessage(AudioSign& field, RecorderHost host, QWidget* parent)
    : QDialog(parent), field_(&field), host_(std::move(host)) {
    setObjectName("frmAudioMessage");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(469, 355);
    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName("lblInstructions");
    lblInstructions->setFont(SigningDialogFont());
    lblInstructions->setWordWrap(true);
    txtScript = new QPlainTextEdit(this);
    txtScript->setObjectName("txtScript");
    txtScript->setFont(SigningDialogFont());
    txtScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one of them, for instance starting a recording.
        b->setAutoDefault(false);
        return b;
    };
    cmdRecord = button("cmdRecord", "&Record");
    cmdStop = button("cmdStop", "&Stop");
    cmdPlay = button("cmdPlay", "&Play");
    cmdClear = button("cmdClear", "&Clear");
    cmdClose = button("cmdClose", "Cl&ose");
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {cmdRecord, cmdStop, cmdPlay, cmdClear, cmdClose})
        row->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstructions);
    layout->addWidget(txtScript, 1);
    layout->addLayout(row);
    connect(cmdRecord, &QPushButton::clicked, this, &frmAudioMessage::cmdRecord_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmAudioMessage::cmdStop_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmAudioMessage::cmdPlay_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmAudioMessage::cmdClear_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    txtScript->setPlainText(field.MessageToBeRead);
    setWindowTitle(kOpened);
    // A saved field can still be played, but neither recorded over nor cleared. Its text is the
    // signing time that Closing wrote.
    if (field.IsSaved) {
        cmdRecord->setEnabled(false);
        cmdClear->setEnabled(false);
        lblInstructions->setText("This document was signed on " + field.Text() +
                                 " when the following statement was read:");
    } else {
        lblInstructions->setText(
            "Please press the BEGIN button and then read the paragraph below. All words in brackets must be "
            "substituted with the requested information. \r\n\r\nPress the STOP button when you have finished "
            "recording, and press the PLAY Button to review your audio signature. \r\n\r\nNOTE: Once you save "
            "this document, the signature becomes permanent!");
    }
    cmdStop->setEnabled(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Fires once from the event loop, after the constructor has returned, so the hardware message
    // and the host's token replacement do not run during construction.
    Timer1->setSingleShot(true);
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, &frmAudioMessage::Timer1_Timer);
    Timer1->start();
}

frmAudioMessage::~frmAudioMessage() = default;

void frmAudioMessage::Timer1_Timer() {
    if (CurrentAudioDevices().OutputCount() == 0) {
        common::MsgBox("This program is not able to detect a sound card on this machine, \r\nand the audio sign "
                       "control cannot work without a functioning \r\nsound card. Thus, access is barred.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "Insufficient Hardware", 1, this);
        cmdPlay->setEnabled(false);
        cmdRecord->setEnabled(false);
        cmdStop->setText("Stop");
        cmdStop->setEnabled(false);
    }
    // Only an unsaved statement has its tokens filled in; a saved one is shown as it was stored.
    // Without a host callback the tokens stay in the text, with their rows added.
    if (field_ && !field_->IsSaved) {
        const QString withRows = AddDefaultRowToTokens(txtScript->toPlainText());
        txtScript->setPlainText(host_.substituteVariables
                                    ? common::FromAnsi(host_.substituteVariables(common::ToAnsi(withRows)))
                                    : withRows);
    }
}

void frmAudioMessage::cmdRecord_Click() {
    if (!field_)
        return;
    setWindowTitle(kRecording);
    // The earlier recording and its signature go before the device is opened, so a failed new
    // recording cannot leave the old one signed.
    field_->AudioSignature.clear();
    field_->IsSigned = false;
    field_->SetText(QString());
    cmdPlay->setEnabled(false);
    cmdRecord->setEnabled(false);
    cmdStop->setEnabled(true);
    cmdStop->setText("Stop");

    // The format is the device's own choice and has to be known before Start, since Captured
    // counts frames by it. At 11025 Hz the limit is 11025 * 10000 / 1000 = 110250 frames. The
    // signal is connected before Start so that no early block is missed.
    input_ = CurrentAudioDevices().OpenInput();
    recording_ = WaveData{input_->Format(), {}};
    // The device ends by itself at ten seconds: that many frames are kept, whatever arrives later.
    framesLeft_ = static_cast<long long>(recording_.format.sampleRate) * kRecordingMilliseconds / 1000;
    connect(input_.get(), &AudioInput::Captured, this, &frmAudioMessage::Captured);
    inputStarted_ = input_->Start();
    if (host_.markPageDirty)
        host_.markPageDirty();
    // Set even if the device failed to start: Closing then still asks, but finds an empty
    // AudioSignature and does not sign.
    RecordingMade = true;
}

// Keeps whole frames only, and no more than framesLeft_: a block of 5 bytes with 2-byte frames
// adds 2 frames, or 4 bytes. Reaching the limit stops the device but leaves the title and input_
// alone, so the recording reaches the field only through cmdStop_Click, by the button or on
// closing.
void frmAudioMessage::Captured(const QByteArray& pcm) {
    const int frameBytes = recording_.format.BytesPerFrame();
    const long long frames = std::min<long long>(framesLeft_, pcm.size() / frameBytes);
    recording_.pcm.append(pcm.constData(), static_cast<std::size_t>(frames * frameBytes));
    framesLeft_ -= frames;
    if (framesLeft_ == 0 && input_)
        input_->Stop();
}

void frmAudioMessage::cmdStop_Click() {
    cmdStop->setText("Stop");
    cmdStop->setEnabled(false);
    if (windowTitle() == kRecording) {
        if (input_) {
            // The device is stopped before the WAV bytes are built, so a block delivered during
            // Stop is still included.
            input_->Stop();
            input_.reset();
        }
        if (field_) {
            // A device that never started saved nothing.
            field_->AudioSignature = inputStarted_ ? WaveFile(recording_) : std::string();
            // The script box is editable and has its tokens filled in, so the text is stored as it
            // stands when the recording ends.
            field_->MessageToBeRead = txtScript->toPlainText();
        }
        recording_ = {};
        setWindowTitle(kRecordingStopped);
    } else if (windowTitle() == kPlayingBack) {
        if (output_)
            output_->Stop();
        setWindowTitle(kPlayStopped);
    }
    cmdPlay->setEnabled(true);
}

void frmAudioMessage::cmdPlay_Click() {
    if (!field_)
        return;
    // The title is set before the recording is read, so Stop takes its playback branch even when
    // nothing could be played; that is why it tests output_. Record stays disabled after playing
    // until cmdClear_Click enables it.
    setWindowTitle(kPlayingBack);
    cmdRecord->setEnabled(false);
    cmdStop->setEnabled(true);
    cmdStop->setText("Stop");
    cmdPlay->setEnabled(false);
    // An empty or damaged recording plays nothing; the dialog waits for Stop as after any playing.
    const std::optional<WaveData> wave = ReadWave(field_->AudioSignature);
    if (!wave)
        return;
    output_ = CurrentAudioDevices().OpenOutput();
    // The signal comes from the very object output_ owns. Ownership is given up and deletion left
    // to the event loop, because destroying the sender inside its own signal would pull it away
    // while its code is still running.
    connect(output_.get(), &AudioOutput::Finished, this, [this] {
        if (output_)
            output_.release()->deleteLater();
    });
    if (!output_->Start(*wave))
        output_.reset();
}

void frmAudioMessage::cmdClear_Click() {
    if (input_) { // a recording under way is dropped with the rest
        input_->Stop();
        input_.reset();
        recording_ = {};
        cmdStop->setEnabled(false);
    }
    if (field_) {
        field_->AudioSignature.clear();
        field_->IsSigned = false;
        field_->SetText(QString());
    }
    common::MsgBox("Signature has been erased.", common::MsgButtons::OK, common::MsgIcon::Information,
                   "Audio Sign Control", 1, this);
    // With nothing left to sign, Closing skips its question.
    RecordingMade = false;
    cmdRecord->setEnabled(true);
}

void frmAudioMessage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && host_.showHelp) {
        host_.showHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Close button, window frame and Escape all end here through QDialog's reject, which makes this
// the one place to run the closing steps.
void frmAudioMessage::done(int result) {
    Closing();
    QDialog::done(result);
}

// closed_ is set before the message box, so a second call meanwhile returns at once. It is never
// reset, so a dialog shown again would close without these steps. The test of input_ beside the
// title matters after a Clear during recording, which drops the device but leaves the title at
// "Recording".
void frmAudioMessage::Closing() {
    if (closed_)
        return;
    closed_ = true;
    // Otherwise a dialog closed within the first 20 ms could still raise the hardware message.
    Timer1->stop();
    // A recording still running is stopped and stored first, so that the question is about it.
    if (windowTitle() == kRecording && input_)
        cmdStop_Click();
    if (output_)
        output_->Stop();
    // Answering No keeps the recording in the field, unsigned and without a signing time.
    if (RecordingMade && field_) {
        const common::MsgAnswer answer = common::MsgBox(
            "Once you save this document, both the signature and \r\nthe narrative text will be irrevocable. Are "
            "you ready?",
            common::MsgButtons::YesNo, common::MsgIcon::Question, "Do you want to save this signature?", 1, this);
        // Only a field that holds a recording can be signed.
        if (answer == common::MsgAnswer::Yes && !field_->AudioSignature.empty()) {
            field_->IsSigned = true;
            field_->SetText(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"));
        }
    }
    RecordingMade = false;
}

} // namespace reader
