// The free line: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using F = FreeLineValues;
const std::array kDescription = {
    Property<F>{"ArrayNum", &F::ArrayNum, C::Leading},
    Property<F>{"Color", &F::Color, C::Strict, W::Both, "LineColor", E::Colour},
    Property<F>{"Thickness", &F::Thickness, C::Strict16, W::Both, "LineWidth", E::Number},
    Property<F>{"FirstSegment", &F::FirstSegment, C::Strict16, W::Both, "FirstSegment", E::None, "Read Only"},
    Property<F>{"LastSegment", &F::LastSegment, C::Strict16, W::Both, "LastSegment", E::None, "Read Only"},
    Property<F>{"LayerLevel", &F::LayerLevel, C::Leading, W::Reader},
    GROUP(F),
    Property<F>{"IsVisible", &F::IsVisible, C::Shown, W::Reader},
};

// The header's lines stand one level deeper than the group and visibility lines after them.
constexpr std::array kReaderLines = {
    R{"ArrayNum", {}, false},
    R{"Color", {}, false},
    R{"Thickness", {}, false},
    R{"FirstSegment"},
    R{"LastSegment"},
    R{"LayerLevel", C::Rounded},
    R{"BlockName", {}, true, 2},
    R{"BlockNum", {}, true, 2},
    R{"IsVisible", {}, false, 2},
};

using Seg = SegmentValues;
const std::array kSegmentDescription = {
    Property<Seg>{"Name", NameLine{}, C::Text, W::Both},
    Property<Seg>{"BorderWidth", &Seg::BorderWidth, C::Strict16},
    Property<Seg>{"BorderStyle", &Seg::BorderStyle, C::Strict16},
    Property<Seg>{"BorderColor", &Seg::BorderColor, C::Strict},
    Property<Seg>{"X1", &Seg::X1, C::Strict},
    Property<Seg>{"Y1", &Seg::Y1, C::Strict},
    Property<Seg>{"X2", &Seg::X2, C::Strict},
    Property<Seg>{"Y2", &Seg::Y2, C::Strict},
};

constexpr std::array kSegmentLines = {
    R{"Name"},
    R{"BorderWidth"},
    R{"BorderStyle"},
    R{"BorderColor"},
    R{"X1", C::StrictOnPage},
    R{"Y1", C::StrictOnPage},
    R{"X2", C::StrictOnPage},
    R{"Y2", C::StrictOnPage},
};

constexpr KindTables kTables = {
    .facts = {Kind::FreeLine, "FreeLine", "fln", false, 0, Placing::Segments, 0},
    .orders = {.window = "Collection|FirstSegment|LastSegment|LineColor|LineWidth|SegmentCount",
               .multi = "LineColor|LineWidth|IsVisible",
               .copy = ""},
    // Its segments.
    .ownRows = "Collection|SegmentCount",
};

} // namespace

KIND_SOURCE(FreeLineValues)

std::span<const Property<SegmentValues>> SegmentProperties() {
    return kSegmentDescription;
}

std::span<const ReaderLine> ReaderSegmentLines() {
    return kSegmentLines;
}

} // namespace common::page
