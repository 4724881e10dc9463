// The art shape: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using S = ArtShapeValues;
const std::array kDescription = {
    BOX(S),
    Property<S>{"BackColor", &S::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<S>{"FillColor", &S::FillColor, C::Strict, W::Both, "FillColor", E::Colour},
    Property<S>{"FillStyle", &S::FillStyle, C::Strict16, W::Both, "FillStyle", E::List},
    Property<S>{"BorderStyle", &S::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    Property<S>{"BorderColor", &S::BorderColor, C::Strict, W::Both, "BorderColor", E::Colour},
    Property<S>{"BorderWidth", &S::BorderWidth, C::Strict16, W::Both, "BorderWidth", E::Number},
    Property<S>{"BackStyle", &S::BackStyle, C::Strict16, W::Both, "BackStyle", E::List},
    Property<S>{"Shape", &S::Shape, C::Strict, W::Both, "Shape", E::List},
    VISIBLE(S),
    GROUP(S),
};

constexpr std::array kReaderLines = {
    R{"Name"},        GEOMETRY_LINES,         BLOCK_LINES,          R{"BackColor"},  R{"FillColor"},
    R{"FillStyle"},   R{"BorderStyle"}, R{"BorderColor"}, R{"BorderWidth"}, R{"BackStyle"},
    R{"IsVisible"},   R{"Shape", C::Strict16},
};

constexpr KindTables kTables = {
    .facts = {Kind::ArtShape, "ArtShape", "shp", false, 0, Placing::Box, 30},
    .orders = {.window = "BackColor|BackStyle|BorderColor|BorderStyle|BorderWidth|FillColor|FillStyle|IsVisible|Height|Width|Left|Top",
               .multi = "BackColor|BackStyle|BorderColor|BorderStyle|BorderWidth|FillColor|FillStyle|IsVisible|Shape|Height|Width|Left|Top",
               .copy = "Name|Height|Width|Left|Top|BackColor|FillColor|FillStyle|BorderStyle|BorderColor|BorderWidth|BackStyle|Shape|"
                       "IsVisible"},
};

} // namespace

KIND_SOURCE(ArtShapeValues)

} // namespace common::page
