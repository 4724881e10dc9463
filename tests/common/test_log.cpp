/*
 * Checks two logs by appending to them and reading the files back: the session log, whose lines
 * carry a date and time and which a SessionLogHold can hold, and the error log, Errors.log in the
 * working folder, whose entries have no stamp. The session stamp follows the default locale and
 * the error log follows the working folder. Both are process-wide, so a test that changes one puts
 * it back.
 */
#include "common/Log.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace common;

namespace {

TEST(SessionLog, AppendsLinesOfDateTimeAndText) {
    testsupport::TempFolder temp;
    const std::string log = temp.str() + "/SysLog.log";
    EXPECT_TRUE(AppendSessionLog(log, "Program Entry Point"));
    EXPECT_TRUE(AppendSessionLog(log, "Document = /home/u/a.kwf"));

    const std::string bytes = GetFileData(log);
    // The clock is not fixed, so the stamp is matched by its shape. Slashes and AM or PM presume
    // that the default locale writes dates the American way, as the C locale does here.
    const std::string stamp = R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM) -- )";
    const std::regex whole(stamp + "Program Entry Point\r\n" + stamp + "Document = /home/u/a\\.kwf\r\n");
    EXPECT_TRUE(std::regex_match(bytes, whole)) << bytes;
}

TEST(SessionLog, TheStampFollowsTheUsersDateSettings) {
    testsupport::TempFolder temp;
    const std::string log = temp.str() + "/SysLog.log";
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool written = AppendSessionLog(log, "Program Entry Point");
    // Put back before the assertion below, which would otherwise leave the test early with the
    // German locale still set for later tests.
    QLocale::setDefault(before);
    ASSERT_TRUE(written);
    const std::string bytes = GetFileData(log);
    EXPECT_TRUE(std::regex_match(bytes, std::regex(R"(\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2} -- Program Entry Point\r\n)")))
        << bytes;
}

// A missing parent folder is not created. Each failure is told by the return value, not by an
// exception.
TEST(SessionLog, AnUnwritableLogGivesFalse) {
    testsupport::TempFolder temp;
    EXPECT_FALSE(AppendSessionLog(temp.str() + "/missing/SysLog.log", "text"));
    EXPECT_FALSE(AppendSessionLog(temp.str(), "a folder is no log"));
    EXPECT_FALSE(AppendSessionLog("", "no path"));
}

// The texts of the lines of a log, without their stamps.
std::vector<std::string> Texts(const std::string& bytes) {
    std::vector<std::string> texts;
    for (std::size_t at = 0; at < bytes.size();) {
        // For a last line without CR LF, end is npos: substr then takes all that is left, and the
        // loop stops because at is set to the size.
        const std::size_t end = bytes.find("\r\n", at);
        const std::string line = bytes.substr(at, end - at);
        // Each line must hold " -- ", which is four characters long. The first one is used, so a
        // later one stays part of the text.
        texts.push_back(line.substr(line.find(" -- ") + 4));
        at = end == std::string::npos ? bytes.size() : end + 2;
    }
    return texts;
}

// A held log keeps the lines in the order they were appended: the held file's own lines, those that
// reach it under another spelling of its path, and those of other logs meanwhile.
TEST(SessionLog, AHeldLogKeepsEveryLineInOrder) {
    testsupport::TempFolder temp;
    const std::string log = temp.str() + "/SysLog.log", sameFile = temp.str() + "/./SysLog.log",
                      other = temp.str() + "/Other.log";
    ASSERT_TRUE(AppendSessionLog(log, "before"));
    {
        SessionLogHold hold(log);
        SessionLogHold second(other); // one file at a time: the other log is written line by line
        EXPECT_TRUE(AppendSessionLog(log, "held 1"));
        EXPECT_TRUE(AppendSessionLog(other, "other 1"));
        // Read while both holds are alive: the line for the other log must already be in its file.
        EXPECT_EQ(Texts(GetFileData(other)), std::vector<std::string>{"other 1"});
        EXPECT_TRUE(AppendSessionLog(sameFile, "by another name"));
        EXPECT_TRUE(AppendSessionLog(log, "held 2"));
        // Closing brings the held lines to the file, so they can be read while the hold object
        // still lives. An append after that works as it does without a hold.
        hold.Close();
        EXPECT_EQ(Texts(GetFileData(log)),
                  (std::vector<std::string>{"before", "held 1", "by another name", "held 2"}));
        EXPECT_TRUE(AppendSessionLog(log, "after"));
    }
    EXPECT_EQ(Texts(GetFileData(log)),
              (std::vector<std::string>{"before", "held 1", "by another name", "held 2", "after"}));
    EXPECT_FALSE(AppendSessionLog(temp.str() + "/missing/SysLog.log", "text"));
    // A hold on a path that cannot be opened is made without complaint; the append under it still
    // reports the failure.
    SessionLogHold unopened(temp.str() + "/missing/SysLog.log");
    EXPECT_FALSE(AppendSessionLog(temp.str() + "/missing/SysLog.log", "text"));
}

// A run killed while it holds its log loses at most its last second of lines.
TEST(SessionLog, AHeldLogReachesTheFileWithinASecond) {
    testsupport::TempFolder temp;
    const std::string log = temp.str() + "/SysLog.log";
    SessionLogHold hold(log);
    EXPECT_TRUE(AppendSessionLog(log, "first"));
    // The wait puts the second append past the second that a line may be kept back. The file is
    // read with the hold still open, so closing cannot be what brought the lines there.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_TRUE(AppendSessionLog(log, "second"));
    EXPECT_EQ(Texts(GetFileData(log)), (std::vector<std::string>{"first", "second"}));
}

TEST(ErrorsLog, EachEntryIsFollowedByThreeLineEnds) {
    testsupport::TempFolder temp;
    SetWorkingFolder(temp.str());
    WriteErrorLog("Program Entry Point");
    WriteErrorLog("Error in mnuHelpAbout_Click: File not found");
    EXPECT_EQ(GetFileData(temp.str() + "/Errors.log"),
              "Program Entry Point\r\n\r\n\r\nError in mnuHelpAbout_Click: File not found\r\n\r\n\r\n");
    SetWorkingFolder({});
}

TEST(ErrorsLog, NeverFailsItsCaller) {
    testsupport::TempFolder temp;
    // The folder is never created, so the entry has nowhere to go and the failure must stay inside
    // the call.
    SetWorkingFolder(temp.str() + "/gone");
    EXPECT_NO_THROW(WriteErrorLog("nowhere to go"));
    SetWorkingFolder({});
    EXPECT_NO_THROW(WriteErrorLog("no working folder"));
    // Without a working folder the entry must not land in the directory the process happens to run
    // in.
    EXPECT_FALSE(QFile::exists("Errors.log"));
}

} // namespace
