// Where the designer looks for the reader: the sibling of its own folder, whatever the folders above.
#include "designer/support/Programs.h"

#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

TEST(ReaderFolder, IsTheSiblingOfTheLastDesignerFolder) {
    const struct {
        const char* program;
        const char* reader;
    } cases[] = {
        {"/opt/velmora/designer", "/opt/velmora/reader"},
        // Folders above that only begin with the word, or are named so, stay as they are.
        {"/tmp/designer_run-1/build/designer", "/tmp/designer_run-1/build/reader"},
        {"/home/designer/velmora/designer", "/home/designer/velmora/reader"},
        {"/opt/velmora/designer/bin", "/opt/velmora/reader/bin"},
        {"/opt/velmora/designers", "/opt/velmora/designers"},
        {"/opt/velmora/Designer", "/opt/velmora/Designer"},
        {"designer", "designer"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designer::ReaderFolder(c.program), c.reader) << c.program;
}

// The reader is found in the build's sibling folder, beside the designer, or on the PATH, in that order;
// only an executable file counts.
TEST(FindExecutablePath, FindsTheReaderWhereTheBuildOrAnInstallationPutsIt) {
    testsupport::TempFolder root;
    const std::string top = root.str();
    QDir().mkpath(root.path() + "/build/designer");
    QDir().mkpath(root.path() + "/build/reader");
    QDir().mkpath(root.path() + "/bin");
    auto place = [](const std::string& file, bool executable) {
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                    : QFile::ReadOwner | QFile::WriteOwner);
    };
    const QByteArray pathBefore = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(top + "/bin"));
    designer::SetRunningProgramFolder(top + "/build/designer");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> files; // placed before the look-up: path, executable
        std::string found;
    } cases[] = {
        {"nowhere", {}, ""},
        {"not executable", {{"/build/reader/fillwright", false}}, ""},
        {"on the PATH", {{"/bin/fillwright", true}}, top + "/bin/fillwright"},
        {"beside the designer", {{"/build/designer/fillwright", true}}, top + "/build/designer/fillwright"},
        {"in the sibling folder", {{"/build/reader/fillwright", true}}, top + "/build/reader/fillwright"},
    };
    for (const Case& c : cases) {
        for (const auto& [file, executable] : c.files)
            place(top + file, executable);
        EXPECT_EQ(designer::FindExecutablePath(top + "/IgnoreThis.kwf"), c.found) << c.name;
    }
    EXPECT_EQ(designer::FindExecutablePath(top + "/notes.txt"), "");
    designer::SetRunningProgramFolder({});
    qputenv("PATH", pathBefore);
}

} // namespace
