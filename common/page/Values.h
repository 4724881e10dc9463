#pragma once
// The values of one element of each kind, as the page text holds them: document texts as bytes,
// geometry at 100 %. Every boxed kind names its place Left, Top, Width and Height and every line its
// ends X1, Y1, X2 and Y2, so that a move, a resize or an alignment is one routine for every kind
// (BoxOf, EndsOf). Each kind is one flat aggregate, so that an element can be written out member by
// member: `TextBoxValues{.Left = 10, .Width = 80, .FieldName = "AGE"}`, and two elements alike in every
// value compare equal.
#include "common/page/Kinds.h"

#include "common/text/ValueRules.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace common::page {

// A font size or a font style that takes any number it is given: a style stored as a number elsewhere
// (-1 or 0) is a truth here.
template <class T>
struct Loose {
    T value{};
    constexpr Loose() = default;
    template <class U>
        requires std::is_arithmetic_v<U>
    constexpr Loose(U v) : value(static_cast<T>(v)) {}
    constexpr operator T() const { return value; }
};
using LooseSize = Loose<float>;
using LooseTruth = Loose<bool>;

// A text that may be given as a whole number (a drop-down box's default item: "33" or "H:=Home").
struct ItemText : std::string {
    ItemText() = default;
    ItemText(std::string text) : std::string(std::move(text)) {}
    ItemText(const char* text) : std::string(text) {}
    template <std::integral I>
    ItemText(I n) : std::string(std::to_string(n)) {}
    friend bool operator==(const ItemText& a, long long n) { return a == std::to_string(n); }
};

// A colour number that may be given as text. A text that is no whole number through and through gives
// no colour: `IsNumber` says so, and an element is not made from it.
struct ColourNumber {
    long long value = 0;
    bool number = true;
    constexpr ColourNumber() = default;
    template <std::integral I>
    constexpr ColourNumber(I n) : value(n) {}
    ColourNumber(std::string_view text) {
        try {
            value = common::StrictInt32(text);
        } catch (const std::exception&) {
            number = false;
        }
    }
    ColourNumber(const char* text) : ColourNumber(std::string_view(text)) {}
    ColourNumber(const std::string& text) : ColourNumber(std::string_view(text)) {}
    constexpr operator long long() const { return value; }
    constexpr bool IsNumber() const { return number; }
    friend bool operator==(const ColourNumber& c, const std::string& text) {
        return c.number && std::to_string(c.value) == text;
    }
};

struct BitmapValues {
    float Left = 0, Width = 0, Top = 0, Height = 0;
    long long Appearance = 0, BorderStyle = 0;
    std::string ImageFile{}, Caption{};
    bool IsVisible = true;
    std::string Data{};
    std::string BlockName{}; // the reader's control group, in every entry it writes
    long long BlockNum = 0;
    bool operator==(const BitmapValues&) const = default;
};

// Truths of a data field stored as numbers hold -1 or 0.
struct AudioSignBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BackColor = 0;
    LooseTruth IsSigned = false;
    std::string FontName{};
    LooseSize FontSize = 0;
    LooseTruth FontBold = false, FontItalic = false, FontStrikethrough = false, FontUnderline = false;
    std::string AudioSignature{};
    long long IsMandatory = 0;
    std::string MessageToBeRead{}, FieldName{};
    long long LockFields = 0, TabIndex = 0;
    LooseTruth IsSaved = false;
    long long WhichReturn = 0;
    std::string Text{}, Sec508Refs{};
    bool IsVisible = true;
    std::string TableName{}, FieldType{};
    long long RowNumber = 0, IsRepeatingField = 0;
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const AudioSignBoxValues&) const = default;
};

struct DropDownBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BackColor = 0, Appearance = 0;
    std::string FontName{};
    LooseSize FontSize = 0;
    LooseTruth FontBold = false, FontItalic = false, FontStrikethrough = false, FontUnderline = false;
    std::string Text{};
    long long IsMandatory = 0;
    std::string List{}, FieldName{};
    long long IsRepeatingField = 0, RowNumber = 0;
    std::string FieldType{}, TableName{};
    long long TabIndex = 0, Style = 0, PrintBorder = 0, DecimalPlaces = 0, WhichValue = 0;
    ItemText SelectValue{};
    std::string TipText{};
    long long FontColor = 0;
    std::string PressButton{}, Sec508Refs{};
    bool IsVisible = true;
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const DropDownBoxValues&) const = default;
};

struct TextBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BorderStyle = 0, BackColor = 0, Alignment = 0, Appearance = 0;
    std::string FontName{};
    LooseSize FontSize = 0;
    LooseTruth FontBold = false, FontItalic = false, FontStrikethrough = false, FontUnderline = false;
    std::string Text{};
    long long IsRepeatingField = 0, RowNumber = 0;
    std::string FieldType{}, TableName{};
    long long IsMandatory = 0;
    std::string FieldName{};
    long long TabIndex = 0, IsReadOnly = 0, FontColor = 0, CanStretch = 0, DecimalPlaces = 0, MaxNumOfChars = 0,
              PrintBorder = 0;
    std::string TipText{}, ConcealChar{}, Sec508Refs{};
    bool IsVisible = true;
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const TextBoxValues&) const = default;
};

struct LabelBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BorderStyle = 0, BackColor = 0, Alignment = 0, Appearance = 0;
    std::string FontName{};
    LooseSize FontSize = 0;
    LooseTruth FontBold = false, FontItalic = false, FontStrikethrough = false, FontUnderline = false;
    std::string Text{};
    long long FontColor = 0;
    bool IsVisible = true;
    std::string AnchorPos{};
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const LabelBoxValues&) const = default;
};

