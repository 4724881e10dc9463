// A page's background picture on the design surface, a metafile as well as a bitmap.
#include "tests/designer/elements/PageFixture.h"

#include "tests/support/EmfSample.h"

namespace {

class BackgroundPicture : public pagetest::PageFixture {
protected:
    // Puts the picture's raw bytes straight between the tags, as the test expects to find them
    // again in the written page.
    static std::string PageWith(const std::string& picture) {
        return "<PAGE_HEADER>\r\n\t<WIDTH>400</WIDTH>\r\n\t<HEIGHT>200</HEIGHT>\r\n\t<BACK_COLOR>16777215"
               "</BACK_COLOR>\r\n\t<BACK_IMAGE>" +
               picture + "</BACK_IMAGE>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
    }
};

TEST_F(BackgroundPicture, TheSurfaceShowsAMetafileOrABitmapAndTheBytesStayAsTheyCame) {
    struct Case {
        const char* what;
        std::string bytes;
        // A point that must be red; the bitmap is only 4 by 3 pixels, so it needs a point near the
        // corner.
        QPoint red;
    };
    const Case cases[] = {
        {"a metafile", testsupport::RedHalfEmf(), QPoint(50, 50)},
        {"a bitmap", pagetest::PictureBytes(Qt::red), QPoint(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(PageWith(c.bytes));
        const QImage& shown = surface.Picture();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixelColor(c.red), QColor(Qt::red));
        EXPECT_EQ(page().Header.BackImage, c.bytes);
        EXPECT_NE(page().PageText().find("<BACK_IMAGE>" + c.bytes + "</BACK_IMAGE>"), std::string::npos);
    }
    std::string damaged = testsupport::RedHalfEmf();
    // Cutting the last 8 bytes leaves a metafile that cannot be shown. The surface is the same one
    // that showed the bitmap, so a null picture also proves the earlier one was dropped.
    damaged.resize(damaged.size() - 8);
    Load(PageWith(damaged));
    EXPECT_TRUE(surface.Picture().isNull());
}

} // namespace
