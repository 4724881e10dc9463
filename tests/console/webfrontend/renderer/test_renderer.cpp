// The page renderer on one-page fixtures: the exact lines of every kind in each mode, the geometry
// that carries from page to page, and the field lists the scripts are built from.
#include "console/webfrontend/renderer/PageRenderer.h"
#include "console/webfrontend/renderer/PictureImage.h"
#include "common/richtext/BitmapBytes.h"
#include "common/text/TagText.h"

#include "tests/support/TempFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace console::webfront;

namespace {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Builds the text of one control: each tag with its value inside a block of the control's name.
// Values go in as they are, so a test can put markup or raw picture bytes into them.
std::string Block(const std::string& name, const Tags& tags) {
    std::string s = "<" + name + ">";
    for (auto& [t, v] : tags)
        s += "<" + t + ">" + v + "</" + t + ">";
    return s + "</" + name + ">\r\n";
}

// Builds a whole form page. The background goes in raw, which lets tests hide tags or binary data
// in it; the block is present, though empty, when no background is given.
std::string Page(const std::string& controls, int width = 768, int height = 1024, const std::string& back = "") {
    return "<PAGE_HEADER><WIDTH>" + std::to_string(width) + "</WIDTH><HEIGHT>" + std::to_string(height) +
           "</HEIGHT></PAGE_HEADER><BACK_IMAGE>" + back + "</BACK_IMAGE><CONTROLS>" + controls + "</CONTROLS>";
}

// What one drawing leaves behind: the HTML, the state that would carry on to the next page, and
// the reported errors with their numbers.
struct Rendered {
    std::string out;
    RenderState state;
    std::vector<std::pair<int, std::string>> errors;
};

// Draws the text as page 1 of 1. With the default bottom of -50 and a height of 1024, the gap is
// 51 (51.2 rounded) and the page top -50 + 51 = 1. That is why a control with Top 40 is expected
// at 41 in the tests below.
Rendered Render(const std::string& page, PageMode mode, bool lines = false, long bottom = -50,
                std::function<std::string(const std::string&, const std::string&, int)> lostFocus = {}) {
    Rendered r;
    r.state.mode = mode;
    r.state.lowestBottom = bottom;
    RenderOptions o;
    o.drawLines = lines;
    o.lostFocus = std::move(lostFocus);
    // The lambda writes into the local r, which outlives the RenderPage call that uses it.
    o.report = [&r](int n, const std::string& d) { r.errors.push_back({n, d}); };
    RenderPage(r.state, o, 1, page, 1, r.out);
    return r;
}

// Splits the output at CR LF. After the loop, start stands behind the last line end; anything left
// over means an unfinished line and fails the test. Empty output gives an empty list.
std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = out.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(out.substr(start, at - start));
    EXPECT_EQ(start, out.size()) << "every line ends with CR LF";
    return lines;
}

// The base drop-down box. In List, bars separate the items and := separates code from text: N:=New
// stores N and shows New, while D serves as both. RowNumber must stay the third tag, because a
// test below reads it as tags[2].
const Tags kStatus = {{"TableName", "Orders"}, {"FieldName", "Status"}, {"RowNumber", "0"}, {"Left", "40"},
                      {"Top", "40"},          {"Width", "121"},        {"Height", "21"},   {"FontName", "Arial"},
                      {"FontSize", "8"},      {"List", "N:=New|D"},    {"TabIndex", "4"},  {"IsVisible", "True"}};

// Returns a copy with one tag changed. An existing tag keeps its place in the list and a new one
// goes to the end, so positions such as tags[2] stay valid.
Tags With(Tags tags, const std::string& tag, const std::string& value) {
    for (auto& [t, v] : tags)
        if (t == tag) {
            v = value;
            return tags;
        }
    tags.push_back({tag, value});
    return tags;
}

} // namespace

// Page 1 starts one page gap (5 % of the height, halves to even) below the page offset.
TEST(Renderer, DropDownBoxesInEachMode) {
    // The box grows by 2 in height (21 to 23), and its font size 8 is written as 10. An item is
    // split at its first := alone, so 1:=Red:=Dark shows Red:=Dark. The suffix in the control's
    // name is the plain row, while the server variable of row 2 is written with (2).
    struct Case {
        const char* what;
        Tags tags;
        PageMode mode;
        // The expected lines in order; an empty list means that the box writes nothing.
        std::vector<std::string> lines;
    } cases[] = {
        {"entry marks the stored code", kStatus, PageMode::Entry,
         {"<SELECT size=\"1\" name=\"Orders_xqx_Status_xqx_0\" tabindex=\"4\" style=\"position: absolute; left: 40; top: 41; "
          "width: 121; height: 23; font-family: Arial; font-size: 10\">",
          "<OPTION VALUE=\"\"></OPTION>",
          "<OPTION VALUE=\"N\" <% if vOrders_xqx_Status_xqx_0 = \"N\" then Response.write \" selected\"%>>New</OPTION>",
          "<OPTION VALUE=\"D\" <% if vOrders_xqx_Status_xqx_0 = \"D\" then Response.write \" selected\"%>>D</OPTION>",
          "</SELECT>"}},
        {"view is shaded", With(kStatus, "List", "1:=Red:=Dark"), PageMode::View,
         {"<SELECT size=\"1\" name=\"Orders_xqx_Status_xqx_0\" tabindex=\"4\" style=\"position: absolute; left: 40; top: 41; "
          "width: 121; height: 23; font-family: Arial; font-size: 10; background-color: #FFFFCC\">",
          "<OPTION VALUE=\"\"></OPTION>",
          "<OPTION VALUE=\"1\" <% if vOrders_xqx_Status_xqx_0 = \"1\" then Response.write \" selected\"%>>Red:=Dark</OPTION>",
          "</SELECT>"}},
        {"add has no test; a trailing bar is an empty item", With(kStatus, "List", ":=None|"), PageMode::Add,
         {"<SELECT size=\"1\" name=\"Orders_xqx_Status_xqx_0\" tabindex=\"4\" style=\"position: absolute; left: 40; top: 41; "
          "width: 121; height: 23; font-family: Arial; font-size: 10\">",
          "<OPTION VALUE=\"\"></OPTION>", "<OPTION VALUE=\"\">None</OPTION>", "<OPTION VALUE=\"\"></OPTION>", "</SELECT>"}},
        {"hidden in entry carries the encoded value, row 2 as an array element",
         With(With(kStatus, "IsVisible", "False"), "RowNumber", "2"), PageMode::Entry,
         {"<input type=\"hidden\" name=\"Orders_xqx_Status_xqx_2\" value=\"<% Response.Write "
          "Server.HTMLEncode(vOrders_xqx_Status_xqx_(2)) %>\">"}},
        {"hidden in add is empty", With(kStatus, "IsVisible", "False"), PageMode::Add,
         {"<input type=\"hidden\" name=\"Orders_xqx_Status_xqx_0\" value=\"\">"}},
        {"hidden in view is left out", With(kStatus, "IsVisible", "False"), PageMode::View, {}},
        {"only False in that case hides", With(kStatus, "IsVisible", "false"), PageMode::Add,
         {"<SELECT size=\"1\" name=\"Orders_xqx_Status_xqx_0\" tabindex=\"4\" style=\"position: absolute; left: 40; top: 41; "
          "width: 121; height: 23; font-family: Arial; font-size: 10\">",
          "<OPTION VALUE=\"\"></OPTION>", "<OPTION VALUE=\"N\">New</OPTION>", "<OPTION VALUE=\"D\">D</OPTION>", "</SELECT>"}},
    };
    for (const Case& c : cases) {
        const Rendered r = Render(Page(Block("DropDownBox_1", c.tags)), c.mode);
        EXPECT_EQ(Lines(r.out), c.lines) << c.what;
        EXPECT_TRUE(r.errors.empty()) << c.what;
        // Every box, shown or not, is a rendered field and raises the tab order.
        EXPECT_EQ(r.state.fieldList, c.tags[2].second == "2" ? "Orders_xqx_Status_xqx_2|" : "Orders_xqx_Status_xqx_0|")
            << c.what;
        // The 4 is the TabIndex of kStatus. It counts for the box hidden in view mode too,
        // although that one writes no line.
        EXPECT_EQ(r.state.tabIndexBase, 4) << c.what;
    }
}

