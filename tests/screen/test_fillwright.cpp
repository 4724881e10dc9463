// Fillwright on the screen with a form that names a LAN folder and an FTP server: the first-start
// questions have the focus, the form opens, is filled and saved; the return dialog opens above the
// reader, its close button takes it away and the reader's File menu answers at once; a return by LAN
// folder closes the dialog by itself; closing the reader ends it.
#include "tests/screen/Screen.h"

#include "tests/reader/document/FormFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

constexpr const char* kReturn = "Please select a return method";

} // namespace

TEST(FillwrightOnScreen, AFormIsFilledSavedReturnedByLanAndTheReaderEnds) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home, lan;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    const std::string compiled = fixture::CompileForm(
        {fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))}, "Intake", 1, {}, {},
        [&](designer::ActiveDocument& d) {
            d.SetReturnLANAddress(lan.str());
            d.SetReturnFTPAddress("127.0.0.1:1");
        });
    QDir().mkpath(home.path() + "/Forms");
    const QString form = home.path() + "/Forms/Survey.kwf";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(compiled), form));
    const QByteArray before = [&] {
        QFile f(form);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    const auto main = WaitForWindow(x, "Survey.kwf");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "not in front\n" << SaveShot(x);

    // Into the form's one text box, near the top left of the page, and saved over the opened file.
    x.Click(main->rect.topLeft() + QPoint(287, 95));
    x.Type("Paris");
    x.Key("ctrl+s");
    EXPECT_TRUE(WaitUntil([&] {
        QFile f(form);
        return f.open(QIODevice::ReadOnly) && f.readAll() != before;
    })) << "not saved\n" << SaveShot(x);
    EXPECT_FALSE(x.Find("Potential Conflict")) << SaveShot(x);

    // Two channels: the dialog waits for a choice, above the reader and with the focus.
    x.Key("ctrl+r");
    auto dialog = WaitForWindow(x, kReturn);
    ASSERT_TRUE(dialog) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return InFrontOf(x, *dialog, *main).empty(); }, 10000))
        << ::testing::PrintToString(InFrontOf(x, *dialog, *main)) << "\n" << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    // Its close button takes it away, and the reader's File menu opens at once.
    x.Close(dialog->id);
    ASSERT_TRUE(WaitForNoWindow(x, kReturn, 10000)) << "the close button did nothing\n" << SaveShot(x);
    const std::size_t windows = x.Windows().size();
    x.Key("alt+f");
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() > windows; }, 10000)) << "the File menu did not open\n"
                                                                               << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() == windows; }, 10000)) << SaveShot(x);

    // LAN chosen and sent: the dialog closes by itself once the copy is there.
    x.Key("ctrl+r");
    dialog = WaitForWindow(x, kReturn);
    ASSERT_TRUE(dialog) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == dialog->id; }, 10000)) << SaveShot(x);
    x.Key("space"); // the first option, LAN, has the focus
    // "Return to Sender", at the left of the row along the bottom.
    x.Click(dialog->rect.topLeft() + QPoint(78, dialog->rect.height() - 22));
    EXPECT_TRUE(WaitForNoWindow(x, kReturn, 20000)) << "the dialog stayed after the return\n" << SaveShot(x);
    EXPECT_EQ(QDir(lan.path()).entryList(QDir::Files).size(), 1) << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << "the reader lost the focus\n"
                                                                           << SaveShot(x);

    x.Close(main->id);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}
