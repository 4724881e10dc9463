// The values a drawn element is created with, with and without its wizard, and the tab order and
// row numbers read from the surface.
#include "designer/canvas/InsertTool.h"
#include "designer/canvas/NewElementValues.h"
#include "designer/canvas/TabOrder.h"
#include "designer/elements/frmDesign.h"
#include "designer/wizards/ActiveWizard.h"

#include <gtest/gtest.h>

#include <functional>

using namespace designer;
using common::page::Kind;

namespace {

// A drag up and to the left: the press point stays the top-left corner.
const CanvasDrag kUpLeft{100, 80, 40, 50};
// Checks how a drag, a set of page facts and optional wizard answers combine into the values of a
// new element. Without answers a tool uses built-in defaults plus the facts; with them, the
// answered fields are replaced and the rest stay. The last test covers the two numbers read from
// the surface itself, the next tab order and the highest row number of a table. These facts are
// chosen to be recognisable in the results: index 6 in field names, 4 as tab index, MAIN as table
// and 0x123456 as page colour.
const InsertionFacts kFacts{.nextIndex = 6, .nextTabOrder = 4, .defaultTable = "MAIN", .pageColour = 0x123456,
                            .strokeFirst = 3, .strokeLast = 9};

// One filled wizard serves every kind, since each tool takes the answers it has a use for. The
// field name QTY, for instance, reaches the text, check and signature boxes, while the caption
// reaches only the button.
ActiveWizard Answers() {
    ActiveWizard w;
    w.DefaultText = "hello";
    w.IsRepeatingField = -1;
    w.RowNumber = 2;
    w.FieldType = "I";
    w.TableName = "ORDERS";
    w.FieldName = "QTY";
    w.DecimalPlaces = 2;
    w.MaxNumOfChars = 8;
    w.List = "a|b";
    w.WhichValue = 1;
    w.Style = 1; // select only
    w.DefaultVal = -1;
    w.GroupName = "G";
    w.Purpose = "Submit";
    w.Caption = "Send";
    w.Formula = "|0|0";
    w.SignatureStatement = "Say your name";
    w.LockAfterSigning = -1;
    w.ReturnNum = 3;
    // Two columns by one row make two cells, which is why the per-cell lists below have two
    // entries, each led by a bar.
    w.NumCols = 2;
    w.NumRows = 1;
    w.FontNames = "|Arial|Arial";
    w.ColName = "|A|B";
    w.Tip = "|t1|t2";
    return w;
}

// Reports a wrong type as a failure and returns default values, so the remaining checks still run
// instead of std::get throwing. It returns a copy, which outlives the temporary element passed in.
template <class V> V As(const NewElement& e) {
    EXPECT_TRUE(std::holds_alternative<V>(e));
    return std::holds_alternative<V>(e) ? std::get<V>(e) : V{};
}

} // namespace

// The size is the absolute distance, |40 - 100| = 60 by |50 - 80| = 30, but the corner is not
// moved to the pointer. The rectangle therefore covers x 100 to 160 and y 80 to 110, to the lower
// right of the press, although the drag went to the upper left.
TEST(NewElementValues, TheDrawnRectangleKeepsThePressPointAsItsCorner) {
    const DrawnRect r = DrawnRectangle(kUpLeft);
    EXPECT_FLOAT_EQ(r.Left, 100);
    EXPECT_FLOAT_EQ(r.Top, 80);
    EXPECT_FLOAT_EQ(r.Width, 60);
    EXPECT_FLOAT_EQ(r.Height, 30);
    const StraightLineValues line =
        As<StraightLineValues>(InsertTool::For(Kind::StraightLine).NewValues(kUpLeft, kFacts));
    // A line is not turned into a rectangle: its second end stays at the pointer, so its direction
    // is kept.
    EXPECT_EQ(std::tie(line.X1, line.Y1, line.X2, line.Y2), std::make_tuple(100.f, 80.f, 40.f, 50.f));
}

