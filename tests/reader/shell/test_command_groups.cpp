// One form filled through the real main window with a push button for each kind of command list:
// entering values, script checks, buttons and visibility with the option list, pages, a menu command
// and a web address. Fields are typed, buttons clicked with the mouse, every box and picker answered,
// and the values checked after saving, closing and reopening.
#include "tests/reader/shell/ShellFixture.h"
#include "tests/reader/shell/WebServer.h"

#include "reader/fillin/Pickers.h"
#include "reader/fillin/frmOptions.h"

#include "tests/reader/return/ModalWindows.h"
#include "tests/support/Waits.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTextBrowser>

namespace {

using common::MsgAnswer;
using modaltest::ModalWindows;
using shelltest::ShellTest;

std::string Button(int n, const std::string& caption, const std::string& formula) {
    return fixture::PushButton({.n = n, .caption = caption, .formula = formula, .top = 40 + 30 * n});
}

void Click(reader::frmMain& w, int index) {
    QTest::mouseClick(&w.Surface().cmd(index), Qt::LeftButton);
}

class CommandGroupsTest : public ShellTest {
protected:
    // Page 1: the fields and the buttons; page 2: one field. The web button goes to `address`.
    std::string GroupsForm(const std::string& address) {
        using namespace fixture;
        std::string controls;
        const char* names[] = {"Price", "Qty", "Total", "Note", "Who", "Due", "Spare"};
        for (int i = 0; i < 7; ++i)
            controls += TextBox(i + 1, names[i], "L", 100, 40, 40 + 40 * i, i + 1);
        controls += Button(1, "Work out",
                           "Calculate:[Total(0)]=[Price(0)]*[Qty(0)]|InsertText:Note(0)^[Qty(0)] items"
                           "|AppendText:Note(0)^ in all|InsertDate:Due(0)^Sortable"
                           "|SetControlPosition:Who(0)^40^150^320^21");
        controls += Button(2, "Sign",
                           "InputBoxToVariable:Names~Who is filling in?|InsertText:Who(0)^[SysVarSession]"
                           "|MacroStopCondition:Who(0)^equals^^true^Please give a name|ShowMessageBox:Thank you");
        controls += Button(3, "Tidy", "HideButton:Extra|SetControlVisibility:False^TextBox_7|OptionListBox:Extra^Sign");
        controls += Button(4, "Next page", "GUIDClear|PageNext");
        controls += Button(5, "Keep", "MenuFileSave");
        controls += Button(6, "Go on", "GoToHTTPAddress:" + address + "?who=[Who]");
        controls += Button(7, "Extra", "AppendText:Note(0)^, checked");
        return Form({PageText(controls, 768, 700), PageText(TextBox(1, "City", "L", 30, 40, 40, 1))});
    }
};

TEST_F(CommandGroupsTest, EveryKindOfCommandListRunsByClickAndItsValuesSurviveReopening) {
    using namespace fixture;
    const std::string site = folder.str() + "/site/";
    QDir().mkpath(QString::fromStdString(site + "forms"));
    const std::string next = Form({PageText(TextBox(1, "Arrived", "L", 30, 40, 40, 1))}, "Next.kwf");
    QFile::copy(QString::fromStdString(next), QString::fromStdString(site + "forms/Next.kwf"));
    shelltest::StaticServer server(QString::fromStdString(site));
    ASSERT_TRUE(server.started());

    const std::string path = GroupsForm(server.url("forms/Next.kwf"));
    reader::frmMain& w = StartWith(path);
    w.tmrPage->stop();
    ASSERT_TRUE(w.SurfaceLoaded());
    const std::string identity = w.Document()->DocumentGUID;
    ASSERT_FALSE(identity.empty());

    // Entering values: typed numbers, the calculation, texts, the picked date and a moved field.
    Type(1, "2.50");
    Type(2, "4");
    {
        ModalWindows windows;
        windows.then<reader::frmCalendar>([](reader::frmCalendar& c) {
            c.mv->setSelectedDate(QDate(2013, 3, 5));
            QTest::keyClick(&c, Qt::Key_Return);
        });
        Click(w, 1);
    }
    EXPECT_EQ(Text(3).Text(), "10");
    EXPECT_EQ(Text(4).Text(), "4 items in all");
    EXPECT_EQ(Text(6).Text(), "2013-03-05");
    EXPECT_EQ(Text(5).geometry(), QRect(40, 320, 150, 21));

    // Script checks: no answer stops the list with its message; an answer runs it to the end.
    {
        common::DialogScript script;
        script.answer(std::optional<QString>());
        script.answer(MsgAnswer::OK);
        Click(w, 2);
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].title, "Names");
        EXPECT_EQ(script.asked()[0].text, "Who is filling in?");
        EXPECT_EQ(script.asked()[1].text, "Please give a name");
        EXPECT_EQ(Text(5).Text(), "");
    }
    {
        common::DialogScript script;
        script.answer(std::optional<QString>("Ada"));
        script.answer(MsgAnswer::OK);
        Click(w, 2);
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[1].text, "Thank you");
        EXPECT_EQ(script.asked()[1].title.toStdString(), w.Document()->NameOfDocument());
        EXPECT_EQ(Text(5).Text(), "Ada");
    }

    // Buttons and visibility; the option list presses a button by its caption, hidden or not.
    Click(w, 3);
    EXPECT_TRUE(w.Surface().cmd(7).isHidden());
    EXPECT_TRUE(Text(7).isHidden());
    auto* options = w.findChild<reader::frmOptions*>("frmOptions");
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->LstOptions->count(), 2);
    options->LstOptions->setCurrentRow(0);
    QTest::mouseClick(options->cmdSelect, Qt::LeftButton);
    EXPECT_EQ(Text(4).Text(), "4 items in all, checked");
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.findChild<reader::frmOptions*>("frmOptions") == nullptr; },
                                testsupport::kGuardMs));

    // Pages: the identity is cleared and the next page shown; typed there, then back by the pager.
    Click(w, 4);
    EXPECT_TRUE(w.Document()->DocumentGUID.empty());
    ASSERT_EQ(w.Document()->CurrentPageNumber(), 2);
    Type(1, "Bergen");
    QTest::mouseClick(w.cmdFirst, Qt::LeftButton);
    ASSERT_EQ(w.Document()->CurrentPageNumber(), 1);

    // A menu command: Save, over the opened file, which asks nothing.
    {
        common::DialogScript script;
        Click(w, 5);
        EXPECT_EQ(script.asked().size(), 0u);
    }
    EXPECT_FALSE(w.Document()->IsDirty());

    window.reset();
    reader::frmMain& again = StartWith(path);
    again.tmrPage->stop();
    ASSERT_TRUE(again.SurfaceLoaded());
    EXPECT_EQ(Text(1).Text(), "2.50");
    EXPECT_EQ(Text(3).Text(), "10");
    EXPECT_EQ(Text(4).Text(), "4 items in all, checked");
    EXPECT_EQ(Text(5).Text(), "Ada");
    EXPECT_EQ(Text(6).Text(), "2013-03-05");
    EXPECT_EQ(Text(5).geometry(), QRect(40, 320, 150, 21));
    EXPECT_TRUE(again.Surface().cmd(7).isHidden());
    EXPECT_TRUE(Text(7).isHidden());
    EXPECT_FALSE(again.Surface().cmd(3).isHidden());
    // A copy saved without an identity gets a new one when it is opened.
    EXPECT_FALSE(again.Document()->DocumentGUID.empty());
    EXPECT_NE(again.Document()->DocumentGUID, identity);
    QTest::mouseClick(again.cmdNext, Qt::LeftButton);
    ASSERT_EQ(again.Document()->CurrentPageNumber(), 2);
    EXPECT_EQ(Text(1).Text(), "Bergen");
    QTest::mouseClick(again.cmdFirst, Qt::LeftButton);

    // A web address filled with a field: the form it names is downloaded and opened.
    again.SkipInternetTestOnce = true;
    Click(again, 6);
    EXPECT_EQ(again.cboAddress->currentText().toStdString(), server.url("forms/Next.kwf") + "?who=Ada");
    ASSERT_TRUE(QTest::qWaitFor(
        [&again] { return again.SurfaceLoaded() && again.Document()->NameOfDocument() == "next.kwf"; },
        testsupport::kGuardMs));
    EXPECT_EQ(Text(1).FieldName(), "Arrived");
}

