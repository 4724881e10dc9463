#pragma once
// A 768 x 1024 page background, white with a grey line every 32 rows from `firstRow`, as a bitmap that
// a page text can carry: a "<" in the bytes would start a tag inside the value, so each becomes "=".
#include "common/richtext/BitmapBytes.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <string>

namespace bench {

inline std::string StripedBackground(int firstRow) {
    QImage image(768, 1024, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = firstRow; y < 1024; y += 32)
        for (int x = 0; x < 768; ++x)
            image.setPixelColor(x, y, Qt::gray);
    std::string out = common::BitmapBytes(image);
    std::replace(out.begin(), out.end(), '<', '=');
    return out;
}

} // namespace bench
