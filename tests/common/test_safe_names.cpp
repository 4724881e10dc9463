// Names for files that arrive from outside: numbered when taken, and a bound on the numbering.
#include "common/text/SafeNames.h"

#include "tests/support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

void Touch(const std::string& path) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(UniquePath, ATakenNameIsNumberedAndANameThatStatsAsATakenOneEndsAtTheBound) {
    testsupport::TempFolder folder;
    const std::string in = folder.str() + "/";
    EXPECT_EQ(common::UniquePath(in, "a.kwf"), in + "a.kwf");
    Touch(in + "a.kwf");
    Touch(in + "a_1.kwf");
    EXPECT_EQ(common::UniquePath(in, "a.kwf"), in + "a_2.kwf");
    EXPECT_EQ(common::UniquePath(in, ".hidden"), in + ".hidden");

    // A NUL cuts every numbered name short to the taken config.ini: each one is taken.
    Touch(in + "config.ini");
    const std::string cut("config.ini\0_damaged.db", 22);
    try {
        common::UniquePath(in, cut);
        ADD_FAILURE() << "a free name was given";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("No free name for config.ini?_damaged.db is left in " + in +
                                             ": 10000 numbered names are taken."),
                  std::string::npos)
            << e.what();
    }
}

// A numbered name made from a name near the longest a file system takes is shortened before its
// number, never within a character, and the file can be made.
TEST(UniquePath, ANameNearTheLongestKeepsItsNumberAndExtension) {
    testsupport::TempFolder folder;
    const std::string in = folder.str() + "/";
    const std::string letters(251, 'n'), accented = std::string(248, 'n') + "\xc3\xa9";
    struct Case {
        std::string name, first, numbered;
    } cases[] = {
        {letters + ".kwf", letters + ".kwf", letters.substr(0, 249) + "_1.kwf"},
        // 313 bytes, as an FTP listing may give: the first name already fits.
        {std::string(309, 'f') + ".kwf", std::string(251, 'f') + ".kwf", std::string(249, 'f') + "_1.kwf"},
        {accented + ".kwf", accented + ".kwf", std::string(248, 'n') + "_1.kwf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size());
        const std::string first = common::UniquePath(in, c.name);
        EXPECT_EQ(first, in + c.first);
        Touch(first);
        const std::string numbered = common::UniquePath(in, c.name);
        EXPECT_EQ(numbered, in + c.numbered);
        EXPECT_LE(numbered.size() - in.size(), common::kLongestFileName);
        Touch(numbered);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(numbered)));
    }
    EXPECT_EQ(common::FittedName("ab\xc3\xa9", "_x", 5), "ab_x") << "not within the two bytes of a letter";
}
