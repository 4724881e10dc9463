#pragma once
// The font a control was last asked to show, kept while its font has not changed since: asked for
// again, it would change nothing, and making the font anew costs far more than comparing the request.
#include <QString>

namespace reader {

struct FontAsked {
    QString name;
    double points = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    bool operator==(const FontAsked&) const = default;
};

} // namespace reader
