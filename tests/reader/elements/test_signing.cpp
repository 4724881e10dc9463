// Signing by voice and by pen: the WAV writer and reader, the recorder driven by a WAV file as its
// microphone (record, the ten-second end, stop, play, clear, the closing question), and the pen pad
// with its crop, scale and stored bitmap.
#include "tests/reader/elements/AudioFixture.h"

#include "reader/elements/frmAudioMessage.h"
#include "reader/elements/frmSignWithPen.h"

#include "common/dialogs/Dialogs.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace reader;
using namespace audiotest;

namespace {

// The dialog under test reads and writes `field`, the fixture's `devices` stand in for the
// machine's sound hardware, and each test drives the dialog through its own buttons, then checks
// the field, the window title and the fake devices.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAudioDevices(&devices);
        field.MessageToBeRead = "I, [FirstName], agree on [SysDate].";
    }
    // The global holds a plain pointer to the member `devices`, so it is reset here, before the
    // fixture and that member are destroyed.
    void TearDown() override { SetAudioDevices(nullptr); }

    // The host's callbacks capture the fixture, so the returned dialog must not outlive the test
    // body. The substitution knows one token and leaves all others as they are, which is why
    // [SysDate] is still in the script the tests read back.
    std::unique_ptr<frmAudioMessage> Open() {
        RecorderHost host;
        host.markPageDirty = [this] { ++dirty; };
        host.substituteVariables = [](const std::string& s) {
            std::string out = s;
            // The script says [FirstName], but the dialog asks for the token with its default row,
            // [FirstName(0)]. That form is 14 characters long, the count replaced below.
            const auto at = out.find("[FirstName(0)]");
            if (at != std::string::npos)
                out.replace(at, 14, "Ann");
            return out;
        };
        auto dialog = std::make_unique<frmAudioMessage>(field, std::move(host));
        dialog->show();
        // the start-up tick fills in the script; a loaded machine may run it late
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->Timer1->isActive(); }, testsupport::kGuardMs));
        return dialog;
    }
    // Starts a recording and waits until the microphone has no more to give, without pressing
    // Stop: the caller decides how the recording ends. A failed ASSERT here leaves this helper but
    // not the calling test.
    void RecordAll(frmAudioMessage& d) {
        d.cmdRecord->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return devices.lastMicrophone && devices.lastMicrophone->Quiet(); },
                                    testsupport::kGuardMs));
    }

    TestDevices devices;
    AudioSign field;
    // Counts the calls of markPageDirty, so a test can tell one mark from several or from none.
    int dirty = 0;
};

TEST(Wave, FilesWrittenAreReadBackAndDamagedOnesRefused) {
    const WaveData tone = Tone(1);
    const std::string file = WaveFile(tone);
    ASSERT_EQ(file.substr(0, 4), "RIFF");
    const auto back = ReadWave(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, tone.format);
    EXPECT_EQ(back->pcm, tone.pcm);

    // Byte 43 is the highest byte of the little-endian data size in bytes 40 to 43 of the 44-byte
    // header. Setting it to 0x7F claims over two thousand million bytes, far more than one second
    // of tone.
    std::string oversized = file;
    oversized[43] = '\x7F'; // the data chunk claims more than the file holds
    // Bytes 20 and 21 of the header hold the format tag, where 1 means PCM.
    std::string compressed = file;
    compressed[20] = 2; // not PCM
    // The length 12 is given because a string built from the bare literal would end at its first
    // zero byte and hold just "RIFF". The last case cuts the file inside its format chunk.
    for (const std::string& bad : {std::string(), std::string("RIFF\0\0\0\0WAVE", 12), oversized, compressed,
                                   file.substr(0, 30)})
        EXPECT_FALSE(ReadWave(bad));
}

