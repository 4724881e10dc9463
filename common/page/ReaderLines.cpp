// The reader's entries: every kind's tags in the order the reader writes them, and how it reads each
// back. A filled-in page carries the control group (BlockName, BlockNum) in every entry; what the
// reader never reads (a free line's colour, a rich text box's appearance) it writes from the element.
#include "common/page/Description.h"

#include <array>

namespace common::page {
namespace {

using C = Codec;
using R = ReaderLine;

// Positions and lengths are limited to the page.
#define GEOMETRY                                                                                          \
    R{"Height", C::OnPage}, R{"Width", C::OnPage}, R{"Left", C::OnPage}, R{"Top", C::OnPage}
// FontSize is not among these five because a drop-down box, a text box and a label write FontColor
// between it and them.
#define FONT_STYLE R{"FontName"}, R{"FontBold"}, R{"FontItalic"}, R{"FontUnderline"}, R{"FontStrikethrough"}
// A free line spells these two tags out instead, since there they need a depth of their own.
#define BLOCK R{"BlockName"}, R{"BlockNum"}

// The element type and the length are deduced, so every element names R, and a macro counts as all
// the lines it expands to: here seven single lines, four of geometry and two of the group make 13.
constexpr std::array kBitmap = {
    R{"Name"}, GEOMETRY,   R{"ImageFile"}, R{"Data"},     R{"Appearance"},
    R{"BorderStyle"}, R{"Caption"}, BLOCK, R{"IsVisible"},
};

// TabIndex goes through Rounded here, while the other kinds that have one name no codec for it.
// Check the codec before copying a line from one kind's list to another.
constexpr std::array kAudioSignBox = {
    R{"Name"},
    GEOMETRY,
    BLOCK,
    R{"TabIndex", C::Rounded},
    R{"AudioSignature"},
    R{"BackColor"},
    R{"IsSaved"}, // written as IsSigned says
    R{"WhichReturn"},
    R{"MessageToBeRead"},
    R{"IsSigned"},
    R{"FontSize"},
    FONT_STYLE,
    R{"IsMandatory"},
    R{"FieldName"},
    R{"LockFields", C::Leading},
    R{"Sec508Refs"},
    R{"Text"},
    R{"IsVisible"},
};

// The order here is the order written, so related tags may stand apart: Sec508Refs comes between
// RowNumber and TableName, where a text box has it after MaxNumOfChars. Regrouping them would
// change the page text.
constexpr std::array kDropDownBox = {
    R{"Name"},          GEOMETRY,       BLOCK,
    R{"TabIndex"},      R{"BackColor"}, R{"Style"},
    R{"Appearance"},    R{"Text"},      R{"TipText"},
    R{"WhichValue"},    R{"SelectValue"}, R{"PressButton"},
    R{"List"},          R{"FontSize"},  R{"FontColor"},
    FONT_STYLE,         R{"IsMandatory"}, R{"FieldName"},
    R{"IsRepeatingField"}, R{"PrintBorder"}, R{"RowNumber"},
    R{"Sec508Refs"},    R{"TableName"}, R{"FieldType"},
    R{"DecimalPlaces"}, R{"IsVisible"},
};

// The hint stands twice: a reader that takes the first occurrence of a tag gets it either way.
constexpr std::array kTextBox = {
    R{"Name"},        GEOMETRY,           BLOCK,           R{"TabIndex"},   R{"BackColor"},
    R{"Appearance"},  R{"Text"},          R{"TipText"},    R{"FontSize"},   R{"FontColor"},
    FONT_STYLE,       R{"Alignment"},     R{"BorderStyle"}, R{"IsMandatory"}, R{"IsReadOnly"},
    R{"CanStretch"},  R{"ConcealChar"},   R{"PrintBorder"}, R{"FieldName"}, R{"IsRepeatingField"},
    R{"RowNumber"},   R{"TableName"},     R{"FieldType"},  R{"DecimalPlaces"}, R{"MaxNumOfChars"},
    R{"Sec508Refs"},  R{"TipText", {}, false}, R{"IsVisible"},
};

// A label holds no field and takes no tab stop, so it has neither TabIndex nor FieldName. It is
// the one kind whose Appearance is given the Rounded codec.
constexpr std::array kLabelBox = {
    R{"Name"},      GEOMETRY,       BLOCK,        R{"Appearance", C::Rounded},
    R{"BackColor"}, R{"Text"},      R{"FontSize"}, R{"FontColor"},
    FONT_STYLE,     R{"Alignment"}, R{"AnchorPos"}, R{"BorderStyle"},
    R{"IsVisible"},
};

// No FontColor is written for a button, so FontSize is followed directly by the other font lines,
// as in an audio sign box.
constexpr std::array kPushButton = {
    R{"Name"},         GEOMETRY,      BLOCK,          R{"TabIndex"},
    R{"BackColor"},    R{"Appearance"}, R{"Text"},    R{"FontSize"},
    FONT_STYLE,        R{"FixedPosition"}, R{"Purpose"}, R{"Formula"},
    R{"ShouldHide"},   R{"IsVisible"},
};

// Appearance stands before the geometry here, unlike in the other lists that have both.
constexpr std::array kCheckBox = {
    R{"Name"},        R{"Appearance"}, GEOMETRY,        BLOCK,
    R{"TabIndex"},    R{"BackColor"},  R{"Value"},      R{"IsMandatory"},
    R{"FieldName"},   R{"OptionGroup"}, R{"IsRepeatingField"}, R{"RowNumber"},
    R{"Sec508Refs"},  R{"TableName"},  R{"IsVisible"},
};

// The text is held twice, plain and as RTF, and both lines are read. In the Appearance line the
// empty braces only keep the codec's place, so that the false after them can mark the line as
// written but not read.
constexpr std::array kRichTextBox = {
    R{"Name"},      GEOMETRY,       BLOCK, R{"PlainText"}, R{"TextRTF"}, R{"BackColor"},
    R{"Appearance", {}, false},     R{"BorderStyle"},      R{"IsVisible"},
};

// The cell lists that the grid builds from others (table names, row and column numbers) are not read.
constexpr std::array kGridBox = {
    R{"Left", C::OnPage},
    R{"Width", C::OnPage},
    R{"Top", C::OnPage},
    R{"Height", C::OnPage},
    R{"NumberOfColumns"},
    R{"NumberOfRows"},
    R{"TabIndex"},
    BLOCK,
    R{"IsVisible"},
    R{"Name"},
    R{"GridName"},
    R{"CellTableNames", {}, false},
    R{"CellFieldNames"},
    R{"CellHeights"},
    R{"CellWidths"},
    R{"CellLefts"},
    R{"CellTops"},
    R{"CellValues"},
    R{"ColCharWidth"},
    R{"CellDataType"},
    R{"CellAlignments"},
    R{"CellBackColors"},
    R{"GridFontSizes"},
    R{"GridFontNames"},
    R{"GridFontBolds"},
    R{"GridFontItalics"},
    R{"CellsAreMandatory"},
    R{"CellsAreLocked"},
    R{"CellsAreExcluded"},
    R{"CellRowNums", {}, false},
    R{"CellColNums", {}, false},
    R{"CellTip"},
    R{"CellTag"},
    R{"GridSec508Refs"},
};

// Shape follows IsVisible, so IsVisible must not be taken for the end of an entry; a grid's list
// goes on after it too.
constexpr std::array kArtShape = {
    R{"Name"},        GEOMETRY,         BLOCK,          R{"BackColor"},  R{"FillColor"},
    R{"FillStyle"},   R{"BorderStyle"}, R{"BorderColor"}, R{"BorderWidth"}, R{"BackStyle"},
    R{"IsVisible"},   R{"Shape", C::Strict16},
};

// A line is placed by its two ends, so X1 to Y2 stand in for the box geometry, each limited to the
// page. LayerLevel is written but not read back here, whereas a free line's header reads its own.
constexpr std::array kStraightLine = {
    R{"Name"},           R{"BorderWidth"},         R{"BorderStyle"},       R{"BorderColor"},
    R{"X1", C::OnPage},  R{"Y1", C::OnPage},       R{"X2", C::OnPage},     R{"Y2", C::OnPage},
    R{"LayerLevel", {}, false}, BLOCK,             R{"IsVisible"},
};

// The header's lines stand one level deeper than the group and visibility lines after them.
constexpr std::array kFreeLine = {
    R{"ArrayNum", {}, false},
    R{"Color", {}, false},
    R{"Thickness", {}, false},
    R{"FirstSegment"},
    R{"LastSegment"},
    R{"LayerLevel", C::Rounded},
    R{"BlockName", {}, true, 2},
    R{"BlockNum", {}, true, 2},
    R{"IsVisible", {}, false, 2},
};

// One segment of a free line. The group and visibility lines are missing because the header in
// kFreeLine carries them once for the whole line. The ends use StrictOnPage where a straight
// line's use OnPage, so the two lists cannot share their coordinate lines.
constexpr std::array kSegment = {
    R{"Name"},
    R{"BorderWidth"},
    R{"BorderStyle"},
    R{"BorderColor"},
    R{"X1", C::StrictOnPage},
    R{"Y1", C::StrictOnPage},
    R{"X2", C::StrictOnPage},
    R{"Y2", C::StrictOnPage},
};

} // namespace

// Defines the specialization of ReaderLines for one kind's values. The arrays differ in length and
// so in type; the span gives them a common one. It owns nothing, and stays valid because the
// arrays live as long as the program.
#define READER_LINES(V, list)                                                                             \
    template <>                                                                                           \
    std::span<const ReaderLine> ReaderLines<V>() {                                                        \
        return list;                                                                                      \
    }
// Each values type is paired with its list by hand. Since every list turns into the same span
// type, a wrong pairing would still compile and show only in the entries written and read.
READER_LINES(BitmapValues, kBitmap)
READER_LINES(AudioSignBoxValues, kAudioSignBox)
READER_LINES(DropDownBoxValues, kDropDownBox)
READER_LINES(TextBoxValues, kTextBox)
READER_LINES(LabelBoxValues, kLabelBox)
READER_LINES(PushButtonValues, kPushButton)
READER_LINES(CheckBoxValues, kCheckBox)
READER_LINES(RichTextBoxValues, kRichTextBox)
READER_LINES(GridBoxValues, kGridBox)
READER_LINES(ArtShapeValues, kArtShape)
READER_LINES(StraightLineValues, kStraightLine)
READER_LINES(FreeLineValues, kFreeLine)

std::span<const ReaderLine> ReaderSegmentLines() {
    // A segment is not a Kind and has no place in the pairings above, so its lines are given by a
    // plain function.
    return kSegment;
}

} // namespace common::page