// Draws two pages with one state, which the Render helper cannot do as it starts a new state each
// time. The first page must leave its lowest bottom for the second to start from.
TEST(Renderer, ExtentsCarryToTheNextPageAndTheSeparator) {
    // Height 1010: gap 50 (50.5 to even). The box ends at 40 + 23 + page top 0 = 63.
    RenderState s;
    s.mode = PageMode::Add;
    s.lowestBottom = -50;
    std::string out;
    RenderOptions o;
    // No error is expected on these pages, so a report fails the test at once.
    o.report = [](int n, const std::string& d) { ADD_FAILURE() << n << " " << d; };
    // The boxes are numbered 1 and 3. The search stops at the missing 2, so the third box adds
    // nothing to the field list or the extents.
    const std::string page = Page(Block("DropDownBox_1", With(kStatus, "Left", "12")) +
                                      Block("DropDownBox_3", kStatus),
                                  768, 1010);
    RenderPage(s, o, 1, page, 2, out);
    // 5 % of 1010 is 50.5, which rounds to the even 50. The page top is then -50 + 50 = 0.
    EXPECT_EQ(s.pageGap, 50);
    EXPECT_EQ(s.pageTop, 0);
    EXPECT_EQ(s.lowestBottom, 113); // 63 + the gap
    EXPECT_EQ(s.leftEdge, 12);
    // The rule between pages starts at the left edge of 12 and at the new lowest bottom of 113,
    // and is as wide as the page.
    EXPECT_EQ(Lines(out).back(),
              "<div style=\"position: absolute; left: 12px; top: 113px; width: 768; height: 23\"><hr></div>");
    EXPECT_EQ(s.fieldList, "Orders_xqx_Status_xqx_0|") << "a gap in the numbering ends the pass";
    // Page 2 (the last) starts one of its own gaps lower and gets no rule; labels raise no tab index.
    out.clear();
    // 5 % of 1030 is 51.5, which rounds to the even 52, so page 2 starts at 113 + 52 = 165. The
    // single line of output is the label; a rule would make it two.
    RenderPage(s, o, 2, Page(Block("LabelBox_1", {{"Text", "x"}, {"Top", "0"}, {"Height", "5"}}), 768, 1030), 2, out);
    EXPECT_EQ(s.pageTop, 165);
    EXPECT_EQ(Lines(out).size(), 1u);
    // The tab order starts again on each page: the 4 from the box on page 1 is gone.
    EXPECT_EQ(s.tabIndexBase, 0);
}

// Labels and lines come out alike in all three modes. Lines are written before labels, and just
// when drawLines is set.
TEST(Renderer, LabelsAndLines) {
    // The first label is visible although its IsVisible says "false": as with the boxes, "False"
    // in that spelling hides. Its text loses the outer blanks, && becomes &, and the bold tags
    // pass through.
    const std::string controls =
        Block("LabelBox_1", {{"Alignment", "1"}, {"Text", " Smith && Sons <b>Ltd</b> "}, {"Left", "10"}, {"Top", "20"},
                             {"Width", "200"}, {"Height", "17"}, {"FontName", "Times"}, {"FontSize", "9.75"},
                             {"IsVisible", "false"}}) +
        Block("LabelBox_2", {{"Text", "hidden"}, {"IsVisible", "False"}}) +
        Block("StraightLine_1", {{"X1", "300"}, {"X2", "100"}, {"Y1", "200"}, {"Y2", "201"}, {"BorderWidth", "1"}}) +
        Block("StraightLine_2", {{"X1", "50"}, {"X2", "52"}, {"Y1", "10"}, {"Y2", "11"}, {"BorderWidth", "2"}}) +
        Block("StraightLine_3", {{"X1", "0"}, {"X2", "100"}, {"Y1", "0"}, {"Y2", "100"}, {"BorderWidth", "1"}}) +
        Block("StraightLine_4", {{"X1", "0"}, {"X2", "100"}, {"Y1", "5"}, {"Y2", "5"}, {"IsVisible", "F"}});
    // StraightLine_1 runs from 300 to 100, so it starts at the smaller X and is 200 wide.
    // StraightLine_2 spans 2 by 1 and is drawn twice, once as a level line with its border of 2 as
    // height and once as an upright one with 2 as width. The diagonal StraightLine_3 gives no
    // image.
    const std::vector<std::string> withLines = {
        "<img border=\"0\" src=\"BlackDot.jpg\" width=\"200\" height=\"1\" style=\"left: 100; top: 201; position: absolute \">",
        "<img border=\"0\" src=\"BlackDot.jpg\" width=\"2\" height=\"2\" style=\"left: 50; top: 11; position: absolute \">",
        "<img border=\"0\" src=\"BlackDot.jpg\" width=\"2\" height=\"1\" style=\"left: 50; top: 11; position: absolute \">",
        "<div style=\"position: absolute; left: 10px; top: 21px; width: 200; height: 17; font-family: Times; "
        "font-size: 9.75pt; text-align: right\">Smith & Sons <b>Ltd</b></div>"};
    for (PageMode mode : {PageMode::Entry, PageMode::View, PageMode::Add}) {
        EXPECT_EQ(Lines(Render(Page(controls), mode, true).out), withLines);
        EXPECT_EQ(Lines(Render(Page(controls), mode, false).out), std::vector<std::string>{withLines.back()});
    }
}