TEST(Tokens, FieldTokensGetRowZeroAndSystemTokensNone) {
    // The pairs pin the edges of the rule: a lone [Name(1)] still gets a row appended, the third
    // text comes back untouched, and SysVarCalDate counts as a field although it begins with Sys
    // like the system tokens.
    const std::pair<const char*, const char*> table[] = {
        {"[FirstName] [LastName] on [SysDate]", "[FirstName(0)] [LastName(0)] on [SysDate]"},
        {"[Name(1)] only", "[Name(1)(0)] only"},
        {"[A(1)] and [B(2) ] kept", "[A(1)] and [B(2) ] kept"},
        {"[SysVarCalDate] [SysTime] [SysMACAddress]", "[SysVarCalDate(0)] [SysTime] [SysMACAddress]"},
        {"no tokens", "no tokens"},
    };
    for (auto [in, out] : table)
        EXPECT_EQ(AddDefaultRowToTokens(in).toStdString(), out) << in;
}

TEST_F(RecorderTest, RecordingKeepsTheFirstTenSecondsPlaysThemAndSignsOnYes) {
    auto d = Open();
    EXPECT_EQ(d->txtScript->toPlainText().toStdString(), "I, Ann, agree on [SysDate].");
    EXPECT_EQ(d->windowTitle(), "Signature Screen . . .");
    RecordAll(*d);
    EXPECT_EQ(d->windowTitle(), "Recording") << "the device ends by itself; the dialog is not told";
    // The samples arrive in the course of the recording, yet the page is marked dirty once for all
    // of it.
    EXPECT_EQ(dirty, 1);
    d->cmdStop->click();
    EXPECT_EQ(d->windowTitle(), "Recording Stopped");
    // The expected signature is the start of a twelve-second tone cut to 10 x 8000 samples of 2
    // bytes, 160,000 bytes. Comparing whole files checks the header's sizes along with the
    // samples.
    WaveData first = Tone(12);
    first.pcm.resize(10 * 8000 * 2);
    EXPECT_EQ(field.AudioSignature, WaveFile(first));
    // The field now holds the statement as it was read aloud, with the name filled in, in place of
    // the template it was opened with.
    EXPECT_EQ(field.MessageToBeRead.toStdString(), "I, Ann, agree on [SysDate].");
    EXPECT_FALSE(d->cmdRecord->isEnabled());
    EXPECT_TRUE(d->cmdPlay->isEnabled());

    d->cmdPlay->click();
    EXPECT_EQ(d->windowTitle(), "Playing Back");
    EXPECT_TRUE(d->cmdStop->isEnabled());
    QTest::qWait(10);
    // The device receives the bare samples without the WAV header, and exactly once.
    EXPECT_EQ(devices.played, std::vector<std::string>{first.pcm});
    d->cmdStop->click();
    EXPECT_EQ(d->windowTitle(), "Play Has Stopped.");

    common::DialogScript dialogs;
    // The answer is queued before the click, because the question is asked and answered while the
    // click is still being handled.
    dialogs.answer(common::MsgAnswer::Yes);
    d->cmdClose->click();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Do you want to save this signature?");
    EXPECT_TRUE(field.IsSigned);
    // The field's text is the time of signing, which differs on each run, so its shape is checked
    // and not its value.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(field.Text()).hasMatch())
        << field.Text().toStdString();
}

TEST_F(RecorderTest, ClosingWhileRecordingStoresTheRecordingBeforeItAsks) {
    struct Case {
        bool microphoneOpens;
        bool signedAfterYes;
    };
    // A microphone that never opened recorded nothing: Yes then has nothing to sign.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        devices.microphoneOpens = c.microphoneOpens;
        // Both passes share one field, so the signature of the first must be wiped or the second
        // would seem to have recorded something.
        field.AudioSignature.clear();
        field.IsSigned = false;
        auto d = Open();
        d->cmdRecord->click();
        // A microphone that opened has handed over its first samples: the recording is under way.
        if (c.microphoneOpens) {
            ASSERT_NE(devices.lastMicrophone, nullptr);
            // The wait runs the event loop until samples arrive. Closing at once could find an
            // empty recording, and then Yes would have nothing to sign.
            QSignalSpy captured(devices.lastMicrophone, &AudioInput::Captured);
            ASSERT_TRUE(captured.wait(testsupport::kGuardMs));
        }
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::Yes);
        d->close();
        // The question comes in both cases, even when the microphone did not open; what differs is
        // what Yes can do.
        EXPECT_EQ(dialogs.asked().size(), 1u);
        EXPECT_EQ(field.IsSigned, c.signedAfterYes) << c.microphoneOpens;
        EXPECT_EQ(!field.AudioSignature.empty(), c.signedAfterYes);
        // A recording cut short by closing must still be a whole WAV file, with sizes that match
        // the samples it got.
        if (c.signedAfterYes)
            EXPECT_TRUE(ReadWave(field.AudioSignature));
        EXPECT_EQ(field.Text().isEmpty(), !c.signedAfterYes);
    }
}

