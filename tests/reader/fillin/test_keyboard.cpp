// The keyboard listener: delivery order and swallowing, the modifier mask, the fit test of the page
// keys, nested keys while a listener is busy, and the hook's lifetime with its listeners.
#include "reader/fillin/KeyboardEvents.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace reader;

namespace {

// Sends key clicks to a line edit and records what KeyboardEvents listeners are told and what
// still reaches the widget. A listener takes part from its construction until its destruction, so
// the tests steer the hook through the scope of local objects. Handlers get the key code by
// reference and can swallow the key by setting it to 0. The page-fit test is shared through
// modTabbing, not held by a listener.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit.show();
        edit.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
    }
    // The fit test set by a test refers to a local variable of that test, so it must not outlive
    // it.
    void TearDown() override { modTabbing::SetPageFits({}); }
    QLineEdit edit;
};

TEST(VirtualKeys, QtKeysMapToTheirKeyboardCodes) {
    // Codes belong to the physical key, not to the character: colon and semicolon share 186, and
    // the left parenthesis gives 57, the code of the 9 key. A key without a code gives 0.
    const std::pair<int, int> table[] = {
        {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9},  {Qt::Key_Return, 13}, {Qt::Key_Alt, 18},
        {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34}, {Qt::Key_Left, 37},
        {Qt::Key_Down, 40},    {Qt::Key_Delete, 46},  {Qt::Key_0, 48},      {Qt::Key_A, 65},
        {Qt::Key_Z, 90},       {Qt::Key_F1, 112},     {Qt::Key_F12, 123},   {Qt::Key_Semicolon, 186},
        {Qt::Key_Colon, 186},  {Qt::Key_ParenLeft, 57}, {Qt::Key_unknown, 0},
    };
    for (auto [qt, vk] : table)
        EXPECT_EQ(VirtualKey(qt), vk) << qt;
}

TEST_F(KeyboardTest, ListenersSeeKeysInOrderAndASwallowedKeyNeverReachesItsWidget) {
    std::vector<std::string> seen;
    KeyboardEvents first, second;
    first.KeyDown = [&](int& code, int& shift) {
        seen.push_back("1:" + std::to_string(code) + "/" + std::to_string(shift));
        if (code == 'X')
            code = 0;
    };
    second.KeyDown = [&](int& code, int&) { seen.push_back("2:" + std::to_string(code)); };
    second.KeyUp = [&](int& code, int&) { seen.push_back("2up:" + std::to_string(code)); };
    QTest::keyClick(&edit, Qt::Key_X);
    QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&edit, Qt::Key_Z);
    // The modifier keys are keys too, held down while the letter goes.
    const std::vector<std::string> expected = {"1:88/0", "2:0",    "2up:88", "1:17/2", "2:17",
                                               "1:18/6", "2:18",   "1:89/6", "2:89",   "2up:89",
                                               "2up:18", "2up:17", "1:90/0", "2:90",   "2up:90"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(edit.text().toStdString(), "yz");
}

TEST_F(KeyboardTest, PageKeysOfAPageThatFitsPassWithoutEvents) {
    std::vector<int> downs;
    KeyboardEvents listener;
    listener.KeyDown = [&](int& code, int&) { downs.push_back(code); };
    bool fits = true;
    // Captured by reference, so changing fits takes effect at the next key. The first Page Down
    // gives no event, the second gives 34.
    modTabbing::SetPageFits([&fits] { return fits; });
    QTest::keyClick(&edit, Qt::Key_PageDown);
    fits = false;
    QTest::keyClick(&edit, Qt::Key_PageDown);
    EXPECT_EQ(downs, std::vector<int>{34});
}

// While the handler for A is still running, the B it sends raises no event, so the handler isn't
// entered again. The key itself isn't lost: the other edit receives it.
TEST_F(KeyboardTest, AKeyArrivingWhileAListenerIsBusyPassesOnWithoutEvents) {
    std::vector<int> downs;
    QLineEdit other;
    KeyboardEvents listener;
    listener.KeyDown = [&](int& code, int&) {
        downs.push_back(code);
        if (code == 'A')
            QTest::keyClick(&other, Qt::Key_B); // as a message box's own loop would deliver it
    };
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(downs, std::vector<int>{'A'});
    EXPECT_EQ(other.text().toStdString(), "b");
}

TEST_F(KeyboardTest, TheHookLivesAsLongAsItsListeners) {
    // Holds only if the tests before this one have destroyed all their listeners.
    EXPECT_FALSE(modTabbing::Hooked());
    {
        KeyboardEvents a;
        {
            KeyboardEvents b;
            EXPECT_TRUE(modTabbing::Hooked());
        }
        EXPECT_TRUE(modTabbing::Hooked());
    }
    EXPECT_FALSE(modTabbing::Hooked());
    int downs = 0;
    // A new listener after the last one has gone sets the hook again, and one key press is
    // reported once.
    KeyboardEvents again;
    again.KeyDown = [&](int&, int&) { ++downs; };
    QTest::keyClick(&edit, Qt::Key_Q);
    EXPECT_EQ(downs, 1);
}

} // namespace
