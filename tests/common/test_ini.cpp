/*
 * Checks how keyed settings are read from and written to sectioned text files: a test puts exact
 * bytes in a scratch file, calls the profile functions, and compares the value returned or the
 * whole file afterwards. Tests on the plain fixture pass a path to ReadProfileString and
 * WriteProfileString; those on the derived one mostly use ReadIniValue and WriteIniValue, which
 * find the file through the process-wide working folder. Whole bytes are compared because
 * comments, line ends and tag blocks must survive a write.
 */
#include "common/text/Ini.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <sys/stat.h>
#include <sstream>

using namespace common;

namespace {

// GoogleTest builds a new fixture for each test, so config.ini is absent until the test calls
// Write or a profile function creates it.
class IniTest : public testing::Test {
protected:
    // Binary mode keeps CR and LF exactly as given. The temporary stream closes at the end of the
    // statement, so the bytes are in the file before the next call reads it.
    void Write(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
    // A missing file gives an empty string, as a stream that failed to open has nothing to copy.
    std::string Bytes() const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // With an empty default, a missing key and an empty value both read as "". A test that must
    // tell them apart calls ReadProfileString with a default of its own.
    std::string Read(const std::string& section, const std::string& key, std::size_t limit = 254) {
        return ReadProfileString(file, section, key, {}, limit);
    }

    // Must stay declared before the path below, whose initialiser uses it: members are initialised
    // in order of declaration.
    testsupport::TempFolder temp;
    std::string file = temp.str() + "/config.ini";
};

// A settings file as people and programs leave it: comments, odd spacing, blank lines, and a tag block
// that is read as tag text, holding lines that look like keys and sections.
const std::string Sample = "; settings of the designer\r\n"
                           "[GENERAL]\r\n"
                           "DefaultOpen=/home/u/Documents/*.dsgn\r\n"
                           "  BackupInterval =  5  \r\n"
                           "Quoted=\"  padded  \"\r\n"
                           "Empty=\r\n"
                           "\r\n"
                           "<Arithmetic_Functions>\r\n"
                           "sqrt(x) [square root]\r\n"
                           "[Wizards]\r\n"
                           "Status=inside the block\r\n"
                           "</Arithmetic_Functions>\r\n"
                           "\r\n"
                           "[Wizards]\r\n"
                           "LastKind=TextBox\r\n";

TEST_F(IniTest, ReadsSectionsAndKeysWithoutRegardToCase) {
    Write(Sample);
    // Blanks round a key and its value are dropped, so "  BackupInterval =  5  " reads as 5, while
    // quotes are taken off and keep the blanks inside them.
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"GENERAL", "DefaultOpen", "/home/u/Documents/*.dsgn"},
        {"general", "DEFAULTOPEN", "/home/u/Documents/*.dsgn"},
        {"General", "backupinterval", "5"},
        {"GENERAL", "Quoted", "  padded  "},
        {"GENERAL", "Empty", ""},
        {"wizards", "lastkind", "TextBox"},
        {"GENERAL", "Status", ""},   // a line of the tag block is no key
        {"Wizards", "Status", ""},   // nor does the block open a section
        {"GENERAL", "LastKind", ""}, // keys belong to their own section
        {"Missing", "DefaultOpen", ""},
        {"GENERAL", "Missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.section, c.key), c.value) << c.section << "/" << c.key;
    // A default that is not empty shows that a missing key gives the default itself and not just
    // an empty text.
    EXPECT_EQ(ReadProfileString(file, "GENERAL", "Missing", "fallback"), "fallback");
}

// Reading must not create the file as a side effect.
TEST_F(IniTest, AMissingFileReadsAsEmpty) {
    EXPECT_EQ(Read("GENERAL", "DefaultOpen"), "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(IniTest, ReadsAreCutAtTheLimit) {
    const std::string longValue(300, 'x');
    Write("[GENERAL]\nLong=" + longValue + "\n");
    EXPECT_EQ(Read("GENERAL", "Long"), std::string(254, 'x'));
    // A limit of 0 means no limit: all 300 characters come back, where the helper's default of 254
    // drops the last 46.
    EXPECT_EQ(Read("GENERAL", "Long", 0), longValue);
}

// A file made from nothing gets CR LF line ends, and a section not there yet is added at the end
// without a blank line before it.
TEST_F(IniTest, AWriteCreatesTheFileAndTheSection) {
    EXPECT_TRUE(WriteProfileString(file, "GENERAL", "Status", "ON"));
    EXPECT_EQ(Bytes(), "[GENERAL]\r\nStatus=ON\r\n");
    EXPECT_TRUE(WriteProfileString(file, "Current", "Path", "/srv/x"));
    EXPECT_EQ(Bytes(), "[GENERAL]\r\nStatus=ON\r\n[Current]\r\nPath=/srv/x\r\n");
}

TEST_F(IniTest, AWriteKeepsEveryOtherLineAndTheTagBlock) {
    Write(Sample);
    // Taken from the text before any write, to be compared with the block in the file after all
    // four.
    const std::string block = GetValue("Arithmetic_Functions", Sample);

    // The line is found whatever the case, but keeps the file's spelling of the key: it becomes
    // BackupInterval=10, without the blanks it had.
    ASSERT_TRUE(WriteProfileString(file, "general", "BACKUPINTERVAL", "10"));
    // A new key goes after the last key line of its section, here "Empty=", and so above the blank
    // line and the tag block.
    ASSERT_TRUE(WriteProfileString(file, "GENERAL", "Scanner", "test:0"));
    // The first "[Wizards]" line stands inside the tag block, so the write has to pass it over and
    // change the real section further down.
    ASSERT_TRUE(WriteProfileString(file, "Wizards", "LastKind", "GridBox"));
    ASSERT_TRUE(WriteProfileString(file, "HELP_CONTEXT", "frmMain", "main.htm"));

    const std::string expected = "; settings of the designer\r\n"
                                 "[GENERAL]\r\n"
                                 "DefaultOpen=/home/u/Documents/*.dsgn\r\n"
                                 "BackupInterval=10\r\n"
                                 "Quoted=\"  padded  \"\r\n"
                                 "Empty=\r\n"
                                 "Scanner=test:0\r\n"
                                 "\r\n"
                                 "<Arithmetic_Functions>\r\n"
                                 "sqrt(x) [square root]\r\n"
                                 "[Wizards]\r\n"
                                 "Status=inside the block\r\n"
                                 "</Arithmetic_Functions>\r\n"
                                 "\r\n"
                                 "[Wizards]\r\n"
                                 "LastKind=GridBox\r\n"
                                 "[HELP_CONTEXT]\r\n"
                                 "frmMain=main.htm\r\n";
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(GetValue("Arithmetic_Functions", Bytes()), block);
    EXPECT_EQ(Read("GENERAL", "BackupInterval"), "10");
}

// Replacing the file is a new file flushed to disk; a value already there needs neither.
TEST_F(IniTest, AWriteOfTheValueAlreadyThereLeavesTheFileInPlace) {
    // A new file renamed over the old one has another inode number, while a file left in place
    // keeps its own. That tells a skipped write from one that puts the same bytes back.
    const auto inode = [this] {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        return st.st_ino;
    };
    // The last two cases differ though both keys read as "": "Empty" is there with that value, so
    // nothing is written, while "Missing" has no line yet and gets one.
    const struct {
        const char *section, *key, *value;
        bool replaced;
    } cases[] = {
        {"Wizards", "LastKind", "TextBox", false},
        {"Wizards", "LastKind", "GridBox", true},
        {"GENERAL", "Empty", "", false},
        {"GENERAL", "Missing", "", true},
    };
    for (const auto& c : cases) {
        // The sample is put back in each round and the inode taken after that, so an earlier
        // round's replacement does not count.
        Write(Sample);
        const auto before = inode();
        ASSERT_TRUE(WriteProfileString(file, c.section, c.key, c.value)) << c.key;
        EXPECT_EQ(inode() != before, c.replaced) << c.key << "=" << c.value;
        EXPECT_EQ(Read(c.section, c.key), c.value);
        EXPECT_EQ(Bytes() == Sample, !c.replaced) << c.key << "=" << c.value;
    }
}

TEST_F(IniTest, AWriteKeepsTheFilesLineEnds) {
    // The last line has no line end. Writing w must first end "y=2" with the file's own LF, or the
    // two would run together as "y=2w=4".
    Write("[A]\nx=1\n\n[B]\ny=2");
    ASSERT_TRUE(WriteProfileString(file, "A", "z", "3"));
    ASSERT_TRUE(WriteProfileString(file, "B", "w", "4"));
    EXPECT_EQ(Bytes(), "[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n");
}

// A CR alone ends a line as CR LF and LF do, the last line's too: its value never holds the CR,
// before a write or after it, and the write keeps the line ends that were there.
TEST_F(IniTest, ALoneCrEndsALineWhereverItStands) {
    // The added line does not take a lone CR as its line end: it gets LF in the first case and CR
    // LF in the other two. In the third, the unfinished "y=2" is given CR LF before z=3 follows.
    const struct {
        const char* what;
        std::string bytes; // section A holds x=1 and y=2 in each
        const char* written; // after z=3 is written to A
    } cases[] = {
        {"the last line of a file of LF", "[A]\nx=1\ny=2\r", "[A]\nx=1\ny=2\rz=3\n"},
        {"within the file", "[A]\rx=1\ry=2\r\n", "[A]\rx=1\ry=2\r\nz=3\r\n"},
        {"before CR LF", "[A]\r\r\nx=1\r\ry=2", "[A]\r\r\nx=1\r\ry=2\r\nz=3\r\n"},
    };
    for (const auto& c : cases) {
        Write(c.bytes);
        EXPECT_EQ(Read("A", "x"), "1") << c.what;
        EXPECT_EQ(Read("A", "y"), "2") << c.what;
        ASSERT_TRUE(WriteProfileString(file, "A", "z", "3")) << c.what;
        EXPECT_EQ(Bytes(), c.written) << c.what;
        EXPECT_EQ(Read("A", "y"), "2") << c.what;
        EXPECT_EQ(Read("A", "z"), "3") << c.what;
    }
}

// Were the open tag taken as a block reaching to the end of the file, both x and the whole of
// section B would be lost to readers.
TEST_F(IniTest, ABlockThatNeverClosesHidesNothing) {
    Write("[A]\n<Broken>\nx=1\n[B]\ny=2\n");
    EXPECT_EQ(Read("A", "x"), "1");
    EXPECT_EQ(Read("B", "y"), "2");
}

// A block is only one that its own closing tag ends on a line below it: a closing tag above it, one of
// another name, or one broken by a "<" leaves the keys under the opening line readable.
TEST_F(IniTest, ABlockEndsOnlyAtItsClosingTagBelowIt) {
    // Unlike sections and keys, tag names are matched with regard to case, so "</b>" does not
    // close "<B>". In "</</B>" the first "</" is broken by the next "<", but the search goes on
    // from there and finds "</B>".
    const struct {
        const char* what;
        std::string bytes;
        bool hidden; // x=1 of section A is inside a block
    } cases[] = {
        {"closed below", "[A]\n<B>\nx=1\n</B>\n", true},
        {"closed among other text", "[A]\n<B>\nx=1\nend </C></B> end\n", true},
        {"closed only above", "[A]\n</B>\n<B>\nx=1\n", false},
        {"closed above, opened twice", "</B>\n[A]\n<B>\n<B>\nx=1\n", false},
        {"another name closed", "[A]\n<B>\nx=1\n</BB>\n</b>\n", false},
        {"the closing tag broken by a <", "[A]\n<B>\nx=1\n</B<>\n", false},
        {"a closing tag after a broken one", "[A]\n<B>\nx=1\n</</B>\n", true},
    };
    for (const auto& c : cases) {
        Write(c.bytes);
        EXPECT_EQ(Read("A", "x"), c.hidden ? "" : "1") << c.what;
    }
}

// Each case holds a character that has a meaning in the file's own syntax, or a key that is blank.
// The first value would otherwise add a section and a key of its own. A refusal returns false and
// leaves every byte as it was.
TEST_F(IniTest, RefusesWritesThatWouldBreakTheFile) {
    Write(Sample);
    const struct {
        const char *section, *key, *value;
    } cases[] = {
        {"GENERAL", "Status", "ON\r\n[Evil]\r\nx=1"},
        {"GENERAL", "Status", "line\nbreak"},
        {"GENERAL", "a=b", "1"},
        {"GEN]ERAL", "Status", "1"},
        {"GENERAL", "  ", "1"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WriteProfileString(file, c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(Bytes(), Sample);
}

// A folder stands where the file should be, so the path exists but cannot be read. The write must
// fail instead of taking it for an empty file, and a read falls back to the default.
TEST_F(IniTest, AFileThatCannotBeReadIsNotReplaced) {
    const std::string folder = temp.str() + "/config.ini.d";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    EXPECT_FALSE(WriteProfileString(folder, "GENERAL", "Status", "ON"));
    EXPECT_EQ(ReadProfileString(folder, "GENERAL", "Status", "none"), "none");
}

// A file read once is kept and answered from; every way it can change since is seen at the next read,
// even a change in place of the same size whose times are put back, as a coarse file system leaves them.
// Only a file left alone for a few seconds is kept, so the files wait that long first.
TEST_F(IniTest, AKeptFileIsReadAnewOnceItChanges) {
    // Sets the access and modification times an hour back. The change time cannot be set this way
    // and moves to now, which is why the test still has to wait.
    const auto age = [](const std::string& path) {
        const timespec old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    };
    // "TextBox" and "ListBox" both have seven characters, so the edited bytes are exactly as long
    // as the old ones.
    const auto edited = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.replace(bytes.find("TextBox"), 7, "ListBox");
        return bytes;
    };
    const struct {
        const char* how;
        std::function<void(const std::string&)> change;
        const char* after;
    } cases[] = {
        {"changed in place, same size, times put back",
         [&](const std::string& path) {
             const std::string bytes = edited(path);
             // The times have to be taken before the write below moves them.
             struct stat before {};
             ::stat(path.c_str(), &before);
             // Opening for both reading and writing does not truncate, so the same file is
             // overwritten from its start and keeps its inode and size.
             std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << bytes;
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         "ListBox"},
        {"a new file renamed into place",
         [&](const std::string& path) {
             // The new file has the same size and is aged like the old one, but it is another
             // file, with its own inode.
             std::ofstream(path + ".new", std::ios::binary) << edited(path);
             age(path + ".new");
             ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
         },
         "ListBox"},
        {"written through the settings",
         [](const std::string& path) { ASSERT_TRUE(WriteProfileString(path, "Wizards", "LastKind", "ListBox")); },
         "ListBox"},
        {"removed", [](const std::string& path) { ASSERT_EQ(std::remove(path.c_str()), 0); }, ""},
    };
    // One file for each case, so that a change made for one cannot make another's file be read
    // anew.
    const auto path = [this](std::size_t n) { return temp.str() + "/config" + std::to_string(n) + ".ini"; };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        std::ofstream(path(n), std::ios::binary) << Sample;
        age(path(n));
    }
    // All files are made first so that one wait serves them all. It has to come after the last
    // call of age, which itself changes the file's status.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        // The first read takes in the file and the second can be answered from the kept text, so
        // the change that follows meets a file already kept.
        ASSERT_EQ(ReadProfileString(path(n), "Wizards", "LastKind"), "TextBox") << c.how;
        ASSERT_EQ(ReadProfileString(path(n), "GENERAL", "BackupInterval"), "5") << c.how;
        c.change(path(n));
        EXPECT_EQ(ReadProfileString(path(n), "Wizards", "LastKind"), c.after) << c.how;
    }
}

// The working folder and the placeholder switch are shared by the whole process. The destructor
// resets both, even when a failed assertion ended the test early, so that later tests do not
// inherit them.
class WorkingIniTest : public IniTest {
protected:
    WorkingIniTest() { SetWorkingFolder(temp.str()); }
    ~WorkingIniTest() override {
        SetIniPathPlaceholder(false);
        SetWorkingFolder({});
    }
};

TEST_F(WorkingIniTest, SettingsGoToTheWorkingFoldersConfig) {
    EXPECT_EQ(ReadIniValue("GENERAL", "Status"), "");
    EXPECT_TRUE(WriteIniValue("GENERAL", "Status", "ON"));
    EXPECT_EQ(ReadIniValue("general", "status"), "ON");
    EXPECT_EQ(Bytes(), "[GENERAL]\r\nStatus=ON\r\n");
}

// The existing spelling must be written to. A second file named config.ini would split the
// settings in two, so the test checks that none appears; this needs a file system that tells case
// apart.
TEST_F(WorkingIniTest, ASeedSpelledConfigIniIsTheSameFile) {
    const std::string seed = temp.str() + "/Config.ini";
    std::ofstream(seed, std::ios::binary) << "[Current]\r\nInbox=/srv/in\r\n";
    EXPECT_EQ(ReadIniValue("Current", "Inbox"), "/srv/in");
    EXPECT_TRUE(WriteIniValue("Current", "Outbox", "/srv/out"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    EXPECT_EQ(ReadProfileString(seed, "Current", "Outbox"), "/srv/out");
}

TEST_F(WorkingIniTest, PathPlaceholderIsReplacedOnlyWhenAsked) {
    Write("[Database]\nInbox=$PATH$/LocalInbox\nBoth=$PATH$|$PATH$\n");
    EXPECT_EQ(ReadIniValue("Database", "Inbox"), "$PATH$/LocalInbox");
    SetIniPathPlaceholder(true);
    EXPECT_EQ(ReadIniValue("Database", "Inbox"), temp.str() + "/LocalInbox");
    EXPECT_EQ(ReadIniValue("Database", "Both"), temp.str() + "|" + temp.str());
    ASSERT_TRUE(WriteIniValue("Database", "Outbox", "$PATH$/Out"));
    // Replacement happens on reading only: the write stores "$PATH$" as given even while the
    // switch is on, so the file does not get tied to one folder.
    EXPECT_NE(Bytes().find("Outbox=$PATH$/Out"), std::string::npos);
}

} // namespace
