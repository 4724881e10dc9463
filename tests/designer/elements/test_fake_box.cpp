// Fake boxes: the picture of a rich text box laid over it, and the elements that follow their
// pictures on and off the surface.
#include "tests/designer/elements/PageFixture.h"

#include <QTextEdit>

using namespace pagetest;
using designer::FakeBox;
using designer::RichTextControl;

class FakeBoxTest : public PageFixture {
protected:
    RichTextControl& Box(float left, float top) {
        designer::RichTextBox* box = pc().RichTextBoxes().Add(
            0, {.Left = left, .Top = top, .Width = 120, .Height = 40, .BackColor = "16777215",
                .TextRTF = "{\\rtf1 {\\b Hello} world\\par}"});
        return surface.rtb()(box->vbIndex());
    }
};

TEST_F(FakeBoxTest, APictureCoversItsBoxAndEachNextOneTakesTheNextMember) {
    surface.resize(400, 300);
    RichTextControl& first = Box(10, 20);
    RichTextControl& second = Box(200, 100);
    FakeBox* a = pc().FakeBoxes().Add(0, first);
    FakeBox* b = pc().FakeBoxes().Add(0, second, "k");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->vbIndex(), 1);
    EXPECT_EQ(b->vbIndex(), 2);
    EXPECT_EQ(b->ArrayNum(), 2);
    EXPECT_EQ(b->RealRTB, &second);
    designer::AXFakeBox& picture = surface.rtx()(2);
    EXPECT_EQ(b->vbControl(), &picture);
    EXPECT_EQ(std::make_tuple(picture.Left(), picture.Top(), picture.Width(), picture.Height()),
              std::make_tuple(200.f, 100.f, 120.f, 40.f));
    EXPECT_FALSE(picture.isHidden());
    EXPECT_EQ(picture.Picture().size(), second.size());
    EXPECT_FALSE(second.isHidden()); // the box itself stays as it was
    // The picture box reaches one pixel past the left and top edges and ends at the right and bottom.
    EXPECT_EQ(picture.pct->geometry(), QRect(-1, -1, 121, 41));
    // A taken member is refused; nothing new joins the collection.
    EXPECT_THROW(pc().FakeBoxes().Add(2, first), designer::ControlAlreadyLoaded);
    EXPECT_EQ(pc().FakeBoxes().Count(), 2);
}

TEST_F(FakeBoxTest, AnUnloadedPictureTakesItsElementAlongSoTheKeyIsFreeAgain) {
    RichTextControl& box = Box(10, 20);
    ASSERT_TRUE(pc().FakeBoxes().Add(0, box, "1"));
    // The press path always uses key "1": a second press while the first picture stands fails.
    EXPECT_THROW(pc().FakeBoxes().Add(0, box, "1"), common::KeyTaken);
    surface.rtx().UnloadAll();
    EXPECT_EQ(pc().FakeBoxes().Count(), 0);
    FakeBox* again = pc().FakeBoxes().Add(0, box, "1");
    ASSERT_TRUE(again);
    EXPECT_EQ(pc().FakeBoxes().Item("1"), again);
}

TEST_F(FakeBoxTest, RemoveAndTheRebuildFollowTheSurface) {
    RichTextControl& box = Box(10, 20);
    for (int i = 0; i < 3; ++i)
        pc().FakeBoxes().Add(0, box);
    pc().FakeBoxes().Remove(2);
    EXPECT_FALSE(surface.rtx().IsLoaded(2));
    ASSERT_EQ(pc().FakeBoxes().Count(), 2);
    EXPECT_EQ(pc().FakeBoxes().Item(2)->vbIndex(), 3);
    EXPECT_THROW(pc().FakeBoxes().Remove(5), std::out_of_range);

    pc().ReorderFakeBoxes();
    ASSERT_EQ(pc().FakeBoxes().Count(), 2);
    EXPECT_EQ(pc().FakeBoxes().Item(1)->vbIndex(), 1);
    EXPECT_EQ(pc().FakeBoxes().Item(2)->vbIndex(), 3);
    EXPECT_EQ(pc().FakeBoxes().Item(2)->vbControl(), nullptr); // a rebuilt element knows no control
    surface.rtx().Unload(1);
    ASSERT_EQ(pc().FakeBoxes().Count(), 1);
    EXPECT_EQ(pc().FakeBoxes().Item(1)->vbIndex(), 3);
    // The page object's release unloads the pictures with every other control.
    doc.ReplacePage();
    EXPECT_EQ(surface.rtx().Count(), 1);
}
