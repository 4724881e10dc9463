// The straight line: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using N = StraightLineValues;
const std::array kDescription = {
    Property<N>{"BorderWidth", &N::BorderWidth, C::Strict16, W::Both, "LineWidth", E::Number},
    Property<N>{"BorderStyle", &N::BorderStyle, C::Strict16, W::Both, "LinePattern", E::List},
    Property<N>{"BorderColor", &N::BorderColor, C::Leading, W::Both, "LineColor", E::Colour},
    Property<N>{"X1", &N::X1, C::Leading, W::Both, "X1", E::Number},
    Property<N>{"Y1", &N::Y1, C::Leading, W::Both, "Y1", E::Number},
    Property<N>{"X2", &N::X2, C::Leading, W::Both, "X2", E::Number},
    Property<N>{"Y2", &N::Y2, C::Leading, W::Both, "Y2", E::Number},
    Property<N>{"Orientation", &N::Orientation, C::Rounded, W::Both, "Orientation", E::List,
                "0=Neither, 1=Horizontal, 2=Vertical"},
    VISIBLE(N),
    GROUP(N),
    Property<N>{"LayerLevel", &N::LayerLevel, C::Leading, W::Reader},
};

constexpr std::array kReaderLines = {
    R{"Name"},           R{"BorderWidth"},         R{"BorderStyle"},       R{"BorderColor"},
    R{"X1", C::OnPage},  R{"Y1", C::OnPage},       R{"X2", C::OnPage},     R{"Y2", C::OnPage},
    R{"LayerLevel", {}, false}, BLOCK_LINES,             R{"IsVisible"},
};

constexpr KindTables kTables = {
    .facts = {Kind::StraightLine, "StraightLine", "lin", false, 0, Placing::Ends, 20},
    .orders = {.window = "IsVisible|LineWidth|LineColor|LinePattern|X1|X2|Y1|Y2|Orientation",
               .multi = "LineWidth|LineColor|LinePattern|Orientation|X1|X2|Y1|Y2",
               .copy = "Name|BorderWidth|BorderStyle|BorderColor|X1|Y1|X2|Y2|IsVisible"},
};

} // namespace

KIND_SOURCE(StraightLineValues)

} // namespace common::page
