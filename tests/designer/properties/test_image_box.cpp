// The imaging control under the background editor's features, on a small patterned picture.
#include "tests/designer/properties/DialogFixture.h"

#include "designer/properties/ImageBox.h"

#include <QImage>
#include <QRegion>
#include <vector>

using designer::ImageBox;

namespace {

// Red is 12 times the column and green is the row modulo 256. The 20 columns stay below 256 (19 *
// 12 = 228), so a pixel's colour tells which column it came from, while rows repeat after 256:
// rows 0, 256, 512 and 768 look the same.
QRgb Pattern(int x, int y) {
    return qRgb((x * 12) % 256, y % 256, 100);
}

QImage Patterned() {
    QImage image(20, 800, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, Pattern(x, y));
    return image;
}

// Holds one ImageBox for the whole test. The cases of a table share it, so whatever a feature
// leaves set in the control is still there for the next case.
class Features : public dialogtest::DialogFixture {
public:
    void SetUp() override {
        DialogFixture::SetUp();
        // The picture goes to disk because the cases load it by path. The file is only read after
        // this, since Pad writes to temp.bmp, and so a reload brings back the untouched pattern.
        working = folder.str() + "/PageBackImage.bmp";
        ASSERT_TRUE(Patterned().save(QString::fromStdString(working), "BMP"));
        box.resize(20, 800);
    }
    // The editor's Trim: the control's window in twips reaches past the picture's edges.
    void Trim(int top, int left) {
        // The near corner is the number of pixels to cut, and the far corner is so large that the
        // cut ends at the picture's own edges. Trim(10, 0) on 20 x 800 therefore leaves 20 x 790,
        // with old row 10 now at row 0.
        box.MarkRectangle(left, top, static_cast<int>(box.WidthTwips()), static_cast<int>(box.HeightTwips()));
        box.SetRectangleSwitch(true);
        box.CutToRectangle();
    }
    void Pad(int top, int left) {
        // Padding keeps the canvas size. The picture is saved, the canvas is whitened, and the
        // saved copy is drawn back shifted. With top = 10, rows 0 to 9 stay white, old row 0 lands
        // on row 10, and the last 10 old rows fall off the bottom. Saving has to come first, or
        // the white canvas would be drawn back.
        box.SaveFile(folder.str() + "/temp.bmp");
        for (int i = 0; i < 3; ++i)
            box.Brightness(100, true, true, true);
        box.SetOverlayMode(1);
        // The offsets stay set in the control, so the other one goes back to 0.
        box.SetOverlayTop(top);
        box.SetOverlayLeft(left);
        box.DrawImageFile(folder.str() + "/temp.bmp");
    }
    std::string working;
    ImageBox box;
};

// One expected pixel, in the coordinates of the picture after the feature has run.
struct Pixel {
    int x, y;
    QRgb colour;
};

TEST_F(Features, EachFeatureOnAPatternedPicture) {
    const QRgb white = qRgb(255, 255, 255);
    struct Case {
        const char* feature;
        std::function<void(Features&)> act;
        QSize size;
        // Left empty where only the size is checked, as for the resize, whose blended colours are
        // not pinned down here.
        std::vector<Pixel> pixels;
    };
    // Brightness 55 adds 26 to each channel and stops at 255: the pixel (19, 255) goes from (228,
    // 255, 100) to (254, 255, 126). A right turn maps (x, y) to (799 - y, x), so the old top left
    // ends at (799, 0) and the old bottom right at (0, 19).
    const Case cases[] = {
        {"01) brightness at 50", [](Features& f) { f.box.Brightness(50); }, {20, 800}, {{3, 7, Pattern(3, 7)}}},
        {"01) brightness at 55", [](Features& f) { f.box.Brightness(55); }, {20, 800}, {{0, 0, qRgb(26, 26, 126)}, {19, 255, qRgb(254, 255, 126)}}},
        {"02) contrast at 50", [](Features& f) { f.box.Contrast(50); }, {20, 800}, {{3, 7, Pattern(3, 7)}}},
        {"02) contrast at 55", [](Features& f) { f.box.Contrast(55); }, {20, 800}, {{0, 0, qRgb(0, 0, 97)}}},
        {"04) crop to a 15 x 700 page",
         [](Features& f) {
             // The mark is larger than the picture on purpose. The resulting 15 x 700 comes from
             // PageRectangle, not from the mark.
             f.box.MarkRectangle(0, 0, 1000, 1000);
             f.box.SetRectangleSwitch(true);
             f.box.PageRectangle(0, 0, 15, 700);
             f.box.ClosingCall();
         },
         {15, 700}, {{14, 699, Pattern(14, 699)}}},
        {"05) flip horizontal", [](Features& f) { f.box.Flip(0); }, {20, 800}, {{0, 5, Pattern(19, 5)}}},
        {"06) flip vertical", [](Features& f) { f.box.Flip(1); }, {20, 800}, {{2, 0, Pattern(2, 799)}}},
        {"07) invert", [](Features& f) { f.box.Invert(); }, {20, 800}, {{1, 2, qRgb(255 - 12, 253, 155)}}},
        {"08) resize to a 10 x 400 page", [](Features& f) { f.box.Resize(10, 400); }, {10, 400}, {}},
        {"09) rotate right 90", [](Features& f) { f.box.Rotate(90); }, {800, 20}, {{799, 0, Pattern(0, 0)}, {0, 19, Pattern(19, 799)}}},
        {"09) left then right 90", [](Features& f) { f.box.Rotate(-90); f.box.Rotate(90); }, {20, 800}, {{4, 9, Pattern(4, 9)}}},
        {"10) reset after changes",
         [](Features& f) {
             // Both the colours and the size are changed, so the reload has to restore the two of
             // them.
             f.box.Invert();
             f.box.Resize(5, 5);
             f.box.Clear();
             f.box.LoadFile(f.working);
         },
         {20, 800}, {{19, 799, Pattern(19, 799)}}},
        {"11) trim 10 from the top", [](Features& f) { f.Trim(10, 0); }, {20, 790}, {{0, 0, Pattern(0, 10)}}},
        {"11) trim 0", [](Features& f) { f.Trim(0, 0); }, {20, 800}, {{0, 0, Pattern(0, 0)}}},
        {"13) trim 10 from the left", [](Features& f) { f.Trim(0, 10); }, {10, 800}, {{0, 0, Pattern(10, 0)}}},
        {"12) pad 10 on top", [](Features& f) { f.Pad(10, 0); }, {20, 800}, {{5, 9, white}, {5, 10, Pattern(5, 0)}, {5, 799, Pattern(5, 789)}}},
        {"14) pad 10 on the left", [](Features& f) { f.Pad(0, 10); }, {20, 800}, {{9, 3, white}, {10, 3, Pattern(0, 3)}, {19, 3, Pattern(9, 3)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        // Each case starts from the file again, so the edits of one case cannot add up with those
        // of the next.
        box.Clear();
        box.LoadFile(working);
        c.act(*this);
        EXPECT_EQ(box.Image().size(), c.size);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(box.Image().pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

// The control paints only what is asked of it: the part of the picture under the asked rectangle, in
// place, and white where the picture does not reach.
TEST_F(Features, APartOfTheControlPaintsThePictureInPlaceAndWhiteBeyondIt) {
    // Only the top 10 rows are used, which makes the picture smaller than the 30 x 30 control in
    // both directions and leaves a margin to the right and below.
    box.SetImage(Patterned().copy(0, 0, 20, 10));
    box.resize(30, 30);
    // Marks what was not painted. It cannot be mistaken for the picture, whose blue is 100, or for
    // the white margin.
    const QRgb grey = qRgb(50, 50, 50);
    struct Case {
        const char* what;
        QRect asked;
        std::vector<Pixel> pixels; // in the control's coordinates
    };
    // The second rectangle covers columns 12 to 23 and rows 4 to 13. Inside it, (22, 6) is past
    // the picture's last column 19 and must be white, while (11, 4) and (12, 3) lie just outside
    // it and must keep the grey.
    const Case cases[] = {
        {"the whole control", QRect(0, 0, 30, 30),
         {{0, 0, Pattern(0, 0)}, {19, 9, Pattern(19, 9)}, {20, 5, qRgb(255, 255, 255)}, {5, 10, qRgb(255, 255, 255)}}},
        {"a rectangle over the picture's edge", QRect(12, 4, 12, 10),
         {{12, 4, Pattern(12, 4)}, {19, 9, Pattern(19, 9)}, {22, 6, qRgb(255, 255, 255)}, {14, 12, qRgb(255, 255, 255)},
          {11, 4, grey}, {12, 3, grey}}},
        {"a rectangle past the picture", QRect(21, 11, 5, 5), {{21, 11, qRgb(255, 255, 255)}, {20, 11, grey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QImage shown(box.size(), QImage::Format_RGB32);
        shown.fill(grey);
        // The target offset equals the rectangle's corner, so a pixel has the same coordinates in
        // the image as in the control. Without DrawWindowBackground in the flags, the white has to
        // come from the control's own painting.
        box.render(&shown, c.asked.topLeft(), QRegion(c.asked), QWidget::DrawChildren);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(shown.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST_F(Features, PadKeepsThePictureBeforeThePadInTempBmp) {
    box.LoadFile(working);
    Pad(0, 10);
    QImage saved(folder.file("temp.bmp"));
    // QImage equality also compares the format, so the loaded file is brought to RGB32 first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), Patterned());
}

// The numbers fit a weight of 5 on the pixel and -1 on its four side neighbours: the dot gives 5 *
// 120 - 4 * 100 = 200, the pixel beside it 5 * 100 - 3 * 100 - 120 = 80, and a flat area stays at
// 100.
TEST_F(Features, SharpenRaisesAnEdge) {
    QImage dot(5, 5, QImage::Format_RGB32);
    dot.fill(qRgb(100, 100, 100));
    dot.setPixel(2, 2, qRgb(120, 120, 120));
    box.SetImage(dot);
    box.Sharpen();
    EXPECT_EQ(box.Image().pixel(2, 2), qRgb(200, 200, 200));
    EXPECT_EQ(box.Image().pixel(1, 2), qRgb(80, 80, 80));
    EXPECT_EQ(box.Image().pixel(0, 0), qRgb(100, 100, 100));
}

TEST_F(Features, AFileThatIsNoPictureIsRefused) {
    box.LoadFile(working);
    // The name ends in .bmp, so the refusal has to come from the content and not from the
    // extension.
    WriteWorkingFile("bad.bmp", "not a picture");
    EXPECT_THROW(box.LoadFile(folder.str() + "/bad.bmp"), std::runtime_error);
    EXPECT_EQ(box.Image().size(), QSize(20, 800)); // the image stays
}

} // namespace
