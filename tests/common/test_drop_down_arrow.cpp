// The drop-down arrow picture pixel by pixel: the designer's rimmed triangle and the reader's capped one on
// the same button face, so a shared drawing cannot change what either program shows.
#include "common/dialogs/DropDownArrow.h"

#include <QImage>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One letter a pixel: w white, . face grey, g dark grey, # black, ? anything else.
std::vector<std::string> Letters(const QImage& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y) | 0xFF000000u;
            row += c == qRgb(255, 255, 255) ? 'w'
                   : c == qRgb(0xC0, 0xC0, 0xC0) ? '.'
                   : c == qRgb(0x80, 0x80, 0x80) ? 'g'
                   : c == qRgb(0, 0, 0)          ? '#'
                                                 : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(DropDownArrow, EachOutlineDrawsItsTriangleOnTheSameButtonFace) {
    const struct Case {
        const char* name;
        common::ArrowOutline outline;
        std::vector<std::string> picture;
    } cases[] = {
        {"rimmed (designer)",
         common::ArrowOutline::Rim,
         {"wwwwwwwwwwwwwwg", "w.............g", "w.............g", "w.............g", "w.............g",
          "w..g#######g..g", "w...g#####g...g", "w....g###g....g", "w.....g#g.....g", "w......g......g",
          "w.............g", "w.............g", "w.............g", "w.............g", "ggggggggggggggg"}},
        {"capped (reader)",
         common::ArrowOutline::Cap,
         {"wwwwwwwwwwwwwwg", "w.............g", "w.............g", "w.............g", "w.............g",
          "w.............g", "w...ggggggg...g", "w....#####....g", "w.....###.....g", "w......#......g",
          "w.............g", "w.............g", "w.............g", "w.............g", "ggggggggggggggg"}},
    };
    for (const Case& c : cases) {
        const QImage picture = common::DropDownArrowPicture(c.outline).toImage();
        ASSERT_EQ(picture.size(), QSize(15, 15)) << c.name;
        EXPECT_EQ(Letters(picture), c.picture) << c.name;
    }
}
