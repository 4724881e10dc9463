/*
 * Checks how values between <NAME> and </NAME> are read and replaced, how page and control tags
 * are picked out of such text, and a handful of file, path, text and waiting helpers. The tag
 * routines run through tables of cases, where a read and the matching write are held to the same
 * idea of which block is meant. Several routines give an empty string both for nothing found and
 * for a failure; what separates the two is a report to one failure reporter shared by all threads.
 * A test that sets that reporter must clear it before it ends, which Reports does by its lifetime.
 */
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "tests/support/TempFolder.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <thread>

using namespace common;

namespace {

// Collects what the tag routines report, and removes the reporter again when the test ends.
class Reports {
public:
    // The reporter keeps a pointer to this object, so the object must not be copied or moved while
    // it is installed. The vector has no lock: a test with a second thread joins it before
    // reading.
    Reports() {
        SetFailureReporter([this](const std::string& routine, const std::string& description) {
            routines.push_back(routine);
            EXPECT_FALSE(description.empty());
        });
    }
    // Without this the reporter would outlive the object, and the next failure in a later test
    // would write into freed memory.
    ~Reports() { SetFailureReporter(nullptr); }
    std::vector<std::string> routines;
};

// Serves both readers: name is one tag name for GetValue and a path of names parted by | for
// GetDeepValue. The field reported tells a failure from a plain absence, since both give an empty
// value.
struct ReadCase {
    const char* what;
    std::string name;
    std::string text;
    std::string value;
    bool reported;
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the case's words
// instead of a dump of its bytes.
std::ostream& operator<<(std::ostream& os, const ReadCase& c) {
    return os << c.what;
}

class GetValueTest : public testing::TestWithParam<ReadCase> {};

// The value runs from the first opening tag to the first closing tag in the text, with no count of
// nesting: <A><A>x</A></A> gives <A>x. In </A><A>x</A> the first closing tag stands before the
// opening one, which is reported as a failure; a tag that is simply absent is not.
TEST_P(GetValueTest, ReadsTheFirstBlockOfExactlyThatName) {
    const ReadCase& c = GetParam();
    Reports reports;
    EXPECT_EQ(GetValue(c.name, c.text), c.value);
    if (c.reported)
        EXPECT_EQ(reports.routines, std::vector<std::string>{"modMain_GetValue"});
    else
        EXPECT_TRUE(reports.routines.empty());
}

// The last case gives its lengths by hand because a NUL would end the literal early: 3 bytes of
// opening tag, 6 of value and 4 of closing tag make 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetValueTest,
    testing::Values(ReadCase{"inner block", "B", "<A><B>1</B></A>", "1", false},
                    ReadCase{"names match case-sensitively", "b", "<B>1</B>", "", false},
                    ReadCase{"first of two blocks", "B", "<B>1</B><B>2</B>", "1", false},
                    ReadCase{"not inside a longer name", "PAGE_1", "<PAGE_10>x</PAGE_10><PAGE_1>y</PAGE_1>",
                             "y", false},
                    ReadCase{"not the tail of a longer name", "NAME",
                             "<DATABASE_NAME>d</DATABASE_NAME><NAME>n</NAME>", "n", false},
                    ReadCase{"nested blocks of one name", "A", "<A><A>x</A></A>", "<A>x", false},
                    ReadCase{"closing tag before opening tag", "A", "</A><A>x</A>", "", true},
                    ReadCase{"closing tag missing", "A", "<A>x", "", false},
                    ReadCase{"opening tag missing", "B", "abc</B>", "", false},
                    ReadCase{"empty block", "A", "<A></A>", "", false},
                    ReadCase{"value holding its closing tag", "Text", "<Text>a</Text>b</Text>", "a", false},
                    ReadCase{"empty name is an ordinary name", "", "x<>e</>", "e", false},
                    ReadCase{"empty text", "A", "", "", false},
                    ReadCase{"bytes of every value", "V", std::string("<V>\0\xff\r\n|^</V>", 13),
                             std::string("\0\xff\r\n|^", 6), false}));

class GetDeepValueTest : public testing::TestWithParam<ReadCase> {};

// Here the closing tag is sought after the innermost opening tag, so </A><A>x</A> gives x where
// GetValue fails. A parent's closing tag does not bound the search: A|C in <A></A><C>1</C> gives
// 1.
TEST_P(GetDeepValueTest, SeeksEachLevelAfterTheOneBefore) {
    const ReadCase& c = GetParam();
    Reports reports;
    EXPECT_EQ(GetDeepValue(c.name, c.text), c.value);
    if (c.reported)
        EXPECT_EQ(reports.routines, std::vector<std::string>{"modMain_GetDeepValue"});
    else
        EXPECT_TRUE(reports.routines.empty());
}

// Names between the bars are taken as they stand, blanks included. An absent level or a missing
// closing tag gives an empty value without a report; in this table the empty path alone is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetDeepValueTest,
    testing::Values(
        ReadCase{"element and property", "TextBox_3|Top",
                 "<TextBox_1><Top>5</Top></TextBox_1><TextBox_3><Top>90</Top></TextBox_3>", "90", false},
        ReadCase{"nested blocks of one name", "A|A", "<A><A>x</A></A>", "x", false},
        ReadCase{"closing tag sought after the opening tag", "A", "</A><A>x</A>", "x", false},
        ReadCase{"inner level after its parent", "A|B", "<B>out</B><A><B>in</B></A>", "in", false},
        ReadCase{"absent middle level", "A|X|C", "<A><C>1</C></A>", "", false},
        ReadCase{"level found outside its parent", "A|C", "<A></A><C>1</C>", "1", false},
        ReadCase{"closing tag missing", "A|B", "<A><B>1", "", false},
        ReadCase{"levels are not trimmed", "A| B", "<A><B>1</B></A>", "", false},
        ReadCase{"empty path", "", "<A>x</A>", "", true}));

