// Every window the reader opens, opened in turn as a person opens it: its texts fit their controls at
// the default font, its controls lie inside it, and every box belongs to the window that opened it.
#include "tests/reader/elements/AudioFixture.h"
#include "tests/reader/shell/ShellFixture.h"
#include "tests/support/WhenModal.h"
#include "tests/support/WindowCheck.h"

#include "reader/elements/frmAudioMessage.h"
#include "reader/elements/frmSignWithPen.h"
#include "reader/fillin/Pickers.h"
#include "reader/fillin/frmOptions.h"
#include "reader/return/modMail.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;

namespace {

// Fixture that has a form open in a visible main window before the test body runs. The objects
// given to the signing windows are members, so they outlive the row function, which returns while
// its window is still up.
class Windows : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        form = Form();
        StartWith(form);
        window->show();
        // A fatal failure here keeps the test body from running, so no row is tried against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The document's commands open once its page is shown.
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->mnuFileProperties->isEnabled(); }, testsupport::kGuardMs));
    }
    void TearDown() override {
        // The test body hands out a pointer to the devices member, which is destroyed after this
        // method, so the pointer is cleared first.
        reader::SetAudioDevices(nullptr);
        ShellTest::TearDown();
    }
    std::string form;
    audiotest::TestDevices devices;
    reader::ImageControl penTarget;
    reader::Bitmap penElement;
    reader::AudioSign audioField;
};

// Returns the pointer it was given, so a row can build and show a window in one expression and
// pass its ownership on.
std::shared_ptr<QWidget> Shown(std::shared_ptr<QWidget> w) {
    w->show();
    return w;
}

} // namespace

TEST_F(Windows, EveryWindowShowsItsTextsWholeAndEveryBoxHasAnOwner) {
    common::DialogScript dialogs;
    dialogs.onUnanswered = [](const common::DialogRequest&) {}; // boxes after a closed window say no
    reader::SetMailTimeoutMs(2000);
    reader::SetAudioDevices(&devices);
    // Builds a function that triggers the action only when its row is run; the pointer is captured
    // by value because the parameter is gone by then. The function hands back null, as the action
    // opens the window itself.
    const auto menu = [](QAction* action) {
        return [action]() -> std::shared_ptr<QWidget> {
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
            action->trigger();
            return nullptr;
        };
    };
    // Both mail rows start the same send; the window name that ends each row tells them apart,
    // frmMailLogon or frmMailSend.
    const auto mail = [this] {
        reader::SendMapiMail(*window->Document(), "Attached.", "The form", "ann@example.org", form);
        return std::shared_ptr<QWidget>();
    };
    // The order is that of the run. The last row's pointer has a deleter that does nothing,
    // because the fixture already owns the main window and a second delete would break its
    // teardown.
    const std::vector<testsupport::WindowRow> rows = {
        {"Document Properties (File, Properties)", menu(window->mnuFileProperties)},
        {"the print dialog (File, Print)",
         menu(window->mnuFilePrint),
         {{"Label1", "its fixed 645 twips hold \"to Page:\" in Tahoma, not in the font that stands in for Tahoma here"}}},
        {"the text reader (Options, Use Text Reader Interface)", menu(window->mnu508)},
        {"the return dialog (Ctrl+R)",
         [this] {
             window->ShowReturnDialog();
             return std::shared_ptr<QWidget>();
         }},
        {"the calendar of a date field",
         [this] { return Shown(std::make_shared<reader::frmCalendar>(window.get())); }},
        {"the clock of a time field", [this] { return Shown(std::make_shared<reader::frmTime>(window.get())); }},
        {"the mail account, asked before a message is sent", mail, {}, "frmMailLogon"},
        {"the message, once the account is given",
         [&] {
             // Set up before mail() starts the send, so that the logon box is filled in and
             // accepted on the way to the message window. The loopback address keeps the
             // connection on this machine.
             testsupport::WhenModal("frmMailLogon", [](QWidget* w) {
                 testsupport::Child<QLineEdit>(w, "txtServer")->setText("127.0.0.1");
                 testsupport::Child<QLineEdit>(w, "txtPort")->setText("1");
                 testsupport::Child<QLineEdit>(w, "txtFrom")->setText("me@example.org");
                 testsupport::Child<QPushButton>(w, "cmdOK")->click();
             });
             return mail();
         },
         {},
         "frmMailSend"},
        // The signing windows and the option list, each opened over the main window as a field or a button
        // of the page opens it.
        {"the pen pad of a signature picture",
         [&] {
             penTarget.resize(300, 100);
             penElement.values.ImageFile = "signature.bmp";
             return Shown(std::make_shared<reader::frmSignWithPen>(penTarget, penElement, reader::PenHost{},
                                                                   window.get()));
         }},
        {"the recorder of an audio signature",
         [&] {
             audioField.MessageToBeRead = "I, [FirstName], agree on [SysDate].";
             reader::RecorderHost host;
             // Returns the text as it is, so this host leaves [FirstName] and [SysDate] in place.
             host.substituteVariables = [](const std::string& text) { return text; };
             return Shown(std::make_shared<reader::frmAudioMessage>(audioField, std::move(host), window.get()));
         }},
        {"the option list of a button's commands",
         [&] {
             return Shown(std::make_shared<reader::frmOptions>(window.get(), window->Surface(),
                                                               window->Document()->Context(),
                                                               QStringLiteral("Yes^No^Maybe later"), [](int) {}));
         }},
        {"the splash window (Help, About)", menu(window->mnuHelpAbout)},
        {"the main window", [this] { return std::shared_ptr<QWidget>(window.get(), [](QWidget*) {}); }},
    };
    // A finding in one window does not end the loop, and the trace names the row it came from.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(testsupport::OpenedWindowFindings(row), std::vector<std::string>{});
    }
}