// Covers the text box in its forms: one line or text area, with or without validation, in each
// mode. The blanks in the expected lines count, since the whole line is compared.
TEST(Renderer, TextBoxesByModeSizeAndValidation) {
    const Tags box = {{"TableName", "Orders"}, {"FieldName", "Amount"}, {"FieldType", "L"},  {"RowNumber", "0"},
                      {"Text", "Smith & Sons"}, {"Left", "40"},         {"Top", "40"},       {"Width", "121"},
                      {"Height", "21"},        {"Alignment", "1.5"},    {"FontName", "Arial"}, {"FontSize", "10"},
                      {"MaxNumOfChars", "30"}, {"TabIndex", "3"},       {"IsVisible", "True"}};
    // Height decides the kind of control: 21 gives a one-line input 22 high, 39 a text area 40
    // high.
    const Tags area = With(box, "Height", "39");
    // Answers for one table, field and row alone. If the renderer passed other arguments, the
    // onBlur attribute would be missing from the expected line.
    auto focus = [](const std::string& t, const std::string& f, int row) {
        return t == "Orders" && f == "Amount" && row == 0 ? std::string(" onBlur=\"FixOnTheFly(this);\" ") : std::string();
    };
    // An Alignment of 1.5 comes out as centre, where 1 gave right for the label.
    const std::string style = " style=\"position: absolute; left: 40; top: 41; width: 121; height: 22; "
                              "font-family: Arial; font-size: 10pt; text-align: center";
    const std::string areaStyle = "position: absolute; left: 40; top: 41; width: 121; height: 40; "
                                  "font-family: Arial; font-size: 10pt; text-align: center";
    const std::string value = "<% Response.Write Server.HTMLEncode(vOrders_xqx_Amount_xqx_0) %>";
    // FieldType L brings the maxlength of 30 from MaxNumOfChars; a lower-case l does not. Entry
    // mode writes the server variable as the value, while add mode writes the text stored in the
    // form.
    struct Case {
        const char* what;
        Tags tags;
        PageMode mode;
        bool focus;
        std::string line;
    } cases[] = {
        {"entry one line: two blanks before onBlur", box, PageMode::Entry, true,
         "<input type=\"text\"  onBlur=\"FixOnTheFly(this);\"  maxlength=\"30\" name=\"Orders_xqx_Amount_xqx_0\" size=\"20\" "
         "tabindex=\"3\" value=\"" + value + "\"" + style + "\">"},
        {"entry without validation or length: two blanks before name", With(box, "FieldType", "l"), PageMode::Entry, false,
         "<input type=\"text\"  name=\"Orders_xqx_Amount_xqx_0\" size=\"20\" tabindex=\"3\" value=\"" + value + "\"" + style + "\">"},
        {"view one line is read-only and shaded", box, PageMode::View, false,
         "<input type=\"text\"  maxlength=\"30\" name=\"Orders_xqx_Amount_xqx_0\" size=\"20\" tabindex=\"3\" "
         "readonly=\"read-only\" value=\"" + value + "\"" + style + "; background-color: #FFFFCC; border: 1 solid #C0C0C0\">"},
        {"add one line starts with the stored text", box, PageMode::Add, false,
         "<input type=\"text\"  maxlength=\"30\" name=\"Orders_xqx_Amount_xqx_0\" size=\"20\" tabindex=\"3\" "
         "value=\"Smith & Sons\"" + style + "\">"},
        {"entry text area (40 is not above 40)", area, PageMode::Entry, true,
         "<textarea name=\"Orders_xqx_Amount_xqx_0\"  onBlur=\"FixOnTheFly(this);\"  size=\"20\" value=\"Smith & Sons\" "
         "tabindex=\"3\" style=\"" + areaStyle + "\">" + value + "</textarea>"},
        {"add text area: empty value, leading blank in the style", area, PageMode::Add, false,
         "<textarea name=\"Orders_xqx_Amount_xqx_0\"  size=\"20\" value=\"\" tabindex=\"3\" style=\" " + areaStyle +
             "\">Smith & Sons</textarea>"},
        {"hidden in entry", With(box, "IsVisible", "False"), PageMode::Entry, true,
         "<input type=\"hidden\" name=\"Orders_xqx_Amount_xqx_0\" value=\"" + value + "\">"},
    };
    for (const Case& c : cases) {
        // Without validation the helper gets an empty function, and the line must then carry no
        // onBlur.
        const Rendered r = Render(Page(Block("TextBox_1", c.tags)), c.mode, false, -50,
                                  c.focus ? std::function(focus) : nullptr);
        EXPECT_EQ(Lines(r.out), std::vector<std::string>{c.line}) << c.what;
        EXPECT_EQ(r.state.fieldList, "Orders_xqx_Amount_xqx_0|") << c.what;
    }
    // A hidden view box writes nothing, yet is a rendered field.
    const Rendered hidden = Render(Page(Block("TextBox_1", With(box, "IsVisible", "False"))), PageMode::View);
    EXPECT_TRUE(hidden.out.empty());
    // The TabIndex of 3 is counted although the box wrote nothing.
    EXPECT_EQ(hidden.state.tabIndexBase, 3);
}

