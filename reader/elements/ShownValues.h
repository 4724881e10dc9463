#pragma once
// What the controls share in showing an element's values at a zoom: the rectangle and the font.
#include "common/page/Values.h"
#include "common/text/Text.h"

#include <QFont>
#include <QRect>
#include <QString>

namespace reader {

// Page-text bytes as a person sees them.
inline QString Displayed(const std::string& bytes) {
    return common::FromAnsi(bytes);
}

inline QRect ScaledRect(float left, float top, float width, float height, float zoom) {
    return QRectF(left * zoom, top * zoom, width * zoom, height * zoom).toRect();
}
template <common::page::Boxed V>
QRect ScaledBox(const V& v, float zoom) {
    return ScaledRect(v.Left, v.Top, v.Width, v.Height, zoom);
}

// A font size stands in whole points.
template <common::page::Fonted V>
int FontPoints(const V& v) {
    return static_cast<int>(v.FontSize);
}

// The values' font at the zoom; a size of 0 keeps the default size.
template <common::page::Fonted V>
QFont ShownFont(const V& v, float zoom) {
    QFont font(Displayed(v.FontName));
    if (FontPoints(v) > 0)
        font.setPointSizeF(FontPoints(v) * zoom);
    font.setBold(v.FontBold);
    font.setItalic(v.FontItalic);
    font.setStrikeOut(v.FontStrikethrough);
    font.setUnderline(v.FontUnderline);
    return font;
}

} // namespace reader