TEST_F(RecorderTest, NoLeavesTheRecordingUnsignedAndAReopeningAsksNothing) {
    auto d = Open();
    RecordAll(*d);
    d->cmdStop->click();
    {
        // The block ends this script before the next one is set up, so the two do not overlap.
        common::DialogScript dialogs;
        dialogs.answer(common::MsgAnswer::No);
        d->close();
    }
    EXPECT_FALSE(field.IsSigned);
    // No withholds the signature but does not throw the recording away. The reopening below then
    // shows that a stored, unsigned recording is no reason to ask again.
    EXPECT_FALSE(field.AudioSignature.empty());
    common::DialogScript none; // a question here would fail the test
    auto again = Open();
    again->close();
    EXPECT_TRUE(none.asked().empty());
}

TEST_F(RecorderTest, ClearErasesAndASavedSignatureCanNeitherBeRecordedNorCleared) {
    field.AudioSignature = WaveFile(Tone(1));
    field.IsSigned = true;
    field.SetText("2024-01-02 03:04:05");
    auto d = Open();
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    d->cmdClear->click();
    EXPECT_EQ(dialogs.asked().at(0).text, "Signature has been erased.");
    EXPECT_EQ(dialogs.asked().at(0).title, "Audio Sign Control");
    EXPECT_TRUE(field.AudioSignature.empty());
    EXPECT_FALSE(field.IsSigned);
    EXPECT_TRUE(d->cmdRecord->isEnabled());
    // The one queued answer was used up by the Clear box, so closing an emptied field has to pass
    // without a question.
    d->close();

    // IsSigned is still false after the clearing above, so it is IsSaved that bars both buttons
    // here. The stored statement is shown as it stands, its token not filled in, and the date in
    // the instructions comes from the field's text.
    field.IsSaved = true;
    field.SetText("2024-01-02 03:04:05");
    field.MessageToBeRead = "Stored [FirstName]";
    auto saved = Open();
    EXPECT_FALSE(saved->cmdRecord->isEnabled());
    EXPECT_FALSE(saved->cmdClear->isEnabled());
    EXPECT_EQ(saved->txtScript->toPlainText().toStdString(), "Stored [FirstName]");
    EXPECT_EQ(saved->lblInstructions->text().toStdString(),
              "This document was signed on 2024-01-02 03:04:05 when the following statement was read:");
}

TEST_F(RecorderTest, WithoutASoundCardRecordingIsBarred) {
    devices.outputs = 0;
    // The script must be in place before Open, since the box appears while the dialog is starting
    // up.
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    auto d = Open();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Insufficient Hardware");
    EXPECT_EQ(dialogs.asked()[0].text.toStdString(),
              "This program is not able to detect a sound card on this machine, \r\nand the audio sign control "
              "cannot work without a functioning \r\nsound card. Thus, access is barred.");
    EXPECT_FALSE(d->cmdRecord->isEnabled());
    EXPECT_FALSE(d->cmdPlay->isEnabled());
    EXPECT_FALSE(d->cmdStop->isEnabled());
    EXPECT_TRUE(d->cmdClear->isEnabled());
}

TEST_F(RecorderTest, TheMachinesOwnDevicesWithoutASoundCardShowTheBox) {
    // With no devices set, the machine's own are used, so the outcome depends on the hardware and
    // the test is skipped where there is a sound output.
    SetAudioDevices(nullptr);
    if (CurrentAudioDevices().OutputCount() > 0)
        GTEST_SKIP() << "this machine has a sound output";
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    auto d = Open();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Insufficient Hardware");
}