// The check box has no font tags of its own and takes the font of the drop-down box on the same
// page.
TEST(Renderer, CheckBoxesTakeTheDropDownFont) {
    const Tags box = {{"TableName", "Orders"}, {"FieldName", "Paid"}, {"RowNumber", "2"}, {"Left", "40"},
                      {"Top", "120"},          {"Width", "16"},       {"Height", "13"},   {"TabIndex", "5"}};
    // The font comes from kStatus as it is stored: size 8 is written as 8pt here, although the
    // drop-down box itself writes 10.
    const std::string page = Page(Block("DropDownBox_1", kStatus) + Block("CheckBox_1", box));
    const std::string style = " style=\"position: absolute; left: 40; top: 121; width: 16; height: 13; font-family: "
                              "Arial; font-size: 8pt; text-align: left\">";
    const Rendered entry = Render(page, PageMode::Entry);
    EXPECT_EQ(Lines(entry.out).back(), "<input type=\"checkbox\" name=\"Orders_xqx_Paid_xqx_2\" tabindex=\"5\" <% if "
                                       "vOrders_xqx_Paid_xqx_(2) <> 0 then response.Write(\"checked\") end if  %>" + style);
    // A check box is listed twice, in checkBoxList and among all the fields. Both use the plain
    // row 2, while the server variable in the line above is written with (2).
    EXPECT_EQ(entry.state.checkBoxList, "Orders_xqx_Paid_xqx_2|");
    EXPECT_EQ(entry.state.fieldList, "Orders_xqx_Status_xqx_0|Orders_xqx_Paid_xqx_2|");
    // In view mode the box becomes a server-side choice between two pictures, spread over five
    // lines. They are the last five, since the lines of the drop-down box come first.
    const std::vector<std::string> view = Lines(Render(page, PageMode::View).out);
    const std::vector<std::string> tail(view.end() - 5, view.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "<%If Abs(vOrders_xqx_Paid_xqx_(2)) = 1 then %>",
                        "<img src=\"CheckedBox.jpg\" width=\"16\" height=\"13\" style=\"left: 40; top: 121; position: absolute \">",
                        "<%Else%>",
                        "<img src=\"UnCheckedBox.jpg\" width=\"16\" height=\"13\" style=\"left: 40; top: 121; position: absolute \">",
                        "<%End If %>"}));
    // Without a drop-down box on the page the font stays empty; a hidden box still extends the page.
    const Rendered add = Render(Page(Block("CheckBox_1", With(box, "IsVisible", "False"))), PageMode::Add);
    EXPECT_EQ(Lines(add.out), std::vector<std::string>{"<input type=\"hidden\" name=\"Orders_xqx_Paid_xqx_2\" value=\"\">"});
    EXPECT_EQ(Lines(Render(Page(Block("CheckBox_1", box)), PageMode::Add).out).back(),
              "<input type=\"checkbox\" name=\"Orders_xqx_Paid_xqx_2\" tabindex=\"5\" style=\"position: absolute; left: 40; "
              "top: 121; width: 16; height: 13; font-family: ; font-size: pt; text-align: left\">");
}

// A grid describes its cells in parallel lists, each opening with a bar. Entry n of every list
// belongs to the same cell, so the lists have to be equally long.
TEST(Renderer, GridCellsInPixelsWithTheirServerVariables) {
    // Cell measures are in fifteenths of a pixel, relative to the grid. The first cell's left is
    // 1200 / 15 = 80 plus the grid's 100, so 180; its top is 300 / 15 = 20 plus 40 plus the page
    // top 1, so 61. Its width is 1500 / 15 = 100.
    const Tags grid = {{"Left", "100.5"},  {"Top", "40"},        {"Height", "60"},          {"IsVisible", "True"},
                       {"CellLefts", "|1200|1000"}, {"CellTops", "|300|0"}, {"CellWidths", "|1500|1000"},
                       {"CellHeights", "|300|300"}, {"CellTableNames", "|Items|Items"}, {"CellFieldNames", "|Qty|Name"},
                       {"CellRowNums", "|2|0"},    {"GridFontNames", "|Arial|Arial"}, {"GridFontSizes", "|8.25|8.25"},
                       {"ColCharWidth", "|4|10"}};
    const Rendered entry = Render(Page(Block("GridBox_1", grid)), PageMode::Entry);
    EXPECT_EQ(Lines(entry.out),
              (std::vector<std::string>{
                  "<input type=\"text\" maxlength=\"4\" name=\"Items_xqx_Qty_xqx_2\" size=\"20\" value=\"<% Response.Write "
                  "Server.HTMLEncode(vItems_xqx_Qty_xqx_(2)) %>\" style=\"position: absolute; left: 180; top: 61; width: "
                  "100; height: 20; font-family: Arial; font-size: 8.25pt\">",
                  // Row 0 writes the plain variable that the retrieval script declares.
                  "<input type=\"text\" maxlength=\"10\" name=\"Items_xqx_Name_xqx_0\" size=\"20\" value=\"<% Response.Write "
                  "Server.HTMLEncode(vItems_xqx_Name_xqx_0) %>\" style=\"position: absolute; left: 166.666666666667; top: "
                  "41; width: 66.6666666666667; height: 20; font-family: Arial; font-size: 8.25pt\">"}));
    EXPECT_EQ(entry.state.fieldList, "Items_xqx_Qty_xqx_2|Items_xqx_Name_xqx_0|");
    EXPECT_EQ(entry.state.leftEdge, 100);       // 100.5 halves to even
    EXPECT_EQ(entry.state.lowestBottom, 101);   // 40 + 60 + page top 1
    const std::vector<std::string> view = Lines(Render(Page(Block("GridBox_1", grid)), PageMode::View).out);
    // View mode puts the bracketed row into the control's name as well, where entry mode writes
    // the plain 2. The test compares the start of the line only, up to the value.
    EXPECT_EQ(view[0].rfind("<input type=\"text\" maxlength=\"4\" name=\"Items_xqx_Qty_xqx_(2)\" readonly=\"read-only\" "
                            "size=\"20\" value=\"<% Response.Write Server.HTMLEncode(vItems_xqx_Qty_xqx_(2)) %>\"",
                            0),
              0u);
    EXPECT_NE(Lines(Render(Page(Block("GridBox_1", grid)), PageMode::Add).out)[0].find(" value=\"\" style"),
              std::string::npos);
    // A grid without a number for its position loses its cells (one report each), not its fields.
    const Rendered bad = Render(Page(Block("GridBox_1", With(grid, "Left", "x"))), PageMode::Add);
    EXPECT_TRUE(bad.out.empty());
    // Two reports for the two cells. The field list is still complete, so what is built from it
    // still knows both fields.
    EXPECT_EQ(bad.errors.size(), 2u);
    EXPECT_EQ(bad.errors[0].first, 13);
    EXPECT_EQ(bad.state.fieldList, "Items_xqx_Qty_xqx_2|Items_xqx_Name_xqx_0|");
    // A hidden grid writes and lists nothing.
    EXPECT_TRUE(Render(Page(Block("GridBox_1", With(grid, "IsVisible", "False"))), PageMode::View).state.fieldList.empty());
}

