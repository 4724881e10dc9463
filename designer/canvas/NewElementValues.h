#pragma once
// The values a newly drawn element is created with: built-in values for a kind drawn without its
// wizard, or the wizard's answers where the kind has one. Headless: everything the values depend on
// (the drawn rectangle, the new member's index, the next tab order, the default table, the page
// colour, the free-hand stroke) comes in as plain data.
#include "designer/canvas/CanvasContext.h"
#include "designer/elements/DataElements.h"
#include "designer/elements/DisplayElements.h"
#include "designer/elements/DrawnElements.h"
#include "designer/elements/GridBox.h"

#include "common/page/Kinds.h"

#include <string>
#include <variant>

namespace designer {

class ActiveWizard;

// The segments of a free-hand stroke, to be wrapped as one free line.
struct FreeLineSpan {
    int FirstSegment = 0, LastSegment = 0;
    long long LineColor = 0;
    int Thickness = 1;
};

struct InsertionFacts {
    int nextIndex = 1;         // the index the new member of the kind's set will get
    int nextTabOrder = 1;      // GetNextTabOrder just before the insertion
    std::string defaultTable;  // the document's default database table
    long long pageColour = 0;  // the surface's background colour at the release
    int strokeFirst = 0, strokeLast = -1;
};

using NewElement = std::variant<std::monostate, BitmapValues, ArtShapeValues, StraightLineValues, TextBoxValues,
                                FreeLineSpan, RichTextBoxValues, DropDownBoxValues, LabelBoxValues,
                                CheckBoxValues, PushButtonValues, AudioSignBoxValues, GridBoxValues>;

inline constexpr long long kFieldYellow = 0x00C4FFFF;
inline constexpr long long kButtonGrey = 0x00E0E0E0;

// The drawn rectangle: the press point is its top-left corner whichever way the drag went.
struct DrawnRect {
    float Left, Top, Width, Height;
};
DrawnRect DrawnRectangle(const CanvasDrag& drag);

// The values of a new element of the kind; `wizard` holds the answers when the kind's wizard was
// shown. A grid exists only through its wizard: without answers it gives std::monostate.
NewElement NewElementValues(common::page::Kind kind, const CanvasDrag& drag, const InsertionFacts& facts,
                            const ActiveWizard* wizard = nullptr);

} // namespace designer
