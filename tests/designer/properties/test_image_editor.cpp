// The background editor and the imaging surface over a page with a small patterned background:
// the features through the editor's controls, the picture handed to the page on closing, and what
// happens when the save fails or the page changes while the editor is open.
#include "tests/designer/properties/DialogFixture.h"
#include "common/richtext/BitmapBytes.h"

#include "designer/elements/frmDesign.h"
#include "designer/properties/frmImage.h"
#include "designer/properties/frmImageEditor.h"
#include "tests/support/Waits.h"

#include <QDir>
#include <QFile>
#include <QTest>

using designer::frmImageEditor;

namespace {

// The column can be read back from red, and the row, up to multiples of 256, from green. That is
// how the tests tell where a pixel was moved from.
QRgb Pattern(int x, int y) {
    return qRgb((x * 12) % 256, y % 256, 100);
}

// The default size is larger than the 15 x 700 page of the fixture in both directions, so cropping
// and resizing to the page each change the picture.
QImage Patterned(int width = 20, int height = 800) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, Pattern(x, y));
    return image;
}

using common::BitmapBytes;

// Bytes that cannot be decoded give a null image, which then fails the comparison with the
// pattern. The conversion matters because QImage equality also compares formats.
QImage FromBytes(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))
        .convertToFormat(QImage::Format_RGB32);
}

// Runs the editor against a real page. The edited image lives in the surface's imaging control,
// the editor window only drives it, and closing hands the result to the page's BackImage.
class ImageEditor : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        surface.resize(640, 900);
        // Width and height of the page are what the crop and resize features aim at, hence the 15
        // x 700 in the tables below.
        page().SetWidth(15);
        page().SetHeight(700);
        original = BitmapBytes(Patterned());
        page().Header.BackImage = original;
    }
    void TearDown() override {
        // The editor goes first because closing it normally takes the surface along. The surface
        // is looked up only afterwards and closed by itself if it is still there.
        if (frmImageEditor* editor = designer::OpenImageEditor())
            editor->close();
        if (designer::frmImage* open = designer::OpenImageSurface())
            open->close();
        // No event loop runs at this point, so windows waiting for a deferred delete go only when
        // that event is sent explicitly. This happens before the base fixture is taken down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DialogFixture::TearDown();
    }

    // The Page menu's edit command, then the surface's start step, which opens the editor.
    frmImageEditor& Open() {
        designer::EditBitmapPageImage(nullptr);
        // The editor does not exist yet when the command returns. Waiting runs the event loop,
        // which lets the surface's start step open it.
        EXPECT_TRUE(QTest::qWaitFor([] { return designer::OpenImageEditor() != nullptr; }, testsupport::kGuardMs));
        return *designer::OpenImageEditor();
    }
    // Picks an entry as a user would. Changing the index in code does not emit activated, so the
    // signal is sent by hand. A missing entry ends only this helper with a failure, as ASSERT
    // returns from the function it stands in.
    static void Choose(frmImageEditor& editor, const char* entry) {
        const int index = editor.cboFeatures->findText(entry);
        ASSERT_GE(index, 0) << entry;
        editor.cboFeatures->setCurrentIndex(index);
        emit editor.cboFeatures->activated(index);
    }
    // Valid only while the surface is open, since the picture belongs to its imaging control.
    // Tests that look at the result after closing read the page instead.
    static const QImage& Picture() { return designer::OpenImageSurface()->ImageEditor->Image(); }
    // Goes through press, move and release, because the editor applies the value for a drag but
    // not for a mere change of the slider's value, as the track click case below shows.
    static void Drag(frmImageEditor& editor, int value) {
        editor.vsChange->setSliderDown(true);
        editor.vsChange->setSliderPosition(value);
        editor.vsChange->setSliderDown(false);
    }

    // The bytes the page starts with. Tests compare against them to show that the page was left
    // alone, and put them back after a round that changed it.
    std::string original;
};

struct Pixel {
    int x, y;
    QRgb colour;
};

