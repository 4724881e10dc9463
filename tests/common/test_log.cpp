#include "common/Log.h"
#include "common/TagText.h"
#include "common/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <regex>

using namespace common;

namespace {

TEST(SessionLog, AppendsLinesOfDateTimeAndText) {
    testsupport::TempFolder temp;
    const std::string log = temp.str() + "/SysLog.log";
    EXPECT_TRUE(AppendSessionLog(log, "Program Entry Point"));
    EXPECT_TRUE(AppendSessionLog(log, "Document = /home/u/a.kwf"));

    const std::string bytes = GetFileData(log);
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
    QLocale::setDefault(before);
    ASSERT_TRUE(written);
    const std::string bytes = GetFileData(log);
    EXPECT_TRUE(std::regex_match(bytes, std::regex(R"(\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2} -- Program Entry Point\r\n)")))
        << bytes;
}

TEST(SessionLog, AnUnwritableLogGivesFalse) {
    testsupport::TempFolder temp;
    EXPECT_FALSE(AppendSessionLog(temp.str() + "/missing/SysLog.log", "text"));
    EXPECT_FALSE(AppendSessionLog(temp.str(), "a folder is no log"));
    EXPECT_FALSE(AppendSessionLog("", "no path"));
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
    SetWorkingFolder(temp.str() + "/gone");
    EXPECT_NO_THROW(WriteErrorLog("nowhere to go"));
    SetWorkingFolder({});
    EXPECT_NO_THROW(WriteErrorLog("no working folder"));
    EXPECT_FALSE(QFile::exists("Errors.log"));
}

} // namespace
