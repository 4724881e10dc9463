// The Properties window's rows, its element chooser and its scrolling, over a real page.
#include "tests/designer/properties/PropertiesFixture.h"

#include "tests/designer/elements/PagePopulate.h"
#include "tests/support/Waits.h"

using common::page::Kind;
using propstest::PropertiesFixture;

namespace {

// Checks what the window shows for the page, for one element and for a selection, and how it
// scrolls, resizes and takes the mouse and keys. A test puts elements on a real page, opens the
// window, sets the shared context or activates an element, and the rows are rebuilt from that. Row
// 0 survives each rebuild, so tests look at the row count as well as the names. Choosing an
// element takes effect through a short timer, which has to fire before the new rows can be read. A
// holder that loads and drops the window is tested against the same fixture.
class PropertiesWindow : public PropertiesFixture {
protected:
    // Two elements of every kind the selections below need.
    void TwoOfEach() {
        // The second of each kind is offset by a fixed step, so a value tells the two apart: the
        // labels lie at Top 200 and 230, the text boxes at 20 and 50. The chooser test relies on
        // the 230.
        for (int k = 0; k < 2; ++k) {
            pc().TextBoxes().Add(
                0, {.Left = 10, .Top = 20.f + 30 * k, .Width = 120, .Height = 21, .FieldName = "F"});
            pc().LabelBoxes().Add(0, {.Left = 5, .Top = 200.f + 30 * k, .Width = 80, .Height = 18});
            pc().ArtShapes().Add(0, {.Left = 100, .Width = 50, .Top = 400.f + 40 * k, .Height = 25});
            pc().StraightLines().Add(0, {.X1 = 10, .X2 = 110, .Y1 = 600.f + 10 * k, .Y2 = 600.f + 10 * k});
        }
        pc().GridBoxes().Add(0, pagetest::TwoByTwoGrid("GRID1"));
        designer::frmDesign& s = page().Surface();
        // Taken before the loop, because each load raises the upper bound. After two loads, first
        // and UBound() enclose exactly the new segments, and that range is what the free line is
        // made from.
        const int first = s.fln().UBound() + 1;
        for (int seg = 0; seg < 2; ++seg) {
            int at = 0;
            designer::LineControl* line = s.fln().LoadFrom(0, at);
            // The segments run from X 0 to 7 and from 10 to 17, leaving a gap of 3 between them.
            line->Values().X1 = 10.0f * seg, line->Values().X2 = 10.0f * seg + 7, line->Values().Y1 = 5,
            line->Values().Y2 = 6;
            line->Visible = true;
        }
        pc().FreeLines().Add(first, s.fln().UBound(), 0, 1);
    }
};

// The rows for a selection are the names shared by its elements, in the order of the first one
// selected. Hence two shapes keep Height and Width near the end, while a text box followed by a
// shape gives an alphabetical list. Values stay blank, since the elements may differ.
TEST_F(PropertiesWindow, AMultipleSelectionShowsTheNamesEverySelectedElementHas) {
    TwoOfEach();
    designer::frmCtlProps& w = Open();
    struct Case {
        const char* what;
        std::vector<designer::SelectedEntry> selection;
        QStringList rows; // the rows added; none means row 0 keeps what it showed
    };
    const Case cases[] = {
        {"two shapes: BorderWidth listed before Width does not hide Width",
         {{Kind::ArtShape, 1}, {Kind::ArtShape, 2}},
         {"BackColor", "BackStyle", "BorderColor", "BorderStyle", "BorderWidth", "FillColor", "FillStyle",
          "IsVisible", "Shape", "Height", "Width", "Left", "Top"}},
        {"a text box first, a shape second: in the text box's order",
         {{Kind::TextBox, 1}, {Kind::ArtShape, 2}},
         {"BackColor", "BorderStyle", "Height", "IsVisible", "Left", "Top", "Width"}},
        {"a free line and a straight line",
         {{Kind::FreeLine, 1}, {Kind::StraightLine, 1}},
         {"LineColor", "LineWidth"}},
        {"a straight line and a grid share nothing", {{Kind::StraightLine, 2}, {Kind::GridBox, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowPage(); // seven page rows first, so that a rebuild must remove them
        ASSERT_GT(w.RowCount(), 1);
        // Kept because a selection with nothing in common adds no rows: row 0 cannot be removed
        // and goes on showing the page's first name.
        const QString rowZeroBefore = w.txtProp[0]->text();
        // All three context fields are set before Populate and agree with each other: type and
        // position describe the first selected element, whose row order is the one expected.
        context.selection = c.selection;
        context.type = std::string(common::page::Facts(*c.selection.front().kind).block);
        context.position = c.selection.front().collectionIndex;
        w.Populate("Multiple Selection");
        EXPECT_EQ(w.cboObjects->currentText(), "Multiple Selection");
        if (c.rows.isEmpty()) {
            EXPECT_EQ(w.RowCount(), 1);
            EXPECT_EQ(w.txtProp[0]->text(), rowZeroBefore);
            continue;
        }
        // Compares the complete list in order, so a row left over from the page would fail here as
        // surely as a missing one.
        EXPECT_EQ(Names(), c.rows);
        for (QLineEdit* value : w.txtValue)
            EXPECT_EQ(value->text(), "");
    }
}

// Each row of a real window offers its kind's list or button: a shape's border list holds the dashed
// styles only while one shape is shown, and the kinds' own rows and the page's have theirs too.
TEST_F(PropertiesWindow, EachRowOffersTheListOrButtonOfWhatIsShown) {
    TwoOfEach();
    designer::frmCtlProps& w = Open();
    const QStringList truth{"False", "True"};
    struct Case {
        std::vector<designer::SelectedEntry> shown; // none: the page
        QString row;
        QStringList items; // none: no list
        bool button;
    };
    // BorderStyle appears three times because the same name has different lists: six styles for
    // one shape, two for a pair of shapes or a text box. An empty item list means that the combo
    // box must stay hidden, whether or not the row has a button.
    const Case cases[] = {
        {{{Kind::ArtShape, 1}},
         "BorderStyle",
         {"0 - None", "1 - Solid", "2 - Dash", "3 - Dot", "4 - Dash-Dot", "5 - Dash-Dot-Dot"},
         false},
        {{{Kind::ArtShape, 1}, {Kind::ArtShape, 2}}, "BorderStyle", {"0 - None", "1 - Solid"}, false},
        {{{Kind::TextBox, 1}}, "BorderStyle", {"0 - None", "1 - Solid"}, false},
        {{{Kind::ArtShape, 1}, {Kind::ArtShape, 2}}, "IsVisible", truth, false},
        {{{Kind::LabelBox, 2}}, "BackStyle", {"0 - Transparent", "1 - Opaque"}, false},
        {{{Kind::GridBox, 1}}, "CellFontBold", truth, false},
        {{{Kind::GridBox, 1}},
         "ColDataType",
         {"Currency", "Decimal", "Integer", "Limited", "Unlimited"},
         false},
        {{{Kind::GridBox, 1}}, "CellColor", {}, true},
        {{{Kind::GridBox, 1}}, "GridSec508Refs", {}, true},
        {{{Kind::GridBox, 1}}, "CellFontSize", {}, false},
        {{{Kind::StraightLine, 1}}, "Orientation", {"0 - None Set", "1 - Horizontal", "2 - Vertical"}, false},
        {{{Kind::FreeLine, 1}}, "LineColor", {}, true},
        {{{Kind::FreeLine, 1}}, "SegmentCount", {}, false},
        {{{Kind::TextBox, 2}}, "FieldName", {}, true},
        {{}, "IsAddPage", truth, false},
        {{}, "Sec508Refs", {}, true},
        {{}, "BackColor", {}, true},
        {{}, "PageTitle", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString() + " of " +
                     (c.shown.empty() ? std::string("the page")
                                      : std::string(common::page::Facts(*c.shown.front().kind).block)));
        // The three ways of showing something: the page with an empty selection, one element made
        // active, or a selection passed to Populate under its own title. The row is pressed only
        // afterwards, since the rebuild replaces the rows.
        if (c.shown.empty()) {
            context.selection.clear();
            ShowPage();
        } else if (c.shown.size() == 1) {
            context.kind.clear();
            Activate(*c.shown.front().kind, c.shown.front().collectionIndex);
        } else {
            context.selection = c.shown;
            w.Populate("Multiple Selection");
        }
        Press(c.row);
        // The list and the button are checked for every case, also where neither is expected, so
        // one left visible from the row pressed before is caught.
        EXPECT_EQ(w.cboValues->isVisible(), !c.items.isEmpty());
        if (!c.items.isEmpty()) {
            QStringList items;
            for (int i = 0; i < w.cboValues->count(); ++i)
                items << w.cboValues->itemText(i);
            EXPECT_EQ(items, c.items);
        }
        EXPECT_EQ(w.bttnValues->isVisible(), c.button);
    }
}

TEST_F(PropertiesWindow, TheChooserNamesWhatIsShownAndPicksAnotherElement) {
    TwoOfEach();
    designer::frmCtlProps& w = Open();
    // A fresh record: the empty kind word and (0), listed once; no rows are built.
    EXPECT_EQ(w.cboObjects->currentText(), "(0)");
    QStringList entries;
    for (int i = 0; i < w.cboObjects->count(); ++i)
        entries << w.cboObjects->itemText(i);
    // The elements are grouped by kind in a fixed order that is not alphabetical, as GridBox
    // stands before FreeLine, and by number within a kind. The "(0)" of the fresh record comes
    // last because it was not in the list and had to be appended.
    EXPECT_EQ(entries, (QStringList{"Form (0)", "ArtShape(1)", "ArtShape(2)", "GridBox(1)", "FreeLine(1)",
                                    "LabelBox(1)", "LabelBox(2)", "StraightLine(1)", "StraightLine(2)",
                                    "TextBox(1)", "TextBox(2)", "(0)"}));
    EXPECT_EQ(w.RowCount(), 1);
    EXPECT_EQ(w.txtProp[0]->text(), "");

    ShowPage();
    EXPECT_EQ(w.cboObjects->currentText(), "Form (0)");
    EXPECT_EQ(Names(), (QStringList{"BackColor", "Height", "IsAddPage", "PageNumber", "PageTitle",
                                    "Sec508Refs", "Width"}));

    // An element added after the window opened is listed when it first becomes active.
    pc().TextBoxes().Add(0, {.Left = 10, .Top = 300, .Width = 120, .Height = 21});
    // Number 3, because TwoOfEach has already made text boxes 1 and 2. The entry is appended at
    // the end of the list and not sorted in after TextBox(2).
    Activate(Kind::TextBox, 3);
    EXPECT_EQ(w.cboObjects->currentText(), "TextBox(3)");
    EXPECT_EQ(w.cboObjects->itemText(w.cboObjects->count() - 1), "TextBox(3)");
    EXPECT_EQ(context.kind, "TextBox");

    // Choosing the second label makes it active; the deferred refresh shows its rows.
    w.cboObjects->setCurrentIndex(w.cboObjects->findText("LabelBox(2)"));
    // Setting the index in code does not emit activated, which Qt keeps for a choice by the user,
    // so the test emits it itself.
    emit w.cboObjects->activated(w.cboObjects->currentIndex());
    // The element is switched at once but the rows are rebuilt from a 5 ms timer. Reading a value
    // before the timer has fired would still find the old rows.
    EXPECT_TRUE(w.TimerLoad->isActive());
    EXPECT_EQ(w.TimerLoad->interval(), 5);
    EXPECT_TRUE(testsupport::TimerFired(w.TimerLoad));
    EXPECT_EQ(context.type, "LabelBox");
    EXPECT_EQ(context.position, 2);
    // The second label's Top, 200 + 30 * 1, which tells it from the first label's 200.
    EXPECT_EQ(Value("Top")->text(), "230");

    // "Form (0)" shows the page again.
    w.cboObjects->setCurrentIndex(0);
    emit w.cboObjects->activated(0);
    EXPECT_TRUE(testsupport::TimerFired(w.TimerLoad));
    EXPECT_EQ(context.kind, "Form");
    EXPECT_EQ(w.txtProp[0]->text(), "BackColor");

    // An entry whose element is not on the page is reported; the refresh still runs and shows no rows
    // of it.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // The signal carries index 0, which is "Form (0)", yet the unknown text box is reported: the
    // handler goes by the text in the chooser and not by the index.
    w.cboObjects->setEditText("TextBox(9)");
    emit w.cboObjects->activated(0);
    EXPECT_TRUE(testsupport::TimerFired(w.TimerLoad));
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in cboObjects_Click");
}

// A new row is accepted only at the index equal to the row count. With rows 0 and 1 in place the
// next is 2, so 1 is taken and 3 would leave a hole; both throw. Row 0 is the exception and may be
// written again.
TEST_F(PropertiesWindow, TheRowAdderRefusesARowThatExistsOrLeavesAGap) {
    designer::frmCtlProps& w = Open();
    w.AddPropertyRow(0, "A", "", "1");
    w.AddPropertyRow(1, "B", "", "2");
    EXPECT_THROW(w.AddPropertyRow(1, "again", "", ""), std::out_of_range);
    EXPECT_THROW(w.AddPropertyRow(3, "gap", "", ""), std::out_of_range);
    // Rows are stacked without gaps and the panel ends at the bottom of the last one. The scroll
    // range is worked out from that height, so a panel that is too short would hide rows.
    EXPECT_EQ(w.txtProp[1]->y(), w.txtProp[0]->y() + w.txtProp[0]->height());
    EXPECT_EQ(w.pctSubFrame->height(), w.txtValue[1]->y() + w.txtValue[1]->height());
    w.AddPropertyRow(0, "A2", "note", "1b"); // row 0 is always there to be written again
    // Writing row 0 again leaves the rows after it in place.
    EXPECT_EQ(Names(), (QStringList{"A2", "B"}));
}

TEST_F(PropertiesWindow, TheScrollBarReachesEveryRowHoweverManyThereAre) {
    designer::frmCtlProps& w = Open();
    // The counts are chosen to cover a panel that may fit the frame as well as long ones; 200 rows
    // would show up a scroll range that is limited or rounded.
    for (int rows : {5, 31, 200}) {
        SCOPED_TRACE(rows);
        w.Populate("FakeBox"); // removes every row but row 0 and adds none
        for (int i = 0; i < rows; ++i)
            w.AddPropertyRow(i, "P" + std::to_string(i), "", "");
        // Measured after the rows are added, since each new row makes the panel taller.
        const int frame = w.pctFrame->height(), panel = w.pctSubFrame->height();
        w.vertScr->setValue(0);
        EXPECT_EQ(w.pctSubFrame->y(), 0);
        w.vertScr->setValue(w.vertScr->maximum());
        // A panel that fits has nothing to scroll, so even the bar's maximum must leave it at 0.
        if (panel <= frame) {
            EXPECT_EQ(w.pctSubFrame->y(), 0);
        } else {
            // The last row's bottom lies on the frame's bottom edge.
            QLineEdit* last = w.txtValue.back();
            // At the maximum the panel is shifted up by the part that does not fit. With a frame
            // of 300 and a panel of 500 its y is -200, and the last row's bottom at 500 lands on
            // 300.
            EXPECT_EQ(w.pctSubFrame->y() + last->y() + last->height(), frame);
        }
    }
}

} // namespace

#include "designer/properties/PropertiesWindowHost.h"

namespace {

// Takes the holder through its states: not loaded, shown, shown again, closed by the user, shown
// anew and unloaded. Calls made while no window is loaded must do nothing, because the rest of the
// designer calls the holder without asking first.
TEST_F(PropertiesFixture, TheHolderLoadsTheWindowOnShowingAndForgetsItWhenClosed) {
    pc().TextBoxes().Add(0, {.Left = 10, .Top = 30, .Width = 120, .Height = 21});
    designer::PropertiesWindowHost host(context, nullptr);
    // Routes the property rows that the page produces to the holder, which passes them on to its
    // window. Without it SetProperties would have no path back to the cells.
    forward.to = &host;
    context.type = "Form";
    context.kind = "Form";
    host.SetProperties(); // not loaded: nothing is made
    EXPECT_FALSE(host.IsLoaded());
    // The window itself throws for a row that leaves a gap. The holder without a window drops the
    // call before that check can apply.
    EXPECT_NO_THROW(host.AddPropertyRow(4, "gap", "", ""));

    host.Show();
    ASSERT_TRUE(host.IsLoaded());
    designer::frmCtlProps* w = host.Window();
    EXPECT_EQ(w->objectName(), "frmCtlProps");
    EXPECT_EQ(w->windowTitle(), "Properties");
    // A second Show keeps the same window, so row state and pointers held by callers survive it.
    host.Show();
    EXPECT_EQ(host.Window(), w);
    host.SetProperties();
    EXPECT_EQ(w->txtProp[0]->text(), "BackColor"); // the page filled the rows through the holder

    // The commit before a canvas action: only for a row other than the first.
    page().SetIsDirty(false);
    // The dirty flag serves as the sign of a commit. It is cleared first, stays clear for row 0
    // and is set for row 1, although nothing was typed in either case.
    w->iIndex = 0;
    host.CommitPendingEdit();
    EXPECT_FALSE(page().IsDirty());
    w->iIndex = 1;
    host.CommitPendingEdit();
    EXPECT_TRUE(page().IsDirty());

    w->close();
    // Closing posts a deferred delete, which Qt does not carry out in ordinary event handling at
    // this level. Sending it explicitly lets the window go and the holder notice. From here on w
    // points to a destroyed window and must not be used.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(host.IsLoaded());
    host.Show();
    EXPECT_TRUE(host.IsLoaded());
    // Unload takes effect at once, with no pending delete to deliver, unlike closing the window.
    host.Unload();
    EXPECT_FALSE(host.IsLoaded());
}

} // namespace

namespace {

// The name column's border is dragged by the cell itself, so all events go to one name cell and
// the effect is checked on every row. Positions are relative to that cell, whose right edge lies
// at nameWidth.
TEST_F(PropertiesFixture, DraggingANameCellsRightEdgeMovesTheColumnBorderOfEveryRow) {
    designer::frmCtlProps& w = Open();
    ShowPage();
    ASSERT_GT(w.RowCount(), 2);
    QLineEdit* name = w.txtProp[1];
    const int nameWidth = name->width(), panel = w.pctSubFrame->width();
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        // A Qt move event has no button of its own and reports just those held down, hence
        // NoButton for moves and the left button for press and release. The buttons argument gives
        // the state after the event, which is empty on release.
        QMouseEvent e(type, QPointF(x, 5), name->mapToGlobal(QPointF(x, 5)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(name, &e);
    };

    // A plain click leaves the columns and shows the start of the name.
    name->setCursorPosition(3);
    name->setFocus();
    send(QEvent::MouseMove, 5, Qt::NoButton);
    send(QEvent::MouseButtonPress, 5, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 5, Qt::NoButton);
    EXPECT_EQ(name->width(), nameWidth);
    EXPECT_EQ(name->cursorPosition(), 0);
    // The click also makes its row current: row 1 of the page's rows is Height.
    EXPECT_EQ(w.CurrentProp(), "Height");

    // Over the rightmost strip the pointer offers the drag; the border follows the mouse.
    send(QEvent::MouseMove, nameWidth - 1, Qt::NoButton);
    EXPECT_EQ(name->cursor().shape(), Qt::SizeHorCursor);
    send(QEvent::MouseButtonPress, nameWidth - 1, Qt::LeftButton);
    EXPECT_TRUE(w.pctSplit->isVisibleTo(&w));
    // 20 pixels from the press at nameWidth - 1. A cell 100 wide is pressed at 99 and released at
    // 119, and the border ends at 120. The move goes beyond the cell's own edge, as a real drag
    // does while the mouse is held.
    send(QEvent::MouseMove, nameWidth + 19, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, nameWidth + 19, Qt::NoButton);
    EXPECT_FALSE(w.pctSplit->isVisibleTo(&w));
    for (int i = 0; i < w.RowCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w.txtProp[static_cast<std::size_t>(i)]->width(), nameWidth + 20);
        EXPECT_EQ(w.txtValue[static_cast<std::size_t>(i)]->x(), nameWidth + 20);
        // The panel keeps its width, so the value column loses exactly what the name column gains.
        EXPECT_EQ(w.txtValue[static_cast<std::size_t>(i)]->width(), panel - nameWidth - 20);
    }
}

// The window keeps the width and the place it has, whatever it shows: every name of a text box's and of
// a push button's rows shows whole, and a value longer than its cell, a long formula among them, is held
// whole and scrolls in it from its start. Widening the window widens the name column with the value column.
TEST_F(PropertiesFixture, TheRowsShowTheirLongestNameWholeAndLongValuesScrollInAWindowThatKeepsItsWidthAndPlace) {
    // Long enough to overflow a value cell in a window 200 wide, which the test confirms before it
    // looks at scrolling.
    const QString formula = "SHOWPAGE|3|SETFIELD|CUSTOMER_ADDRESS_LINE|SUM(PRICE_1,PRICE_2,PRICE_3)|PRINTFORM|1";
    pc().TextBoxes().Add(
        0, {.Left = 10, .Top = 20, .Width = 120, .Height = 21, .FieldName = "CUSTOMER_ADDRESS_LINE"});
    pc().PushButtons().Add(0, {.Left = 10, .Top = 60, .Width = 80, .Height = 24, .Purpose = "Other",
                               .Text = "Go", .Formula = common::ToAnsi(formula)});
    designer::frmCtlProps& w = Open();
    w.setGeometry(500, 120, 200, 500);
    // Lets the pending resize and layout events run, so that the geometry noted next is the
    // settled one.
    QTest::qWait(0);
    const QRect placed = w.geometry();
    const auto textShows = [](QLineEdit* cell) {
        // A line edit's size hint is 17 times the width of 'x' plus frame and margins. Taking
        // those 17 off the hint gives the part not usable for text: with a cell of 100, a hint of
        // 130 and an 'x' of 7, that is 130 - 119 = 11, so 89 pixels are left for text.
        const int room = cell->width() - cell->sizeHint().width() +
                         cell->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 17;
        return cell->fontMetrics().horizontalAdvance(cell->text()) <= room;
    };
    struct Case {
        Kind kind;
        QString longRow, longValue;
    };
    for (const Case& c : {Case{Kind::TextBox, "FieldName", "CUSTOMER_ADDRESS_LINE"},
                          Case{Kind::PushButton, "Formula", formula}}) {
        SCOPED_TRACE(c.longRow.toStdString());
        Activate(c.kind, 1);
        QTest::qWait(0);
        ASSERT_GT(w.RowCount(), 3);
        EXPECT_EQ(w.geometry(), placed) << "the window moved or changed its width";
        for (int i = 0; i < w.RowCount(); ++i) {
            SCOPED_TRACE(i);
            const auto at = static_cast<std::size_t>(i);
            EXPECT_TRUE(textShows(w.txtProp[at])) << w.txtProp[at]->text().toStdString();
            // The value cell begins where the name cell ends, and the next check has it end at the
            // panel's right edge. Together they rule out a gap, an overlap and a part that sticks
            // out.
            EXPECT_EQ(w.txtValue[at]->x(), w.txtProp[at]->width());
            EXPECT_EQ(w.txtValue[at]->x() + w.txtValue[at]->width(), w.pctSubFrame->width());
        }
        QLineEdit* value = Value(c.longRow);
        EXPECT_EQ(value->text(), c.longValue);
        // A guard for the checks that follow: were the value to fit its cell, the caret would be
        // in sight without any scrolling.
        EXPECT_FALSE(textShows(value)) << "the value is no longer than its cell";
        EXPECT_EQ(value->cursorPosition(), 0) << "the cell does not show the value's start";
        // In the cell, the caret scrolls the value: its end shows once the caret is there.
        value->setFocus();
        QTest::keyClick(value, Qt::Key_End);
        EXPECT_EQ(value->cursorPosition(), c.longValue.size());
        value->repaint(); // the cell scrolls to its caret as it paints
        // The caret's rectangle is in the cell's own coordinates, so it meets the cell's rectangle
        // only if the text has scrolled far enough.
        EXPECT_TRUE(value->rect().intersects(value->inputMethodQuery(Qt::ImCursorRectangle).toRect()))
            << "the caret at the end is out of sight";
        QTest::keyClick(value, Qt::Key_Escape);
        Leave();
    }

    const int name = w.txtProp[0]->width(), panel = w.pctSubFrame->width();
    w.resize(w.width() + 200, w.height());
    QTest::qWait(0);
    const int wider = w.txtProp[0]->width();
    EXPECT_GT(wider, name);
    // The name column keeps its share of the panel: 90 of 180 would become about 190 of 380. The
    // tolerance of 0.02 leaves room for whole pixels.
    EXPECT_NEAR(double(wider) / w.pctSubFrame->width(), double(name) / panel, 0.02);
    EXPECT_EQ(w.txtValue[0]->x() + w.txtValue[0]->width(), w.pctSubFrame->width());
    // Narrowed again, no name is cut.
    w.resize(200, w.height());
    QTest::qWait(0);
    // The width is back at the 200 set at the start, and the rows are those of the push button
    // shown last.
    for (int i = 0; i < w.RowCount(); ++i)
        EXPECT_TRUE(textShows(w.txtProp[static_cast<std::size_t>(i)])) << i;
}

// The arrow keys stop at the ends and do not wrap: from row 0 Up stays at 0, and with seven page
// rows Down stays at 6. The current index, the property name and the help line must all follow to
// the same row.
TEST_F(PropertiesFixture, UpAndDownOnANameCellMoveToTheNeighbouringRowWithinTheRows) {
    designer::frmCtlProps& w = Open();
    ShowPage();
    const int last = w.RowCount() - 1;
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    for (const Case& c : {Case{0, Qt::Key_Up, 0}, Case{0, Qt::Key_Down, 1}, Case{last, Qt::Key_Down, last},
                          Case{last, Qt::Key_Up, last - 1}}) {
        SCOPED_TRACE(c.from);
        // Pressing first makes the starting row current, so an index left from the case before
        // cannot pass for the result.
        Press(w.txtProp[static_cast<std::size_t>(c.from)]->text());
        QTest::keyClick(w.txtProp[static_cast<std::size_t>(c.from)], c.key);
        EXPECT_EQ(w.iIndex, c.to);
        EXPECT_EQ(w.CurrentProp(), common::ToAnsi(w.txtProp[static_cast<std::size_t>(c.to)]->text()));
        EXPECT_EQ(w.lblMsg->text(), common::FromAnsi(w.Note(c.to)));
    }
}

} // namespace

#include "common/system/FileWrite.h"
#include "designer/support/Help.h"

namespace {

// The cell's object name carries its row number counted from 0, so Width, the last of the page's
// seven rows, is txtProp_6. F1 looks up the row's name followed by " Property" in the help section
// of config.ini, and the value found there becomes part of the help file's name.
TEST_F(PropertiesFixture, RowsAreNamedByTheirNumberAndF1OnANameOpensItsPropertysHelp) {
    common::WriteFileAtomically(folder.str() + "/config.ini",
                                "[HELP_CONTEXT]\r\nWidth Property=page_width\r\n");
    std::vector<QString> opened;
    // Replaces the opener with one that records the path, so no viewer is started.
    designer::SetHelpOpener([&](const QString& path) { opened.push_back(path); });
    designer::frmCtlProps& w = Open();
    ShowPage();
    auto* width = w.findChild<QLineEdit*>("txtProp_6");
    ASSERT_TRUE(width);
    EXPECT_EQ(width->text(), "Width");
    ASSERT_TRUE(w.findChild<QLineEdit*>("txtValue_6"));
    QTest::keyClick(width, Qt::Key_F1);
    // Reset before the first assertion on the result, because a failing ASSERT leaves the function
    // at once and the opener would keep a reference to the local vector.
    designer::SetHelpOpener({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].endsWith("plotwright_page_width.html"));
}

} // namespace
