// The Edit menu of the running designer over its document's own selection: selecting, copying,
// pasting, deleting, numbering, aligning and naming act on the elements of the page shown.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/canvas/DesignCanvas.h"
#include "designer/elements/SurfaceControls.h"
#include "designer/selection/SelectionContext.h"

#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTest>
#include <tuple>

namespace {

using shelltest::Field;
using shelltest::Label;
using shelltest::ReadAll;

class EditSelection : public shelltest::ShellTest {
protected:
    designer::PageControls& pc() { return page().PageControls(); }
    designer::frmDesign& surface() { return page().Surface(); }
    int Selected() { return window->SelectionState()->Selection().Count(); }
    std::tuple<float, float> TextBoxAt(int position) {
        const designer::AXTextBox& c = surface().txt()(pc().TextBoxes().Item(position)->vbIndex());
        return {c.Left(), c.Top()};
    }
    std::tuple<float, float> LabelAt(int position) {
        const designer::AXLabel& c = surface().lab()(pc().LabelBoxes().Item(position)->vbIndex());
        return {c.Left(), c.Top()};
    }
};

TEST_F(EditSelection, CopiedGroupPastesTwiceFurtherOnAndDeleteTakesTheLastPaste) {
    // The text box at (10, 40), the label at (200, 70), the check box at (10, 100).
    OpenDesign({{Field("TextBox", "A", "T", 0), Label("City"), Field("CheckBox", "C", "T", 0)}});
    Trigger("mnuSelAll");
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(window->mnuAlignHorizontal->isEnabled()); // several selected: multi-select mode

    Trigger("mnuEditCopy");
    const std::string copied = ReadAll(working + "copy.xml");
    for (const char* block : {"<TextBox_1>", "<LabelBox_1>", "<CheckBox_1>"})
        EXPECT_NE(copied.find(block), std::string::npos) << block;

    Trigger("mnuEditPaste");
    ASSERT_EQ(pc().TextBoxes().Count(), 2);
    EXPECT_EQ(TextBoxAt(2), std::make_tuple(30.f, 60.f));
    EXPECT_EQ(LabelAt(2), std::make_tuple(220.f, 90.f));
    EXPECT_EQ(Selected(), 3); // the duplicates, not their sources
    // The pasted group is the new copy: the next paste lays it out another step on.
    Trigger("mnuEditPaste");
    ASSERT_EQ(pc().TextBoxes().Count(), 3);
    EXPECT_EQ(TextBoxAt(3), std::make_tuple(50.f, 80.f));
    EXPECT_EQ(LabelAt(3), std::make_tuple(240.f, 110.f));
    EXPECT_EQ(pc().CheckBoxes().Count(), 3);

    QTest::keyClick(&surface(), Qt::Key_Delete);
    QTest::qWait(0);
    EXPECT_EQ(pc().TextBoxes().Count(), 2);
    EXPECT_EQ(pc().LabelBoxes().Count(), 2);
    EXPECT_EQ(pc().CheckBoxes().Count(), 2);
    EXPECT_EQ(TextBoxAt(2), std::make_tuple(30.f, 60.f));
}

TEST_F(EditSelection, KindsAreSelectedNumberedInReadingOrderAndAligned) {
    OpenDesign({{Field("TextBox", "A", "T", 0), Field("TextBox", "B", "T", 0), Label("City")}});
    // B stands to the right of A and 3 px lower: one band, so A comes first.
    designer::AXTextBox& a = surface().txt()(pc().TextBoxes().Item(1)->vbIndex());
    designer::AXTextBox& b = surface().txt()(pc().TextBoxes().Item(2)->vbIndex());
    b.SetLeft(150);
    b.SetTop(43);
    Trigger("mnuSelText");
    EXPECT_EQ(Selected(), 2);

    dialogs.answer(std::optional<QString>(QStringLiteral("5"))).answer(common::MsgAnswer::OK);
    Trigger("mnuSetTabs");
    EXPECT_EQ(dialogs.asked().back().text, QStringLiteral("Last tab number is 6"));
    EXPECT_EQ(std::make_tuple(a.TabOrder(), b.TabOrder()), std::make_tuple(5, 6));

    Trigger("mnuAlignHorizontal");
    EXPECT_EQ(std::make_tuple(a.Top(), b.Top()), std::make_tuple(40.f, 40.f));
    EXPECT_EQ(LabelAt(1), std::make_tuple(200.f, 100.f)); // not selected, not moved
    EXPECT_FALSE(window->SelectionState()->HasSelection()); // the alignment releases the selection

    // Labels and text boxes by their own items; the label names the text box selected with it.
    Trigger("mnuSelLabels");
    Trigger("mnuSelText");
    EXPECT_EQ(Selected(), 3);
    window->cmdFields->click();
    EXPECT_EQ(a.FieldName(), "CITY");
    EXPECT_EQ(a.Sec508Refs(), "LBL^LabelBox (1)");
    EXPECT_TRUE(page().IsDirty());
}

TEST_F(EditSelection, AnEmbeddedGroupHoldsTheSelectedElementsAndAFailedCopyIsReported) {
    OpenDesign({{Field("TextBox", "A", "T", 0), Label("City")}});
    dialogs.answer(common::MsgAnswer::OK);
    Trigger("mnuEditGroupMake");
    EXPECT_EQ(dialogs.asked().back().text, QStringLiteral("First, you must select one or more controls."));

    Trigger("mnuSelAll");
    dialogs.answer(std::optional<QString>(QStringLiteral("Heading"))).answer(common::MsgAnswer::OK);
    Trigger("mnuEditGroupMake");
    ASSERT_EQ(dialogs.pending(), 0u);
    const std::string footer = doc().FooterText();
    for (const char* block : {"<@#$%Heading>", "<TextBox_1>", "<LabelBox_1>", "</@#$%Heading>"})
        EXPECT_NE(footer.find(block), std::string::npos) << block;

    // A copy file that cannot be put in place is an error of the command, not a silent copy.
    QFile::remove(QString::fromStdString(working + "copy.xml"));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(working + "copy.xml/held")));
    dialogs.answer(common::MsgAnswer::OK);
    Trigger("mnuEditCopy");
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Error in mnuEditCopy_Click"));
}