struct PushButtonValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Purpose{};
    long long BackColor = 0, Appearance = 0;
    std::string FontName{};
    LooseSize FontSize = 0;
    LooseTruth FontBold = false, FontItalic = false, FontStrikethrough = false, FontUnderline = false;
    std::string Text{}, Formula{};
    long long TabIndex = 0, FixedPosition = 0, ShouldHide = 0;
    bool IsVisible = true;
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const PushButtonValues&) const = default;
};

struct CheckBoxValues {
    long long Appearance = 0, BackColor = 0;
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long Value = 0, IsMandatory = 0;
    std::string FieldName{};
    long long TabIndex = 0;
    std::string OptionGroup{};
    long long IsRepeatingField = 0;
    std::string TableName{};
    long long RowNumber = 0;
    std::string Sec508Refs{};
    bool IsVisible = true;
    std::string FieldType{};
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const CheckBoxValues&) const = default;
};

struct RichTextBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long BorderStyle = 0;
    ColourNumber BackColor{};
    std::string PlainText{}, TextRTF{};
    bool IsVisible = true;
    long long Appearance = 0;
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const RichTextBoxValues&) const = default;
};

// A grid's cells are "|"-separated lists, one entry per cell, kept as the page text holds them.
struct GridBoxValues {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    long long NumberOfColumns = 0, NumberOfRows = 0;
    std::string GridFontNames{}, GridFontSizes{}, GridFontBolds{}, GridFontItalics{};
    std::string GridName{};
    long long TabIndex = 0;
    std::string CellFieldNames, CellDataType, ColCharWidth, CellWidths, CellLefts, CellHeights, CellValues,
        CellTops, CellAlignments, CellsAreMandatory, CellBackColors, CellsAreLocked, CellsAreExcluded, CellTip,
        CellTag;
    std::string GridSec508Refs{};
    bool IsVisible = true;
    std::string CellTableNames{}, CellRowNums{}, CellColNums{};
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const GridBoxValues&) const = default;
};

// A new shape or line is drawn solid, one pixel wide.
struct ArtShapeValues {
    float Left = 0, Width = 0, Top = 0, Height = 0;
    long long BackColor = 0, BackStyle = 1, BorderColor = 0, BorderStyle = 1, BorderWidth = 1, FillColor = 0,
              FillStyle = 1;
    bool IsVisible = true;
    long long Shape = 0;
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const ArtShapeValues&) const = default;
};

struct StraightLineValues {
    float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
    long long BorderWidth = 1, BorderStyle = 1;
    ColourNumber BorderColor{};
    bool IsVisible = true;
    long long Orientation = 0, LayerLevel = 0;
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const StraightLineValues&) const = default;
};

// One stroke of a free line.
struct SegmentValues {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    long long BorderWidth = 0, BorderStyle = 0, BorderColor = 0;
    bool operator==(const SegmentValues&) const = default;
};

struct FreeLineValues {
    long long ArrayNum = 0, Color = 0, Thickness = 0, FirstSegment = 0, LastSegment = 0, LayerLevel = 0;
    bool IsVisible = true; // the reader's: shown when any of its segments is
    std::vector<SegmentValues> Segments{}; // FirstSegment .. LastSegment
    std::string BlockName{};
    long long BlockNum = 0;
    bool operator==(const FreeLineValues&) const = default;
};

// A free line's segment as a line control shows it, and as the page text holds it again; a stroke
// keeps no more of a segment than its ends, width, style and colour.
inline StraightLineValues StrokeOf(const SegmentValues& s) {
    return {.X1 = s.X1, .X2 = s.X2, .Y1 = s.Y1, .Y2 = s.Y2, .BorderWidth = s.BorderWidth,
            .BorderStyle = s.BorderStyle, .BorderColor = s.BorderColor};
}
inline SegmentValues SegmentOf(const StraightLineValues& s) {
    return {.X1 = s.X1, .Y1 = s.Y1, .X2 = s.X2, .Y2 = s.Y2, .BorderWidth = s.BorderWidth,
            .BorderStyle = s.BorderStyle, .BorderColor = s.BorderColor};
}

// The values of an element of any kind; the alternatives follow Kind.
using Values = std::variant<BitmapValues, AudioSignBoxValues, DropDownBoxValues, TextBoxValues, LabelBoxValues,
                            PushButtonValues, CheckBoxValues, RichTextBoxValues, GridBoxValues, ArtShapeValues,
                            StraightLineValues, FreeLineValues>;
static_assert(std::variant_size_v<Values> == kKindCount, "one alternative per kind");

// The parts that several kinds share, by the names every kind gives them.
template <class V>
concept Boxed = requires(V& v) {
    { v.Left } -> std::same_as<float&>;
    { v.Top } -> std::same_as<float&>;
    { v.Width } -> std::same_as<float&>;
    { v.Height } -> std::same_as<float&>;
};
template <class V>
concept Ended = requires(V& v) {
    { v.X1 } -> std::same_as<float&>;
    { v.Y1 } -> std::same_as<float&>;
    { v.X2 } -> std::same_as<float&>;
    { v.Y2 } -> std::same_as<float&>;
};
template <class V>
concept Fonted = requires(V& v) {
    v.FontName;
    v.FontSize;
    v.FontBold;
};

inline Kind KindOf(const Values& v) {
    return static_cast<Kind>(v.index());
}
// The kind whose values are a V.
template <class V, class = std::make_index_sequence<std::variant_size_v<Values>>>
inline constexpr Kind kKindOf{};
template <class V, std::size_t... I>
inline constexpr Kind kKindOf<V, std::index_sequence<I...>> =
    static_cast<Kind>(((std::is_same_v<V, std::variant_alternative_t<I, Values>> ? I : 0) + ...));
// Fresh values of a kind.
Values MakeValues(Kind kind);

} // namespace common::page
