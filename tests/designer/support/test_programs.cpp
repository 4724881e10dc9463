// Where the designer looks for the reader: the sibling of its own folder, whatever the folders above.
#include "designer/support/Programs.h"

#include <gtest/gtest.h>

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

} // namespace