// ---- pen ----

void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    // `button` is the one that caused the event and `held` those down after it: a move passes no
    // button but a held one, a release the reverse.
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Eleven moves run from `from` to `to` inclusive. From (20, 50) to (620, 150) each step is (60,
// 10), so the drawing's bounds come out at exactly 600 x 100.
void Stroke(QWidget* pad, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    Send(pad, QEvent::MouseButtonPress, from, button, button);
    for (int i = 0; i <= 10; ++i) // the press itself widens no bounds: the first move is on it
        Send(pad, QEvent::MouseMove, from + (to - from) * i / 10, Qt::NoButton, button);
    Send(pad, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

class PenTest : public ::testing::Test {
protected:
    std::unique_ptr<frmSignWithPen> Open(QSize area) {
        target.resize(area);
        // Submitting changes this name to "SIGNED", so it is put back for tests that open the
        // dialog several times.
        element.values.ImageFile = "signature.bmp";
        PenHost host;
        host.markPageDirty = [this] { ++dirty; };
        auto d = std::make_unique<frmSignWithPen>(target, element, std::move(host));
        d->show();
        return d;
    }
    ImageControl target;
    Bitmap element;
    int dirty = 0;
};

TEST_F(PenTest, TheSignatureShrinksToFitTheAreaButIsNeverEnlarged) {
    struct Case {
        QSize area;
        float scale;
    };
    // The scale is the smaller of the two ratios of area to ink, capped at 1. For ink of 600 x
    // 100, an area of 300 x 100 gives min(0.5, 1) = 0.5, 1200 x 400 gives min(2, 4), capped to 1,
    // and 600 x 25 gives min(1, 0.25) = 0.25.
    for (const Case c : {Case{{300, 100}, 0.5f}, Case{{1200, 400}, 1.0f}, Case{{600, 25}, 0.25f}}) {
        auto d = Open(c.area);
        Stroke(d->pctBegin, {20, 50}, {620, 150}); // 600 x 100
        d->bttnPreview_Click();
        EXPECT_FLOAT_EQ(d->PreviewScale(), c.scale) << c.area.width();
        ASSERT_FALSE(d->pctEnd->pixmap().isNull());
        EXPECT_EQ(d->pctEnd->pixmap().size(), c.area);
    }
}

TEST_F(PenTest, SubmitStoresABitmapOfTheShownAreaAndTheAreaCannotBeSignedAgain) {
    // The area at 100 % and at 200 % zoom: the bitmap is the size shown.
    for (const QSize area : {QSize(200, 60), QSize(400, 120)}) {
        // Emptied so that the second pass cannot succeed on the bitmap of the first.
        element.values.Data.clear();
        // A border is set so that the check for style 0 below proves that submitting removed it.
        target.SetBorderStyle(1);
        auto d = Open(area);
        Stroke(d->pctBegin, {30, 30}, {300, 120});
        d->bttnSubmit_Click();
        ASSERT_EQ(element.values.Data.substr(0, 2), "BM");
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(QByteArray::fromStdString(element.values.Data), "BMP"));
        EXPECT_EQ(stored.size(), area);
        EXPECT_EQ(stored.pixelColor(0, 0), QColor(Qt::white)) << "the margin on the left and top";
        EXPECT_EQ(element.values.ImageFile, "SIGNED");
        EXPECT_EQ(target.BorderStyle(), 0);
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(dirty, 2);
    // "signature.bmp" contains "signa" and "SIGNED" in lower case does not, so a test of the name
    // for that piece tells an open area from a signed one.
    EXPECT_FALSE(QString::fromStdString(element.values.ImageFile).toLower().contains("signa"));
}

// The longest unbroken run of dark pixels along row `y`: its first and its last column, or none.
std::optional<std::pair<int, int>> DarkRun(const QImage& image, int y) {
    std::optional<std::pair<int, int>> best;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) >= 128)
            continue;
        const int start = x;
        // Moves `x` to the last column of the run, so the outer loop goes on behind it and each
        // run is measured once.
        while (x + 1 < image.width() && qGray(image.pixel(x + 1, y)) < 128)
            ++x;
        // The strict comparison keeps the leftmost of equally long runs.
        if (!best || x - start > best->second - best->first)
            best = std::pair(start, x);
    }
    return best;
}

