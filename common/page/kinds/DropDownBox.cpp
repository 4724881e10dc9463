// The drop-down box: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

// Describes the drop-down box as constant tables and hands them to the page model through three
// template specialisations. A property is named in up to three places that must agree: its row in
// kDescription, its line in kReaderLines and its entries in the order strings of kTables. The
// window and multi orders use the name shown in the Properties window, while the copy order uses
// the tag of the page text. KIND_SOURCE at the end binds the tables to DropDownBoxValues.
constexpr std::string_view kTip = "The text that appears in the box until this control gets the focus.";
// The adjacent literals are joined with nothing between them, so the space that ends a piece is
// what keeps two words apart. In the sample format a bar parts the pairs and an equals sign parts
// a choice from its button: choosing No goes with HiddenButtonCaption2.
constexpr std::string_view kPressButton =
    "Name the button you want to activate when a selection is made, if any. SYNTAX -- Use the name of a lone "
    "button for an unconditional trigger. For conditional triggers, use this format: "
    "Yes=HiddenButtonCaption1|No=HiddenButtonCaption2|Maybe=HiddenButtonCaption3";

using D = DropDownBoxValues;
// The four box rows are written out instead of using BOX because FieldName stands between Left and
// Top, as it also does in the copy order. SelectValue is edited as a number but held with the text
// codec, so its member has to suit C::Text.
const std::array kDescription = {
    Property<D>{"Height", &D::Height, C::Leading, W::Both, "Height", E::Number},
    Property<D>{"Width", &D::Width, C::Leading, W::Both, "Width", E::Number},
    Property<D>{"Left", &D::Left, C::Leading, W::Both, "Left", E::Number},
    Property<D>{"FieldName", &D::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<D>{"Top", &D::Top, C::Leading, W::Both, "Top", E::Number},
    Property<D>{"TabIndex", &D::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<D>{"BackColor", &D::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<D>{"Appearance", &D::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    Property<D>{"Style", &D::Style, C::Rounded, W::Both, "Style", E::List},
    Property<D>{"Text", &D::Text, C::Text, W::Both, "Text", E::Text},
    Property<D>{"WhichValue", &D::WhichValue, C::Rounded, W::Both, "WhichValue", E::List},
    Property<D>{"SelectValue", &D::SelectValue, C::Text, W::Both, "SelectValue", E::Number,
                "The default index value of the list item"},
    Property<D>{"PressButton", &D::PressButton, C::Text, W::Both, "PressButton", E::Text, kPressButton},
    Property<D>{"Sec508Refs", &D::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    Property<D>{"TipText", &D::TipText, C::Text, W::Both, "TipText", E::Text, kTip},
    Property<D>{"List", &D::List, C::Text, W::Both, "List", E::Text, "Separate all items with a \"|\" symbol"},
    Property<D>{"FontSize", &D::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    Property<D>{"FontColor", &D::FontColor, C::Leading, W::Both, "FontColor", E::Colour},
    FONT_STYLE(D),
    Property<D>{"IsMandatory", &D::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<D>{"IsRepeatingField", &D::IsRepeatingField, C::Strict16, W::Both, "IsRepeatingField", E::YesNo},
    Property<D>{"RowNumber", &D::RowNumber, C::Strict16, W::Both, "RowNumber", E::Number},
    Property<D>{"PrintBorder", &D::PrintBorder, C::Rounded, W::Both, "PrintBorder", E::YesNo,
                "Show only the data, not the box, on print"},
    Property<D>{"TableName", &D::TableName, C::Text, W::Both, "TableName", E::Text},
    Property<D>{"FieldType", &D::FieldType, C::Text, W::Both, "FieldType", E::List},
    Property<D>{"DecimalPlaces", &D::DecimalPlaces, C::Rounded, W::Both, "DecimalPlaces", E::Number},
    VISIBLE(D),
    GROUP(D),
};

// The order differs from kDescription: the whole box comes first, followed by the group lines, and
// FieldName waits until after the font. GEOMETRY_LINES gives the box C::OnPage in place of the
// C::Leading of its properties, which limits what the reader writes to the page.
constexpr std::array kReaderLines = {
    R{"Name"},          GEOMETRY_LINES,       BLOCK_LINES,
    R{"TabIndex"},      R{"BackColor"}, R{"Style"},
    R{"Appearance"},    R{"Text"},      R{"TipText"},
    R{"WhichValue"},    R{"SelectValue"}, R{"PressButton"},
    R{"List"},          R{"FontSize"},  R{"FontColor"},
    FONT_LINES,         R{"IsMandatory"}, R{"FieldName"},
    R{"IsRepeatingField"}, R{"PrintBorder"}, R{"RowNumber"},
    R{"Sec508Refs"},    R{"TableName"}, R{"FieldType"},
    R{"DecimalPlaces"}, R{"IsVisible"},
};

// The two window orders differ by more than sequence: TabIndex is only in the first and WhichValue
// only in the second. Font styles change name between the lists, so the property listed as IsBold
// for the window is FontBold for copying. This kind fills the sixth field tag, with SelectValue,
// beside Text in the fifth; the other kinds with field tags leave the sixth empty.
constexpr KindTables kTables = {
    .facts = {Kind::DropDownBox, "DropDownBox", "cbo", true, 1, Placing::Box, 45},
    .orders = {.window = "Appearance|BackColor|DecimalPlaces|FieldName|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsRepeatingField|IsVisible|Left|List|PressButton|PrintBorder|SelectValue|Style|RowNumber|Sec508Refs|TableName|TabIndex|Text|TipText|Top|Width",
               .multi = "Appearance|BackColor|FieldName|DecimalPlaces|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsVisible|IsRepeatingField|Left|List|PressButton|RowNumber|Sec508Refs|TableName|Text|Top|Width|PrintBorder|WhichValue|SelectValue|TipText|Style",
               .copy = "Name|Height|Width|Left|FieldName|Top|TabIndex|BackColor|Appearance|Style|Text|WhichValue|List|FontSize|"
                       "FontColor|FontName|FontBold|FontItalic|FontUnderline|FontStrikethrough|IsMandatory|PrintBorder|"
                       "IsRepeatingField|RowNumber|TableName|FieldType|DecimalPlaces|IsVisible"},
    .fieldTags = {"FieldName", "TableName", "RowNumber", "FieldType", "Text", "SelectValue"},
};

} // namespace

// The spans returned here point into the arrays above, which live as long as the program, so
// callers may keep them.
KIND_SOURCE(DropDownBoxValues)

} // namespace common::page
