#pragma once
// A sizing handle: a small square label of the surface's handle set `lbl`, painted and hit-tested by
// the surface. Member 0 is the hidden template; a handle takes its settings and then its own place,
// colour and position number. The position number names the place of the handle around its element:
//
//   1 top-left, 3 top middle, 5 top-right, 6 right middle, 7 bottom-right, 9 bottom middle,
//   11 bottom-left, 12 left middle, 13/14 the ends of a straight line, 15/16 the ends of a free line.
#include "designer/elements/ControlArray.h"

#include <string>

namespace designer {

inline constexpr float kHandleSize = 6;
inline constexpr long long kHandleBlue = 0x00FF0000;  // colour value 0x00BBGGRR: RGB 0, 0, 255
inline constexpr long long kHandleWhite = 0x00FFFFFF; // a handle of a multiple selection
inline constexpr long long kHandleForeColor = static_cast<int>(0x80000008u); // window text

struct HandleLabel {
    float Left = 0, Top = 0, Width = kHandleSize, Height = kHandleSize;
    int BorderStyle = 1;
    long long BackColor = kHandleBlue, ForeColor = kHandleForeColor;
    bool Visible = false;
    std::string Tag; // the position number as text ("1" .. "16")
    int z = 0;       // stacking order among the surface's windowless drawings
    // True when the canvas point (x, y) lies on the handle (its 6 x 6 square, edges included).
    bool Contains(float x, float y) const {
        return Visible && x >= Left && x <= Left + Width && y >= Top && y <= Top + Height;
    }
};

using HandleLabels = ControlArray<HandleLabel>;

// A member as the template makes it: hidden, blue, a fixed single border, 6 x 6.
inline HandleLabel* NewHandleLabel(int /*index*/) { return new HandleLabel; }

} // namespace designer
