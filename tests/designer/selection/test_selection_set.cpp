// The selection set: the counter behind the "Name Field" button, the multi-select menu items, removing
// and finding records, hiding the handles during a drag and the undo snapshot after it, the release.
#include "tests/designer/selection/SelectionFixture.h"

namespace {

using seltest::SelectionFixture;
using designer::CanvasControl;

TEST_F(SelectionFixture, TheCounterShowsNameFieldAfterTheSecondAndThirdAddOnly) {
    const CanvasControl boxes[] = {Text(10, 10), Text(100, 10), Text(200, 10), Text(300, 10)};
    struct After {
        bool nameField, multi;
    } expected[] = {{false, false}, {true, true}, {true, true}, {false, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        Pick(boxes[i]);
        EXPECT_EQ(shell.nameField, expected[i].nameField);
        EXPECT_EQ(sel().MultiSelectMode(), expected[i].multi);
        EXPECT_EQ(shell.MultiMenus(), expected[i].multi);
    }
    // Removing keeps the counter and the mode; the next Add counts on from there.
    context.ReleaseSelection();
    Pick(boxes[0]);
    Pick(boxes[1]);
    sel().Remove(boxes[0]);
    EXPECT_EQ(sel().Count(), 1);
    EXPECT_TRUE(sel().MultiSelectMode());
    EXPECT_TRUE(shell.nameField);
    Pick(boxes[2]);
    EXPECT_TRUE(shell.nameField) << "third Add";
}

TEST_F(SelectionFixture, RemoveAndIsAlreadyAddedCompareNameAndIndex) {
    const CanvasControl text = Text(10, 10), line = Line(0, 0, 10, 10);
    Pick(text);
    EXPECT_TRUE(sel().IsAlreadyAdded(text));
    EXPECT_FALSE(sel().IsAlreadyAdded(designer::CanvasControl::Of(common::page::Kind::LabelBox, text.Index)))
        << "same index in another set";
    EXPECT_FALSE(sel().IsAlreadyAdded(line));
    sel().Remove(line); // not selected: nothing changes
    EXPECT_EQ(sel().Count(), 1);
    const int handles = canvas.handles.UBound();
    // An element added twice has two records, each with its own handles.
    Pick(text);
    EXPECT_EQ(sel().Count(), 2);
    EXPECT_EQ(canvas.handles.UBound(), handles + 8);
    sel().Remove(text);
    EXPECT_EQ(sel().Count(), 1);
    EXPECT_TRUE(sel().IsAlreadyAdded(text));
}

TEST_F(SelectionFixture, ShowingTheHandlesAgainSavesOneSnapshotEvenForAnEmptySet) {
    sel().SetShouldHide(false);
    EXPECT_EQ(Snapshots(), 1);
    const CanvasControl text = Text(10, 10);
    designer::SelectedObject& r = Pick(text);
    sel().SetShouldHide(true);
    EXPECT_TRUE(sel().ShouldHide());
    EXPECT_FALSE(canvas.handles(r.Handles().FirstSegment()).Visible);
    surface.txt()(text.Index).SetLeft(40);
    sel().SetShouldHide(false);
    EXPECT_TRUE(canvas.handles(r.Handles().FirstSegment()).Visible);
    EXPECT_EQ(canvas.handles(r.Handles().FirstSegment()).Left, 34);
    EXPECT_EQ(Snapshots(), 2) << "the page changed, so a second snapshot";
    sel().SetShouldHide(false);
    EXPECT_EQ(Snapshots(), 2) << "an unchanged page keeps one snapshot";
}

TEST_F(SelectionFixture, ReleasingHidesNameFieldAndShowsTheDocumentPathAgain) {
    shell.fullPath = "Field name is X";
    shell.nameField = true;
    sel(); // an empty set
    context.ReleaseSelection();
    EXPECT_FALSE(shell.nameField);
    EXPECT_EQ(shell.fullPath, "/forms/order.dsgn");
    // The menu items keep the state last written until the next Add.
    Pick(Text(1, 1));
    Pick(Text(100, 1));
    context.ReleaseSelection();
    EXPECT_TRUE(shell.MultiMenus());
    EXPECT_FALSE(context.Selection().MultiSelectMode()) << "a fresh set";
}

} // namespace
