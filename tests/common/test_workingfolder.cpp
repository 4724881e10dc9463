/*
 * Checks how a program locates, creates and fills its working folder, and how settings and command
 * lists are read from it. Every test runs on a fixture that makes a program folder and a working
 * folder in a temporary place and sets both, so that functions taking no path work on them. The
 * tests write small files there, call the functions and compare the results with what is on disk.
 * The two folder settings outlive a test, so the fixture clears them when it ends.
 */
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace common;

namespace {

// Binary mode keeps line ends and NUL bytes as given. The stream is a temporary that closes at the
// end of the statement, so the file is complete before the next call reads it. An existing file is
// replaced; the folder must already exist.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class WorkingFolderTest : public testing::Test {
protected:
    WorkingFolderTest() {
        QDir().mkpath(QString::fromStdString(program));
        QDir().mkpath(QString::fromStdString(working));
        SetProgramFolder(program);
        SetWorkingFolder(working);
    }
    // This body runs before the members are destroyed, so the settings are cleared while the
    // temporary folder object still exists.
    ~WorkingFolderTest() override {
        SetProgramFolder({});
        SetWorkingFolder({});
    }

    // Must stay ahead of the two paths: members are initialised in the order of declaration, and
    // both paths are built from this one.
    testsupport::TempFolder temp;
    std::string program = temp.str() + "/program";
    std::string working = temp.str() + "/working";
};

TEST_F(WorkingFolderTest, FoldersCarryATrailingSlash) {
    EXPECT_EQ(ProgramFolder(), program + "/");
    EXPECT_EQ(WorkingFolder(), working + "/");
    // A path that already ends in a slash must not get a second one.
    SetWorkingFolder(working + "/");
    EXPECT_EQ(WorkingFolder(), working + "/");
}

// The program's name is appended to the configured directory, or to the user's documents folder
// when the setting is missing or blank. A relative or network path gives an empty result instead
// of that fallback, so callers can tell a refused setting from an absent one.
TEST_F(WorkingFolderTest, BaseFolderComesFromTheProgramFoldersSetting) {
    const std::string documents =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    const struct {
        const char* what;
        // The row with a NUL passes its length, 36, because building the string from the bare
        // literal would stop at the NUL.
        std::string config;
        std::string expected;
    } cases[] = {
        {"no config.ini", "", documents + "/VelmoraVeruz/Designer/"},
        {"no setting", "[GENERAL]\r\nOther=1\r\n", documents + "/VelmoraVeruz/Designer/"},
        {"blanks only", "[GENERAL]\r\nWorkingDirectory=   \r\n", documents + "/VelmoraVeruz/Designer/"},
        {"without trailing slash", "[GENERAL]\r\nWorkingDirectory=/data/veruz\r\n",
         "/data/veruz/VelmoraVeruz/Designer/"},
        {"with trailing slash", "[GENERAL]\r\nWorkingDirectory=/data/veruz/\r\n",
         "/data/veruz/VelmoraVeruz/Designer/"},
        {"NUL characters removed", std::string("[GENERAL]\r\nWorkingDirectory=/da\0ta\r\n", 36),
         "/data/VelmoraVeruz/Designer/"},
        {"relative path refused", "[GENERAL]\r\nWorkingDirectory=veruz/\r\n", ""},
        {"network path refused", "[GENERAL]\r\nWorkingDirectory=\\\\server\\share\r\n", ""},
    };
    for (const auto& c : cases) {
        // Removing the file left by the previous row makes an empty config mean that there is no
        // file at all.
        QFile::remove(QString::fromStdString(program + "/config.ini"));
        if (!c.config.empty())
            WriteFile(program + "/config.ini", c.config);
        EXPECT_EQ(DefaultWorkingFolder("Designer"), c.expected) << c.what;
    }
    // Working out the folder must not create it.
    EXPECT_FALSE(QFile::exists(QString::fromStdString("/data/veruz")));
}

TEST_F(WorkingFolderTest, ProgramsWithTheirOwnSectionAndSeedSpelling) {
    WriteFile(program + "/Config.ini", "[GENERAL]\r\nWorkingDirectory=/general\r\n"
                                       "[Current]\r\nWorkingDirectory=/current\r\n");
    // The second argument names the section to read; without it the value comes from GENERAL. The
    // file is spelled with a capital here and in small letters in the test above, and both must be
    // found.
    EXPECT_EQ(DefaultWorkingFolder("Processor", "Current"), "/current/VelmoraVeruz/Processor/");
    EXPECT_EQ(DefaultWorkingFolder("Routewright"), "/general/VelmoraVeruz/Routewright/");
}

TEST_F(WorkingFolderTest, CreatesTheFolderTree) {
    const std::string root = temp.str() + "/base/VelmoraVeruz/Designer";
    // "Undos/1234" needs its parent made first, and the root itself does not exist yet either.
    EXPECT_TRUE(CreateFolderTree(root, {"Documents", "Undos/1234", "Graphics"}));
    for (const char* sub : {"", "/Documents", "/Undos/1234", "/Graphics"})
        EXPECT_TRUE(QDir(QString::fromStdString(root + sub)).exists()) << sub;
    EXPECT_TRUE(CreateFolderTree(root, {"Documents"})); // already there
    // A plain file stands where a parent folder would be needed, so the tree cannot be made and
    // the call must report it.
    WriteFile(temp.str() + "/plain", "x");
    EXPECT_FALSE(CreateFolderTree(temp.str() + "/plain/sub"));
}

