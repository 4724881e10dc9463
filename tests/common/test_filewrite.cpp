// Writes and moves on a full disk: the file that was there stays whole, the failure is reported, and
// no temporary file is left behind; a move across file systems deletes its source only once the copy
// is whole.
#include "common/system/FileWrite.h"
#include "common/text/Ini.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace common;

namespace {

// Drives the replacing writes, the moves and the clean-up of leftovers on real file systems, and
// looks at the folder afterwards as well as at the result. The tests that need a full disk or a
// second file system mount a small disk and are skipped where that is not possible. Read and Write
// use plain streams, so setting up and checking do not lean on the functions under test. Entries
// lists hidden files too, because temporary files have names that start with a dot. The loops over
// cases set up their files anew in each pass, so no case depends on the one before.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// when this returns.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Folders are left out, so a test that makes one has to look for it separately.
QStringList Entries(const std::string& folder) {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

const std::string Settings = "[Current]\r\nInterval=5\r\n[Keys]\r\nFormDocumentKey=Tp6@wQ2!mZ8&cN5^yL7*eR\r\n";

} // namespace

TEST(FileWrite, AFullDiskLeavesTheOldFileWholeAndSaysSo) {
    testsupport::SmallDisk disk;
    if (const std::string why = disk.Mount(); !why.empty())
        GTEST_SKIP() << why;
    const std::string file = disk.path() + "config.ini";
    const std::string large(2000, 'v'); // fits a write buffer: only the flush can fail
    // Each write runs twice, on the full disk and again with room, so its failure can be put down
    // to the disk alone.
    struct Case {
        const char* what;
        std::function<bool()> write;
    } cases[] = {
        {"a setting", [&] { return WriteProfileString(file, "Current", "Path", large); }},
        {"a whole file", [&] { return TryWriteFileAtomically(file, large); }},
        {"a copy over it", [&] {
             // The source lies in a folder off the small disk, so it can be written while that
             // disk is full.
             testsupport::TempFolder elsewhere;
             Write(elsewhere.str() + "/big", large);
             return CopyFileAtomically(elsewhere.str() + "/big", file, true);
         }},
    };
    for (const Case& c : cases) {
        // The old content has to go in before Fill, as there would be no room for it afterwards.
        Write(file, Settings);
        disk.Fill();
        EXPECT_FALSE(c.write()) << c.what << " reported success on a full disk";
        EXPECT_EQ(Read(file), Settings) << c.what;
        EXPECT_EQ(Entries(disk.path()), (QStringList{".filler", "config.ini"})) << c.what << ": a temporary file stayed";
        disk.Free();
        EXPECT_TRUE(c.write()) << c.what << " failed with room on the disk";
    }
    Write(file, Settings);
    disk.Fill();
    // This variant returns no result but throws, and its message must both name the file and say
    // that the old one is unchanged.
    try {
        WriteFileAtomically(file, large);
        ADD_FAILURE() << "no error on a full disk";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("config.ini could not be written"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("is unchanged"), std::string::npos) << e.what();
    }
}

TEST(FileWrite, AMoveAcrossFileSystemsKeepsTheSourceUntilTheCopyIsWhole) {
    testsupport::SmallDisk disk;
    if (const std::string why = disk.Mount(); !why.empty())
        GTEST_SKIP() << why;
    testsupport::TempFolder home;
    // Source and target are on different file systems, where a plain rename cannot work and the
    // bytes must be copied.
    const std::string source = home.str() + "/form.kwf";
    const std::string target = disk.path() + "form.kwf";
    const std::string bytes(40 * 1024, 'd');
    HeldFolders folders;
    struct Case {
        const char* what;
        std::function<int(std::string*)> move;
    } cases[] = {
        {"by path", [&](std::string* why) { return MoveFileSafely(source, target, why); }},
        {"within held folders",
         [&](std::string* why) { return MoveFileSafely(source, target, folders, why); }},
    };
    for (const Case& c : cases) {
        Write(source, bytes);
        disk.Fill();
        std::string why;
        // The result is an error number, with 0 for success; which number a full disk gives is
        // left open.
        EXPECT_NE(c.move(&why), 0) << c.what;
        EXPECT_EQ(Read(source), bytes) << c.what << ": the source went although its copy could not be made";
        EXPECT_EQ(Entries(disk.path()), QStringList{".filler"}) << c.what << ": a cut-off copy was left";
        EXPECT_NE(why.find("stays where it was"), std::string::npos) << c.what << ": " << why;

        disk.Free();
        // There is room again, so the refusal can only come from the file already at the target.
        // Neither file may change.
        Write(target, "already here");
        EXPECT_EQ(c.move(nullptr), EEXIST) << c.what;
        EXPECT_EQ(Read(target), "already here") << c.what;
        EXPECT_EQ(Read(source), bytes) << c.what;

        QFile::remove(QString::fromStdString(target));
        EXPECT_EQ(c.move(nullptr), 0) << c.what;
        EXPECT_EQ(Read(target), bytes) << c.what;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(source))) << c.what;
        QFile::remove(QString::fromStdString(target));
    }
}