// The signature area's picture: a sample scribble above the line it is written on (171 by 34, the line
// along row 30 from column 10 to 160), or the scribble alone.
QPixmap AreaPicture(bool withLine) {
    QImage picture(171, 34, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(20, 24, 60, 10);
    p.drawLine(60, 10, 90, 22);
    // 151 columns starting at 10 end at column 160. The scribble's strokes slant, so they cross
    // each row in a few pixels and cannot pass for this line.
    if (withLine)
        p.fillRect(10, 30, 151, 1, Qt::black);
    return QPixmap::fromImage(picture);
}

TEST_F(PenTest, TheSignedAreaKeepsTheLineItsPictureHadUnderTheSignature) {
    struct Case {
        QSize area;
        bool line;
        int row, first, last; // where the stored picture's line lies
    };
    // At 342 x 68 each pixel of the picture covers two: row 30 becomes rows 60 and 61, and columns
    // 10 to 160 become 20 to 321. The lower of the two rows is checked.
    for (const Case& c : {Case{{171, 34}, true, 30, 10, 160}, Case{{342, 68}, true, 61, 20, 321},
                          Case{{171, 34}, false, 0, 0, 0}}) {
        SCOPED_TRACE(c.area.width());
        target.setPixmap(AreaPicture(c.line));
        auto d = Open(c.area);
        Stroke(d->pctBegin, {30, 60}, {330, 150}); // down to the right: it crosses each row briefly
        d->bttnSubmit_Click();
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(QByteArray::fromStdString(element.values.Data), "BMP"));
        ASSERT_EQ(stored.size(), c.area);
        const auto length = [&](int y) {
            const auto run = DarkRun(stored, y);
            return run ? run->second - run->first + 1 : 0;
        };
        // Without a line in the picture, no row may have a dark run of half the width, which is 85
        // columns here.
        if (!c.line) {
            for (int y = 0; y < stored.height(); ++y)
                EXPECT_LT(length(y), c.area.width() / 2) << "a line the picture did not have, on row " << y;
            continue;
        }
        const auto run = DarkRun(stored, c.row);
        ASSERT_TRUE(run) << "no line on row " << c.row;
        EXPECT_EQ(run->first, c.first);
        EXPECT_EQ(run->second, c.last);
        // Three rows higher is clear of the line at both sizes: row 27 for a line on row 30, row
        // 58 for one on rows 60 and 61.
        EXPECT_LT(length(c.row - 3), c.area.width() / 2) << "the line is thicker than the picture's";
    }
}

TEST_F(PenTest, ADotOrAStrokeOfAnotherButtonIsNoSignature) {
    auto d = Open({200, 60});
    // A press and release without a move leaves no bounds, so there is nothing to crop or scale.
    Send(d->pctBegin, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    Send(d->pctBegin, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    Stroke(d->pctBegin, {60, 60}, {160, 90}, Qt::RightButton);
    d->bttnPreview_Click();
    EXPECT_TRUE(d->pctEnd->pixmap().isNull());
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    d->bttnSubmit_Click();
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(element.values.Data.empty());
    EXPECT_EQ(element.values.ImageFile, "signature.bmp");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(dirty, 0);
}

TEST_F(PenTest, ClearStartsTheDrawingAgain) {
    auto d = Open({200, 60});
    Stroke(d->pctBegin, {30, 30}, {300, 120});
    d->bttnClear_Click();
    d->bttnPreview_Click();
    EXPECT_TRUE(d->pctEnd->pixmap().isNull());
    Stroke(d->pctBegin, {10, 10}, {110, 30});
    d->bttnPreview_Click();
    // The second stroke is 100 x 20 and fits 200 x 60 unscaled. Had the first stroke's bounds
    // survived the clearing, both together would span 290 x 110 and the scale would be about 0.55.
    EXPECT_FLOAT_EQ(d->PreviewScale(), 1.0f);
}

} // namespace
