// Where one program of the suite finds another: the build's sibling folder, whatever the folders above,
// beside the program, or the PATH.
#include "common/system/SuitePrograms.h"

#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The folders match only as whole path parts at the end, with a slash before them:
// /opt/myhelpers/startwright and the bare helpers/startwright come back unchanged. A trailing
// slash is kept. No match shows as the same folder returned, not as an error.
TEST(SiblingProgramFolder, ReplacesOnlyTheLastWholeRunOfTheProgramsOwnFolders) {
    const struct {
        const char* program;
        const char* own;
        const char* sibling;
    } cases[] = {
        {"/work/velmora/build/release/helpers/startwright", "helpers/startwright", "/work/velmora/build/release/reader"},
        {"/opt/velmora/helpers/startwright/", "helpers/startwright", "/opt/velmora/reader/"},
        // A folder above of the same name, or one that only begins with the words, stays as it is.
        {"/home/helpers/startwright/build/helpers/startwright", "helpers/startwright",
         "/home/helpers/startwright/build/reader"},
        {"/opt/myhelpers/startwright", "helpers/startwright", "/opt/myhelpers/startwright"},
        {"/opt/helpers/startwrights", "helpers/startwright", "/opt/helpers/startwrights"},
        {"/opt/velmora/startwright", "helpers/startwright", "/opt/velmora/startwright"},
        {"helpers/startwright", "helpers/startwright", "helpers/startwright"},
        {"/opt/velmora/designer", "designer", "/opt/velmora/reader"},
        {"", "designer", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::SiblingProgramFolder(c.program, c.own, "reader"), c.sibling) << c.program;
}

// One tree grows from the weakest place to the strongest: after each runnable file is placed, it
// must win over those placed before it.
TEST(FindReader, LooksInTheBuildsSiblingFolderThenBesideThenOnThePath) {
    testsupport::TempFolder root;
    const std::string top = root.str();
    for (const char* folder : {"/build/helpers/startwright", "/build/reader", "/bin"})
        ASSERT_TRUE(QDir().mkpath(root.path() + folder));
    // The ASSERT leaves just this lambda, not the test, so a file that could not be made shows
    // again in the next check.
    auto place = [&](const char* file, bool executable) {
        QFile f(root.path() + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    : QFile::ReadOwner | QFile::WriteOwner);
    };
    const QByteArray pathBefore = qgetenv("PATH");
    // PATH holds the test's own bin folder alone, so a fillwright installed on the machine cannot
    // be found. The variable belongs to the whole process, hence the old value put back at the
    // end.
    qputenv("PATH", QByteArray::fromStdString(top + "/bin"));
    const std::string here = top + "/build/helpers/startwright";
    EXPECT_EQ(common::FindReader(here, "helpers/startwright"), "");
    place("/build/reader/fillwright", false);
    EXPECT_EQ(common::FindReader(here, "helpers/startwright"), "") << "a file that cannot be run";
    // The file in the sibling folder is still there without its execute permission, so the search
    // has to pass over it and go on to the PATH.
    place("/bin/fillwright", true);
    EXPECT_EQ(common::FindReader(here, "helpers/startwright"), top + "/bin/fillwright");
    place("/build/helpers/startwright/fillwright", true);
    EXPECT_EQ(common::FindReader(here, "helpers/startwright"), here + "/fillwright");
    // The same file is written again, now executable, and takes first place.
    place("/build/reader/fillwright", true);
    EXPECT_EQ(common::FindReader(here, "helpers/startwright"), top + "/build/reader/fillwright");
    qputenv("PATH", pathBefore);
}

} // namespace
