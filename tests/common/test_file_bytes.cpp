#include "common/system/FileBytes.h"
#include "common/text/TagText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using common::ReadFileBytes;

// The failures reported while it lives, by routine.
class Reports {
public:
    Reports() {
        common::SetFailureReporter([this](const std::string& routine, const std::string&) {
            routines.push_back(routine);
        });
    }
    ~Reports() { common::SetFailureReporter(nullptr); }
    std::vector<std::string> routines;
};

// The file's bytes as GetFileData reads them, and its failures reported as it reports them, for every
// kind of file a document path may name.
TEST(ReadFileBytes, GivesWhatGetFileDataGives) {
    testsupport::TempFolder temp;
    std::string every;
    for (int i = 0; i < 256; ++i)
        every.push_back(static_cast<char>(i));
    std::string large(5 * 1024 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 131) ^ (i >> 9));
    std::ofstream(temp.str() + "/every.bin", std::ios::binary) << every;
    std::ofstream(temp.str() + "/large.bin", std::ios::binary) << large;
    std::ofstream(temp.str() + "/empty.txt", std::ios::binary);

    const struct {
        const char* name;
        std::string path;
        std::string bytes;
        bool reported;
    } cases[] = {
        {"every byte value", temp.str() + "/every.bin", every, false},
        {"a large file", temp.str() + "/large.bin", large, false},
        {"an empty file", temp.str() + "/empty.txt", "", false},
        {"a missing file", temp.str() + "/missing.txt", "", true},
        {"a folder", temp.str(), "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> fromGetFileData, fromReadFileBytes;
        std::string expected;
        {
            Reports reports;
            expected = common::GetFileData(c.path);
            fromGetFileData = reports.routines;
        }
        ASSERT_EQ(expected, c.bytes);
        Reports reports;
        const common::FileBytes file = ReadFileBytes(c.path);
        EXPECT_EQ(file.View(), expected);
        EXPECT_EQ(file.empty(), expected.empty());
        EXPECT_EQ(reports.routines, fromGetFileData);
        EXPECT_EQ(!reports.routines.empty(), c.reported);
    }
}

// The memory is the caller's to write over, and a view into it keeps what it shows while any holder of
// the memory lives.
TEST(ReadFileBytes, MemoryOutlivesTheFirstHolder) {
    testsupport::TempFolder temp;
    std::ofstream(temp.str() + "/a.txt", std::ios::binary) << "abcdef";
    std::shared_ptr<char[]> kept;
    std::string_view view;
    {
        common::FileBytes file = ReadFileBytes(temp.str() + "/a.txt");
        ASSERT_EQ(file.size, 6u);
        file.data()[0] = 'X';
        kept = file.memory;
        view = file.View().substr(0, 3);
    }
    EXPECT_EQ(view, "Xbc");
}

} // namespace
