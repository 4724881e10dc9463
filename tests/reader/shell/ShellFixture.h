#pragma once
// A reader installation in a temporary folder: the seed files copied into a program folder whose
// config.ini puts the working base inside the folder, a form compiled by the designer's code, and the
// start procedure run with a command line.
#include "reader/shell/StartUp.h"
#include "reader/shell/frmMain.h"
#include "reader/shell/frmSplash.h"
#include "reader/shell/modMain.h"
#include "reader/shell/WebFetch.h"
#include "tests/reader/document/FormFixture.h"
#include "tests/support/Waits.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Ini.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include <string>

namespace shelltest {

inline std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// True when a library whose file name begins with `name` is loaded into this program.
inline bool Loaded(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + name) != std::string::npos)
            return true;
    return false;
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Two pages: a text field and a drop-down on page 1 ("Name", "Colour"), a text field on page 2.
inline std::vector<std::string> TwoPages() {
    using namespace fixture;
    std::string page1 = PageText(TextBox(1, "Name", "L", 20, 40, 40, 1) + DropDown(1, "|Red|Green|Blue"));
    std::string page2 = PageText(TextBox(1, "City", "L", 20, 40, 40, 1));
    for (std::string* p : {&page1, &page2}) {
        const std::string n = p == &page1 ? "Personal" : "Address";
        const std::size_t at = p->find("<PAGE_TITLE>Title");
        p->replace(at, 17, "<PAGE_TITLE>" + n);
    }
    return {page1, page2};
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::UseSuiteKeys();
        program = folder.str() + "/program/";
        base = folder.str() + "/home/";
        QDir().mkpath(QString::fromStdString(program));
        QDir().mkpath(QString::fromStdString(base));
        CopyTree(READER_DATA_DIR, program);
        common::SetProgramFolder(program);
        const std::string ini = program + "config.ini";
        common::WriteProfileString(ini, "GENERAL", "WorkingDirectory", base);
        common::WriteProfileString(ini, "GENERAL", "Use508Screen", "False");
        common::WriteProfileString(ini, "GENERAL", "MacAddress", "00-1A-2B-3C-4D-5E");
        common::WriteProfileString(ini, "GENERAL", "TestPage1", "");
        common::WriteProfileString(ini, "GENERAL", "TestPage2", "");
        dataFolder = base + "VelmoraVeruz/Fillwright/";
        reader::frmSplash::WaitMs() = 10;
        // The test servers answer; a test of a time-out sets its own short one.
        reader::SetWebTimeoutMs(testsupport::kGuardMs);
    }

    void TearDown() override {
        window.reset();
        common::SetProgramFolder({});
    }

    static void CopyTree(const QString& from, const std::string& to) {
        QDir source(from);
        for (const QFileInfo& info : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            const std::string target = to + info.fileName().toStdString();
            if (info.isDir()) {
                QDir().mkpath(QString::fromStdString(target));
                CopyTree(info.filePath(), target + "/");
            } else {
                QFile::copy(info.filePath(), QString::fromStdString(target));
            }
        }
    }

    // Compiles the pages into forms/<name> under the folder and returns the path.
    // `addPages` are the 1-based numbers of the pages kept back for continuation copies.
    std::string Form(const std::vector<std::string>& pages = TwoPages(),
                     const std::string& name = "Intake.kwf", const std::vector<int>& addPages = {},
                     const std::string& workflow = "Intake") {
        const std::string forms = folder.str() + "/forms/";
        QDir().mkpath(QString::fromStdString(forms));
        const std::string kept = common::WorkingFolder();
        common::SetWorkingFolder(forms);
        const std::string compiled = fixture::CompileForm(pages, workflow, 1, {}, addPages);
        common::SetWorkingFolder(kept);
        const std::string path = forms + name;
        QFile::remove(QString::fromStdString(path));
        QFile::rename(QString::fromStdString(compiled), QString::fromStdString(path));
        return path;
    }

    reader::frmMain& StartWith(const std::string& commandLine) {
        int exitCode = -1;
        window = reader::Start(commandLine, exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_NE(window, nullptr);
        return *window;
    }

    reader::AXTextBox& Text(int index) { return window->Surface().txt(index); }

    void Type(int index, const QString& text) {
        QTest::keyClicks(Text(index).axText(), text);
    }

    testsupport::TempFolder folder;
    std::string program, base, dataFolder;
    std::unique_ptr<reader::frmMain> window;
};

} // namespace shelltest
