// Metafile pictures drawn through SVG, and metafile bytes that must not be drawn.
#include "common/richtext/EmfPicture.h"
#include "tests/support/EmfSample.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <string>

namespace {

// A white page with the metafile drawn into `target`; `drawn` tells whether DrawEmf drew it.
QImage DrawnOnPage(const std::string& emf, QSize size, const QRectF& target, bool& drawn) {
    QImage page(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without the fill the checks for white would prove
    // nothing.
    page.fill(Qt::white);
    QPainter painter(&page);
    drawn = common::DrawEmf(painter, target, emf);
    return page;
}

TEST(EmfPicture, AMetafileIsDrawnIntoItsTarget) {
    const std::string emf = testsupport::RedHalfEmf();
    ASSERT_TRUE(common::IsEmf(emf));
    ASSERT_EQ(common::EmfSize(emf), QSizeF(200, 100));
    // Twice the metafile's 200 by 100, so pixel (100, 100) shows its point (50, 50) and pixel
    // (300, 100) its point (150, 50).
    const QImage image = common::EmfImage(emf, QSize(400, 200));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));   // inside the rectangle, scaled twice
    EXPECT_EQ(image.pixelColor(300, 100), QColor(Qt::white)); // right of it

    // Drawn into a part of a larger picture, as a page background is.
    bool drawn = false;
    // The target has the metafile's own size and starts at (100, 100): pixel (150, 150) is its
    // point (50, 50), and pixel (50, 50) lies outside and must stay white.
    const QImage page = DrawnOnPage(emf, QSize(300, 300), QRectF(100, 100, 200, 100), drawn);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(page.pixelColor(150, 150), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(50, 50), QColor(Qt::white));
}

TEST(EmfPicture, DamagedOrForeignBytesAreRefusedAndNothingIsDrawn) {
    const std::string good = testsupport::RedHalfEmf();
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    // Overwrites four bytes at a byte offset in a copy of the good metafile, so each patched case
    // has a single wrong field.
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string b = good;
        std::string v;
        testsupport::PutU32(v, value);
        b.replace(at, 4, v);
        return b;
    };
    // Offset 48 holds the header's total length, 16 the right edge of its bounds, 108 + 4 the size
    // of the record after the header, and size - 20 the type of the closing record. A size of 26
    // is no multiple of four, and 0xFFFFFFF0 read as a signed number is -16.
    const Case cases[] = {
        {"empty", [] { return std::string(); }},
        {"a bitmap", [] { return std::string("BM") + std::string(200, '\0'); }},
        {"cut short", [&] { return good.substr(0, good.size() - 12); }},
        {"length beyond the bytes", [&] { return patched(48, 0x7FFFFFF0); }},
        {"a record size of zero", [&] { return patched(108 + 4, 0); }},
        {"a record size past the end", [&] { return patched(108 + 4, 4000); }},
        {"an odd record size", [&] { return patched(108 + 4, 26); }},
        {"no end record", [&] { return patched(good.size() - 20, 43); }},
        {"empty bounds", [&] { return patched(16, 0xFFFFFFF0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.bytes();
        EXPECT_FALSE(common::EmfSize(bytes));
        EXPECT_TRUE(common::EmfToSvg(bytes).isEmpty());
        // Starts as true, so the false expected below can only have come from DrawEmf.
        bool drawn = true;
        const QImage page = DrawnOnPage(bytes, QSize(50, 50), QRectF(0, 0, 50, 50), drawn);
        EXPECT_FALSE(drawn);
        EXPECT_EQ(page.pixelColor(25, 25), QColor(Qt::white));
        EXPECT_TRUE(common::EmfImage(bytes, QSize(10, 10)).isNull());
    }
}

} // namespace