TEST_F(ImageEditor, OpensWithNoFeatureAndEachEntryShowsItsRow) {
    frmImageEditor& editor = Open();
    EXPECT_EQ(editor.windowTitle(), "Background Image Editor");
    EXPECT_EQ(editor.cboFeatures->currentIndex(), -1);
    EXPECT_EQ(editor.cboFeatures->count(), 14);
    EXPECT_EQ(editor.cboRotate->currentText(), "");
    EXPECT_EQ(editor.cboPixels->currentText(), "");
    // isHidden tells whether the row itself was hidden, whatever the state of the windows around
    // it.
    for (QWidget* row : {editor.rowSlider, editor.rowRotate, editor.rowTrim})
        EXPECT_TRUE(row->isHidden());

    struct Case {
        const char* entry;
        // Null for a feature that acts at once and needs no row.
        QWidget* shown;
        const char* label; // the trim row's texts
        const char* button;
    };
    // The entries without a row come after one that shows the trim row, so they also prove that a
    // row left over from the previous choice is hidden again.
    const Case cases[] = {
        {"01) Adjust Brightness", editor.rowSlider, "", ""}, {"02) Adjust Contrast", editor.rowSlider, "", ""},
        {"09) Rotate by Degrees", editor.rowRotate, "", ""}, {"11) Trim From Top", editor.rowTrim, "Trim by", "Trim"},
        {"12) Pad On Top", editor.rowTrim, "Pad by", "Pad"}, {"13) Trim From Left", editor.rowTrim, "Trim by", "Trim"},
        {"14) Pad On Left", editor.rowTrim, "Pad by", "Pad"}, {"05) Flip Horizontal", nullptr, "", ""},
        {"10) Reset", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Choose(editor, c.entry);
        // At most one row may be visible: every row other than the expected one has to be hidden,
        // and with a null expectation that means all three.
        for (QWidget* row : {editor.rowSlider, editor.rowRotate, editor.rowTrim})
            EXPECT_EQ(row->isHidden(), row != c.shown) << row->objectName().toStdString();
        // Trim and pad, from the top or the left, share this one row, so its label and button have
        // to be rewritten with each choice.
        if (c.shown == editor.rowTrim) {
            EXPECT_EQ(editor.lblTrim->text(), c.label);
            EXPECT_EQ(editor.cmdTrim->text(), c.button);
        }
        // Brightness and contrast share the slider. Brightness leaves it at 53 here, and contrast
        // must still find it at 50, the value that changes nothing.
        if (c.shown == editor.rowSlider) {
            EXPECT_EQ(editor.vsChange->value(), 50);
            EXPECT_EQ(editor.vsChange->minimum(), 45);
            EXPECT_EQ(editor.vsChange->maximum(), 55);
            Drag(editor, 53); // the next choice puts it back to 50
        }
    }
}

// Each case opens its own editor, works the real controls, and compares the surface's picture
// before the editor is closed.
TEST_F(ImageEditor, FeaturesThroughTheControls) {
    const QRgb white = qRgb(255, 255, 255);
    struct Case {
        const char* what;
        std::function<void(frmImageEditor&)> act;
        QSize size;
        std::vector<Pixel> pixels;
    };
    // Brightness 55 turns the corner (0, 0, 100) into (26, 26, 126). Padding 10 on the left keeps
    // the width at 20: columns 0 to 9 become white, old columns 0 to 9 move to 10 to 19, and the
    // other ten are lost.
    const Case cases[] = {
        {"brightness dragged to 55",
         [](frmImageEditor& e) {
             Choose(e, "01) Adjust Brightness");
             Drag(e, 55);
         },
         {20, 800}, {{0, 0, qRgb(26, 26, 126)}}},
        {"a click on the track moves the thumb only",
         [](frmImageEditor& e) {
             Choose(e, "01) Adjust Brightness");
             // A page step changes the slider's value without a press or a release, so no
             // brightness is applied and the corner keeps its colour.
             e.vsChange->triggerAction(QAbstractSlider::SliderPageStepAdd);
         },
         {20, 800}, {{0, 0, Pattern(0, 0)}}},
        {"crop to the 15 x 700 page", [](frmImageEditor& e) { Choose(e, "04) Crop to Fit Page"); }, {15, 700},
         {{14, 699, Pattern(14, 699)}}},
        {"resize to the page", [](frmImageEditor& e) { Choose(e, "08) Resize to Fit Page"); }, {15, 700}, {}},
        {"invert", [](frmImageEditor& e) { Choose(e, "07) Invert Color Scheme"); }, {20, 800},
         {{1, 2, qRgb(255 - 12, 253, 155)}}},
        {"rotate right 90",
         [](frmImageEditor& e) {
             Choose(e, "09) Rotate by Degrees");
             e.cboRotate->setEditText("90");
             e.cmdRight->click();
         },
         {800, 20}, {{799, 0, Pattern(0, 0)}}},
        {"left then right by a typed 89.6",
         [](frmImageEditor& e) {
             Choose(e, "09) Rotate by Degrees");
             // The fraction has to count as a full quarter turn. Two opposite turns of 90 give
             // back the exact size and pixels, which is what the expectation asks for.
             e.cboRotate->setEditText("89.6");
             e.cmdLeft->click();
             e.cmdRight->click();
         },
         {20, 800}, {{4, 9, Pattern(4, 9)}}},
        {"trim 10 from the top of 800",
         [](frmImageEditor& e) {
             Choose(e, "11) Trim From Top");
             e.cboPixels->setEditText("10");
             e.cmdTrim->click();
         },
         {20, 790}, {{0, 0, Pattern(0, 10)}}},
        {"rotate right by a typed 270, beyond the list",
         [](frmImageEditor& e) {
             Choose(e, "09) Rotate by Degrees");
             // A right turn of 270 is a left turn of 90: the sides swap to 800 x 20 and the old
             // top right corner (19, 0) becomes (0, 0).
             e.cboRotate->setEditText("270");
             e.cmdRight->click();
         },
         {800, 20}, {{0, 0, Pattern(19, 0)}}},
        {"trim 15 from the left",
         [](frmImageEditor& e) {
             Choose(e, "13) Trim From Left");
             // 20 - 15 leaves 5 columns, and old column 15 becomes column 0.
             e.cboPixels->setEditText("15");
             e.cmdTrim->click();
         },
         {5, 800}, {{0, 0, Pattern(15, 0)}}},
        {"pad 10 on the left",
         [](frmImageEditor& e) {
             Choose(e, "14) Pad On Left");
             e.cboPixels->setEditText("10");
             e.cmdTrim->click();
         },
         {20, 800}, {{9, 3, white}, {10, 3, Pattern(0, 3)}, {19, 3, Pattern(9, 3)}}},
        {"pad with no number counts 0",
         [](frmImageEditor& e) {
             Choose(e, "12) Pad On Top");
             // Padding takes text without a number as 0, so the picture is drawn back where it
             // was. Trimming and rotating report such text instead, as the next test shows.
             e.cboPixels->setEditText("x");
             e.cmdTrim->click();
         },
         {20, 800}, {{5, 0, Pattern(5, 0)}}},
        {"reset after several changes",
         [](frmImageEditor& e) {
             // The changes touch colours, order of rows and size, so a reset that undid just the
             // last of them would fail.
             Choose(e, "07) Invert Color Scheme");
             Choose(e, "06) Flip Vertical");
             Choose(e, "08) Resize to Fit Page");
             Choose(e, "10) Reset");
         },
         {20, 800}, {{19, 799, Pattern(19, 799)}, {3, 7, Pattern(3, 7)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmImageEditor& editor = Open();
        c.act(editor);
        EXPECT_EQ(Picture().size(), c.size);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(Picture().pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        // Closing writes the edited picture into the page, so the page's background has to be
        // restored before the next case, or that case would start from this one's result.
        editor.close();
        // Lets the closed windows really go, so that the next round starts without them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        page().Header.BackImage = original;
    }
}

TEST_F(ImageEditor, ABoxWithoutANumberIsReportedAndLeavesThePicture) {
    frmImageEditor& editor = Open();
    common::DialogScript script;
    // One answer is queued for each message expected, the first from the rotation and the second
    // from the trim.
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    Choose(editor, "09) Rotate by Degrees");
    editor.cboRotate->setEditText("ten");
    editor.cmdLeft->click();
    Choose(editor, "11) Trim From Top");
    editor.cboPixels->setEditText("");
    editor.cmdTrim->click(); // the mark fails; the cut still runs, over no marked rectangle
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].title, "Error in cmdLeft_Click");
    EXPECT_EQ(script.asked()[1].title, "Error in cmdTrim_Click");
    EXPECT_NE(ErrorsLog().find("Error in cmdTrim_Click: "), std::string::npos);
    // Compares every pixel, so neither the failed turn nor the cut without a mark may have altered
    // anything.
    EXPECT_EQ(Picture(), Patterned());
}

TEST_F(ImageEditor, ResetWithoutTheWorkingFileIsReported) {
    frmImageEditor& editor = Open();
    // The reset reads this file back, so removing it makes the load fail.
    QFile::remove(QString::fromStdString(designer::WorkingImagePath()));
    common::DialogScript script;
    // The second answer is for the message that comes when the editor is closed further down.
    script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    Choose(editor, "10) Reset");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in Reset");
    // Reset emptied the picture before the load failed: closing has nothing to save, says so and
    // leaves the page's background.
    editor.cmdClose->click();
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[1].title, "Error in Form_Unload");
    EXPECT_EQ(page().Header.BackImage, original);
}

TEST_F(ImageEditor, ClosingHandsTheEditedPictureToThePage) {
    struct Case {
        const char* how;
        bool viaClose;
    };
    // Both ways of closing save the picture. They differ in the dirty flag, which only the CLOSE
    // button sets.
    for (const Case c : {Case{"CLOSE", true}, Case{"the close box", false}}) {
        SCOPED_TRACE(c.how);
        // The round before left the flipped picture in the page. Without this line the second flip
        // would cancel the first and the comparison would fail.
        page().Header.BackImage = original;
        page().SetIsDirty(false);
        frmImageEditor& editor = Open();
        EXPECT_TRUE(page().IsDirty()) << "the edit command marks the page";
        // The edit command has already marked the page. Clearing the flag here makes the later
        // check show what closing alone does.
        page().SetIsDirty(false);
        Choose(editor, "05) Flip Horizontal");
        if (c.viaClose)
            editor.cmdClose->click();
        else
            editor.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(designer::OpenImageSurface(), nullptr);
        EXPECT_EQ(page().IsDirty(), c.viaClose);
        // The page holds the bytes of the working file exactly, not a second encoding of the same
        // picture.
        EXPECT_EQ(page().Header.BackImage, common::GetFileData(designer::WorkingImagePath()));
        EXPECT_EQ(FromBytes(page().Header.BackImage), Patterned().mirrored(true, false));
        // The design surface has to show the new background as well, not just store it.
        EXPECT_EQ(surface.Picture().convertToFormat(QImage::Format_RGB32), Patterned().mirrored(true, false));
        // The page's saved text must carry the same bytes, or the edit would be gone after the
        // page is stored and read back.
        EXPECT_EQ(common::GetValue("BACK_IMAGE", page().PageText()), page().Header.BackImage);
    }
}

TEST_F(ImageEditor, AFailedSaveLeavesThePageAsItWas) {
    // Taken before the editor opens, to show later that the design surface was not redrawn with a
    // picture that was never saved.
    const QImage before = surface.Picture();
    frmImageEditor& editor = Open();
    Choose(editor, "07) Invert Color Scheme");
    // The working file's place is taken by a folder, so the picture cannot be written there.
    const QString working = QString::fromStdString(designer::WorkingImagePath());
    QFile::remove(working);
    // If the folder could not be made, the save would succeed and the test would show nothing, so
    // it stops here.
    ASSERT_TRUE(QDir().mkdir(working));
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    editor.cmdClose->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in Form_Unload");
    // The page may take the new picture only after the file has been written. A failed write
    // therefore leaves both the background and the drawn surface as they were.
    EXPECT_EQ(page().Header.BackImage, original);
    EXPECT_EQ(surface.Picture(), before);
}

TEST_F(ImageEditor, LeavingThePageClosesTheEditorFirst) {
    // Page 2: the same page without a background.
    page().Header.BackImage.clear();
    // The text is built from the live page, so the background is emptied just for this call and
    // put back two lines below.
    const std::string second = page().PageText();
    // A page is stored compressed, together with the length of its text before compression.
    doc.Pages().Add(2, static_cast<long>(second.size()), common::CompressPage(second));
    page().Header.BackImage = original;
    frmImageEditor& editor = Open();
    Choose(editor, "06) Flip Vertical");
    // The editor has to close while page 1 is still current. If it closed after the switch, its
    // picture would land in page 2.
    doc.GoToPage(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(designer::OpenImageEditor(), nullptr);
    EXPECT_EQ(designer::OpenImageSurface(), nullptr);
    EXPECT_TRUE(page().Header.BackImage.empty()) << "page 2 keeps its own background";
    // Page 1 is read from the stored pages, which shows that the edited picture reached it before
    // it was put away.
    const std::string stored = common::GetValue("BACK_IMAGE", doc.Pages().Item(1).PageText());
    EXPECT_EQ(FromBytes(stored), Patterned().mirrored(false, true));

    // Closing the document with the editor open closes it before the page object goes.
    page().Header.BackImage = original;
    // Page 2 is current now and has just been given a background, since the edit command refuses a
    // page without one.
    Open();
    doc.CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(designer::OpenImageEditor(), nullptr);
    EXPECT_EQ(designer::OpenImageSurface(), nullptr);
}

TEST_F(ImageEditor, APageWithoutAnEditableBackgroundIsRefused) {
    std::string metafile(60, '\0');
    // An enhanced metafile has the signature " EMF" at byte 40 of its header. Four bytes replace
    // four, so the buffer stays 60 long, and the rest is left zero.
    metafile.replace(40, 4, " EMF");
    struct Case {
        std::string background;
        const char* message;
    };
    const Case cases[] = {
        {"", "There is nothing in the background of this page."},
        {metafile, "The background of this page is a metafile, which cannot be edited here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        page().Header.BackImage = c.background;
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        designer::EditBitmapPageImage(nullptr);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, c.message);
        // The refusal comes before any window is opened, and the background bytes stay as they
        // were.
        EXPECT_EQ(designer::OpenImageSurface(), nullptr);
        EXPECT_EQ(page().Header.BackImage, c.background);
    }
}

} // namespace
