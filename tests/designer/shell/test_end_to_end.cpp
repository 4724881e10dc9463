// A design made from a fresh start the way an author makes it: File > New through Document
// Properties, elements drawn by the toolbar and the insert menus, a value typed into the Properties
// window, a move and a handle resize by the mouse, Undo, Save As and Compile; the compiled form is
// then opened by the reader's document code and every value is checked there.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/properties/PropertiesWindowHost.h"
#include "designer/selection/SelectionContext.h"
#include "tests/reader/document/FormFixture.h"

#include "common/Ini.h"

#include <QTest>
#include <array>

namespace {

using shelltest::Exists;

// How many elements of each drawn kind a page holds, in the designer or in the reader.
template <class Controls> std::array<int, 7> Kinds(Controls& pc) {
    return {static_cast<int>(pc.TextBoxes().Count()),     static_cast<int>(pc.DropDownBoxes().Count()),
            static_cast<int>(pc.CheckBoxes().Count()),    static_cast<int>(pc.LabelBoxes().Count()),
            static_cast<int>(pc.PushButtons().Count()),   static_cast<int>(pc.StraightLines().Count()),
            static_cast<int>(pc.ArtShapes().Count())};
}

class EndToEnd : public shelltest::ShellTest {
protected:
    void Drag(QWidget* w, QPoint from, QPoint to) {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    // The row of the Properties window that shows `name`; -1 when none does.
    static int Row(const designer::frmCtlProps& w, const QString& name) {
        for (int i = 0; i < w.RowCount(); ++i)
            if (w.txtProp[static_cast<std::size_t>(i)]->text() == name)
                return i;
        return -1;
    }
    // The visible handle of the selection whose position tag is `tag` ("7" bottom right).
    const designer::HandleLabel* Handle(const char* tag) {
        designer::HandleLabels& lbl = window->Canvas().lbl();
        for (int i = 1; i <= lbl.UBound(); ++i)
            if (const designer::HandleLabel* h = lbl.Find(i); h && h->Visible && h->Tag == tag)
                return h;
        return nullptr;
    }
};

TEST_F(EndToEnd, ADesignDrawnTypedMovedUndoneSavedAndCompiledOpensInTheReader) {
    for (const char* key : {"ForTextBox", "ForDropDownBox", "ForCheckBox", "ForButton"})
        common::WriteIniValue("Wizards", key, "1"); // no wizard: each kind takes its built-in values
    window->resize(1200, 900);
    window->show();

    AnswerDocumentProperties([](designer::frmFormProperties& d) {
        PickLetter(d);
        d.txtNAME->setText(QStringLiteral("Survey"));
        d.txtAUTHOR->setText(QStringLiteral("R. Ames"));
        d.txtDATABASE_TABLE_NAME->setText(QStringLiteral("SURVEY"));
    });
    Trigger("mnuFileNew");
    ASSERT_TRUE(answeredProperties);
    ASSERT_TRUE(window->IsDocumentOpen());
    ASSERT_NE(window->SelectionState(), nullptr);
    designer::frmDesign& s = window->Surface();
    ASSERT_EQ(window->CanvasState().Page(), &window->Page());

    // One element of each kind that needs no picture or wizard, by the toolbar buttons (named by their
    // keys) or the insert menus.
    const auto draw = [&](const char* command, QPoint from, QPoint to) {
        Trigger(command);
        Drag(&s, from, to);
        EXPECT_EQ(designer::GetInsertMode(), 0) << command;
    };
    draw("TextBox", {40, 40}, {200, 62});
    draw("DropDownBox", {40, 100}, {200, 122});
    draw("CheckBox", {40, 160}, {56, 176});
    draw("LabelBox", {260, 40}, {360, 60});
    draw("PushButton", {260, 100}, {360, 130});
    draw("mnuLine", {40, 300}, {300, 300});
    draw("mnuArtShape", {400, 300}, {480, 360});
    designer::PageControls& pc = window->Page().PageControls();
    const std::array<int, 7> oneOfEach{1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(Kinds(pc), oneOfEach);

    // The text box pressed becomes the active element; the Properties window shows it and takes a
    // field name typed into its row.
    designer::AXTextBox& box = s.txt()(pc.TextBoxes().Item(1)->vbIndex());
    QTest::mouseClick(&box, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(window->CanvasState().ActiveControlRecord().ControlType(), "TextBox");
    Trigger("mnuProperties");
    designer::frmCtlProps* props = window->PropertiesWindow().Window();
    ASSERT_NE(props, nullptr);
    EXPECT_TRUE(props->isVisible());
    const int fieldRow = Row(*props, QStringLiteral("FieldName"));
    ASSERT_GE(fieldRow, 0);
    QLineEdit* cell = props->txtValue[static_cast<std::size_t>(fieldRow)];
    QTest::mouseClick(props->txtProp[static_cast<std::size_t>(fieldRow)], Qt::LeftButton, {}, {5, 5});
    cell->setFocus();
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("CITY"));

    // The next press on the canvas commits the row being edited first; a drag of the box moves it by
    // the pointer's distance.
    const float left = box.Left(), top = box.Top();
    QTest::mousePress(&box, Qt::LeftButton, {}, {10, 10});
    EXPECT_EQ(box.FieldName(), "CITY");
    QTest::mouseMove(&box, {40, 30});
    QTest::mouseRelease(&box, Qt::LeftButton, {}, {40, 30});
    EXPECT_EQ(std::make_tuple(box.Left(), box.Top()), std::make_tuple(left + 30, top + 20));

    // Its bottom-right handle widens and heightens it; Undo takes the resize back.
    const designer::HandleLabel* h = Handle("7");
    ASSERT_NE(h, nullptr);
    const float width = box.Width(), height = box.Height();
    const QPoint grab(static_cast<int>(h->Left) + 3, static_cast<int>(h->Top) + 3);
    QTest::mousePress(&s, Qt::LeftButton, {}, grab);
    QTest::mouseMove(&s, grab + QPoint(20, 10));
    QTest::mouseRelease(&s, Qt::LeftButton, {}, grab + QPoint(20, 10));
    EXPECT_GT(box.Width(), width);
    EXPECT_GT(box.Height(), height);
    Trigger("mnuEditUndo");
    designer::PageControls& after = window->Page().PageControls();
    ASSERT_EQ(after.TextBoxes().Count(), 1);
    const designer::AXTextBox& undone = s.txt()(after.TextBoxes().Item(1)->vbIndex());
    EXPECT_EQ(std::make_tuple(undone.Left(), undone.Top(), undone.Width(), undone.Height()),
              std::make_tuple(left + 30, top + 20, width, height));
    EXPECT_EQ(undone.FieldName(), "CITY");

    // Save As, then Compile into a form document.
    const std::string design = working + "Documents/Survey Copy.dsgn";
    dialogs.answer(std::optional<QString>(QString::fromStdString(design)));
    Trigger("mnuFileSaveAs");
    EXPECT_TRUE(Exists(design));
    const std::string form = working + "Survey.kwf";
    dialogs.onUnanswered = [](const common::DialogRequest& r) {
        ADD_FAILURE() << "unexpected dialog: " << r.title.toStdString() << ": " << r.text.toStdString();
    };
    dialogs.answer(std::optional<QString>(QString::fromStdString(form)));
    Trigger("mnuMakeForm");
    ASSERT_TRUE(Exists(form));

    fixture::RecordingShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument reader(shell, surface);
    ASSERT_TRUE(reader.DocumentSetUp(form));
    EXPECT_EQ(reader.Pages().Count(), 1);
    EXPECT_EQ(reader.Author, "R. Ames");
    reader::PageControls& read = reader.Page().PageControls();
    ASSERT_EQ(read.TextBoxes().Count(), 1);
    const auto* text = read.TextBoxes().Item(1)->vbControl;
    EXPECT_EQ(text->FieldName, QStringLiteral("CITY"));
    EXPECT_EQ(text->TableName, QStringLiteral("SURVEY"));
    EXPECT_EQ(text->geometry(), QRect(int(left) + 30, int(top) + 20, int(width), int(height)));
    EXPECT_EQ(Kinds(read), oneOfEach);
}

} // namespace
