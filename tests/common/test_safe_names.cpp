// Names for files that arrive from outside: numbered when taken, and a bound on the numbering.
#include "common/SafeNames.h"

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
