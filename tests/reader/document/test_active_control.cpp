// The current element: making a control current by its index, the hit tests for lines and shapes,
// the selection and tab pointer they move, and the keypad's staging box.
#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/elements/Session.h"
#include "tests/support/TempFolder.h"

#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace reader;

namespace {

// Session logging is on so that the tests can look for lines in SysLog.log.
class LoggingShell : public DocumentShell {
public:
    bool sessionLogOn() override { return true; }
};

// A real surface and document with no form loaded: each test adds the controls it needs and calls
// the routines of the current element directly. The members are public because the case tables
// hold lambdas that reach them through a CurrentElementTest reference, which protected access
// would not allow from a test's derived class.
class CurrentElementTest : public ::testing::Test {
public:
    void SetUp() override {
        common::SetWorkingFolder(temp.str() + "/");
        doc.Context().ClearActive();
        // A separate step, because ClearActive leaves the selection in place in multi-select mode,
        // as the last test shows.
        doc.Context().DiscardSelection();
        surface.resize(800, 1000);
        surface.show();
        surface.activateWindow();
        // Keyboard focus is reported by QApplication::focusWidget only while the window is active,
        // so the focus checks would fail without this wait. If it times out, the fatal failure
        // here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&surface));
    }
    void TearDown() override {
        doc.Context().ClearActive();
        doc.Context().DiscardSelection();
    }

    ActivePage& page() { return doc.Page(); }
    PageControls& controls() { return page().PageControls(); }

