// The orders in which the programs list each kind's properties, one per use.
#include "common/page/Orders.h"

#include "common/page/Description.h"

#include <array>
#include <vector>

namespace common::page {
namespace {

struct Orders {
    std::string_view window, multi, copy;
};

// By kind, in writing order.
constexpr std::array<Orders, kKindCount> kOrders = {{
    // Bitmap
    {"Appearance|BorderStyle|Caption|Height|IsVisible|Left|PictureFile|Top|Width",
     "Appearance|BorderStyle|Caption|Height|IsVisible|Left|PictureFile|Top|Width",
     "Name|Height|Width|Left|Top|ImageFile|Data|Appearance|BorderStyle|Caption|IsVisible"},
    // AudioSignBox
    {"BackColor|FieldName|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsVisible|LockAfterSign|MessageToBeRead|Left|Sec508Refs|TabIndex|Text|Top|Width",
     "AudioSignature|BackColor|FieldName|IsSaved|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|IsMandatory|Left|IsSigned|LockFields|MessageToBeRead|Sec508Refs|Top|Width",
     "Name|Height|Width|Left|Top|TabIndex|AudioSignature|MessageToBeRead|BackColor|IsSaved|IsSigned|WhichReturn|"
     "FontSize|FontName|FontBold|FontItalic|FontUnderline|FontStrikethrough|IsMandatory|FieldName|LockFields|"
     "Sec508Refs|Text|IsVisible"},
    // DropDownBox
    {"Appearance|BackColor|DecimalPlaces|FieldName|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsRepeatingField|IsVisible|Left|List|PressButton|PrintBorder|SelectValue|Style|RowNumber|Sec508Refs|TableName|TabIndex|Text|TipText|Top|Width",
     "Appearance|BackColor|FieldName|DecimalPlaces|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsVisible|IsRepeatingField|Left|List|PressButton|RowNumber|Sec508Refs|TableName|Text|Top|Width|PrintBorder|WhichValue|SelectValue|TipText|Style",
     "Name|Height|Width|Left|FieldName|Top|TabIndex|BackColor|Appearance|Style|Text|WhichValue|List|FontSize|"
     "FontColor|FontName|FontBold|FontItalic|FontUnderline|FontStrikethrough|IsMandatory|PrintBorder|"
     "IsRepeatingField|RowNumber|TableName|FieldType|DecimalPlaces|IsVisible"},
    // TextBox
    {"Appearance|Alignment|BackColor|BorderStyle|CanStretch|ConcealChar|DecimalPlaces|FieldName|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsReadOnly|IsRepeatingField|IsVisible|Left|MaxNumOfChars|PrintBorder|RowNumber|Sec508Refs|TabIndex|TableName|Text|TipText|Top|Width",
     "Appearance|Alignment|BackColor|BorderStyle|CanStretch|ConcealChar|DecimalPlaces|FieldName|FieldType|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsMandatory|IsReadOnly|IsVisible|Left|IsRepeatingField|MaxNumOfChars|PrintBorder|RowNumber|Sec508Refs|TableName|Text|TipText|Top|Width",
     "Name|Height|Width|Left|Top|TabIndex|BackColor|Appearance|Text|FontSize|FontColor|FontName|FontBold|FontItalic|"
     "FontUnderline|FontStrikethrough|Alignment|BorderStyle|IsMandatory|IsReadOnly|CanStretch|ConcealChar|"
     "PrintBorder|FieldName|IsRepeatingField|RowNumber|TableName|FieldType|DecimalPlaces|MaxNumOfChars|TipText|"
     "Sec508Refs|IsVisible"},
    // LabelBox
    {"Alignment|BackColor|BackStyle|BorderStyle|FontColor|FontName|FontSize|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|Height|Width|Left|Text|Top",
     "Alignment|BackColor|BackStyle|BorderStyle|FontColor|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|Left|Text|Top|Width",
     "Name|Height|Width|Left|Top|BackColor|Appearance|Text|FontSize|FontColor|FontName|FontBold|FontItalic|"
     "FontUnderline|FontStrikethrough|Alignment|BorderStyle|IsVisible"},
    // PushButton
    {"BackColor|FixedPosition|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|ShouldHide|Formula|Left|TabIndex|Text|Top|Width",
     "BackColor|FixedPosition|FontName|FontSize|Height|IsBold|IsItalic|IsStricken|IsUnderlined|IsVisible|Formula|Left|Text|Top|Width|ShouldHide",
     "Name|Height|Width|Left|Top|TabIndex|BackColor|Appearance|Text|FixedPosition|FontSize|FontName|FontBold|"
     "FontItalic|FontUnderline|FontStrikethrough|Purpose|Formula|IsVisible"},
    // CheckBox
    {"Appearance|BackColor|FieldName|OptionGroup|Height|IsMandatory|IsVisible|IsRepeatingField|Left|RowNumber|Sec508Refs|TabIndex|TableName|Top|Value|Width",
     "Appearance|BackColor|OptionGroup|Height|Left|Top|Width|FieldName|Value|IsMandatory|IsVisible|IsRepeatingField|TableName|RowNumber|Sec508Refs",
     "Name|Appearance|Height|Width|Left|Top|TabIndex|BackColor|Value|IsMandatory|FieldName|OptionGroup|Sec508Refs|"
     "IsRepeatingField|RowNumber|TableName|IsVisible"},
    // RichTextBox
    {"BackColor|BorderStyle|Height|IsVisible|TextFile|Left|Top|Width",
     "BackColor|BorderStyle|Height|IsVisible|Left|Top|Width",
     "Name|Height|Width|Left|Top|PlainText|TextRTF|BackColor|Appearance|BorderStyle|IsVisible"},
    // GridBox
    {"GridName|GridTop|GridLeft|GridWidth|GridHeight|Grid#Columns|Grid#Rows|GridFontName|GridFontSize|GridFontBold|GridFontItalic|IsVisible|GridTopHeader|GridLeftHeader|GridSec508Refs|CellCurrentPos|CellColor|CellFontName|CellFontSize|CellFontBold|CellFontItalic|CellIsMandatory|CellValue|ColAlignment|ColCharWidth|ColDataType|ColLeftSide|ColName|ColWidth|RowHeight|RowTopSidePos|RowColor|TabIndex",
     "GridName|GridTop|GridLeft|GridWidth|GridHeight|IsVisible|NumberOfColumns|NumberOfRows|GridFontName|GridFontSize|CellValue|ColNum|ColExclude|ColIsLocked|ColColor|ColLeftSide|ColName|ColWidth|RowNum|RowColor|RowExclude|RowIsLocked|RowHeight|RowTop",
     "|Left|Width|Top|Height|NumberOfColumns|NumberOfRows|TabIndex|GridCells|IsVisible"},
    // ArtShape
    {"BackColor|BackStyle|BorderColor|BorderStyle|BorderWidth|FillColor|FillStyle|IsVisible|Height|Width|Left|Top",
     "BackColor|BackStyle|BorderColor|BorderStyle|BorderWidth|FillColor|FillStyle|IsVisible|Shape|Height|Width|Left|Top",
     "Name|Height|Width|Left|Top|BackColor|FillColor|FillStyle|BorderStyle|BorderColor|BorderWidth|BackStyle|Shape|"
     "IsVisible"},
    // StraightLine
    {"IsVisible|LineWidth|LineColor|LinePattern|X1|X2|Y1|Y2|Orientation",
     "LineWidth|LineColor|LinePattern|Orientation|X1|X2|Y1|Y2",
     "Name|BorderWidth|BorderStyle|BorderColor|X1|Y1|X2|Y2|IsVisible"},
    // FreeLine
    {"Collection|FirstSegment|LastSegment|LineColor|LineWidth|SegmentCount",
     "LineColor|LineWidth|IsVisible",
     ""},
}};

// The rows a kind shows that its page text does not hold, which the program showing them fills in.
constexpr std::array<std::string_view, kKindCount> kOwnRows = {{
    // Bitmap, AudioSignBox, DropDownBox, TextBox
    "", "", "", "",
    // LabelBox
    "BackStyle",
    // PushButton, CheckBox
    "", "",
    // RichTextBox
    "TextFile",
    // GridBox: its current cell, its columns and rows
    "GridFontName|GridFontSize|GridFontBold|GridFontItalic|GridTopHeader|GridLeftHeader|CellCurrentPos|CellColor|"
    "CellFontName|CellFontSize|CellFontBold|CellFontItalic|CellIsMandatory|CellValue|ColAlignment|ColCharWidth|"
    "ColDataType|ColLeftSide|ColName|ColWidth|RowHeight|RowTopSidePos|RowColor|ColNum|ColExclude|ColIsLocked|"
    "ColColor|RowNum|RowExclude|RowIsLocked|RowTop",
    // ArtShape, StraightLine
    "", "",
    // FreeLine: its segments
    "Collection|SegmentCount",
}};

std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> names;
    if (list.empty())
        return names;
    for (std::size_t end = 0; end != std::string_view::npos; list.remove_prefix(end + 1)) {
        end = list.find('|');
        names.push_back(list.substr(0, end));
        if (end == std::string_view::npos)
            break;
    }
    return names;
}

struct Listed {
    std::array<std::vector<std::string_view>, 3> orders;
    std::vector<std::string_view> own;
};

const std::array<Listed, kKindCount>& Table() {
    static const std::array<Listed, kKindCount> table = [] {
        std::array<Listed, kKindCount> t;
        for (std::size_t k = 0; k < kKindCount; ++k) {
            t[k].orders = {Split(kOrders[k].window), Split(kOrders[k].multi), Split(kOrders[k].copy)};
            t[k].own = Split(kOwnRows[k]);
        }
        return t;
    }();
    return table;
}

} // namespace

std::span<const std::string_view> OrderOf(Kind kind, Order order) {
    return Table()[static_cast<std::size_t>(kind)].orders[static_cast<std::size_t>(order)];
}

std::span<const std::string_view> OwnRows(Kind kind) {
    return Table()[static_cast<std::size_t>(kind)].own;
}

// The Properties window's orders of a kind, as the engine lists its rows.
Sheet SheetOf(Kind kind) {
    const Orders& o = kOrders[static_cast<std::size_t>(kind)];
    return {o.window, o.multi};
}

} // namespace common::page
