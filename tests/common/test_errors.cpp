// The error convention: the box, the log line, and the resume tool's clipboard variant.
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <stdexcept>
#include <system_error>
#include <thread>

using namespace common;

namespace {

// Sends errors through ReportError, ReportNumberedError and Guarded under each error style and
// checks what is left behind in the box, the log and the clipboard. The fixture gives each test
// its own working folder and dialog script, and puts the error settings back afterwards because
// they outlive a test. A test sets its style and scripts its answers first, then reports, then
// reads asked() and the files. An unreadable file reads as empty here, so a log that was not
// written shows up as a mismatch.
std::string ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

class ErrorConvention : public ::testing::Test {
protected:
    void SetUp() override {
        // Errors.log is written in the working folder, so each test starts without one.
        SetWorkingFolder(folder.str() + "/");
        saved = GetErrorSettings();
        script.onUnanswered = [](const DialogRequest& r) {
            ADD_FAILURE() << DescribeRequest(r).toStdString();
        };
    }
    void TearDown() override { SetErrorSettings(saved); }

    testsupport::TempFolder folder;
    ErrorSettings saved;
    DialogScript script;
};

} // namespace

TEST_F(ErrorConvention, ErrorsLogStyleShowsTheBoxAndAppendsTheEntry) {
    SetErrorSettings({ErrorStyle::ErrorsLog, {}});
    script.answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    ReportError("mnuHelpAbout_Click", "File not found");
    ReportError("Form_Load", "Caf\xE9 closed"); // bytes of the code page, shown as a person reads them

    ASSERT_EQ(script.asked().size(), 2u);
    const DialogRequest& box = script.asked()[0];
    EXPECT_EQ(box.title, "Error in mnuHelpAbout_Click");
    EXPECT_EQ(box.text, "File not found");
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("Caf\u00E9 closed"));
    // The log keeps the raw byte E9 that the box shows as U+00E9, and each entry ends with three
    // line breaks.
    EXPECT_EQ(ReadBytes(folder.file("Errors.log")), "Error in mnuHelpAbout_Click: File not found\r\n\r\n\r\n"
                                                    "Error in Form_Load: Caf\xE9 closed\r\n\r\n\r\n");
}

