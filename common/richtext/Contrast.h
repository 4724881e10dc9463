#pragma once
// Text that can be read on its background: the contrast of two colours, and a text colour for a background.
#include <QColor>

namespace common {

// The contrast ratio of two colours by their relative luminance: 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever reads better on `background`.
QColor ReadableOn(const QColor& background);

} // namespace common
