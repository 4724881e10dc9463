// The label: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using L = LabelBoxValues;
// Appearance has codec and writer but no window name, so it is kept in the page text and copied
// without appearing in either window order. AnchorPos, like the group, is marked W::Reader and is
// absent from all three orders.
const std::array kDescription = {
    BOX(L),
    Property<L>{"BackColor", &L::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<L>{"Appearance", &L::Appearance, C::Strict16, W::Both},
    Property<L>{"Text", &L::Text, C::Text, W::Both, "Text", E::Text},
    Property<L>{"FontSize", &L::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    Property<L>{"FontColor", &L::FontColor, C::Strict, W::Both, "FontColor", E::Colour},
    FONT_STYLE(L),
    Property<L>{"Alignment", &L::Alignment, C::Strict16, W::Both, "Alignment", E::List},
    Property<L>{"BorderStyle", &L::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    VISIBLE(L),
    GROUP(L),
    Property<L>{"AnchorPos", &L::AnchorPos, C::Text, W::Reader},
};

// Appearance is written with C::Rounded here, although its property has C::Strict16; a codec given
// on a line applies to the reader's writing.
constexpr std::array kReaderLines = {
    R{"Name"},      GEOMETRY_LINES,       BLOCK_LINES,        R{"Appearance", C::Rounded},
    R{"BackColor"}, R{"Text"},      R{"FontSize"}, R{"FontColor"},
    FONT_LINES,     R{"Alignment"}, R{"AnchorPos"}, R{"BorderStyle"},
    R{"IsVisible"},
};

// BackStyle is in both window orders but has no row in kDescription, so it must stay in ownRows.
// No field tags are given, as the label has no FieldName.
constexpr KindTables kTables = {
    .facts = {Kind::LabelBox, "LabelBox", "lab", false, 0, Placing::Box, 55},
    .orders = {.window = "Alignment|BackColor|BackStyle|BorderStyle|FontColor|FontName|FontSize|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|Height|Width|Left|Text|Top",
               .multi = "Alignment|BackColor|BackStyle|BorderStyle|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|Left|Text|Top|Width",
               .copy = "Name|Height|Width|Left|Top|BackColor|Appearance|Text|FontSize|FontColor|FontName|FontBold|FontItalic|"
                       "FontUnderline|FontStrikethrough|Alignment|BorderStyle|IsVisible"},
    .ownRows = "BackStyle",
};

} // namespace

// The specialisations belong in this one source; a second definition of them elsewhere would break
// the link.
KIND_SOURCE(LabelBoxValues)

} // namespace common::page
