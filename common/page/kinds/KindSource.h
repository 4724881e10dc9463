#pragma once
// What every kind's own source is written with: the page model's lists, the notes several kinds
// share, and the runs of properties and reader lines that many kinds hold alike.
#include "common/page/Description.h"
#include "common/page/KindTables.h"

#include <array>
#include <span>

namespace common::page {
namespace {

constexpr std::string_view kSec508 =
    "Reference to the label or bitmap caption that the text reader for the visually impaired will read. "
    "(i.e., ''LabelBox(3)|Bitmap(1)'') Separate all items with a \"|\" symbol";
constexpr std::string_view kReaderOnly = "EXECUTED ONLY IN THE FILLWRIGHT";

using C = Codec;
using W = Writer;
using E = Editor;
using R = ReaderLine;

} // namespace
} // namespace common::page

// A kind's properties: its box, its font's name and style, its control group (which the reader writes)
// and whether it is shown.
#define BOX(V)                                                                                            \
    Property<V>{"Height", &V::Height, C::Leading, W::Both, "Height", E::Number},                       \
        Property<V>{"Width", &V::Width, C::Leading, W::Both, "Width", E::Number},                      \
        Property<V>{"Left", &V::Left, C::Leading, W::Both, "Left", E::Number},                         \
        Property<V>{"Top", &V::Top, C::Leading, W::Both, "Top", E::Number}
#define FONT_STYLE(V)                                                                                     \
    Property<V>{"FontName", &V::FontName, C::Text, W::Both, "FontName", E::Font},                     \
        Property<V>{"FontBold", &V::FontBold, C::Truth, W::Both, "IsBold", E::YesNo},                 \
        Property<V>{"FontItalic", &V::FontItalic, C::Truth, W::Both, "IsItalic", E::YesNo},           \
        Property<V>{"FontUnderline", &V::FontUnderline, C::Truth, W::Both, "IsUnderlined", E::YesNo}, \
        Property<V>{"FontStrikethrough", &V::FontStrikethrough, C::Truth, W::Both, "IsStricken", E::YesNo}
#define GROUP(V)                                                                                          \
    Property<V>{"BlockName", &V::BlockName, C::Text, W::Reader},                                     \
        Property<V>{"BlockNum", &V::BlockNum, C::Leading, W::Reader}
#define VISIBLE(V) Property<V>{"IsVisible", &V::IsVisible, C::Shown, W::Both, "IsVisible", E::YesNo, kReaderOnly}

// The same runs as the reader writes them; positions and lengths are limited to the page.
#define GEOMETRY_LINES                                                                                    \
    R{"Height", C::OnPage}, R{"Width", C::OnPage}, R{"Left", C::OnPage}, R{"Top", C::OnPage}
#define FONT_LINES R{"FontName"}, R{"FontBold"}, R{"FontItalic"}, R{"FontUnderline"}, R{"FontStrikethrough"}
#define BLOCK_LINES R{"BlockName"}, R{"BlockNum"}

// Gives the page model the kind's kDescription, kReaderLines and kTables, which its source defines.
#define KIND_SOURCE(V)                                                                                    \
    template <>                                                                                           \
    std::span<const Property<V>> Describe<V>() {                                                          \
        return kDescription;                                                                              \
    }                                                                                                     \
    template <>                                                                                           \
    std::span<const ReaderLine> ReaderLines<V>() {                                                        \
        return kReaderLines;                                                                              \
    }                                                                                                     \
    template <>                                                                                           \
    const KindTables& TablesOf<V>() {                                                                     \
        return kTables;                                                                                   \
    }
