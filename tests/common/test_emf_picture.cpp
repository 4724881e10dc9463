// Metafile pictures drawn through SVG, and metafile bytes that must not be drawn.
#include "common/EmfPicture.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cstdint>
#include <functional>
#include <string>

namespace {

void Put(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Record(std::string& b, std::uint32_t type, std::initializer_list<std::uint32_t> fields) {
    Put(b, type);
    Put(b, static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (std::uint32_t f : fields)
        Put(b, f);
}

// A 200 x 100 pixel metafile: a white frame with a red rectangle over its left half.
std::string RedHalf() {
    std::string body;
    Record(body, 39, {1, 0 /* solid */, 0x000000FF /* red */, 0});       // create brush 1
    Record(body, 37, {1});                                              // select it
    Record(body, 38, {1, 5 /* null pen */, 0, 0, 0});                   // create pen 2
    Record(body, 37, {2});
    Record(body, 43, {0, 0, 100, 100});                                 // rectangle
    Record(body, 14, {0, 16, 20});                                      // end
    std::string h;
    Put(h, 1);
    Put(h, 108);
    for (std::uint32_t v : {0u, 0u, 199u, 99u})                         // bounds, pixels
        Put(h, v);
    for (std::uint32_t v : {0u, 0u, 5291u, 2645u})                      // frame, 0.01 mm at 96 dpi
        Put(h, v);
    Put(h, 0x464D4520);
    Put(h, 0x10000);
    Put(h, static_cast<std::uint32_t>(108 + body.size()));
    Put(h, 7);                                                          // records
    Put(h, 3);                                                          // handles (16 bits) and reserved
    for (std::uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u, 0u, 0u, 0u, 508000u, 285750u})
        Put(h, v);
    return h + body;
}

TEST(EmfPicture, AMetafileIsDrawnIntoItsTarget) {
    const std::string emf = RedHalf();
    ASSERT_TRUE(common::IsEmf(emf));
    ASSERT_EQ(common::EmfSize(emf), QSizeF(200, 100));
    const QImage image = common::EmfImage(emf, QSize(400, 200));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::red));   // inside the rectangle, scaled twice
    EXPECT_EQ(image.pixelColor(300, 100), QColor(Qt::white)); // right of it

    // Drawn into a part of a larger picture, as a page background is.
    QImage page(300, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    EXPECT_TRUE(common::DrawEmf(painter, QRectF(100, 100, 200, 100), emf));
    painter.end();
    EXPECT_EQ(page.pixelColor(150, 150), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(50, 50), QColor(Qt::white));
}

TEST(EmfPicture, DamagedOrForeignBytesAreRefusedAndNothingIsDrawn) {
    const std::string good = RedHalf();
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        std::string b = good;
        std::string v;
        Put(v, value);
        b.replace(at, 4, v);
        return b;
    };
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
        QImage page(50, 50, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        EXPECT_FALSE(common::DrawEmf(painter, QRectF(0, 0, 50, 50), bytes));
        painter.end();
        EXPECT_EQ(page.pixelColor(25, 25), QColor(Qt::white));
        EXPECT_TRUE(common::EmfImage(bytes, QSize(10, 10)).isNull());
    }
}

} // namespace
