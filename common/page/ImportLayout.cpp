/*
 * Keeps one constant, ordered table of a text box's property lines and hands it out as an entry
 * layout, whole or without its last line.
 */
#include "common/page/ImportLayout.h"

#include <array>

namespace common::page {
namespace {

// The last lines run into the closing line.
constexpr std::array kTextBox = {
    LayoutLine{"Name"},
    LayoutLine{"Height"},
    LayoutLine{"Width"},
    LayoutLine{"Left"},
    LayoutLine{"Top"},
    LayoutLine{"TabIndex"},
    LayoutLine{"BackColor"},
    LayoutLine{"Appearance"},
    LayoutLine{"Text"},
    LayoutLine{"FontSize"},
    LayoutLine{"FontColor"},
    LayoutLine{"FontName"},
    LayoutLine{"FontBold"},
    LayoutLine{"FontItalic"},
    LayoutLine{"FontUnderline"},
    LayoutLine{"FontStrikethrough"},
    LayoutLine{"Alignment"},
    LayoutLine{"CanStretch"},
    LayoutLine{"ConcealChar"},
    LayoutLine{"PrintBorder"},
    LayoutLine{"BorderStyle"},
    LayoutLine{"IsMandatory"},
    LayoutLine{"IsReadOnly"},
    LayoutLine{"FieldName"},
    LayoutLine{"IsRepeatingField"},
    LayoutLine{"RowNumber"},
    LayoutLine{"TableName"},
    LayoutLine{"FieldType"},
    LayoutLine{"DecimalPlaces", false},
    LayoutLine{"MaxNumOfChars", false},
    LayoutLine{"TipText", false},
};

} // namespace

// Leaving out the tip drops whatever line stands last in the table, so TipText must stay there: of
// the 31 lines, the first 30 remain, ending with MaxNumOfChars.
EntryLayout ImportedTextBoxLayout(bool withTip) {
    // The span copies nothing; it views a table of static storage, so it stays valid after the
    // return.
    const std::span<const LayoutLine> lines(kTextBox);
    return {Kind::TextBox, withTip ? lines : lines.first(lines.size() - 1), true};
}

} // namespace common::page