// A file counts as present whatever the case of its name, so CONFIG.INI keeps the user's settings
// and no second Config.ini appears beside it. Subfolders such as Templates are not copied.
TEST_F(WorkingFolderTest, SeedsOnlyTheFilesThatAreMissing) {
    WriteFile(program + "/Config.ini", "[GENERAL]\r\nSeed=1\r\n");
    WriteFile(program + "/commands.xml", "<ReservedWords>select</ReservedWords>");
    WriteFile(program + "/lists.xml", "<Lists></Lists>");
    QDir().mkpath(QString::fromStdString(program + "/Templates"));
    WriteFile(program + "/Templates/t.dsgn", "t");
    WriteFile(working + "/CONFIG.INI", "[GENERAL]\r\nMine=1\r\n");

    std::vector<std::string> copied = SeedMissingFiles(program, working);
    // Sorted so that the check does not depend on the order in which the folder is listed.
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<std::string>{"commands.xml", "lists.xml"}));
    EXPECT_EQ(GetFileData(working + "/CONFIG.INI"), "[GENERAL]\r\nMine=1\r\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(working + "/Config.ini")));
    EXPECT_FALSE(QDir(QString::fromStdString(working + "/Templates")).exists());
    EXPECT_EQ(GetFileData(working + "/commands.xml"), "<ReservedWords>select</ReservedWords>");

    // After the first run nothing is missing, so a repeated call copies nothing.
    EXPECT_TRUE(SeedMissingFiles(program, working).empty());
}

TEST_F(WorkingFolderTest, ReadOnlySeedsGiveWritableCopies) {
    const QString seed = QString::fromStdString(program + "/config.ini");
    WriteFile(program + "/config.ini", "[GENERAL]\r\n");
    // A copy that took over these permissions would be read-only too, and settings could not be
    // stored in it.
    QFile::setPermissions(seed, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    ASSERT_EQ(SeedMissingFiles(program, working), std::vector<std::string>{"config.ini"});
    EXPECT_TRUE(QFile::permissions(QString::fromStdString(working + "/config.ini")) &
                QFileDevice::WriteOwner);
    EXPECT_TRUE(WriteIniValue("GENERAL", "Status", "ON"));
    EXPECT_EQ(ReadIniValue("GENERAL", "Status"), "ON");
}

// Unlike seeding, this overwrites: a.bmp changes from "old" to "new", while keep.bmp, which the
// source does not have, stays.
TEST_F(WorkingFolderTest, CopyFolderFilesReplacesFilesOfTheSameName) {
    const std::string source = program + "/Graphics";
    const std::string target = working + "/Graphics";
    CreateFolderTree(source);
    CreateFolderTree(target);
    WriteFile(source + "/a.bmp", "new");
    WriteFile(source + "/b.bmp", "b");
    WriteFile(target + "/a.bmp", "old");
    WriteFile(target + "/keep.bmp", "keep");
    EXPECT_TRUE(CopyFolderFiles(source, target));
    EXPECT_EQ(GetFileData(target + "/a.bmp"), "new");
    EXPECT_EQ(GetFileData(target + "/b.bmp"), "b");
    EXPECT_EQ(GetFileData(target + "/keep.bmp"), "keep");
}

TEST_F(WorkingFolderTest, FindsFilesWithoutRegardToCase) {
    WriteFile(working + "/Config.ini", "");
    // The result carries the spelling found on disk. When nothing matches, the name comes back as
    // it was asked for, joined to the folder with a single slash.
    EXPECT_EQ(FindFileIgnoringCase(working, "config.ini"), working + "/Config.ini");
    EXPECT_EQ(FindFileIgnoringCase(working + "/", "Lists.xml"), working + "/Lists.xml");
}

// The first call comes before the file exists, so a result remembered from it would show up as an
// empty value in the next check. Rewriting the file then tests the same for a value already read.
TEST_F(WorkingFolderTest, CommandsAreReadAgainAtEveryCall) {
    EXPECT_EQ(GetCommandsValue("ReservedWords"), "");
    WriteFile(working + "/Commands.xml", "<ReservedWords>select|from</ReservedWords>");
    EXPECT_EQ(GetCommandsValue("ReservedWords"), "select|from");
    WriteFile(working + "/Commands.xml",
              "<ReservedWords>where</ReservedWords><ListOfAllCommands>Add|Sum</ListOfAllCommands>");
    EXPECT_EQ(GetCommandsValue("ReservedWords"), "where");
    EXPECT_EQ(GetCommandsValue("ListOfAllCommands"), "Add|Sum");
}

TEST_F(WorkingFolderTest, ASeedSpelledInSmallLettersServesTheCommands) {
    WriteFile(working + "/commands.xml", "<PropertyFieldList>FIRST_NAME|LAST_NAME</PropertyFieldList>");
    EXPECT_EQ(GetCommandsValue("PropertyFieldList"), "FIRST_NAME|LAST_NAME");
}

} // namespace