TEST_F(ErrorConvention, SessionLogStyleAppendsADatedLineToTheConfiguredLog) {
    const std::string log = folder.str() + "/SysLog.log";
    SetErrorSettings({ErrorStyle::SessionLog, log});
    script.answer(MsgAnswer::OK);
    ReportError("cmdReturn_Click", "Permission denied");

    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in cmdReturn_Click");
    const std::string text = ReadBytes(QString::fromStdString(log));
    const std::string tail = " -- Error in cmdReturn_Click: Permission denied\r\n";
    // With a shorter text the unsigned subtraction below would wrap and substr would throw.
    // Strictly greater also demands something in front of the tail, where the date belongs.
    ASSERT_GT(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The first line feed being the last byte means there is no other.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    EXPECT_FALSE(QFile::exists(folder.file("Errors.log")));
}

TEST_F(ErrorConvention, ResumeToolStyleCopiesToTheClipboardAndLogsNothing) {
    const std::string log = folder.str() + "/SysLog.log";
    // A usable log path is set on purpose: that no file appears is then due to the style and not
    // to a missing path.
    SetErrorSettings({ErrorStyle::ResumeTool, log});
    script.answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    ReportError("cboTables_Click", "Type mismatch", 13);
    ReportNumberedError(91, "Object variable not set");

    ASSERT_EQ(script.asked().size(), 2u);
    const DialogRequest& box = script.asked()[0];
    EXPECT_EQ(box.title, "Error # 13 in cboTables_Click.");
    EXPECT_EQ(box.text,
              "Type mismatch\r\n\r\nThis message has been saved to the clipboard for your convenience."
              "\r\n\r\nProcedure Terminating.");
    EXPECT_EQ(box.icon, MsgIcon::Critical);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    EXPECT_EQ(script.asked()[1].title, "Error # 91");
    // The second report has replaced the first on the clipboard, and number and text are joined
    // without a separator.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "91Object variable not set");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(log)));
    EXPECT_FALSE(QFile::exists(folder.file("Errors.log")));
}

TEST_F(ErrorConvention, AnUnwritableLogLeavesTheBoxAndNeverThrows) {
    for (ErrorStyle style : {ErrorStyle::SessionLog, ErrorStyle::ErrorsLog}) {
        // Neither folder exists, so the configured log and the Errors.log of the working folder
        // both fail to open.
        SetErrorSettings({style, folder.str() + "/missing/folder/SysLog.log"});
        SetWorkingFolder(folder.str() + "/missing/folder/");
        script.answer(MsgAnswer::OK);
        EXPECT_NO_THROW(ReportError("Save", "Disk full"));
    }
    // The script lives through both passes, so the two boxes add up here.
    EXPECT_EQ(script.asked().size(), 2u);
}

TEST_F(ErrorConvention, GuardedReportsWhatEscapesTheBody) {
    // This style puts the error number in the title, which lets the test see the number Guarded
    // chose.
    SetErrorSettings({ErrorStyle::ResumeTool, {}});
    script.answer(MsgAnswer::OK).answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    EXPECT_FALSE(Guarded("LoadList", [] { throw std::runtime_error("Subscript out of range"); }));
    EXPECT_FALSE(Guarded(
        "OpenFile", [] { throw std::system_error(std::make_error_code(std::errc::permission_denied)); }));
    // An int is no std::exception, so it has to be caught separately; its value is not taken for
    // an error number and the title says 0.
    EXPECT_FALSE(Guarded("Odd", [] { throw 42; }));
    // A body that returns normally gives true and shows no box, hence three requests for four
    // calls.
    EXPECT_TRUE(Guarded("Quiet", [] {}));

    ASSERT_EQ(script.asked().size(), 3u);
    EXPECT_EQ(script.asked()[0].title, "Error # 0 in LoadList.");
    EXPECT_TRUE(script.asked()[0].text.startsWith("Subscript out of range\r\n"));
    EXPECT_EQ(script.asked()[1].title, QStringLiteral("Error # %1 in OpenFile.").arg(EACCES));
    EXPECT_EQ(script.asked()[2].title, "Error # 0 in Odd.");
}

// Reports made on a helper thread are held there and shown, in their order, only when the main thread
// replays them; the main thread's own reports are shown at once meanwhile.
TEST_F(ErrorConvention, ACollectorHoldsAHelperThreadsReportsUntilReplayed) {
    SetErrorSettings({ErrorStyle::ErrorsLog, {}});
    // Declared outside the thread because the collector ends with the lambda; it is read only
    // after join, when the helper can no longer write to it.
    std::vector<HeldReport> held;
    std::thread helper([&] {
        // Made on the helper itself, before its first report, since it holds the reports of the
        // thread it lives on.
        ReportCollector collector;
        ReportError("ParsePageControls", "Page 2: bad size");
        ReportError("GetPrimaryTable", "The row list is shorter than the table list", 9);
        held = collector.Take();
    });
    helper.join();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(script.asked().empty()) << "nothing is shown from the helper";
    EXPECT_FALSE(QFile::exists(folder.file("Errors.log")));

    script.answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    // Replaying on the main thread takes the usual way of the current style, so the boxes and the
    // log entries both appear only now.
    ReportCollector::Replay(held);
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].title, "Error in ParsePageControls");
    EXPECT_EQ(script.asked()[1].text, "The row list is shorter than the table list");
    // The number 9 given with the second report appears nowhere in the log, as this style writes
    // only the routine and the text.
    EXPECT_EQ(ReadBytes(folder.file("Errors.log")),
              "Error in ParsePageControls: Page 2: bad size\r\n\r\n\r\n"
              "Error in GetPrimaryTable: The row list is shorter than the table list\r\n\r\n\r\n");
}