// Draws one page in the three modes against one PictureStore. A picture must be converted on its
// first use and merely referred to afterwards.
TEST(Renderer, BackgroundAndPicturesBecomeJpegsOnce) {
    testsupport::TempFolder tmp;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const std::string bytes = common::BitmapBytes(image);
    // Bitmap_2 holds data that is no picture and has no Width or Height, so it can be compared by
    // the start of its line alone.
    const std::string page = Page(Block("Bitmap_1", {{"Left", "5"}, {"Top", "6"}, {"Width", "40"}, {"Height", "30"},
                                                     {"Data", bytes}}) +
                                      Block("Bitmap_2", {{"Left", "5"}, {"Top", "6"}, {"Data", "not a picture"}}),
                                  768, 1024, bytes);
    PictureStore store(tmp.str());
    RenderOptions o;
    o.pictures = &store;
    std::vector<int> errors;
    o.report = [&errors](int n, const std::string&) { errors.push_back(n); };
    for (PageMode mode : {PageMode::Entry, PageMode::View, PageMode::Add}) {
        RenderState s;
        s.mode = mode;
        s.lowestBottom = -50;
        std::string out;
        RenderPage(s, o, 1, page, 1, out);
        const auto lines = Lines(out);
        // One line each for the background, the good picture and the bad one, in that order. The
        // pictures' file names are built from page and picture number, as in Bitmap_1_2.jpg.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "<img border=\"0\" src=\"PageBackImage_1.jpg\" width=\"768\" height=\"1024\" style=\"left: 0; "
                            "top: 1; position: absolute \">");
        EXPECT_EQ(lines[1], "<img border=\"0\" src=\"Bitmap_1_1.jpg\" width=\"40\" height=\"30\" style=\"left: 5; top: 7; "
                            "position: absolute \">");
        // A picture that cannot be converted still gets its line.
        EXPECT_EQ(lines[2].substr(0, 37), "<img border=\"0\" src=\"Bitmap_1_2.jpg\" ");
    }
    EXPECT_EQ(store.conversions(), 2); // background and picture 1, once for all three pages
    // The failed picture is not remembered as done: it is tried and reported again in each of the
    // three modes, and it does not count as a conversion.
    EXPECT_EQ(errors, (std::vector<int>{481, 481, 481}));
    for (const char* name : {"PageBackImage_1.jpg", "Bitmap_1_1.jpg"}) {
        QImage back(QString::fromStdString(tmp.str() + "/" + name), "JPEG");
        // The file keeps the picture's own 40 by 30 even for the background; the page size of 768
        // by 1024 stands in the img line alone.
        EXPECT_EQ(back.size(), QSize(40, 30)) << name;
    }
}

// The background and the controls are the values between the first opening and the first closing
// tag of their names, as the tag routines read them, wherever those stand: in picture bytes full of
// "<", inside the background itself, before their opening tag, or not at all.
TEST(Renderer, BackgroundAndControlsAreReadAsTheTagRoutinesRead) {
    testsupport::TempFolder tmp;
    QImage dense(16, 8, QImage::Format_RGB32);
    // 0x3C is the character <, so 16 x 8 pixels of three bytes give 384 of them. A search for tags
    // has to get past each one.
    dense.fill(QColor(0x3C, 0x3C, 0x3C)); // every byte of the picture a "<"
    const std::string picture = common::BitmapBytes(dense);
    ASSERT_GT(std::count(picture.begin(), picture.end(), '<'), 300);
    const std::string status = Block("DropDownBox_1", kStatus);
    // The field name Early tells which controls block was read, the one planted in the background
    // or the regular one.
    const std::string early = Block("DropDownBox_1", With(kStatus, "FieldName", "Early"));
    // Written by hand for the cases that leave out or damage the background block, because Page
    // always writes it whole.
    const std::string header = "<PAGE_HEADER><WIDTH>768</WIDTH><HEIGHT>1024</HEIGHT></PAGE_HEADER>";
    // The first opening and the first closing tag count, wherever they stand. A closing tag found
    // before the opening one is damage and is reported once; a missing background or one never
    // closed is passed over without a report.
    struct Case {
        const char* what;
        std::string page;
        bool background; // its line drawn and its picture converted
        const char* fields;
        int reports; // damaged tags reported by the tag routines
    } cases[] = {
        {"a picture full of \"<\"", Page(status, 768, 1024, picture), true, "Orders_xqx_Status_xqx_0|", 0},
        {"controls inside the background come first", Page(status, 768, 1024, "xx<CONTROLS>" + early + "</CONTROLS>"),
         false, "Orders_xqx_Early_xqx_0|", 0},
        {"controls opened among many \"<\" run to their first closing tag",
         Page(status, 768, 1024, std::string(4000, '<') + "<CONTROLS>" + early), false, "Orders_xqx_Early_xqx_0|", 0},
        {"a closing controls tag inside the background", Page(status, 768, 1024, "x</CONTROLS>x"), false, "", 1},
        {"no background", header + "<CONTROLS>" + status + "</CONTROLS>", false, "Orders_xqx_Status_xqx_0|", 0},
        {"the background closed before it opens",
         header + "</BACK_IMAGE><BACK_IMAGE>" + picture + "</BACK_IMAGE><CONTROLS>" + status + "</CONTROLS>", false,
         "Orders_xqx_Status_xqx_0|", 1},
        {"a background never closed", header + "<BACK_IMAGE>" + picture + "<CONTROLS>" + status + "</CONTROLS>", false,
         "Orders_xqx_Status_xqx_0|", 0},
    };
    int reports = 0;
    // The reporter is set for the whole program and refers to a local counter, so it has to be
    // taken out again before the test returns.
    common::SetFailureReporter([&reports](const std::string&, const std::string&) { ++reports; });
    for (const Case& c : cases)
        for (bool shared : {false, true}) {
            // A new store for each pass, so that its count is 0 or 1 for this drawing alone. The
            // scan is new as well, since it belongs to one page text.
            PictureStore store(tmp.str());
            PageScan scan;
            RenderOptions o;
            o.pictures = &store;
            o.scan = shared ? &scan : nullptr;
            std::vector<int> errors;
            o.report = [&errors](int n, const std::string&) { errors.push_back(n); };
            RenderState s;
            s.lowestBottom = -50;
            std::string out;
            // Set back right before the drawing, so that the count belongs to this pass.
            reports = 0;
            RenderPage(s, o, 1, c.page, 1, out);
            const std::string how = std::string(c.what) + (shared ? ", shared scan" : ", alone");
            // A search limited to position 0 asks whether the output starts with the background's
            // line.
            EXPECT_EQ(out.rfind("<img border=\"0\" src=\"PageBackImage_1.jpg\"", 0) == 0, c.background) << how;
            EXPECT_EQ(store.conversions(), c.background ? 1 : 0) << how;
            EXPECT_EQ(s.fieldList, c.fields) << how;
            EXPECT_EQ(reports, c.reports) << how;
            EXPECT_TRUE(errors.empty()) << how;
        }
    common::SetFailureReporter({});
    // Reads the file left by the case with a background: the dense picture must survive with its
    // size of 16 by 8.
    EXPECT_EQ(QImage(QString::fromStdString(tmp.str() + "/PageBackImage_1.jpg")).size(), QSize(16, 8));
}