TEST(FileWrite, AnUnflushedWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    testsupport::TempFolder tmp;
    const std::string file = tmp.str() + "/DataList.asp";
    struct Case {
        const char* what;
        const char* before; // nullptr: no file there
        std::string bytes;
    } cases[] = {
        {"a new file", nullptr, "<% rs.Open %>\r\n"},
        {"over a longer file", "a much longer text that must not show through at its end", "short"},
        {"a large file", "old", std::string(300 * 1024, 'x')},
        {"an empty file", "old", ""},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(file));
        std::ifstream held;
        if (c.before) {
            Write(file, c.before);
            // Opened before the write and read only after it, so the stream stays tied to the file
            // that is being replaced.
            held.open(file, std::ios::binary);
        }
        std::string why;
        ASSERT_TRUE(TryWriteFileUnflushed(file, c.bytes, &why)) << c.what << ": " << why;
        EXPECT_EQ(Read(file), c.bytes) << c.what;
        EXPECT_EQ(Entries(tmp.str()), QStringList{"DataList.asp"}) << c.what << ": a temporary file stayed";
        if (c.before) {
            // The old file is replaced, not cut and written over: a reader that had it open reads it whole.
            std::ostringstream seen;
            seen << held.rdbuf();
            EXPECT_EQ(seen.str(), c.before) << c.what;
        }
    }
    // The mode of the file it replaces is kept.
    QFile::setPermissions(QString::fromStdString(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(TryWriteFileUnflushed(file, "PWD=secret"));
    // Qt reports owner and user rights in separate hex digits. The mask drops the owner digit and
    // leaves 0x0600: read and write for the user, nothing for group or others.
    EXPECT_EQ(QFile::permissions(QString::fromStdString(file)) & 0x0FFF,
              QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(SyncFileSystemOf(tmp.str()), 0);

    // A folder that is not there: nothing written, the reason given.
    std::string why;
    EXPECT_FALSE(TryWriteFileUnflushed(tmp.str() + "/none/DataList.asp", "x", &why));
    EXPECT_NE(why.find("DataList.asp could not be written"), std::string::npos) << why;
    EXPECT_EQ(SyncFileSystemOf(tmp.str() + "/none", &why), ENOENT);
    EXPECT_NE(why.find("could not be saved to the disk"), std::string::npos) << why;
    EXPECT_EQ(Entries(tmp.str()), QStringList{"DataList.asp"});
}

// A file made with a given mode has it from its first byte on, under its temporary name too, whatever
// the umask and whatever the file it replaces had; without one the replaced file's mode is kept.
TEST(FileWrite, AGivenModeHoldsFromTheFirstByte) {
    testsupport::TempFolder tmp;
    const std::string file = tmp.str() + "/clientconfig.asp";
    // 07777 keeps the permission bits and drops the file type; -1 for a file that cannot be
    // examined matches no expected mode.
    auto modeOf = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    // In the fourth case a umask of 077 would cut 0640 down to 0600, so 0640 shows the given mode
    // won. In the last, 0666 without the bits of 027 gives 0640.
    struct Case {
        const char* what;
        int before; // the replaced file's mode; -1: no file there
        mode_t umask;
        int mode;
        int expected;
    } cases[] = {
        {"a new file, nothing masked", -1, 0, 0600, 0600},
        {"over a file others could read", 0644, 022, 0600, 0600},
        {"over a file of wider mode, nothing masked", 0666, 0, 0600, 0600},
        {"the umask does not narrow a given mode", -1, 077, 0640, 0640},
        {"no mode keeps the replaced file's", 0604, 022, kUsualMode, 0604},
        {"no mode and no file: the umask's", -1, 027, kUsualMode, 0640},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(file));
        // The mode is set by chmod after writing, because the umask in force would narrow the one
        // the file is created with.
        if (c.before >= 0) {
            Write(file, "PWD=old");
            ::chmod(file.c_str(), static_cast<mode_t>(c.before));
        }
        // The umask belongs to the whole process, so it is changed just for the life of the
        // AtomicFile and put back after the inner block.
        const mode_t saved = ::umask(c.umask);
        {
            AtomicFile out(file, c.mode);
            ASSERT_TRUE(out.IsOpen()) << c.what;
            ASSERT_TRUE(out.Write("PWD=", 4)) << c.what;
            // Half written, under its temporary name: already the mode it ends with.
            for (const QString& name : Entries(tmp.str())) {
                // Only the dotted name is the new file; the one being replaced is still there with
                // its old mode.
                if (name.startsWith('.'))
                    EXPECT_EQ(modeOf(tmp.str() + "/" + name.toStdString()), c.expected) << c.what << ": " << name.toStdString();
            }
            // Shows that the loop above did meet a temporary file: it is alone in the folder, or
            // beside the file to be replaced.
            EXPECT_EQ(Entries(tmp.str()).size(), c.before >= 0 ? 2 : 1) << c.what;
            ASSERT_TRUE(out.Write("secret", 6)) << c.what;
            ASSERT_TRUE(out.Commit(true, false)) << c.what;
        }
        ::umask(saved);
        EXPECT_EQ(modeOf(file), c.expected) << c.what;
        EXPECT_EQ(Read(file), "PWD=secret") << c.what;
    }
    // The unflushed whole-file write passes the mode on.
    ::chmod(file.c_str(), 0644);
    // The file was just set to 0644, so 0600 can only come from the argument and not from a mode
    // that was kept.
    ASSERT_TRUE(TryWriteFileUnflushed(file, "PWD=new", nullptr, 0600));
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(Entries(tmp.str()), QStringList{"clientconfig.asp"});
}

TEST(FileWrite, WhatAKilledWriteLeftGoesAndEverythingElseStays) {
    testsupport::TempFolder folder;
    const std::string dir = folder.str() + "/", doc = dir + "Survey.kwf";
    Write(doc, "old");
    const std::vector<std::string> left = testsupport::LeaveKilledWrite(doc);
    ASSERT_EQ(left.size(), 2u) << "the temporary file and the old file's second name";
    // A write of this process that is still under way, and files that only look alike.
    AtomicFile running(dir + "Other.kwf");
    ASSERT_TRUE(running.Write("new", 3));
    // Each name misses the leftover pattern in some way: no numbers, letters where digits belong,
    // no leading dot, or no file name between the dots.
    for (const char* name : {".notes.tmp", ".Survey.kwf.replaced", ".Survey.kwf.12ab-1.tmp", ".Survey.kwf.1-x.tmp",
                             "Survey.kwf.999999-1.tmp", "..1-1.tmp"})
        Write(dir + name, "mine");
    // A folder under a leftover's name must stay as well.
    QDir().mkdir(QString::fromStdString(dir + ".Folder.kwf.999999-1.tmp"));
    // Taken from the folder itself, because the temporary name of the running write is not known
    // here; only the killed write's files are then struck out.
    QStringList expected = Entries(dir);
    for (const std::string& name : left)
        expected.removeAll(QString::fromStdString(name));

    RemoveLeftoversOf(dir);
    EXPECT_EQ(Entries(dir), expected);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dir + ".Folder.kwf.999999-1.tmp")));
    EXPECT_EQ(Read(doc), "old");
    // Committing after the clean-up proves that the temporary file is still there with its
    // content.
    ASSERT_TRUE(running.Commit());
    EXPECT_EQ(Read(dir + "Other.kwf"), "new");
}