// Text that must stay as it was has result equal to text. The field replaced is read by the
// SetDeepValue test alone and defaults to true, so the other table leaves it out.
struct WriteCase {
    const char* what;
    std::string name;
    std::string text;
    std::string value;
    std::string result;
    bool replaced = true;
};

std::ostream& operator<<(std::ostream& os, const WriteCase& c) {
    return os << c.what;
}

class SetValueTest : public testing::TestWithParam<WriteCase> {};

// The replaced stretch is the one GetValue would return, so with nested A blocks the inner opening
// tag goes too: <A><A>x</A></A> becomes <A>v</A></A>. Where GetValue reports a closing tag that
// comes too early, SetValue changes nothing and reports nothing.
TEST_P(SetValueTest, ReplacesOnlyWhatGetValueReads) {
    const WriteCase& c = GetParam();
    Reports reports;
    std::string text = c.text;
    SetValue(text, c.name, c.value);
    EXPECT_EQ(text, c.result);
    EXPECT_TRUE(reports.routines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetValueTest,
    testing::Values(WriteCase{"first of two blocks", "B", "<B>1</B><B>2</B>", "9", "<B>9</B><B>2</B>"},
                    WriteCase{"nested blocks of one name", "A", "<A><A>x</A></A>", "v", "<A>v</A></A>"},
                    WriteCase{"closing tag before opening tag", "A", "</A><A>x</A>", "v", "</A><A>x</A>"},
                    WriteCase{"closing tag missing", "A", "<A>x", "v", "<A>x"},
                    WriteCase{"opening tag missing", "B", "abc</B>", "v", "abc</B>"},
                    WriteCase{"empty block", "A", "<A></A>", "x", "<A>x</A>"},
                    WriteCase{"not inside a longer name", "PAGE_1", "<PAGE_10>a</PAGE_10><PAGE_1>b</PAGE_1>",
                              "c", "<PAGE_10>a</PAGE_10><PAGE_1>c</PAGE_1>"},
                    WriteCase{"value emptied", "A", "x<A>long value</A>y", "", "x<A></A>y"}));

class SetDeepValueTest : public testing::TestWithParam<WriteCase> {};

// True means the place was found, not that the text changed: writing v over v still returns true.
TEST_P(SetDeepValueTest, ReplacesOnlyWhatGetDeepValueReads) {
    const WriteCase& c = GetParam();
    std::string text = c.text;
    // SetValue takes the text first, this one last. Name and value are both strings, so swapping
    // them still compiles.
    const bool replaced = SetDeepValue(c.name, c.value, text);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(replaced, c.replaced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetDeepValueTest,
    testing::Values(WriteCase{"inner level after its parent", "A|B", "<B>o</B><A><B>i</B></A>", "v",
                              "<B>o</B><A><B>v</B></A>"},
                    WriteCase{"nested blocks of one name", "A|A", "<A><A>x</A></A>", "v", "<A><A>v</A></A>"},
                    WriteCase{"absent middle level", "A|X|C", "<A><C>1</C></A>", "v", "<A><C>1</C></A>",
                              false},
                    WriteCase{"closing tag missing", "A|B", "<A><B>1", "v", "<A><B>1", false},
                    WriteCase{"same value again", "A", "<A>v</A>", "v", "<A>v</A>"}));

TEST(SetDeepValue, EmptyPathShowsOneMessageAndChangesNothing) {
    DialogScript script;
    // The answer is queued before the call that shows the message. Unlike GetDeepValue, which
    // reports an empty path to the reporter, SetDeepValue tells the user.
    script.answer(MsgAnswer::OK);
    std::string text = "<A>x</A>";
    EXPECT_FALSE(SetDeepValue("", "v", text));
    EXPECT_EQ(text, "<A>x</A>");
    // An ASSERT, since the lines below index the first entry.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].kind, DialogKind::Message);
    EXPECT_EQ(script.asked()[0].buttons, MsgButtons::OK);
    EXPECT_FALSE(script.asked()[0].text.isEmpty());
}

TEST(FailureReporter, AThrowingReporterStillGivesTheEmptyValue) {
    // An exception from the reporter must not reach whoever asked for a value. No Reports object
    // is used here, so the reporter is cleared by hand at the end.
    SetFailureReporter(
        [](const std::string&, const std::string&) { throw std::runtime_error("log is gone"); });
    EXPECT_EQ(GetValue("A", "</A><A>x</A>"), "");
    EXPECT_EQ(GetDeepValue("", "<A>x</A>"), "");
    SetFailureReporter(nullptr);
}

// Failures met while a quiet scope stands on a thread are noted for it and reported by no one; those of
// other threads meanwhile, and of the thread once the scope is gone, are reported as ever.
TEST(FailureReporter, AQuietScopeNotesItsThreadsFailuresAndReportsNone) {
    Reports reports;
    {
        const QuietFailures quiet;
        EXPECT_FALSE(quiet.Met());
        // The scope covers its own thread alone: this failure goes to Reports and makes the count
        // 1. The join makes sure it has happened before Met and the count are read.
        std::thread([] { EXPECT_EQ(GetValue("A", "</A><A>x</A>"), ""); }).join();
        EXPECT_FALSE(quiet.Met());
        EXPECT_EQ(reports.routines.size(), 1u);
        EXPECT_EQ(GetValue("A", "</A><A>x</A>"), "");
        EXPECT_EQ(GetDeepValue("", "<A>x</A>"), "");
        EXPECT_TRUE(quiet.Met());
        // Still 1: the two failures on this thread were noted by the scope and not passed on.
        EXPECT_EQ(reports.routines.size(), 1u);
    }
    const QuietFailures again;
    EXPECT_FALSE(again.Met()); // a new scope starts with nothing met
    {
        const QuietFailures inner;
        GetValue("A", "</A><A>x</A>");
    }
    EXPECT_TRUE(again.Met()); // what an inner scope met is met by the scope around it
    EXPECT_EQ(reports.routines.size(), 1u);
}

// The number comes from the last closing page tag by position, neither the highest number nor a
// count of tags: 1, 3, 2 gives 2, and a lone </PAGE_12> gives 12. A closing PAGE_HEADER tag is
// passed over even when it comes last.
TEST(GetPageCount, GivesTheNumberOfTheLastPageTag) {
    const struct {
        std::string text;
        int count;
    } cases[] = {
        {"<PAGE_1>a</PAGE_1><PAGE_2>b</PAGE_2><PAGE_3>c</PAGE_3>", 3},
        {"</PAGE_1></PAGE_3></PAGE_2>", 2},
        {"<PAGE_1><PAGE_HEADER>h</PAGE_HEADER></PAGE_1><PAGE_HEADER></PAGE_HEADER>", 1},
        {"</PAGE_12>", 12},
        {"</PAGE_32767>", 32767},
        {"no pages at all", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPageCount(c.text), c.count) << c.text;
}

// Damage is thrown here, not reported and turned into an empty result. A sound </PAGE_1> does not
// make up for a broken tag after it, and 32768 is one past the highest number taken.
TEST(GetPageCount, DamagedPageTagsReachTheCaller) {
    for (const std::string text : {"</PAGE_1></PAGE_2", "</PAGE_1x>", "</PAGE_32768>", "</PAGE_1></PAGE_"})
        EXPECT_THROW(GetPageCount(text), std::runtime_error) << text;
}

TEST(ListControlTags, TakesOpeningLinesOfTheElevenKinds) {
    const std::vector<std::string> lines = {
        "\t<TextBox_3>",
        "\t\t<Top>10</Top>",
        "\t</TextBox_3>",
        "\t<FreeLine_1>p</FreeLine_1>",
        "\t<TEXTBOX_4>",
        "\t<PushButton_2>",
        "<GridBox_1><Rows>2</Rows>",
    };
    // Each line taken loses its angle brackets, keeps its leading tab and the rest of its text,
    // and ends with a bar; so <GridBox_1><Rows>2</Rows> becomes GridBox_1Rows2/Rows. TEXTBOX_4 is
    // left out because case counts.
    EXPECT_EQ(ListControlTags(lines), "\tTextBox_3|\tPushButton_2|GridBox_1Rows2/Rows|");
    EXPECT_EQ(ListControlTags({}), "");
}

TEST(GetFileData, ReadsEveryByteAndReportsAMissingFile) {
    testsupport::TempFolder temp;
    std::string bytes;
    // All 256 byte values, so a NUL must not end the data and line ends must not be converted.
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    bytes += "\r\n\x1a tail";
    const std::string full = temp.str() + "/bytes.bin";
    std::ofstream(full, std::ios::binary) << bytes;
    std::ofstream(temp.str() + "/empty.txt", std::ios::binary);

    Reports reports;
    EXPECT_EQ(GetFileData(full), bytes);
    // An empty file and a missing one both give an empty string; only the second adds a report.
    EXPECT_EQ(GetFileData(temp.str() + "/empty.txt"), "");
    EXPECT_TRUE(reports.routines.empty());
    EXPECT_EQ(GetFileData(temp.str() + "/missing.txt"), "");
    EXPECT_EQ(reports.routines, std::vector<std::string>{"GetFileData"});
    // A folder opens but cannot be read: nothing comes back, and the failure is reported.
    EXPECT_EQ(GetFileData(temp.str()), "");
    EXPECT_EQ(reports.routines, (std::vector<std::string>{"GetFileData", "GetFileData"}));
}

TEST(GetFileData, ReadsALargeFileWhole) {
    testsupport::TempFolder temp;
    // Seven bytes over 5 MiB, so the size is no multiple of a usual buffer and a lost last part
    // would show.
    std::string bytes(5 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131) ^ (i >> 9));
    const std::string path = temp.str() + "/large.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(GetFileData(path), bytes);
}

// Both separators count on every platform, and the folder keeps its last one, so folder and file
// name joined give the path again.
TEST(PathHelpers, CutAtTheLastSeparatorOfEitherKind) {
    const struct {
        std::string path, file, folder;
    } cases[] = {
        {"C:\\a\\b.txt", "b.txt", "C:\\a\\"},
        {"a/b", "b", "a/"},
        {"/home/u/x\\y.kwf", "y.kwf", "/home/u/x\\"},
        {"name.dsgn", "name.dsgn", ""},
        {"C:\\a\\", "", "C:\\a\\"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.file) << c.path;
        EXPECT_EQ(GetFolder(c.path), c.folder) << c.path;
        std::string path = c.path;
        // StripFileName cuts the caller's string and returns the result as well, hence the two
        // checks.
        EXPECT_EQ(StripFileName(path), c.folder) << c.path;
        EXPECT_EQ(path, c.folder) << c.path;
    }
}

TEST(TextHelpers, TrimParseRepeatDistance) {
    std::string text = "\r\n\tinner  blanks \n";
    // Trimming also works in place and leaves blanks inside the text alone.
    EXPECT_EQ(TrimWhiteSpace(text), "inner  blanks");
    EXPECT_EQ(text, "inner  blanks");
    std::string white = " \r\n\t ";
    EXPECT_EQ(TrimWhiteSpace(white), "");

    // False is just "false" or "f" in any case, or "0". Other text counts as true, even an empty
    // string, "no" and "0.0".
    for (const char* falseText : {"false", "FaLsE", "f", "F", "0"})
        EXPECT_FALSE(ParseBoolean(falseText)) << falseText;
    for (const char* trueText : {"", "true", "t", "1", "-1", "yes", "no", "0.0"})
        EXPECT_TRUE(ParseBoolean(trueText)) << trueText;

    EXPECT_EQ(RepeatText(3, "ab"), "ababab");
    EXPECT_EQ(RepeatText(0, "ab"), "");
    EXPECT_EQ(RepeatText(-2, "ab"), "");

    // Steps of 3 across and 4 down give the root of 9 + 16, which is 5.
    EXPECT_FLOAT_EQ(GetDistance(1, 1, 4, 5), 5.0f);
    EXPECT_FLOAT_EQ(GetDistance(2, 3, 2, 3), 0.0f);
}

// The 20 ms timer can fire only if Delay runs the event loop during its 0.2 seconds; a plain sleep
// would leave fired false.
TEST(Delay, ServesTimersWhileItWaits) {
    bool fired = false;
    QTimer::singleShot(20, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    Delay(0.2);
    EXPECT_TRUE(fired);
    // The bound is 190, not 200, which leaves 10 ms for a timer that ends slightly early.
    EXPECT_GE(clock.elapsed(), 190);
}

} // namespace