TEST(NewElementValues, BuiltInValuesByKind) {
    struct Case {
        // Each row pairs a tool with its own check, because the kinds return different value
        // types.
        const InsertTool& tool;
        std::function<void(const NewElement&)> check;
    };
    const Case cases[] = {
        {InsertTool::For(Kind::TextBox),
         [](const NewElement& e) {
             const auto v = As<TextBoxValues>(e);
             // The name is the kind's prefix and the next index from the facts.
             EXPECT_EQ(v.FieldName, "txt_6");
             EXPECT_EQ(v.FieldType, "L");
             EXPECT_EQ(v.MaxNumOfChars, 50);
             EXPECT_EQ(v.TableName, "MAIN");
             EXPECT_EQ(v.TabIndex, 4);
             // Fields the user fills in, here the text, drop-down and check boxes, get a fixed
             // colour of their own. The label, shape, signature box and rich text take the page
             // colour.
             EXPECT_EQ(v.BackColor, 12910591);
             EXPECT_EQ(v.PrintBorder, 0);
             EXPECT_EQ(v.Appearance, 0);
             EXPECT_EQ(v.FontName, "Arial");
             EXPECT_EQ(v.FontSize, 10);
         }},
        {InsertTool::For(Kind::DropDownBox),
         [](const NewElement& e) {
             const auto v = As<DropDownBoxValues>(e);
             EXPECT_EQ(v.FieldName, "cbo_6");
             // Unlike the text box, a drop-down prints its border by default.
             EXPECT_EQ(v.PrintBorder, 1);
             EXPECT_EQ(v.BackColor, 12910591);
             EXPECT_EQ(v.TableName, "MAIN");
         }},
        {InsertTool::For(Kind::CheckBox),
         [](const NewElement& e) {
             const auto v = As<CheckBoxValues>(e);
             EXPECT_EQ(v.FieldName, "chk_6");
             EXPECT_EQ(v.BackColor, 12910591);
             EXPECT_EQ(v.Value, 0);
         }},
        {InsertTool::For(Kind::PushButton),
         [](const NewElement& e) {
             const auto v = As<PushButtonValues>(e);
             EXPECT_EQ(v.BackColor, 14737632);
             // The caption comes from the wizard alone, so without one the button starts blank.
             EXPECT_EQ(v.Text, "");
             EXPECT_EQ(v.TabIndex, 4);
         }},
        {InsertTool::For(Kind::AudioSignBox),
         [](const NewElement& e) {
             const auto v = As<AudioSignBoxValues>(e);
             EXPECT_EQ(v.FieldName, "sgn_6");
             EXPECT_EQ(v.Text, "Press to Sign -->");
             EXPECT_EQ(v.BackColor, 0x123456);
         }},
        {InsertTool::For(Kind::LabelBox),
         [](const NewElement& e) {
             const auto v = As<LabelBoxValues>(e);
             EXPECT_EQ(v.Appearance, 1);
             EXPECT_EQ(v.BorderStyle, 1);
             EXPECT_EQ(v.BackColor, 0x123456);
         }},
        {InsertTool::For(Kind::ArtShape),
         [](const NewElement& e) {
             const auto v = As<ArtShapeValues>(e);
             EXPECT_EQ(v.BackColor, 0x123456);
             EXPECT_EQ(v.Shape, 0);
             EXPECT_FLOAT_EQ(v.Width, 60);
         }},
        {InsertTool::For(Kind::RichTextBox),
         [](const NewElement& e) {
             const auto v = As<RichTextBoxValues>(e);
             // This kind keeps its colour as decimal text, here 1193046.
             EXPECT_EQ(v.BackColor, std::to_string(0x123456));
             EXPECT_EQ(v.TextRTF, ""); // so the collection asks for a file
         }},
        {InsertTool::Signature(),
         [](const NewElement& e) {
             const auto v = As<BitmapValues>(e);
             EXPECT_EQ(std::tie(v.Left, v.Top, v.Width, v.Height),
                       std::make_tuple(100.f, 80.f, 60.f, 30.f));
             EXPECT_EQ(v.Data, "");
         }},
        {InsertTool::For(Kind::FreeLine),
         [](const NewElement& e) {
             const auto v = As<FreeLineSpan>(e);
             // The span comes from the stroke range in the facts; the drag rectangle plays no
             // part.
             EXPECT_EQ(v.FirstSegment, 3);
             EXPECT_EQ(v.LastSegment, 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool.Name());
        c.check(c.tool.NewValues(kUpLeft, kFacts));
    }
    // The pointer and the band insert nothing, and a grid cannot be made without its wizard's
    // answers. All three report this with an empty variant.
    for (const InsertTool* tool :
         {&InsertTool::Pointer(), &InsertTool::MultiSelect(), &InsertTool::For(Kind::GridBox)})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(tool->NewValues(kUpLeft, kFacts))) << tool->Name();
}

TEST(NewElementValues, WizardAnswersReplaceOnlyTheirArguments) {
    const ActiveWizard w = Answers();
    // The third argument is what sets this test apart from the built-in one; drag and facts are
    // the same.
    const auto t = As<TextBoxValues>(InsertTool::For(Kind::TextBox).NewValues(kUpLeft, kFacts, &w));
    // The answers win over the defaults: QTY replaces txt_6 and ORDERS replaces MAIN.
    EXPECT_EQ(std::tie(t.Text, t.FieldName, t.FieldType, t.TableName), std::make_tuple("hello", "QTY", "I", "ORDERS"));
    EXPECT_EQ(std::tie(t.RowNumber, t.IsRepeatingField, t.DecimalPlaces, t.MaxNumOfChars),
              std::make_tuple(2, -1, 2, 8));
    EXPECT_EQ(t.TabIndex, 4); // not an answer
    EXPECT_EQ(t.BackColor, 12910591);

    const auto d = As<DropDownBoxValues>(InsertTool::For(Kind::DropDownBox).NewValues(kUpLeft, kFacts, &w));
    EXPECT_EQ(std::tie(d.List, d.WhichValue, d.SelectValue, d.PrintBorder), std::make_tuple("a|b", 1, -1, 1));
    EXPECT_EQ(d.Style, 1) << "a select-only box made by the wizard is stored as one";

    const auto c = As<CheckBoxValues>(InsertTool::For(Kind::CheckBox).NewValues(kUpLeft, kFacts, &w));
    // The option group is the wizard's group name.
    EXPECT_EQ(std::tie(c.Value, c.OptionGroup, c.FieldName), std::make_tuple(-1, "G", "QTY"));

    const auto b = As<PushButtonValues>(InsertTool::For(Kind::PushButton).NewValues(kUpLeft, kFacts, &w));
    EXPECT_EQ(std::tie(b.Purpose, b.Text, b.Formula), std::make_tuple("Submit", "Send", "|0|0"));

    const auto s = As<AudioSignBoxValues>(InsertTool::For(Kind::AudioSignBox).NewValues(kUpLeft, kFacts, &w));
    // The spoken statement and the return number come from the answers, but the prompt text keeps
    // its built-in wording.
    EXPECT_EQ(std::tie(s.MessageToBeRead, s.FieldName, s.LockFields, s.WhichReturn, s.Text),
              std::make_tuple("Say your name", "QTY", -1, 3, "Press to Sign -->"));

    const auto g = As<GridBoxValues>(InsertTool::For(Kind::GridBox).NewValues(kUpLeft, kFacts, &w));
    // The grid takes its name from the wizard's table name, and its tab index still comes from the
    // facts.
    EXPECT_EQ(std::tie(g.NumberOfColumns, g.NumberOfRows, g.GridName, g.TabIndex),
              std::make_tuple(2, 1, "ORDERS", 4));
    // Every per-cell flag list starts off from the wizard's "|0" per cell.
    for (const std::string* list : {&g.GridFontBolds, &g.GridFontItalics, &g.CellsAreMandatory, &g.CellsAreLocked,
                                    &g.CellsAreExcluded})
        EXPECT_EQ(*list, "|0|0");
    EXPECT_EQ(std::tie(g.CellFieldNames, g.CellTip, g.GridFontNames), std::make_tuple("|A|B", "|t1|t2", "|Arial|Arial"));
    // No answer supplies this list, so it stays empty instead of getting an entry per cell.
    EXPECT_EQ(g.GridSec508Refs, "");
}

TEST(SurfaceNumbers, NextTabOrderAndHighestRowNumberReadTheSurface) {
    frmDesign surface;
    // With nothing loaded the order starts at 1, one above a highest order of zero.
    EXPECT_EQ(GetNextTabOrder(surface), 1);
    surface.txt().Load(1)->SetTabOrder(3);
    surface.cmd().Load(2)->SetTabOrder(7);
    surface.lab().Load(1); // labels take no tab
    // One more than the highest order in use, 7 + 1, not the first gap, which would be 1. The
    // label is loaded but changes nothing.
    EXPECT_EQ(GetNextTabOrder(surface), 8);
    surface.grd().Load(1)->TabOrder = 9;
    // Grids count along with the single controls, so 9 raises the answer to 10.
    EXPECT_EQ(GetNextTabOrder(surface), 10);

    // The row number is the highest among controls whose table name matches exactly, whatever
    // their kind: the text box gives 4 and the combo 6 for the same table.
    AXTextBox& t = *surface.txt().Load(5);
    t.Values().TableName = "ORDERS";
    t.SetRowNumber(4);
    AXCombo& c = *surface.cbo().Load(1);
    c.Values().TableName = "ORDERS";
    c.SetRowNumber(6);
    AXCheckBox& k = *surface.chk().Load(1);
    k.Values().TableName = "orders"; // case counts
    k.SetRowNumber(9);
    // The 9 belongs to the lower-case table, so it does not count here.
    EXPECT_EQ(HighestRowNumber(surface, "ORDERS"), 6);
    EXPECT_EQ(HighestRowNumber(surface, "orders"), 9);
    // A table that no control names gives 0, not an error.
    EXPECT_EQ(HighestRowNumber(surface, "NONE"), 0);
}
