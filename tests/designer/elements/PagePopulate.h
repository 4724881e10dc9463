/*
 * Fills a design page with known, varied values, so that a test can compare what comes back after
 * the page is written, rebuilt or changed. Populate sets the page header and then makes three
 * passes, each adding elements through the collections of PageControls with the pass number worked
 * into positions, names and colours. The grid values come from TwoByTwoGrid, which can also be
 * used alone and builds its cell lists with GridList; the formatted text comes from SampleRtf and
 * the picture bytes from the page fixture. Free lines go another way: their segments must exist on
 * the surface before the line is added over them.
 */
#pragma once
// A page that holds three elements of every kind, each property set to a value other than its default.
#include "tests/designer/elements/PageFixture.h"

#include "common/richtext/Rtf.h"

#include <QTextCursor>
#include <QTextDocument>

namespace pagetest {

// Puts a "|" before every entry, the first included, so "a" and "b" give "|a|b" and no entries
// give an empty string. An empty entry still holds its place: "5", "", "5", "12" becomes
// "|5||5|12". Nothing is escaped, so an entry must not contain "|" itself.
inline std::string GridList(std::initializer_list<const char*> entries) {
    std::string list;
    for (const char* e : entries)
        list += std::string("|") + e;
    return list;
}

// Builds a grid whose cell lists run row by row: entry 1 is row 1 column 1, entry 2 is row 1
// column 2, entry 3 is row 2 column 1. Tests compare written lists with these values, for example
// "|a|b|c|x" after cell 4 is changed, so a new value here changes what they must expect.
inline designer::GridBoxValues TwoByTwoGrid(const std::string& name) {
    designer::GridBoxValues g;
    g.Left = 30.5f;
    g.Top = 40;
    g.Width = 200;
    g.Height = 60;
    // Two columns by two rows make four cells, and each GridList below has four entries to match.
    // Changing either count means changing all of those lists.
    g.NumberOfColumns = 2;
    g.NumberOfRows = 2;
    g.GridFontNames = GridList({"Arial", "Arial", "Courier New", "Arial"});
    g.GridFontSizes = GridList({"8", "10", "8", "12"});
    g.GridFontBolds = GridList({"True", "False", "False", "True"});
    g.GridFontItalics = GridList({"False", "True", "False", "False"});
    // The name is more than a label: when the grid is written, it is repeated for each cell as the
    // table name.
    g.GridName = name;
    g.TabIndex = 9;
    // A column's field name is repeated in each row, so entries 1 and 3 agree, and so do 2 and 4.
    g.CellFieldNames = GridList({"QTY", "PRICE", "QTY", "PRICE"});
    // Mixes whole words with single letters on purpose of coverage: the grid writes letters back,
    // so "Currency" in cell 4 comes out as C.
    g.CellDataType = GridList({"Integer", "D", "I", "Currency"});
    g.ColCharWidth = GridList({"5", "", "5", "12"});
    // The widths fit the lefts below: column 1 starts at 0 and is 1500 wide, so column 2 starts at
    // 1500. A width changed alone would leave a gap or an overlap.
    g.CellWidths = GridList({"1500", "1200", "1500", "1200"});
    g.CellLefts = GridList({"0", "1500", "0", "1500"});
    // The heights fit the tops in the same way: row 1 is 300 high, so row 2 starts at 300. The
    // second row's 315 tells the two rows apart.
    g.CellHeights = GridList({"300", "300", "315", "315"});
    g.CellValues = GridList({"a", "b", "c", "d"});
    g.CellTops = GridList({"0", "0", "300", "300"});
    g.CellAlignments = GridList({"0", "1", "2", "0"});
    // Flags inside the lists are written as -1 for set and 0 for clear. The mandatory, locked and
    // excluded lists each set a different cell, so lists swapped by mistake would show.
    g.CellsAreMandatory = GridList({"0", "-1", "0", "0"});
    g.CellBackColors = GridList({"12910591", "-2147483633", "255", "0"});
    g.CellsAreLocked = GridList({"-1", "0", "0", "0"});
    g.CellsAreExcluded = GridList({"0", "0", "-1", "0"});
    g.CellTip = GridList({"Row1,Col1", "Row1,Col2", "Row2,Col1", "Row2,Col2"});
    g.CellTag = GridList({"1~1", "1~2", "2~1", "2~2"});
    // A plain joined string without the leading "|" that the cell lists have.
    g.GridSec508Refs = "LabelBox(1)|LabelBox(2)";
    g.IsVisible = false;
    return g;
}

// Returns a small RTF document with one centred paragraph in which the word stands in bold and
// "red" in colour 1 of the table. The space after a control word only ends it, which is why two
// spaces follow \b0: the second is text. The word goes in unescaped, so it must hold no backslash
// or brace.
inline std::string SampleRtf(const char* word) {
    return std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl "
                       ";\\red255\\green0\\blue0;}\r\n"
                       "\\pard\\qc\\f0\\fs20 Plain \\b ") +
           word + "\\b0  and \\cf1 red\\cf0\\par\r\n}";
}

