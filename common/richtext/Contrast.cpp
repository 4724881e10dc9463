/*
 * Turns each colour into a relative luminance and compares two of them as a ratio, which also
 * decides between black and white text.
 */
#include "common/richtext/Contrast.h"

#include <algorithm>
#include <cmath>

namespace common {

namespace {

double Channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
    return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& background) {
    // Mid grey (128, 128, 128) has luminance about 0.216, giving 5.3 against black and 3.9 against
    // white, so black; a tie also gives black.
    return ContrastRatio(background, Qt::black) >= ContrastRatio(background, Qt::white) ? QColor(Qt::black)
                                                                                         : QColor(Qt::white);
}

} // namespace common
