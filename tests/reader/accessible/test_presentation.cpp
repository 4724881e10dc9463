// One field presented: label references read aloud, the element a reference names, what each kind
// shows, a grid row's layout, and what clearing leaves.
#include "tests/reader/accessible/TextReaderFixture.h"

using namespace readerfixture;

namespace {

// One text box has only a placeholder and the other a real value, so the two can be told apart.
// The grid carries a reference of its own, which is read before its row text.
std::string ReferencePage() {
    return PageText(Label(1, "Total", 300) + Label(2, "Due date", 340) +
                    Picture(1, "logo.bmp", "") +
                    Tagged(TextBox(1, "date_of_birth", "L", 20, 40, 40, 1), "TipText", "dd/mm/yyyy") +
                    Tagged(TextBox(2, "FirstName", "L", 20, 40, 80, 2), "Text", "Ada") +
                    Tagged(Tagged(Grid(1, 40, 400), "TabIndex", "3"), "GridSec508Refs", "OTH^Order lines"));
}

class PresentationTest : public TextReaderTest {};

TEST_F(PresentationTest, LabelReferencesReadAsSpokenText) {
    Open({ReferencePage()});
    struct Case {
        QString refs, spoken;
    };
    // A bar separates entries and a caret splits each into kind and text.
    // LBL^LabelBox(2)|OTH^Amount in dollars thus gives label 2's text, then the free text. Spaces
    // around an entry or before the number do not matter, the unknown kind XYZ adds nothing, and a
    // third part is ignored.
    const std::vector<Case> cases = {
        {"", ""},
        {"   ", ""},
        {"OTH^Amount in dollars", "Label: Amount in dollars. "},
        {" LBL^LabelBox (1) ", "Label: Total. "},
        {"LBL^LabelBox(2)|OTH^Amount in dollars", "Label: Due date. Label: Amount in dollars. "},
        {"BMP^Bitmap (1)", "Image Caption: Logo. "},
        {"XYZ^Anything|OTH^Kept", "Label: Kept. "},
        {"OTH^first^ignored", "Label: first. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refs.toStdString());
        EXPECT_EQ(w().ReadLabels(c.refs), c.spoken);
    }
    // A label the page lacks is reported once and adds nothing.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_EQ(w().ReadLabels("LBL^LabelBox (9)|OTH^Still read"), "Label: Still read. ");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "ReadLabels Procedure");
    EXPECT_NE(std::find(owner.log.begin(), owner.log.end(),
                        "Error in the ReadLabels Procedure: There is no label LabelBox (9) on this page."),
              owner.log.end());
}

TEST_F(PresentationTest, Get508ObjectFindsOnlyNumberedLabelsPicturesAndButtons) {
    Open({ReferencePage()});
    EXPECT_EQ(w().Get508Object("LabelBox (2)").label, page().LabelBoxes().Item(2)->vbControl);
    EXPECT_EQ(w().Get508Object("Bitmap(1)").bitmap, page().Bitmaps().Item(1).get());
    // Each fails for its own reason: no number, a kind that is not looked up, a number beyond the
    // page's two labels, and a button on a page that has none.
    for (const char* none : {"LabelBox", "Shape (2)", "LabelBox (7)", "PushButton (1)"}) {
        SCOPED_TRACE(none);
        EXPECT_FALSE(w().Get508Object(none).Found());
    }
}

TEST_F(PresentationTest, TextFieldsShowTheirValueButNotTheirPlaceholder) {
    Open({ReferencePage()});
    w().LoadControl(1);
    EXPECT_EQ(w().txt(0).toPlainText(), "") << "the placeholder is no value";
    EXPECT_EQ(Instruction(), "This text box is Date Of Birth. " + kTextKeys);
    EXPECT_EQ(w().txt(0).size(), page().TextBoxes().Item(1)->vbControl->size());
    // The instruction box starts at 20 and is 80 high, so the field begins 20 pixels below its end
    // at 100.
    EXPECT_EQ(w().txt(0).pos(), QPoint(33, 120));
    w().UnloadControls();
    w().LoadControl(2);
    EXPECT_EQ(w().txt(0).toPlainText(), "Ada");
    // Each word gets one capital and the rest in lower case: date_of_birth has three words and
    // becomes Date Of Birth, while FirstName counts as one and becomes Firstname.
    EXPECT_EQ(Instruction(), "This text box is Firstname. " + kTextKeys);
    EXPECT_EQ(owner.log.back(), "LoadControl exits");

    // A tab order that no field has changes nothing and logs nothing.
    const std::size_t lines = owner.log.size();
    w().LoadControl(9);
    EXPECT_EQ(Instruction(), "This text box is Firstname. " + kTextKeys);
    EXPECT_TRUE(w().txt(0).isVisible());
    EXPECT_EQ(owner.log.size(), lines);
}

TEST_F(PresentationTest, AGridShowsOneRowOfLabelledCellsAndFourRowButtons) {
    Open({ReferencePage()});
    reader::AXGridBox& grid = *page().GridBoxes().Item(1)->vbControl;
    w().LoadControl(3);
    // Two spaces stand before Grid because the spoken reference ends with one and the grid's text
    // begins with one.
    EXPECT_EQ(Instruction().left(39), "Label: Order lines.  Grid Box Items, Ro");
    // Two cells of 1500 twips side by side, each label over its answer box, then the row buttons.
    EXPECT_EQ(w().lbx(1).geometry(), QRect(33, 120, 100, 20));
    // At 15 twips to a pixel, 1500 twips are 100 pixels. The label ends at 120 + 20 = 140 and the
    // box starts 2 below it; the second pair starts at 33 + 100 = 133.
    EXPECT_EQ(w().txt(1).geometry(), QRect(33, 142, 100, 20));
    EXPECT_EQ(w().lbx(2).geometry(), QRect(133, 120, 100, 20));
    const QStringList captions = {"Fir&st Row", "Pre&vious Row", "Ne&xt Row", "L&ast Row"};
    for (int b = 1; b <= 4; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(w().cmd(b).text(), captions[b - 1]);
        EXPECT_EQ(w().cmd(b).width(), 100);
        EXPECT_EQ(w().cmd(b).property("TabIndex").toInt(), 4 + b);
    }
    // The buttons continue the line after the second cell: 133 + 100 = 233, then one button width
    // further, 333.
    EXPECT_EQ(w().cmd(1).x(), 233);
    EXPECT_EQ(w().cmd(2).x(), 333);

    // Row 0 shows nothing and leaves only the opening line in the log.
    w().UnloadControls();
    const std::size_t lines = owner.log.size();
    w().ControlSetup(&grid, 0);
    EXPECT_FALSE(w().lbx.IsLoaded(1));
    // The grid still becomes the current field, though none of its cells is loaded.
    EXPECT_EQ(w().CurrentField.data(), &grid);
    ASSERT_EQ(owner.log.size(), lines + 1);
    EXPECT_EQ(owner.log.back(), "Beginning ControlSetup Procedure");

    // A narrow window puts each pair on a line of its own; a row the grid lacks shows only buttons.
    w().resize(200, 600);
    w().ControlSetup(&grid, 2);
    EXPECT_EQ(Instruction(), "Row 2");
    EXPECT_EQ(w().lbx(3).pos(), QPoint(33, 167));
    // At a width of 200 the second cell, which would end at 233, no longer fits beside the first.
    // Its pair starts 46 lower: 20 for the label, 2 between, 20 for the box and 4 to the next
    // line.
    EXPECT_EQ(w().lbx(4).pos(), QPoint(33, 213));
    w().UnloadControls();
    w().ControlSetup(&grid, 5);
    EXPECT_EQ(w().lbx.UBound(), 0);
    // The four row buttons are loaded even for a missing row, so the reader can still move to
    // another one.
    EXPECT_EQ(w().cmd.UBound(), 4);
    EXPECT_EQ(Instruction(), "Row 5");
}

TEST_F(PresentationTest, UnloadControlsLeavesOnlyTheHiddenTemplates) {
    Open({ReferencePage()});
    // The grid is loaded first because it adds labels, boxes and buttons beyond index 0, which
    // gives the unload something to remove in all three arrays.
    w().LoadControl(3);
    w().UnloadControls();
    EXPECT_EQ(w().lbx.UBound(), 0);
    EXPECT_EQ(w().txt.UBound(), 0);
    EXPECT_EQ(w().cmd.UBound(), 0);
    for (QWidget* t : std::vector<QWidget*>{&w().txt(0), &w().cbo(0), &w().cmd(0), &w().chk(0)})
        EXPECT_FALSE(t->isVisible()) << t->objectName().toStdString();
    // The instruction box is the exception among the index 0 controls: it is emptied but stays
    // visible.
    EXPECT_TRUE(w().lbx(0).isVisible());
    EXPECT_EQ(Instruction(), "");
}

} // namespace
