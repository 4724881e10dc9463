// The text box: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using T = TextBoxValues;
// The macros BOX, FONT_STYLE, VISIBLE and GROUP expand to four, five, one and two rows without a
// closing comma, so the comma after each use is needed. With them the table has 34 properties. The
// codec belongs to the property and not to its type of value: BackColor is C::Strict while
// FontColor is C::Leading, and IsMandatory is C::Truth while IsReadOnly is C::Rounded, so a new
// row should not simply take over its neighbour's codec. The editor is chosen separately, which is
// why all four of these still share just two editors.
const std::array kDescription = {
    BOX(T),
    Property<T>{"TabIndex", &T::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<T>{"BackColor", &T::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<T>{"Appearance", &T::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    Property<T>{"Text", &T::Text, C::Text, W::Both, "Text", E::Text},
    Property<T>{"FontSize", &T::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    Property<T>{"FontColor", &T::FontColor, C::Leading, W::Both, "FontColor", E::Colour},
    FONT_STYLE(T),
    Property<T>{"Alignment", &T::Alignment, C::Strict16, W::Both, "Alignment", E::List},
    Property<T>{"BorderStyle", &T::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    Property<T>{"IsMandatory", &T::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<T>{"IsReadOnly", &T::IsReadOnly, C::Rounded, W::Both, "IsReadOnly", E::YesNo},
    Property<T>{"CanStretch", &T::CanStretch, C::Rounded, W::Both, "CanStretch", E::YesNo},
    Property<T>{"ConcealChar", &T::ConcealChar, C::Text, W::Both, "ConcealChar", E::Text},
    Property<T>{"PrintBorder", &T::PrintBorder, C::Rounded, W::Both, "PrintBorder", E::YesNo},
    Property<T>{"FieldName", &T::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<T>{"IsRepeatingField", &T::IsRepeatingField, C::Strict16, W::Both, "IsRepeatingField", E::YesNo},
    Property<T>{"RowNumber", &T::RowNumber, C::Strict16, W::Both, "RowNumber", E::Number},
    Property<T>{"TableName", &T::TableName, C::Text, W::Both, "TableName", E::Text},
    Property<T>{"FieldType", &T::FieldType, C::Text, W::Both, "FieldType", E::List},
    Property<T>{"DecimalPlaces", &T::DecimalPlaces, C::Rounded, W::Both, "DecimalPlaces", E::Number},
    Property<T>{"MaxNumOfChars", &T::MaxNumOfChars, C::Rounded, W::Both, "MaxNumOfChars", E::Number},
    Property<T>{"TipText", &T::TipText, C::Text, W::Both, "TipText", E::Text,
                "This text will appear in the box until this box has the focus."},
    Property<T>{"Sec508Refs", &T::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    VISIBLE(T),
    GROUP(T),
};

// The hint stands twice: a reader that takes the first occurrence of a tag gets it either way.
constexpr std::array kReaderLines = {
    R{"Name"},        GEOMETRY_LINES,           BLOCK_LINES,           R{"TabIndex"},   R{"BackColor"},
    R{"Appearance"},  R{"Text"},          R{"TipText"},    R{"FontSize"},   R{"FontColor"},
    FONT_LINES,       R{"Alignment"},     R{"BorderStyle"}, R{"IsMandatory"}, R{"IsReadOnly"},
    R{"CanStretch"},  R{"ConcealChar"},   R{"PrintBorder"}, R{"FieldName"}, R{"IsRepeatingField"},
    R{"RowNumber"},   R{"TableName"},     R{"FieldType"},  R{"DecimalPlaces"}, R{"MaxNumOfChars"},
    R{"Sec508Refs"},  R{"TipText", {}, false}, R{"IsVisible"},
};

// The copy order follows kDescription row by row, with Name in front and the two group properties
// left out: 34 less 2 plus 1 gives its 33 entries. The window order has the 32 window names, and
// the multi order the same without TabIndex, making 31. Both use IsUnderlined and IsStricken where
// the copy order has FontUnderline and FontStrikethrough. In the field tags, Text stands where the
// check box has Value, and the sixth place stays empty.
constexpr KindTables kTables = {
    .facts = {Kind::TextBox, "TextBox", "txt", true, 3, Placing::Box, 90},
    .orders = {.window = "Appearance|Alignment|BackColor|BorderStyle|CanStretch|ConcealChar|DecimalPlaces|FieldName|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsReadOnly|IsRepeatingField|IsVisible|Left|MaxNumOfChars|PrintBorder|RowNumber|Sec508Refs|TabIndex|TableName|Text|TipText|Top|Width",
               .multi = "Appearance|Alignment|BackColor|BorderStyle|CanStretch|ConcealChar|DecimalPlaces|FieldName|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsReadOnly|IsVisible|Left|IsRepeatingField|MaxNumOfChars|PrintBorder|RowNumber|Sec508Refs|TableName|Text|TipText|Top|Width",
               .copy = "Name|Height|Width|Left|Top|TabIndex|BackColor|Appearance|Text|FontSize|FontColor|FontName|FontBold|FontItalic|"
                       "FontUnderline|FontStrikethrough|Alignment|BorderStyle|IsMandatory|IsReadOnly|CanStretch|ConcealChar|"
                       "PrintBorder|FieldName|IsRepeatingField|RowNumber|TableName|FieldType|DecimalPlaces|MaxNumOfChars|TipText|"
                       "Sec508Refs|IsVisible"},
    .fieldTags = {"FieldName", "TableName", "RowNumber", "FieldType", "Text", {}},
};

} // namespace

// Each source has its own kDescription, kReaderLines and kTables in an unnamed namespace, so the
// same names do not clash between kinds and the macro picks up the ones defined here.
KIND_SOURCE(TextBoxValues)

} // namespace common::page
