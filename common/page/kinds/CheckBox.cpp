// The check box: its facts, its properties as the page text and the Properties window hold them, the lines
// the reader writes of it, and the orders in which the programs list its properties.
#include "common/page/kinds/KindSource.h"

namespace common::page {
namespace {

using K = CheckBoxValues;
// The order here is also the order of the copy list below, which adds Name in front and drops the
// two GROUP entries. Those two are marked W::Reader and carry no window name, so neither window
// order lists them either.
const std::array kDescription = {
    Property<K>{"Appearance", &K::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    BOX(K),
    Property<K>{"TabIndex", &K::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<K>{"BackColor", &K::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<K>{"Value", &K::Value, C::Strict16, W::Both, "Value", E::YesNo},
    Property<K>{"IsMandatory", &K::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<K>{"FieldName", &K::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<K>{"OptionGroup", &K::OptionGroup, C::Text, W::Both, "OptionGroup", E::Text},
    Property<K>{"Sec508Refs", &K::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    Property<K>{"IsRepeatingField", &K::IsRepeatingField, C::Strict16, W::Both, "IsRepeatingField", E::YesNo},
    Property<K>{"RowNumber", &K::RowNumber, C::Strict16, W::Both, "RowNumber", E::Number},
    Property<K>{"TableName", &K::TableName, C::Text, W::Both, "TableName", E::Text},
    VISIBLE(K),
    GROUP(K),
};

// Name has no row in kDescription but gets a line here. So 18 properties give 19 lines, and a new
// property that the reader should write needs an entry in both arrays.
constexpr std::array kReaderLines = {
    R{"Name"},        R{"Appearance"}, GEOMETRY_LINES,        BLOCK_LINES,
    R{"TabIndex"},    R{"BackColor"},  R{"Value"},      R{"IsMandatory"},
    R{"FieldName"},   R{"OptionGroup"}, R{"IsRepeatingField"}, R{"RowNumber"},
    R{"Sec508Refs"},  R{"TableName"},  R{"IsVisible"},
};

// The window order holds the 16 properties that have a window name. The multi order holds the same
// ones without TabIndex. A name changed in kDescription must be changed in these strings too,
// since the compiler cannot compare them.
constexpr KindTables kTables = {
    .facts = {Kind::CheckBox, "CheckBox", "chk", true, 2, Placing::Box, 80},
    .orders = {.window = "Appearance|BackColor|FieldName|OptionGroup|Height|IsMandatory|IsVisible|IsRepeatingField|Left|RowNumber|Sec508Refs|TabIndex|TableName|Top|Value|Width",
               .multi = "Appearance|BackColor|OptionGroup|Height|Left|Top|Width|FieldName|Value|IsMandatory|IsVisible|IsRepeatingField|TableName|RowNumber|Sec508Refs",
               .copy = "Name|Appearance|Height|Width|Left|Top|TabIndex|BackColor|Value|IsMandatory|FieldName|OptionGroup|Sec508Refs|"
                       "IsRepeatingField|RowNumber|TableName|IsVisible"},
    .fieldTags = {"FieldName", "TableName", "RowNumber", "FieldType", "Value", {}},
};

} // namespace

// The macro finds the three tables by their exact names, and must stand outside the unnamed
// namespace because it specialises templates of common::page.
KIND_SOURCE(CheckBoxValues)

} // namespace common::page