    // `index` is the control index on the surface, while the position in the collection follows
    // from the order of adding. Adding index 3 and then index 1 puts control 1 at position 2. The
    // returned pointer is the control on the surface, not the element.
    AXCheckBox* AddCheckBox(int index, int tab) {
        common::page::CheckBoxValues p;
        p.Width = p.Height = 16;
        p.TabIndex = tab;
        return controls().CheckBoxes().Add(index, p)->vbControl;
    }
    AXTextBox* AddTextBox(int index, int tab, const std::string& text = {}) {
        common::page::TextBoxValues p;
        p.Width = 120;
        p.Height = 21;
        p.TabIndex = tab;
        p.Text = text;
        return controls().TextBoxes().Add(index, p)->vbControl;
    }
    // `formula` and `purpose` are what the routine for push buttons copies into the record of the
    // current element.
    ButtonControl* AddButton(int index, int tab, const std::string& formula, const std::string& purpose) {
        common::page::PushButtonValues p;
        p.Width = 80;
        p.Height = 24;
        p.TabIndex = tab;
        p.Formula = formula;
        p.Purpose = purpose;
        return controls().PushButtons().Add(index, p)->vbControl;
    }
    // Takes the geometry at 100 %, whatever zoom is set. Shapes added later lie above earlier
    // ones, which decides the hit where they overlap.
    void AddShape(int index, float left, float top, float width, float height) {
        common::page::ArtShapeValues p;
        p.Left = left;
        p.Top = top;
        p.Width = width;
        p.Height = height;
        controls().ArtShapes().Add(index, p);
    }
    void AddStraightLine(int index, float x1, float y1, float x2, float y2) {
        common::page::StraightLineValues p;
        p.X1 = x1;
        p.Y1 = y1;
        p.X2 = x2;
        p.Y2 = y2;
        controls().StraightLines().Add(index, p);
    }
    // A free line of consecutive segments through the given points.
    void AddFreeLine(int first, const std::vector<QPointF>& points) {
        // N points make N - 1 segments: three points from segment 1 on give 1 + 3 - 2 = 2 as the
        // last, so segments 1 and 2. At least two points are needed; one point would give a last
        // segment before the first.
        const int last = first + static_cast<int>(points.size()) - 2;
        for (int i = first; i <= last; ++i) {
            // The coordinates live in the segments on the surface, so these are loaded and filled
            // before the line is added. Two lines must not share segment numbers, which is why the
            // caller starts a second line after the last segment of the first.
            auto& s = surface.fln.Load(i)->Values();
            s.X1 = points[i - first].x();
            s.Y1 = points[i - first].y();
            s.X2 = points[i - first + 1].x();
            s.Y2 = points[i - first + 1].y();
        }
        // The element gets the range of its segments and no points of its own.
        controls().FreeLines().Add(first, last, 2, "", 0);
    }
    // Flattens the selection into pairs of family name and control index, in the order the entries
    // were added, so that one comparison covers content, order and count. Entries are counted from
    // 1.
    std::vector<std::pair<std::string, int>> Selection() {
        std::vector<std::pair<std::string, int>> entries;
        for (int i = 1; i <= doc.Context().Selection().Count(); ++i)
            entries.emplace_back(LoggedName(doc.Context().Selection().Item(i).ctlObject),
                                 doc.Context().Selection().Item(i).ctlObject.Index);
        return entries;
    }
    // Reads the log as raw bytes, so the CRLF line ends stay visible to the comparison. A file
    // that does not exist yet gives an empty string, the same as an empty log.
    std::string SysLog() {
        QFile f(temp.file("SysLog.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    testsupport::TempFolder temp;
    LoggingShell shell;
    frmDesign surface;
    // Declared last because it is built on the shell and the surface; it is therefore also
    // destroyed before them.
    ActiveDocument doc{shell, surface};
};

using Selected = std::vector<std::pair<std::string, int>>;

// Every index routine on a control that is not selected, Shift not held, with another element
// selected before: the kind, the family name, the collection position of the element (not the
// control index), the selection replaced by this control, and the focus only for the kinds that take it.
TEST_F(CurrentElementTest, EachKindBecomesCurrentBySelectingItsControl) {
    // One row per kind. `name` is what the record holds and `family` what LoggedName returns; they
    // differ for the check box alone, "Chk" against "chk". `add` creates a control with the given
    // index, and `test` calls the matching routine, so the loop below stays the same for every
    // kind.
    struct Case {
        const char* kind;
        const char* name;
        const char* family;
        bool focus;
        int last; // the selection entry's last value for control index 1
        std::function<void(CurrentElementTest&, int index)> add;
        std::function<bool(ActiveControl&, ActivePage&, int)> test;
    };
    const std::vector<Case> cases = {
        {"CheckBox", "Chk", "chk", true, 0, [](CurrentElementTest& t, int i) { t.AddCheckBox(i, i); },
         [](ActiveControl& a, ActivePage& p, int i) { return a.CheckBoxTest(p, i); }},
        {"TextBox", "txt", "txt", true, 1, [](CurrentElementTest& t, int i) { t.AddTextBox(i, i); },
         [](ActiveControl& a, ActivePage& p, int i) { return a.TextBoxTest(p, i); }},
        {"DropDownBox", "cbo", "cbo", true, 0,
         [](CurrentElementTest& t, int i) {
             common::page::DropDownBoxValues p;
             p.Width = 100;
             p.Height = 21;
             t.controls().DropDownBoxes().Add(i, p);
         },
         [](ActiveControl& a, ActivePage& p, int i) { return a.DropDownBoxTest(p, i); }},
        {"AudioSignBox", "sgn", "sgn", true, 0,
         [](CurrentElementTest& t, int i) {
             common::page::AudioSignBoxValues p;
             p.Width = 100;
             p.Height = 30;
             t.controls().AudioSignBoxes().Add(i, p);
         },
         [](ActiveControl& a, ActivePage& p, int i) { return a.AudioSignBoxTest(p, i); }},
        {"PushButton", "cmd", "cmd", true, 0, // enabled as page navigation does once a page is built
         [](CurrentElementTest& t, int i) { t.AddButton(i, i, "", "")->setEnabled(true); },
         [](ActiveControl& a, ActivePage& p, int i) { return a.PushButtonTest(p, i); }},
        {"GridBox", "grd", "grd", false, 1,
         [](CurrentElementTest& t, int i) {
             // The grid's routine also takes a point. The row passes (5, 5), which lies inside the
             // 100 by 40 pixels set here.
             common::page::GridBoxValues p;
             p.Width = 100;
             p.Height = 40;
             t.controls().GridBoxes().Add(i, p);
         },
         [](ActiveControl& a, ActivePage& p, int i) { return a.GridBoxTest(p, i, 5, 5); }},
        {"LabelBox", "lab", "lab", false, 0,
         [](CurrentElementTest& t, int i) {
             common::page::LabelBoxValues p;
             p.Width = 100;
             p.Height = 20;
             t.controls().LabelBoxes().Add(i, p);
         },
         [](ActiveControl& a, ActivePage& p, int i) { return a.LabelBoxTest(p, i); }},
        {"RichTextBox", "rtb", "rtb", false, 0,
         [](CurrentElementTest& t, int i) {
             common::page::RichTextBoxValues p;
             p.Width = 100;
             p.Height = 40;
             t.controls().RichTextBoxes().Add(i, p);
         },
         [](ActiveControl& a, ActivePage& p, int i) { return a.RichTextBoxTest(p, i); }},
        {"Bitmap", "pic", "pic", false, 0,
         [](CurrentElementTest& t, int i) {
             common::page::BitmapValues p;
             p.Width = 100;
             p.Height = 40;
             t.controls().Bitmaps().Add(i, p);
         },
         [](ActiveControl& a, ActivePage& p, int i) { return a.BitmapTest(p, i); }},
    };
    // Every kind on one page: control 3 at position 1, control 1 at position 2.
    for (const Case& c : cases) {
        // All kinds are added before the first check, so the routines run on a page where index 1
        // exists in nine families at once. One that looked in the wrong family would report
        // another kind or name.
        c.add(*this, 3);
        c.add(*this, 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        doc.Context().DiscardSelection();
        // Stands for a control selected earlier. Its index 99 belongs to no control on the page,
        // so an entry left over from it would show in the comparison. It is declared inside the
        // loop and is out of the selection again once the routine has replaced the entry.
        QLineEdit other;
        doc.Context().Selection().Add(9, SurfaceControl{common::page::Kind::LabelBox, 99, &other, nullptr, nullptr, {}},
                                      99, 0);
        // Takes the focus away from the control of the previous row, so that focus found on a
        // control afterwards was put there by this call.
        surface.setFocus();

        ActiveControl& current = doc.Context().Active();
        ASSERT_TRUE(c.test(current, page(), 1));
        EXPECT_EQ(current.ControlType, c.kind);
        EXPECT_EQ(current.ControlName, c.name);
        // Asking for control index 1 must give position 2, because index 3 was added first. A
        // routine that stored the control index here would give 1.
        EXPECT_EQ(current.CollectionIndex, 2);
        EXPECT_EQ(LoggedName(current.ControlObject), c.family);
        EXPECT_EQ(current.ControlObject.Index, 1);
        ASSERT_EQ(Selection(), (Selected{{c.family, 1}}));
        EXPECT_EQ(doc.Context().Selection().Item(1).ctlObject.Kind, common::page::KindOfBlock(c.kind));
        EXPECT_EQ(doc.Context().Selection().Item(1).CollectionIndex, 2);
        // The kinds do not agree on this value: text boxes and grids store the control index, 1,
        // and the others 0.
        EXPECT_EQ(doc.Context().Selection().Item(1).LastSegment, c.last);
        // A composite control may pass the focus to a child widget, so a focused descendant counts
        // as well as the control itself.
        QWidget* focus = QApplication::focusWidget();
        const bool focused = focus && (focus == current.ControlObject.Widget ||
                                       current.ControlObject.Widget->isAncestorOf(focus));
        EXPECT_EQ(focused, c.focus);
    }
}

// The check box under the four combinations of "already selected" and Shift.
TEST_F(CurrentElementTest, ShiftAddsAndRemovesWithoutMovingTheFocus) {
    // Tab orders 4 and 5 are neighbours, so making box 1 current moves the tab pointer to box 2.
    // Box 3 at 9 serves as the other selected control that holds the focus.
    AddCheckBox(1, 4);
    AXCheckBox* next = AddCheckBox(2, 5);
    AddCheckBox(3, 9);
    struct Case {
        const char* name;
        bool preselected, shift;
        Selected after;
        bool focusMoves;
    };
    // Shift decides between replacing and extending when the box is not selected, and between
    // keeping and removing when it is. The focus moves just in the two rows where the box enters
    // the selection.
    const std::vector<Case> cases = {
        {"fresh, no Shift: only this box", false, false, {{"chk", 1}}, true},
        {"fresh, Shift: added to the others", false, true, {{"chk", 3}, {"chk", 1}}, true},
        {"selected, Shift: removed", true, true, {{"chk", 3}}, false},
        {"selected, no Shift: unchanged", true, false, {{"chk", 3}, {"chk", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Context().ClearActive();
        doc.Context().DiscardSelection();
        // Box 3 is selected in each row, so the result shows whether other entries were dropped,
        // kept or reordered.
        doc.Context().Selection().Add(3, WidgetOf(surface.chk, 3), 3, 0);
        if (c.preselected)
            doc.Context().Selection().Add(1, WidgetOf(surface.chk, 1), 1, 0);
        // Starts the focus on box 3; without this the row "unchanged" could not be told from one
        // in which box 1 still had the focus from the row before.
        surface.chk[3]->setFocus();
        page().SetShift(c.shift ? 1 : 0);

        ActiveControl& current = doc.Context().Active();
        EXPECT_TRUE(current.CheckBoxTest(page(), 1));
        EXPECT_EQ(Selection(), c.after);
        // Holds for the row that removes the box, too: an element can be current without being
        // selected, so the record must not be read as proof of a selection.
        EXPECT_EQ(current.ControlObject.Index, 1);
        EXPECT_EQ(current.ControlType, "CheckBox");
        const bool onFirst = surface.chk[1]->isAncestorOf(QApplication::focusWidget()) ||
                             QApplication::focusWidget() == surface.chk[1];
        EXPECT_EQ(onFirst, c.focusMoves);
        EXPECT_EQ(page().ControlByTab(), next); // tab order 4 + 1
    }
}

TEST_F(CurrentElementTest, PicturesAndRichTextStaySelectedUnderShift) {
    common::page::BitmapValues b;
    controls().Bitmaps().Add(1, b);
    common::page::RichTextBoxValues r;
    controls().RichTextBoxes().Add(1, r);
    // For a check box, Shift on a selected control removes it. Pictures and rich text have no such
    // removal: both are selected here, each routine is called with Shift held, and the selection
    // keeps both entries in the old order.
    page().SetShift(1);
    doc.Context().Selection().Add(1, WidgetOf(surface.pic, 1), 1, 0);
    doc.Context().Selection().Add(1, WidgetOf(surface.rtb, 1), 1, 0);
    doc.Context().Active().BitmapTest(page(), 1);
    doc.Context().Active().RichTextBoxTest(page(), 1);
    EXPECT_EQ(Selection(), (Selected{{"pic", 1}, {"rtb", 1}}));
}

TEST_F(CurrentElementTest, OnlyPushButtonsCarryCommandListAndPurpose) {
    AddButton(1, 3, "GoToPage~2", "NEXT");
    AddTextBox(1, 4);
    ActiveControl& current = doc.Context().Active();
    current.PushButtonTest(page(), 1);
    EXPECT_EQ(current.Formula, "GoToPage~2");
    EXPECT_EQ(current.Purpose, "NEXT");
    EXPECT_EQ(page().ControlByTab(), surface.txt[1]); // the element's tab order + 1
    // The routine for text boxes changes the type but leaves the command list and the purpose of
    // the button in the record. Code that reads Formula or Purpose must therefore check
    // ControlType first, or it acts on the button that was current before.
    current.TextBoxTest(page(), 1);
    EXPECT_EQ(current.ControlType, "TextBox");
    EXPECT_EQ(current.Formula, "GoToPage~2");
    EXPECT_EQ(current.Purpose, "NEXT");
}

TEST_F(CurrentElementTest, TextFieldLogsTheControlSelectedBefore) {
    AddTextBox(1, 1);
    AddTextBox(3, 2);
    ActiveControl& current = doc.Context().Active();
    current.TextBoxTest(page(), 3); // empty selection: no line
    const std::string before = SysLog();
    // Rules out a line about txt 3 itself: the log names the control being left, and with an empty
    // selection there is none.
    EXPECT_EQ(before.find("txt-"), std::string::npos);

    current.TextBoxTest(page(), 1); // txt 3 was selected
    const std::string after = SysLog();
    // The call is for txt 1, yet the line ends in txt-3, the entry it replaced. Including the line
    // end makes sure the index is complete, so that 3 is not the start of a longer number.
    EXPECT_NE(after.find(" -- txt-3\r\n"), std::string::npos) << after;

    current.TextBoxTest(page(), 1); // already selected: nothing
    // Comparing the whole log shows that the repeated call added no line of any sort, not merely
    // no line about txt-1.
    EXPECT_EQ(SysLog(), after);
}

TEST_F(CurrentElementTest, IndexWithoutControlChangesOnlyTheRecord) {
    AddTextBox(1, 1);
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        // Both rounds start with the text box selected and focused, so the difference between them
        // comes from Shift alone.
        doc.Context().DiscardSelection();
        doc.Context().Selection().Add(1, WidgetOf(surface.txt, 1), 1, 1);
        page().SetShift(shift ? 1 : 0);
        surface.txt[1]->setFocus();
        QWidget* focus = QApplication::focusWidget();
        ActiveControl& current = doc.Context().Active();
        // Check box 7 does not exist, yet the routine returns true and fills in type and name. The
        // result says nothing about whether a control was found; that shows in CollectionIndex 0
        // and the empty ControlObject, which a caller has to check before using the widget.
        EXPECT_TRUE(current.CheckBoxTest(page(), 7));
        EXPECT_EQ(current.ControlType, "CheckBox");
        EXPECT_EQ(current.ControlName, "Chk");
        EXPECT_EQ(current.CollectionIndex, 0);
        EXPECT_TRUE(current.ControlObject.IsEmpty());
        // Without Shift the old selection is dropped even though nothing takes its place; with
        // Shift it stays as it was.
        EXPECT_EQ(Selection(), (shift ? Selected{{"txt", 1}} : Selected{}));
        EXPECT_EQ(QApplication::focusWidget(), focus);
    }
}

TEST(SegmentDistance, MeasuresToTheSegmentNotTheLine) {
    struct Case {
        float x, y, x1, y1, x2, y2, distance;
    };
    // Each row is a point, the two ends of a segment and the expected distance. For (13, 4) the
    // foot of the perpendicular lies past x = 10, so the distance runs to the end (10, 0): 3
    // across and 4 down make 5, where the infinite line would give 4. In the row with equal ends
    // the offsets 3 and 2 give the root of 13; there is no direction to project on.
    const Case cases[] = {
        {5, 1.9f, 0, 0, 10, 0, 1.9f},         // beside the segment
        {13, 4, 0, 0, 10, 0, 5},              // beyond its end: to the end point
        {-3, -4, 0, 0, 10, 0, 5},             // before its start
        {4, 3, 1, 1, 1, 1, std::sqrt(13.0f)}, // a zero-length segment: its one point
        {0, 5, 0, 0, 0, 10, 0},               // on a vertical segment
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SegmentDistance(c.x, c.y, c.x1, c.y1, c.x2, c.y2), c.distance, 1e-5f)
            << c.x << "," << c.y;
}

TEST_F(CurrentElementTest, FreeLineHitWithinTwoPixelsOfAnySegment) {
    AddFreeLine(1, {{10, 10}, {50, 10}, {50, 60}}); // segments 1 and 2
    AddFreeLine(3, {{200, 200}, {200, 200}});       // one zero-length segment 3
    struct Case {
        float x, y;
        bool hit;
        int position;
        int segment;
    };
    // The limit of two pixels is exclusive: 1.9 below the first segment hits and 2.0 misses. The
    // point (53, 62) is 3 and 2 away from the end (50, 60), about 3.6, and misses although it is
    // near both coordinates. For the zero-length segment, (201, 201) is about 1.41 away and hits,
    // while (202, 200) is exactly 2 away and misses.
    const Case cases[] = {
        {30, 11.9f, true, 1, 1}, {30, 12.0f, false, 0, 0}, {51.9f, 40, true, 1, 2},
        {53, 62, false, 0, 0},   {201, 201, true, 2, 3},   {202, 200, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        doc.Context().ClearActive();
        doc.Context().DiscardSelection();
        ActiveControl& current = doc.Context().Active();
        // A marker to show that the routine for free lines leaves ControlName alone, on a hit as
        // on a miss. After a hit the name can therefore belong to an earlier control, and
        // ControlType is what identifies the line.
        current.ControlName = "lab";
        EXPECT_EQ(current.FreeLineTest(page(), c.x, c.y), c.hit);
        EXPECT_EQ(current.ControlName, "lab");
        if (!c.hit) {
            EXPECT_EQ(current.ControlType, "");
            EXPECT_EQ(doc.Context().Selection().Count(), 0);
            continue;
        }
        EXPECT_EQ(current.ControlType, "FreeLine");
        EXPECT_EQ(current.CollectionIndex, c.position);
        // The record refers to the line through a weak pointer and does not keep it alive, so it
        // has to be locked before use and can come back empty.
        EXPECT_EQ(current.ControlObject.FreeLineElement.lock(), controls().FreeLines().Item(c.position));
        // The selection names the segment that was hit, not the position of the line: for (51.9,
        // 40) the line is at position 1 but the entry says segment 2.
        ASSERT_EQ(Selection(), (Selected{{"fln", c.segment}}));
        const auto& line = controls().FreeLines().Item(c.position);
        // Although one segment was hit, the entry covers the whole line: a hit on segment 2 still
        // stores 1 to 2.
        EXPECT_EQ(doc.Context().Selection().Item(1).FirstSegment, line->values.FirstSegment);
        EXPECT_EQ(doc.Context().Selection().Item(1).LastSegment, line->values.LastSegment);
    }
}

TEST_F(CurrentElementTest, ShapeEdgesBelongToItAndTheTopmostWins) {
    // Shape 1 covers x 100 to 150 and y 100 to 140, shape 2 covers x 130 to 180 and y 120 to 160;
    // both share the area from (130, 120) to (150, 140).
    AddShape(1, 100, 100, 50, 40);
    AddShape(2, 130, 120, 50, 40); // overlaps the first, added later
    struct Case {
        float x, y;
        int position; // 0: no hit
    };
    // (100, 100) and (150, 110) lie on the edge of shape 1 and count as inside. (150, 140) is the
    // corner of shape 1 but also inside shape 2, which was added later and wins, as it does at
    // (140, 130). (181, 130) and (99, 100) are one pixel outside.
    const Case cases[] = {{100, 100, 1}, {150, 140, 2}, {150, 110, 1},
                          {181, 130, 0}, {99, 100, 0},  {140, 130, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        doc.Context().ClearActive();
        doc.Context().DiscardSelection();
        ActiveControl& current = doc.Context().Active();
        EXPECT_EQ(current.ArtShapeTest(page(), c.x, c.y), c.position != 0);
        // After ClearActive the position is 0, so the rows without a hit also show that a miss
        // writes nothing into the record.
        EXPECT_EQ(current.CollectionIndex, c.position);
        if (c.position) {
            EXPECT_EQ(current.ControlName, "shp");
            // The selection holds the control index of the shape, so it is looked up from the
            // position instead of assuming that both are equal.
            EXPECT_EQ(Selection(), (Selected{{"shp", controls().ArtShapes().Item(c.position)->vbIndex}}));
        } else {
            EXPECT_EQ(current.ControlName, "");
            EXPECT_EQ(doc.Context().Selection().Count(), 0);
        }
    }
}

// The point is on the shown page; the elements keep their 100 % geometry.
TEST_F(CurrentElementTest, HitTestsFollowTheZoom) {
    // At 150 % the shape from 100 to 120 is shown from 150 to 180, and the line at y = 400 is
    // shown at 600.
    doc.ResizeDisplay(150);
    AddShape(1, 100, 100, 20, 20);
    AddStraightLine(1, 0, 400, 100, 400);
    ActiveControl& current = doc.Context().Active();
    // 125 on the shown page is about 83 at full size, left of the shape. The next point, 175, is
    // about 117 and inside, though unscaled it would lie outside.
    EXPECT_FALSE(current.ArtShapeTest(page(), 125, 125));
    EXPECT_TRUE(current.ArtShapeTest(page(), 175, 175));
    // Unscaled, this point would be exactly on the line; at 150 % its y is about 267, far above
    // it. The point (140, 601) comes to about (93, 401), within the line's 100 pixels and less
    // than one pixel from it.
    EXPECT_FALSE(current.StraightLineTest(page(), 50, 400));
    EXPECT_TRUE(current.StraightLineTest(page(), 140, 601));
}

TEST_F(CurrentElementTest, AMissLeavesRecordAndSelectionAsTheyWere) {
    AddTextBox(1, 1, "kept");
    AddStraightLine(1, 0, 0, 100, 0);
    ActiveControl& current = doc.Context().Active();
    current.TextBoxTest(page(), 1);
    // The three hit tests share one signature, so they can be called through a member pointer. The
    // point (300, 300) is far from the only line, and there is no free line or shape on the page.
    for (auto test :
         {&ActiveControl::FreeLineTest, &ActiveControl::ArtShapeTest, &ActiveControl::StraightLineTest})
        EXPECT_FALSE((current.*test)(page(), 300, 300));
    EXPECT_EQ(current.ControlType, "TextBox");
    EXPECT_EQ(current.ControlObject.Index, 1);
    EXPECT_EQ(Selection(), (Selected{{"txt", 1}}));

    // A straight-line hit keeps the name from before, and an already selected line stays selected.
    EXPECT_TRUE(current.StraightLineTest(page(), 50, 1));
    EXPECT_EQ(current.ControlType, "StraightLine");
    // Like a free line, a straight line has no name of its own in the record, so the text box's
    // name stays behind while the type already says StraightLine.
    EXPECT_EQ(current.ControlName, "txt");
    EXPECT_EQ(Selection(), (Selected{{"lin", 1}}));
    // Shift on a line that is already selected does not remove it, unlike on a check box.
    page().SetShift(1);
    EXPECT_TRUE(current.StraightLineTest(page(), 50, 1));
    EXPECT_EQ(Selection(), (Selected{{"lin", 1}}));
}

TEST_F(CurrentElementTest, StagingBoxMirrorsTextAndDropDownFieldsOnly) {
    QLineEdit staging;
    // The mirroring goes to whatever box the session points to, so the test puts its own line edit
    // there before making a control current.
    surface.session().txtStaging = &staging;
    common::page::DropDownBoxValues d;
    d.Text = "Blue";
    controls().DropDownBoxes().Add(4, d);
    AddCheckBox(1, 1);
    AddStraightLine(1, 0, 0, 100, 0);
    ActiveControl& current = doc.Context().Active();

    current.DropDownBoxTest(page(), 4);
    EXPECT_EQ(staging.text(), "Blue");
    // The Tag property carries the control index, 4, and not the position, which is 1 for the only
    // drop-down. It tells which control the staged text belongs to.
    EXPECT_EQ(staging.property("Tag").toString(), "4");

    current.CheckBoxTest(page(), 1);
    // With this name, a routine that went by ControlName alone would treat the line as a text
    // field and overwrite the staged text. The unchanged "Blue" and "4" cover both the check box
    // and the line.
    current.ControlName = "txt"; // a stale name while the control is a line
    current.StraightLineTest(page(), 10, 0);
    EXPECT_EQ(staging.text(), "Blue");
    EXPECT_EQ(staging.property("Tag").toString(), "4");
}

TEST_F(CurrentElementTest, TabPointerTriesEightNumbersOnThenWrapsToOne) {
    AddTextBox(1, 1);
    AddCheckBox(1, 5);
    AXCheckBox* far = AddCheckBox(2, 20);
    struct Case {
        int n;
        QWidget* expected;
    };
    // The search tries n itself and then up to n + 8. From 2 it reaches 5; from 12 the last number
    // tried is 20, which just finds the far box. From 6 it ends at 14 and from 21 at 29 without a
    // match, so both fall back to tab 1, the text box.
    const Case cases[] = {
        {2, surface.chk[1]}, {5, surface.chk[1]}, {6, surface.txt[1]}, {12, far}, {21, surface.txt[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        page().SetControlByTab(c.n);
        EXPECT_EQ(page().ControlByTab(), c.expected);
    }
    // The last tab number has no successor: the pointer stays.
    page().SetControlByTab(2);
    // The pointer was just set to check box 1, which neither a wrap to tab 1 nor the far box would
    // give, so a pointer that did not move can be recognised. 32767 is the largest signed 16-bit
    // number; adding 1 for the next tab would leave that range.
    far->SetTabOrder(32767);
    doc.Context().Active().CheckBoxTest(page(), 2);
    EXPECT_EQ(page().ControlByTab(), surface.chk[1]);
}

// Controls of several kinds with one tab number: the pointer takes them in one order of kinds, a push
// button by its values' tab place, the others by their controls'.
TEST_F(CurrentElementTest, TabPointerLooksThroughTheKindsInOneOrder) {
    using K = common::page::Kind;
    common::page::DropDownBoxValues d;
    d.Width = 80;
    d.Height = 21;
    d.TabIndex = 5;
    controls().DropDownBoxes().Add(1, d);
    AXTextBox* text = AddTextBox(1, 5);
    AXCheckBox* check = AddCheckBox(1, 5);
    common::page::GridBoxValues g;
    g.Width = 100;
    g.Height = 40;
    g.TabIndex = 5;
    controls().GridBoxes().Add(1, g);
    ButtonControl* button = AddButton(1, 5, "", "");
    common::page::AudioSignBoxValues a;
    a.Width = 80;
    a.Height = 24;
    a.TabIndex = 5;
    controls().AudioSignBoxes().Add(1, a);
    // The expected widgets are collected before the loop, while they all still exist; from then on
    // the loop removes one control per round.
    const std::vector<std::pair<K, QWidget*>> order = {{K::DropDownBox, surface.cbo[1]}, {K::TextBox, text},
                                                       {K::CheckBox, check},             {K::GridBox, surface.grd[1]},
                                                       {K::PushButton, button},          {K::AudioSignBox, surface.sgn[1]}};
    for (const auto& [kind, expected] : order) {
        SCOPED_TRACE(common::page::Facts(kind).block);
        page().SetControlByTab(5);
        EXPECT_EQ(page().ControlByTab(), expected);
        // Removing the control just found lets the next kind in the order come up for the same tab
        // number 5. The lambda is generic because each kind has its own collection type.
        controls().WithCollection(kind, [](auto& collection) { collection.Remove(1); });
    }
}

TEST_F(CurrentElementTest, ClosingThePageResetsTheRecordAndDropsTheSelection) {
    AddTextBox(1, 1);
    // Normally a page being built would choose this control; here it is set by hand so that
    // SelectFirstControl has something to make current and select.
    page().DefaultControl = surface.txt[1];
    page().SelectFirstControl();
    EXPECT_EQ(doc.Context().Active().ControlType, "TextBox");
    EXPECT_EQ(doc.Context().Selection().Count(), 1);

    doc.CloseDocument();
    EXPECT_FALSE(doc.Context().HasSelection());
    EXPECT_EQ(doc.Context().Active().ControlType, "");
    EXPECT_TRUE(doc.Context().Active().ControlObject.IsEmpty());

    // In multi-select mode the selection outlives the record.
    doc.Context().Selection().MultiSelectMode = true;
    // The entry has an index but no widget, so keeping it in the selection must not depend on a
    // control that still exists on the surface.
    doc.Context().Selection().Add(1, SurfaceControl{common::page::Kind::TextBox, 9, nullptr, nullptr, nullptr, {}}, 9,
                                  9);
    doc.Context().ClearActive();
    // Fatal on purpose: the count that follows means something only if the selection is still
    // there.
    ASSERT_TRUE(doc.Context().HasSelection());
    EXPECT_EQ(doc.Context().Selection().Count(), 1);
}

} // namespace
