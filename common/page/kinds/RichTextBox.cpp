// The rich text box: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using V = RichTextBoxValues;
const std::array kDescription = {
    BOX(V),
    Property<V>{"PlainText", &V::PlainText},
    Property<V>{"TextRTF", &V::TextRTF},
    Property<V>{"BackColor", &V::BackColor, C::Leading, W::Both, "BackColor", E::Colour},
    Property<V>{"Appearance", &V::Appearance, C::Leading, W::Both},
    Property<V>{"BorderStyle", &V::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    VISIBLE(V),
    GROUP(V),
};

constexpr std::array kReaderLines = {
    R{"Name"},      GEOMETRY_LINES,       BLOCK_LINES, R{"PlainText"}, R{"TextRTF"}, R{"BackColor"},
    R{"Appearance", {}, false},     R{"BorderStyle"},      R{"IsVisible"},
};

constexpr KindTables kTables = {
    .facts = {Kind::RichTextBox, "RichTextBox", "rtb", false, 0, Placing::Box, 95},
    .orders = {.window = "BackColor|BorderStyle|Height|IsVisible|TextFile|Left|Top|Width",
               .multi = "BackColor|BorderStyle|Height|IsVisible|Left|Top|Width",
               .copy = "Name|Height|Width|Left|Top|PlainText|TextRTF|BackColor|Appearance|BorderStyle|IsVisible"},
    .ownRows = "TextFile",
};

} // namespace

KIND_SOURCE(RichTextBoxValues)

} // namespace common::page
