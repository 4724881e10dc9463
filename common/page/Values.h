#pragma once
// The values of one element of each kind, as the page text holds them: document texts as bytes,
// geometry at 100 %. Boxed kinds share one box and lines their two ends, so that a move, a resize or an
// alignment is one routine for every kind.
#include "common/page/Kinds.h"

#include <string>
#include <variant>
#include <vector>

namespace common::page {

struct Box {
    float Left = 0, Top = 0, Width = 0, Height = 0;
};

struct Ends {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct Font {
    std::string FontName;
    float FontSize = 0;
    bool FontBold = false, FontItalic = false, FontUnderline = false, FontStrikethrough = false;
};

// The data field of an input element. Truths stored as numbers hold -1 or 0.
struct Field {
    std::string FieldName, TableName, FieldType, Sec508Refs;
    long long RowNumber = 0, IsMandatory = 0, IsRepeatingField = 0;
};

// What the reader adds to every entry: the control group an element belongs to.
struct Group {
    std::string BlockName;
    long long BlockNum = 0;
};

struct BitmapValues : Box, Group {
    std::string ImageFile, Data, Caption;
    long long Appearance = 0, BorderStyle = 0;
    bool IsVisible = true;
};

struct AudioSignBoxValues : Box, Font, Field, Group {
    long long TabIndex = 0, BackColor = 0, WhichReturn = 0, LockFields = 0;
    std::string AudioSignature, MessageToBeRead, Text;
    bool IsSaved = false, IsSigned = false, IsVisible = true;
};

struct DropDownBoxValues : Box, Font, Field, Group {
    long long TabIndex = 0, BackColor = 0, Appearance = 0, Style = 0, WhichValue = 0, FontColor = 0,
              PrintBorder = 0, DecimalPlaces = 0;
    std::string Text, SelectValue, PressButton, TipText, List;
    bool IsVisible = true;
};

struct TextBoxValues : Box, Font, Field, Group {
    long long TabIndex = 0, BackColor = 0, Appearance = 0, FontColor = 0, Alignment = 0, BorderStyle = 0,
              IsReadOnly = 0, CanStretch = 0, PrintBorder = 0, DecimalPlaces = 0, MaxNumOfChars = 0;
    std::string Text, ConcealChar, TipText;
    bool IsVisible = true;
};

struct LabelBoxValues : Box, Font, Group {
    long long BackColor = 0, Appearance = 0, FontColor = 0, Alignment = 0, BorderStyle = 0;
    std::string Text, AnchorPos;
    bool IsVisible = true;
};

struct PushButtonValues : Box, Font, Group {
    long long TabIndex = 0, BackColor = 0, Appearance = 0, ShouldHide = 0, FixedPosition = 0;
    std::string Text, Purpose, Formula;
    bool IsVisible = true;
};

struct CheckBoxValues : Box, Field, Group {
    long long Appearance = 0, TabIndex = 0, BackColor = 0, Value = 0;
    std::string OptionGroup;
    bool IsVisible = true;
};

struct RichTextBoxValues : Box, Group {
    std::string PlainText, TextRTF;
    long long BackColor = 0, Appearance = 0, BorderStyle = 0;
    bool IsVisible = true;
};

// A grid's cells are "|"-separated lists, one entry per cell, kept as the page text holds them.
struct GridBoxValues : Box, Group {
    long long NumberOfColumns = 0, NumberOfRows = 0, TabIndex = 0;
    bool IsVisible = true;
    std::string GridName, CellTableNames, CellFieldNames, CellHeights, CellWidths, CellLefts, CellTops,
        CellValues, ColCharWidth, CellDataType, CellAlignments, CellBackColors, GridFontSizes, GridFontNames,
        GridFontBolds, GridFontItalics, CellsAreMandatory, CellsAreLocked, CellsAreExcluded, CellRowNums,
        CellColNums, CellTip, CellTag, GridSec508Refs;
};

struct ArtShapeValues : Box, Group {
    long long BackColor = 0, FillColor = 0, FillStyle = 0, BorderStyle = 0, BorderColor = 0, BorderWidth = 0,
              BackStyle = 0, Shape = 0;
    bool IsVisible = true;
};

struct StraightLineValues : Ends, Group {
    long long BorderWidth = 0, BorderStyle = 0, BorderColor = 0, Orientation = 0, LayerLevel = 0;
    bool IsVisible = true;
};

// One stroke of a free line.
struct SegmentValues : Ends {
    long long BorderWidth = 0, BorderStyle = 0, BorderColor = 0;
};

struct FreeLineValues : Group {
    long long ArrayNum = 0, Color = 0, Thickness = 0, FirstSegment = 0, LastSegment = 0, LayerLevel = 0;
    bool IsVisible = true; // the reader's: shown when any of its segments is
    std::vector<SegmentValues> Segments; // FirstSegment .. LastSegment
};

// The values of an element of any kind; the alternatives follow Kind.
using Values = std::variant<BitmapValues, AudioSignBoxValues, DropDownBoxValues, TextBoxValues, LabelBoxValues,
                            PushButtonValues, CheckBoxValues, RichTextBoxValues, GridBoxValues, ArtShapeValues,
                            StraightLineValues, FreeLineValues>;

inline Kind KindOf(const Values& v) {
    return static_cast<Kind>(v.index());
}
// Fresh values of a kind.
Values MakeValues(Kind kind);

} // namespace common::page
