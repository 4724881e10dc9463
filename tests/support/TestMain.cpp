// GoogleTest entry point for every test program: widgets need a QApplication, and the offscreen
// platform keeps tests from needing a display. A guard dialog script sits under every test's own, so a
// dialog that a test did not answer fails that test instead of blocking on a real window.
//
// A folder's test files are linked into one program. `--tests-of=test_x.cpp` runs only the tests
// written in that file (a --gtest_filter given as well picks among all of them instead, as a test
// that starts its own program again asks), and `--program-name=NAME` runs them under the name a program
// of that file's own would have had, so that two files' tests running at once keep their settings apart.
#include "common/dialogs/Dialogs.h"

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Takes `option=value` out of the command line and gives back the value ("" when it is not there).
std::string TakeOption(int& argc, char** argv, std::string_view option) {
    std::string value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, option.size()) == option)
            value = std::string(arg.substr(option.size()));
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    argc = kept;
    return value;
}

// The filter of every test written in `file`, "" when there is none.
std::string TestsWrittenIn(const std::string& file) {
    std::string filter;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            if (std::filesystem::path(test.file()).filename() != file)
                continue;
            if (!filter.empty())
                filter += ':';
            filter += std::string(suite.name()) + "." + test.name();
        }
    }
    return filter;
}

} // namespace

int main(int argc, char** argv) {
    const std::string file = TakeOption(argc, argv, "--tests-of=");
    const std::string name = TakeOption(argc, argv, "--program-name=");
    if (!name.empty())
        QCoreApplication::setApplicationName(QString::fromStdString(name));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!file.empty() && GTEST_FLAG_GET(filter) == "*") {
        const std::string filter = TestsWrittenIn(file);
        if (filter.empty()) {
            std::cerr << "no test of this program is written in " << file << "\n";
            return 1;
        }
        GTEST_FLAG_SET(filter, filter);
    }
    common::DialogScript guard;
    guard.onUnanswered = [](const common::DialogRequest& request) {
        ADD_FAILURE() << "unanswered dialog: " << request.title.toStdString() << " / "
                      << request.text.toStdString();
    };
    return RUN_ALL_TESTS();
}