TEST_F(CommandGroupsTest, F1AnywhereInTheOptionListShowsItsOwnHelpPage) {
    reader::frmMain& w = StartWith(GroupsForm("http://127.0.0.1:1/none.kwf"));
    w.tmrPage->stop();
    Click(w, 3);
    auto* options = w.findChild<reader::frmOptions*>("frmOptions");
    ASSERT_NE(options, nullptr);
    QWidget* const targets[] = {options->LstOptions, options->cmdSelect, options};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        if (auto* help = w.findChild<QDialog*>("frmHelp")) {
            help->hide();
            help->findChild<QTextBrowser*>("brwHelp")->setSource(QUrl());
        }
        QTest::keyClick(target, Qt::Key_F1);
        auto* help = w.findChild<QDialog*>("frmHelp");
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->findChild<QTextBrowser*>("brwHelp")->source().fileName(), "fillwright_options.html");
        EXPECT_TRUE(options->isVisible()); // help leaves the list open
    }
    // Other keys are the list's own: nothing is pressed and no help shows.
    w.findChild<QDialog*>("frmHelp")->hide();
    QTest::keyClick(options->LstOptions, Qt::Key_Down);
    EXPECT_FALSE(w.findChild<QDialog*>("frmHelp")->isVisible());
    EXPECT_EQ(Text(4).Text(), "");
}

} // namespace