// Three elements of each kind; `k` (1 .. 3) varies the values so that the three differ.
inline void Populate(designer::ActivePage& page) {
    designer::PageControls& pc = page.PageControls();
    page.SetWidth(850);
    page.SetHeight(1100);
    page.SetBackColor(12632256);
    page.Header.Sec508Refs = "LabelBox(1)";
    page.Header.PageTitle = "Order form";
    // Counting starts at 1, so no position multiplied by f collapses to 0 and names end in 1, 2
    // and 3.
    for (int k = 1; k <= 3; ++k) {
        const float f = static_cast<float>(k);
        const std::string s = std::to_string(k);
        // Designated initializers must follow the order in which the fields are declared, here and
        // in the blocks below, or the code does not compile. Left becomes 10.5, 21 and 31.5,
        // fractions a float holds exactly. Tab numbers run 11 to 13 here and in other tens for the
        // other kinds, so they do not collide. The text spans two lines to cover a line break
        // inside a value.
        pc.TextBoxes().Add(0, {.Left = 10.5f * f,
                               .Top = 20.25f * f,
                               .Width = 120,
                               .Height = 21.5f,
                               .BorderStyle = 1,
                               .BackColor = 12910591 + k,
                               .Alignment = 2,
                               .Appearance = 1,
                               .FontName = "Courier New",
                               .FontSize = 11 + k,
                               .FontBold = -1,
                               .FontItalic = -1,
                               .FontStrikethrough = -1,
                               .FontUnderline = -1,
                               .Text = "line one\r\nline " + s,
                               .IsRepeatingField = -1,
                               .RowNumber = k,
                               .FieldType = "D-2",
                               .TableName = "ORDERS",
                               .IsMandatory = -1,
                               .FieldName = "AMOUNT_" + s,
                               .TabIndex = 10 + k,
                               .IsReadOnly = -1,
                               .FontColor = 255,
                               .CanStretch = -1,
                               .DecimalPlaces = 2,
                               .MaxNumOfChars = 40 + k,
                               .PrintBorder = -1,
                               .TipText = "tip " + s,
                               .ConcealChar = "*",
                               .Sec508Refs = "LabelBox(" + s + ")",
                               .IsVisible = false});
        // The list pairs a number with a text, and the numbers are not positions: 33 belongs to
        // the third entry. SelectValue holds such a number, while Text holds the words of the
        // second entry. FontItalic is 0 among set flags, so a mix-up between neighbouring font
        // flags can be noticed.
        pc.DropDownBoxes().Add(0, {.Left = 200,
                                   .Top = 30 * f,
                                   .Width = 90.75f,
                                   .Height = 22,
                                   .BackColor = 65280,
                                   .Appearance = 1,
                                   .FontName = "Times New Roman",
                                   .FontSize = 9,
                                   .FontBold = -1,
                                   .FontItalic = 0,
                                   .FontStrikethrough = -1,
                                   .FontUnderline = -1,
                                   .Text = "Blue",
                                   .IsMandatory = -1,
                                   .List = "1:=Red|2:=Blue|33:=Green",
                                   .FieldName = "COLOUR_" + s,
                                   .IsRepeatingField = -1,
                                   .RowNumber = 2,
                                   .FieldType = "D",
                                   .TableName = "PARTS",
                                   .TabIndex = 20 + k,
                                   .Style = 1,
                                   .PrintBorder = -1,
                                   .DecimalPlaces = 3,
                                   .WhichValue = 1,
                                   .SelectValue = 33,
                                   .TipText = "pick " + s,
                                   .FontColor = 128,
                                   .PressButton = "Red=Stop|Green=Go",
                                   .Sec508Refs = "Bitmap(1)",
                                   .IsVisible = false});
        // Each box gets an option group of its own, G1 to G3, so all three can be checked without
        // sharing a group.
        pc.CheckBoxes().Add(0, {.Appearance = 1,
                                .BackColor = 33023,
                                .Left = 300,
                                .Top = 40 * f,
                                .Width = 15,
                                .Height = 15,
                                .Value = -1,
                                .IsMandatory = -1,
                                .FieldName = "AGREE_" + s,
                                .TabIndex = 30 + k,
                                .OptionGroup = "G" + s,
                                .IsRepeatingField = -1,
                                .TableName = "TERMS",
                                .RowNumber = 3,
                                .Sec508Refs = "LabelBox(2)",
                                .IsVisible = false});
        // The signature is a short marker string, not playable sound. The field name contains a
        // space and the caption ends in ">", a character that also closes tags in the page text.
        pc.AudioSignBoxes().Add(0, {.Left = 400,
                                    .Top = 50 * f,
                                    .Width = 171,
                                    .Height = 34,
                                    .BackColor = -2147483633,
                                    .IsSigned = -1,
                                    .FontName = "Verdana",
                                    .FontSize = 14,
                                    .FontBold = -1,
                                    .FontItalic = -1,
                                    .FontStrikethrough = 0,
                                    .FontUnderline = -1,
                                    .AudioSignature = "RIFF" + s + "WAVEdata",
                                    .IsMandatory = -1,
                                    .MessageToBeRead = "I, [NAME(0)], sign on [SysDate].",
                                    .FieldName = "sig " + s,
                                    .LockFields = -1,
                                    .TabIndex = 40 + k,
                                    .IsSaved = -1,
                                    .WhichReturn = 3,
                                    .Text = "Press to Sign -->",
                                    .Sec508Refs = "LabelBox(3)",
                                    .IsVisible = false});
        pc.LabelBoxes().Add(0, {.Left = 5,
                                .Top = 60 * f,
                                .Width = 80.5f,
                                .Height = 18,
                                .BorderStyle = 1,
                                .BackColor = -2147483643,
                                .Alignment = 1,
                                .Appearance = 1,
                                .FontName = "Georgia",
                                .FontSize = 16,
                                .FontBold = -1,
                                .FontItalic = -1,
                                .FontStrikethrough = -1,
                                .FontUnderline = -1,
                                .Text = "Label\r\n" + s,
                                .FontColor = 16711680,
                                .IsVisible = false});
        pc.PushButtons().Add(0, {.Left = 500,
                                 .Top = 70 * f,
                                 .Width = 75,
                                 .Height = 23,
                                 .Purpose = "Calc",
                                 .BackColor = 14737632,
                                 .Appearance = 1,
                                 .FontName = "Tahoma",
                                 .FontSize = 13,
                                 .FontBold = -1,
                                 .FontItalic = -1,
                                 .FontStrikethrough = -1,
                                 .FontUnderline = -1,
                                 .Text = "Go " + s,
                                 .Formula = "Calc:A^B|Post:http://x/y?a=1&b=2^<none>",
                                 .TabIndex = 50 + k,
                                 .FixedPosition = -1,
                                 .ShouldHide = -1,
                                 .IsVisible = false});
        // Passes k as the first argument where the other kinds, free lines aside, pass 0. The
        // picture bytes are made in memory from a colour whose red part is 10, 20 or 30; nothing
        // here opens the path.
        pc.Bitmaps().Add(k, {.Left = 600,
                             .Width = 40,
                             .Top = 80 * f,
                             .Height = 30,
                             .Appearance = 1,
                             .BorderStyle = 1,
                             .ImageFile = "/pictures/signa" + s + ".bmp",
                             .Caption = "Logo " + s,
                             .IsVisible = false,
                             .Data = PictureBytes(QColor(10 * k, 20, 30))});
        // The background colour is given as a string here, unlike in the blocks above. Only the
        // second element's RTF says "strong".
        pc.RichTextBoxes().Add(0, {.Left = 10,
                                   .Top = 700 + 50 * f,
                                   .Width = 300,
                                   .Height = 40,
                                   .BorderStyle = 0,
                                   .BackColor = "15790320",
                                   .PlainText = "Plain bold and red",
                                   .TextRTF = SampleRtf(k == 2 ? "strong" : "bold"),
                                   .IsVisible = false});
        pc.GridBoxes().Add(0, TwoByTwoGrid("GRID" + s));
        pc.ArtShapes().Add(0, {.Left = 100,
                               .Width = 50 + f,
                               .Top = 900,
                               .Height = 25.5f,
                               .BackColor = 8421504,
                               .BackStyle = 0,
                               .BorderColor = 255,
                               .BorderStyle = 3,
                               .BorderWidth = 2,
                               .FillColor = 65535,
                               .FillStyle = 7,
                               .IsVisible = false,
                               .Shape = k + 1});
        // Orientation takes 1, 2 and 0 over the three passes, the remainder of k divided by 3.
        pc.StraightLines().Add(0, {.X1 = 10,
                                   .X2 = 110.5f,
                                   .Y1 = 950 + f,
                                   .Y2 = 960,
                                   .BorderWidth = 3,
                                   .BorderStyle = 2,
                                   .BorderColor = "32768",
                                   .IsVisible = false,
                                   .Orientation = k % 3});
        // A free line: its segments are loaded first, as the surface does while drawing.
        designer::frmDesign& surface = page.Surface();
        // Read before any segment is loaded, so it is the index the first new one gets. If the
        // upper bound starts at 0, the three lines cover 1 to 3, 4 to 7 and 8 to 12.
        const int first = surface.fln().UBound() + 1;
        for (int seg = 0; seg < 2 + k; ++seg) {
            int at = 0;
            designer::LineControl* line = surface.fln().LoadFrom(0, at);
            // A segment is 7 wide but the next starts 10 further on, so segment 0 ends at 7 and
            // segment 1 begins at 10. Ends that do not meet show whether each segment keeps its
            // own points.
            line->Values().X1 = 10.0f * seg;
            line->Values().Y1 = 5.5f * k;
            line->Values().X2 = 10.0f * seg + 7;
            line->Values().Y2 = 6.5f * k;
            line->Values().BorderColor = 255 * k;
            line->Values().BorderWidth = k;
            line->Values().BorderStyle = 1;
            line->Visible = true;
        }
        // The range includes its last index, so no other segment may be loaded between the loop
        // and this call.
        designer::FreeLine* fl = pc.FreeLines().Add(first, surface.fln().UBound(), 0, 1);
        // Repeats the colour and thickness the segments were given, so line and segments agree.
        fl->KeepColorAndThickness(255 * k, k);
    }
}

} // namespace pagetest