TEST(Renderer, RowSuffixesAndNumbers) {
    // Row 0 and an empty row give the bare 0. Other rows are read as numbers and put in brackets,
    // so 03 and 2.0 lose their extra characters.
    const std::pair<const char*, const char*> rows[] = {{"0", "0"}, {"", "0"}, {"03", "(3)"}, {"2.0", "(2)"}, {"12", "(12)"}};
    for (auto [row, suffix] : rows)
        EXPECT_EQ(GetRowText(row), suffix) << row;
    // Numbers are written with at most 15 significant digits, and without a decimal point when
    // they are whole.
    EXPECT_EQ(PageNumber(1000.0 / 15), "66.6666666666667");
    EXPECT_EQ(PageNumber(-50), "-50");
    EXPECT_EQ(PageNumber(12.5), "12.5");
}

// The Run draws each form page for the three data pages in turn and lets them share what it found in
// the page text: every mode must read as if drawn alone, a damaged page reported each time.
TEST(Renderer, ASharedScanDrawsEachModeAsIfAlone) {
    testsupport::TempFolder tmp;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const std::string bytes = common::BitmapBytes(image);
    // The first page is sound and has a background and a picture. The second closes its controls
    // before opening them, so the tag routines report it.
    const std::string pages[] = {
        Page(Block("DropDownBox_1", kStatus) + Block("Bitmap_1", {{"Left", "5"}, {"Top", "6"}, {"Data", bytes}}), 768,
             1024, bytes),
        "<PAGE_HEADER><WIDTH>768</WIDTH><HEIGHT>1024</HEIGHT></PAGE_HEADER></CONTROLS>x<CONTROLS>",
    };
    int reports = 0;
    common::SetFailureReporter([&reports](const std::string&, const std::string&) { ++reports; });
    for (const std::string& page : pages) {
        PictureStore alone(tmp.str()), shared(tmp.str());
        // One scan for each page text, used for its three modes. It must not pass to the next
        // page, whose tags stand elsewhere.
        PageScan scan;
        std::vector<int> errors[2];
        RenderOptions o[2];
        // Index 0 is drawn alone and index 1 with the shared scan. The lambda copies k, since the
        // loop variable is gone by the time a report comes.
        for (int k = 0; k < 2; ++k)
            o[k].report = [&errors, k](int n, const std::string&) { errors[k].push_back(n); };
        o[0].pictures = &alone;
        o[1].pictures = &shared;
        o[1].scan = &scan;
        int reported[2] = {0, 0};
        for (PageMode mode : {PageMode::Entry, PageMode::View, PageMode::Add}) {
            RenderState s[2];
            std::string out[2];
            for (int k = 0; k < 2; ++k) {
                s[k].mode = mode;
                s[k].lowestBottom = -50;
                // Both ways of drawing raise the same counter, so the difference around the call
                // credits the reports to the right one.
                const int before = reports;
                // Drawn as page 1 of 2, so that the rule below the page, which depends on the
                // extents, is part of the comparison.
                RenderPage(s[k], o[k], 1, page, 2, out[k]);
                reported[k] += reports - before;
            }
            EXPECT_EQ(out[1], out[0]) << ModeName(mode);
            EXPECT_EQ(s[1].fieldList, s[0].fieldList) << ModeName(mode);
            EXPECT_EQ(s[1].lowestBottom, s[0].lowestBottom) << ModeName(mode);
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_EQ(reported[1], reported[0]);
        EXPECT_EQ(shared.conversions(), alone.conversions());
    }
    common::SetFailureReporter({});
    EXPECT_EQ(reports, 6) << "the damaged page, once per mode for each way of drawing it";
}

namespace {

// Encodes in memory with the default quality. Both sides of a comparison go through here, so
// differing bytes mean differing images and not differing settings.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Every pixel differs from its neighbours in each channel, so a swapped channel, a row out of place
// or a padding byte read as a pixel shows in the JPEG.
QImage Pattern(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    // Pixel (1, 0) gets the colour 37, 0, 11 and pixel (0, 1) gets 0, 53, 29.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor((x * 37) % 256, (y * 53) % 256, (x * 11 + y * 29) % 256));
    return image;
}

std::string Bytes(const QByteArray& a) {
    // The length is passed along because picture data contains zero bytes, at which a plain C
    // string would end.
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

// Overwrites four bytes, lowest byte first, as bitmap headers store numbers. The shift is done on
// the unsigned value, so a negative height works too: -5 becomes FB FF FF FF.
void Put32(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// The same bitmap stored top row first: the height negative, the rows in the other order.
std::string TopDown(std::string bmp, int width, int height) {
    // Rows of a 24-bit bitmap are filled up to a multiple of four bytes: a width of 7 gives 21
    // bytes, stored as 24.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    std::string rows;
    // The pixels start at byte 54, behind the two headers. The rows are copied from last to first,
    // each with its padding.
    for (int y = height - 1; y >= 0; --y)
        rows += bmp.substr(54 + stride * static_cast<std::size_t>(y), stride);
    bmp.replace(54, rows.size(), rows);
    // Byte 22 holds the height; the minus sign says that the top row comes first.
    Put32(bmp, 22, -height);
    return bmp;
}

} // namespace

// The pictures of a form convert to the JPEG that reading them with QImage gives, byte for byte,
// whichever way they are read: plain 24-bit bitmaps of every row padding and resolution, and the
// bitmaps and formats left to QImage.
TEST(Renderer, PicturesConvertToTheJpegOfTheImageReader) {
    // The two resolutions differ by 100, so a reader that swaps them or uses one for both does not
    // match the reference.
    auto bitmap = [](int w, int h, int dotsPerMeter = 3780) {
        QImage image = Pattern(w, h);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter + 100);
        return Bytes(Encoded(image, "BMP"));
    };
    std::string noResolution = bitmap(9, 4);
    // Bytes 38 and 42 hold the horizontal and vertical resolution.
    Put32(noResolution, 38, 0);
    Put32(noResolution, 42, 0);
    std::string colourTable = bitmap(8, 4);
    // Byte 46 holds the number of colours in the table, which a 24-bit bitmap can do without and
    // normally leaves at 0.
    Put32(colourTable, 46, 2);
    // A row of 10 pixels takes 30 bytes and is stored in 32. Cutting 5 bytes off the end removes
    // the 2 of padding and 3 of real pixel data.
    const std::string whole = bitmap(10, 6);
    // The widths 8, 5, 6 and 7 give rows of 24, 15, 18 and 21 bytes, which need 0, 1, 2 and 3
    // bytes of padding.
    struct Case {
        const char* what;
        std::string bytes;
        bool readable;
    } cases[] = {
        {"rows of 8 bytes", bitmap(8, 5), true},
        {"one byte of padding", bitmap(5, 3), true},
        {"two bytes of padding", bitmap(6, 7), true},
        {"three bytes of padding", bitmap(7, 2), true},
        {"one pixel", bitmap(1, 1), true},
        {"a page's size at 300 dots per inch", bitmap(768, 1024, 11811), true},
        {"no resolution stored", noResolution, true},
        {"top row first", TopDown(bitmap(7, 5), 7, 5), true},
        {"a colour table counted", colourTable, true},
        {"32 bits a pixel", Bytes(Encoded(Pattern(6, 4, QImage::Format_ARGB32), "BMP")), true},
        {"a PNG", Bytes(Encoded(Pattern(6, 4), "PNG")), true},
        {"the last row cut short", whole.substr(0, whole.size() - 5), false},
        {"the headers alone", whole.substr(0, 54), false},
        {"not a picture", "BM not a picture", false},
    };
    for (const Case& c : cases) {
        const QImage image = PictureImage(c.bytes);
        // A bitmap cut short is refused: the image reader gives its missing rows as uninitialised memory,
        // which differs from one read to the next and must not reach a published picture.
        if (!c.readable) {
            EXPECT_TRUE(image.isNull()) << c.what;
            continue;
        }
        QImage reference;
        reference.loadFromData(reinterpret_cast<const uchar*>(c.bytes.data()), static_cast<int>(c.bytes.size()));
        ASSERT_FALSE(reference.isNull()) << c.what;
        ASSERT_FALSE(image.isNull()) << c.what;
        // Comparing the encoded files covers more than the pixels: whatever else the encoder takes
        // from the image, such as its resolution, has to agree as well.
        EXPECT_EQ(Encoded(image, "JPEG"), Encoded(reference, "JPEG")) << c.what;
    }
}

namespace {

// A run-length bitmap, 8 or 4 bits a pixel, with a colour table of greys and the codes given.
std::string RunLengthBitmap(int width, int height, bool eightBits, const std::string& codes) {
    // The table has 256 colours for 8 bits and 16 for 4. Its size counts in the header, since the
    // codes start right behind it: at 54 + 1024 = 1078 for 8 bits and at 54 + 64 = 118 for 4.
    const int colours = eightBits ? 256 : 16;
    std::string bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 10, 54 + colours * 4);
    Put32(bmp, 14, 40);
    Put32(bmp, 18, width);
    // A positive height means that the first coded row is the bottom one.
    Put32(bmp, 22, height);
    bmp[26] = 1;
    bmp[28] = static_cast<char>(eightBits ? 8 : 4);
    // The compression field at byte 30 is 1 for run lengths in 8 bits and 2 for those in 4, so it
    // has to agree with the bit count set above.
    Put32(bmp, 30, eightBits ? 1 : 2);
    Put32(bmp, 34, static_cast<std::int32_t>(codes.size()));
    Put32(bmp, 46, colours);
    for (int c = 0; c < colours; ++c) {
        // With 16 colours the steps are 17 wide, so that colour 15 reaches 255 and colour 3 is 51.
        // With 256 colours the grey equals the index.
        const char grey = static_cast<char>(c * (eightBits ? 1 : 17));
        bmp += std::string{grey, grey, grey, '\0'};
    }
    bmp += codes;
    // The file size at byte 2 can be filled in only when the table and the codes have been added.
    Put32(bmp, 2, static_cast<std::int32_t>(bmp.size()));
    return bmp;
}

// Turns numbers from 0 to 255 into raw bytes. A zero is kept as a byte like the others, which a
// string literal would not do as simply.
std::string Codes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

// A row of a 4 x 2 picture in 8 bits: a run of one pixel and three given one by one, padded.
const std::string kPaintedRow8 = Codes({1, 200, 0, 3, 10, 20, 30, 0});
// A count of 0 introduces a special code: 0 0 ends the line, 0 1 ends the bitmap, 0 2 jumps by the
// two bytes after it, and 0 with 3 or more gives that many pixels one by one, padded to an even
// number of bytes.
const std::string kEndOfLine = Codes({0, 0}), kEndOfBitmap = Codes({0, 1});

// A 64 x 64 picture of 1,084 bytes that paints two runs of its first row and ends.
std::string ShortRunLengthPicture() {
    // The runs paint 4 + 2 = 6 of the 4096 pixels, so the picture has to be refused.
    return RunLengthBitmap(64, 64, true, Codes({4, 77, 2, 78}) + kEndOfBitmap);
}

} // namespace

// A run-length bitmap reaches the encoder only when its codes paint every pixel; any other is refused
// as a bitmap cut short is, since the image reader leaves its unpainted pixels as memory held them.
TEST(Renderer, RunLengthPicturesArePublishedOnlyWhenEveryPixelIsPainted) {
    const std::string rows8 = kPaintedRow8 + kEndOfLine + kPaintedRow8 + kEndOfLine + kEndOfBitmap;
    // 4 bits: a run of one pixel of colour 15, then three given in two bytes (1, 3, 4).
    const std::string row4 = Codes({1, 0xF0, 0, 3, 0x13, 0x40});
    // The refused cases leave pixels open in different ways: 2 of 4 in a line, a jump of two to
    // the right and one up, or codes that just stop. A run of 6 in a row of 4 is refused too, but
    // a missing end of bitmap is accepted once all pixels are painted.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> greys; // the painted pixels, top row first; empty when refused
    } cases[] = {
        {"8 bits, every pixel", RunLengthBitmap(4, 2, true, rows8), {200, 10, 20, 30, 200, 10, 20, 30}},
        {"8 bits, the codes end without an end of bitmap",
         RunLengthBitmap(4, 2, true, kPaintedRow8 + kEndOfLine + kPaintedRow8),
         {200, 10, 20, 30, 200, 10, 20, 30}},
        {"4 bits, every pixel",
         RunLengthBitmap(4, 2, false, row4 + kEndOfLine + row4 + kEndOfLine + kEndOfBitmap),
         {255, 17, 51, 68, 255, 17, 51, 68}},
        {"the bitmap ends after one row",
         RunLengthBitmap(4, 2, true, kPaintedRow8 + kEndOfLine + kEndOfBitmap),
         {}},
        {"a line ends early",
         RunLengthBitmap(4, 2, true, Codes({2, 9}) + kEndOfLine + kPaintedRow8 + kEndOfLine),
         {}},
        {"a jump over pixels",
         RunLengthBitmap(4, 2, true, Codes({2, 9, 0, 2, 2, 1}) + kPaintedRow8 + kEndOfLine),
         {}},
        {"the codes stop", RunLengthBitmap(4, 2, true, kPaintedRow8 + kEndOfLine + Codes({2, 9})), {}},
        {"a run past the row's end",
         RunLengthBitmap(4, 2, true, Codes({6, 9}) + kEndOfLine + kPaintedRow8 + kEndOfLine),
         {}},
        {"4 bits, one row only", RunLengthBitmap(4, 2, false, row4 + kEndOfLine + kEndOfBitmap), {}},
        {"a 64 x 64 picture of two runs", ShortRunLengthPicture(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = PictureImage(c.bytes);
        // An empty list stands for a refusal, which PictureImage shows by returning a null image.
        if (c.greys.empty()) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        ASSERT_FALSE(image.isNull());
        std::vector<int> greys;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                greys.push_back(qGray(image.pixel(x, y)));
        EXPECT_EQ(greys, c.greys);
    }
    // 54 bytes of headers, 1024 of colour table and 6 of codes make 1084.
    EXPECT_EQ(ShortRunLengthPicture().size(), 1084u);
}

// What a published picture holds does not depend on the memory the program had: the same bitmaps read
// by two runs of this program whose allocators fill new memory differently give the same bytes.
TEST(Renderer, PublishedPicturesHoldNothingOfTheHeap) {
    // The test starts its own program twice. This variable tells the started run that it is the
    // reader, and also gives it the file to write to.
    const char* out = "VELMORA_PICTURE_OUT";
    // One picture that must be refused and one that is painted in full, so that both outcomes are
    // compared between the two runs.
    const std::vector<std::string> pictures = {
        ShortRunLengthPicture(),
        RunLengthBitmap(4, 2, true, kPaintedRow8 + kEndOfLine + kPaintedRow8 + kEndOfLine + kEndOfBitmap),
    };
    if (qEnvironmentVariableIsSet(out)) {
        // The run of the program that reads the pictures and writes what it would publish.
        QFile file(qEnvironmentVariable(out));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const std::string& p : pictures) {
            const QImage image = PictureImage(p);
            // A refusal is written as a word of its own, so a picture refused in one run and
            // published in the other makes the files differ.
            const QByteArray jpeg = image.isNull() ? QByteArray("refused") : Encoded(image, "JPEG");
            // The length goes in front of each entry, as in 7:refused, and keeps the entries apart
            // in the file.
            file.write(QByteArray::number(jpeg.size()) + ":" + jpeg);
        }
        // The started run must stop here, or it would go on to start further runs of itself.
        return;
    }
    testsupport::TempFolder folder;
    std::vector<QByteArray> published;
    for (const int fill : {0x11, 0xEE}) {
        // Each run gets its own file, named after the fill byte in decimal: published17 and
        // published238.
        const QString path = QString::fromStdString(folder.str()) + "/published" + QString::number(fill);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(out, path);
        // The address checker's allocator and the C library's each fill new memory with the byte.
        const QString asan = env.value("ASAN_OPTIONS");
        // Options already in the environment are kept, and the new ones are added behind a colon.
        // The fill covers blocks of up to 16 MiB.
        env.insert("ASAN_OPTIONS",
                   (asan.isEmpty() ? QString() : asan + ":") +
                       QString("malloc_fill_byte=%1:max_malloc_fill_size=16777216").arg(fill));
        // The C library fills new memory with the complement of the value it is given. The byte is
        // therefore inverted first: 0x11 is passed as 0xEE, and the memory then holds 0x11.
        env.insert("GLIBC_TUNABLES", QString("glibc.malloc.perturb=%1").arg(fill ^ 0xFF));
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        // The filter limits the started program to this one test. If the test is renamed, the name
        // here has to follow.
        run.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=Renderer.PublishedPicturesHoldNothingOfTheHeap"});
        ASSERT_TRUE(run.waitForFinished(60000));
        // A failed check in the started run gives a non-zero exit code, so its failures count here
        // as well.
        ASSERT_EQ(run.exitCode(), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        published.push_back(file.readAll());
    }
    // Two empty files would be equal too, so the comparison below means something only when there
    // is content.
    EXPECT_FALSE(published[0].isEmpty());
    EXPECT_TRUE(published[0] == published[1]) << "the published bytes follow what memory held";
}