// A rich text box, clicked and copied with the keys, is pasted with them on another page: its editor
// keeps Ctrl+C for text only while text is marked in it.
TEST_F(EditSelection, ARichTextBoxCopiedAndPastedWithTheKeysReachesAnotherPage) {
    OpenDesign({{}, {}});
    window->resize(1000, 800);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    designer::RichTextBox* made = pc().RichTextBoxes().Add(
        0, {.Left = 20, .Top = 40, .Width = 200, .Height = 60, .PlainText = "Order form",
            .TextRTF = "{\\rtf1 {\\b Order form}}"});
    ASSERT_NE(made, nullptr);
    designer::RichTextControl& box = surface().rtb()(made->vbIndex());
    QTest::mouseClick(box.editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(0);
    ASSERT_TRUE(box.editor->hasFocus());
    ASSERT_EQ(Selected(), 1);
    // Marked text is copied as text, and the copy file is left alone.
    box.editor->selectAll();
    QTest::keyClick(box.editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Order form");
    EXPECT_EQ(ReadAll(working + "copy.xml").find("<RichTextBox_1>"), std::string::npos);
    box.editor->moveCursor(QTextCursor::End);
    QTest::keyClick(box.editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(ReadAll(working + "copy.xml").find("<RichTextBox_1>"), std::string::npos);

    window->cmdNext->click();
    ASSERT_EQ(doc().CurrentPageNumber(), 2);
    ASSERT_EQ(pc().RichTextBoxes().Count(), 0);
    surface().setFocus();
    QTest::keyClick(&surface(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(pc().RichTextBoxes().Count(), 1);
    EXPECT_EQ(surface().rtb()(pc().RichTextBoxes().Item(1)->vbIndex()).Text(), "Order form");
}

} // namespace
