// The push button: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using P = PushButtonValues;
// Purpose and Appearance have no window name: both are held in the page text and copied, but
// neither window order lists them. Formula does have one and is edited through a picker. There is
// no FontColor row, so the font run follows FontSize directly.
const std::array kDescription = {
    BOX(P),
    Property<P>{"TabIndex", &P::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<P>{"BackColor", &P::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<P>{"Appearance", &P::Appearance, C::Strict16, W::Both},
    Property<P>{"Text", &P::Text, C::Text, W::Both, "Text", E::Text},
    Property<P>{"FontSize", &P::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    FONT_STYLE(P),
    Property<P>{"Purpose", &P::Purpose},
    Property<P>{"Formula", &P::Formula, C::Text, W::Both, "Formula", E::Picker,
                "Holds the instructions for this button."},
    Property<P>{"ShouldHide", &P::ShouldHide, C::Rounded, W::Both, "ShouldHide", E::YesNo},
    Property<P>{"FixedPosition", &P::FixedPosition, C::Rounded, W::Both, "FixedPosition", E::YesNo},
    VISIBLE(P),
    GROUP(P),
};

// FixedPosition comes before Purpose here, though its property stands after ShouldHide. The two
// arrays are matched by tag, not by position.
constexpr std::array kReaderLines = {
    R{"Name"},         GEOMETRY_LINES,      BLOCK_LINES,          R{"TabIndex"},
    R{"BackColor"},    R{"Appearance"}, R{"Text"},    R{"FontSize"},
    FONT_LINES,        R{"FixedPosition"}, R{"Purpose"}, R{"Formula"},
    R{"ShouldHide"},   R{"IsVisible"},
};

// The multi order leaves out TabIndex, which the window order has. The true in the facts goes with
// a TabIndex property in each of the kinds here, and false with its absence.
constexpr KindTables kTables = {
    .facts = {Kind::PushButton, "PushButton", "cmd", true, 0, Placing::Box, 70},
    .orders = {.window = "BackColor|FixedPosition|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|ShouldHide|Formula|Left|TabIndex|Text|Top|Width",
               .multi = "BackColor|FixedPosition|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|Formula|Left|Text|Top|Width|ShouldHide",
               .copy = "Name|Height|Width|Left|Top|TabIndex|BackColor|Appearance|Text|FixedPosition|FontSize|FontName|FontBold|"
                       "FontItalic|FontUnderline|FontStrikethrough|Purpose|Formula|IsVisible"},
};

} // namespace

// The arrays deduce their own length, so a row added above reaches the page model through these
// spans with no count to update.
KIND_SOURCE(PushButtonValues)

} // namespace common::page
