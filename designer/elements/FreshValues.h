#pragma once
// The values a newly drawn element of each kind starts with, before a wizard's answers (if any) are
// laid over them. Headless: everything they depend on (the drag, the new member's index, the next tab
// order, the default table, the page colour, the free-hand stroke) comes in as plain data.
#include "common/page/Kinds.h"
#include "common/page/Values.h"

#include <string>
#include <variant>

namespace designer {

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

// The values of a new element: those of its kind, a free-hand stroke's span in place of a free line's.
namespace detail {
template <class V> struct NewValuesOf {
    using type = V;
};
template <> struct NewValuesOf<common::page::FreeLineValues> {
    using type = FreeLineSpan;
};
template <class Values> struct NewElementOf;
template <class... V> struct NewElementOf<std::variant<V...>> {
    using type = std::variant<std::monostate, typename NewValuesOf<V>::type...>;
};
} // namespace detail
using NewElement = detail::NewElementOf<common::page::Values>::type;

inline constexpr long long kFieldYellow = 0x00C4FFFF;
inline constexpr long long kButtonGrey = 0x00E0E0E0;

// The drag that drew an element: where it was pressed and where it was let go.
struct DrawnDrag {
    float StartX = 0, StartY = 0, LastX = 0, LastY = 0;
};

// The drawn rectangle: the press point is its top-left corner whichever way the drag went.
struct DrawnRect {
    float Left, Top, Width, Height;
};
DrawnRect DrawnRectangle(const DrawnDrag& drag);

// The values of a new element of the kind as drawn, without a wizard's answers: each kind's
// Fresh(values, drag, facts), beside its element, fills them. A field without answers is named after
// its control ("txt_6") and bound to the default table; a free line wraps the stroke's segments.
NewElement FreshValues(common::page::Kind kind, const DrawnDrag& drag, const InsertionFacts& facts);

// The steps the kinds' Fresh are made of.
template <class V> void FreshBox(V& v, const DrawnRect& r) {
    v.Left = r.Left;
    v.Top = r.Top;
    v.Width = r.Width;
    v.Height = r.Height;
}
// The font a new element's text starts in: Arial 10, plain.
template <class V> void FreshFont(V& v) {
    v.FontName = "Arial";
    v.FontSize = 10;
    v.FontBold = v.FontItalic = v.FontStrikethrough = v.FontUnderline = false;
}
// The name a field drawn without answers takes: its control's.
inline std::string BuiltInName(common::page::Kind kind, int n) {
    return std::string(common::page::Facts(kind).array) + "_" + std::to_string(n);
}

} // namespace designer
