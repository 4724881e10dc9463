// The launcher: NO explains how to start the reader later; YES starts the reader of its own folder and
// ends, or says why it could not.
#include "helpers/startwright/frmScript.h"

#include "tests/support/TempFolder.h"
#include "tests/support/Waits.h"

#include "common/dialogs/Dialogs.h"

#include <QDeadlineTimer>
#include "tests/support/WindowCheck.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using helpers::frmScript;

namespace {

TEST(Startwright, NoLeavesOnlyOkAndTheTextAboutTheIcon) {
    testsupport::TempFolder folder;
    frmScript window(folder.path() + "/");
    window.show();
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.txtMsg->toPlainText(), "Do you want to start the program now?");
    QTest::mouseClick(window.cmdNo, Qt::LeftButton);
    EXPECT_EQ(window.txtMsg->toPlainText(),
              "To start the program in the future, please double-click on the yellow and "
              "blue icon on your desktop.");
    EXPECT_EQ(window.windowTitle(), "Launch Declined");
    EXPECT_TRUE(window.cmdOK->isVisible());
    EXPECT_FALSE(window.cmdYes->isVisible() || window.cmdNo->isVisible());
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// The question and the text about the icon both show whole in the window's fixed size, with no scroll bar.
TEST(Startwright, BothTextsShowWholeInTheFixedWindow) {
    testsupport::TempFolder folder;
    frmScript window(folder.path() + "/");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(testsupport::WindowFindings(&window), std::vector<std::string>{});
    QTest::mouseClick(window.cmdNo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::WindowFindings(&window), std::vector<std::string>{});
    EXPECT_EQ(window.size(), QSize(303, 115));
}

TEST(Startwright, YesStartsTheReaderBesideItMinimised) {
    testsupport::TempFolder folder;
    // A stand-in reader that leaves a mark of its start holding its arguments, one a line.
    QFile reader(folder.file("fillwright"));
    ASSERT_TRUE(reader.open(QIODevice::WriteOnly));
    reader.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + folder.file("args") + "'\nmv '" + folder.file("args") +
                  "' '" + folder.file("started") + "'\n")
                     .toUtf8());
    reader.close();
    reader.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    common::DialogScript dialogs;
    frmScript window(folder.path() + "/");
    window.show();
    QTest::mouseClick(window.cmdYes, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    // The reader runs on its own; its mark is looked for until it is there, a guard bounding the wait.
    for (const QDeadlineTimer deadline(testsupport::kGuardMs);
         !QFile::exists(folder.file("started")) && !deadline.hasExpired();)
        QThread::msleep(20);
    QFile mark(folder.file("started"));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    EXPECT_EQ(mark.readAll(), "-m\n") << "the reader's start option for a minimised window";
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_FALSE(window.failed());
}

TEST(Startwright, YesWithoutTheReaderSaysSoAndEnds) {
    testsupport::TempFolder folder;
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    frmScript window(folder.path() + "/");
    window.show();
    QTest::mouseClick(window.cmdYes, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("fillwright")) << dialogs.asked()[0].text.toStdString();
    // It says what happened and what to do, in words of its own, not the question's title or a folder.
    EXPECT_EQ(dialogs.asked()[0].title, "Fillwright Not Found");
    EXPECT_TRUE(dialogs.asked()[0].text.contains("make run PROGRAM=fillwright"));
    EXPECT_FALSE(dialogs.asked()[0].text.contains(folder.path())) << dialogs.asked()[0].text.toStdString();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.failed()) << "nothing started: the program ends with a failure";
}

} // namespace
