// Fillwright's fields as a person sees them on the screen: a one-line text field clicked into and typed in
// shows its whole frame, and the typed value stands inside it clear of its lower line; a signature area
// signed with the pen keeps the line the signature stands on; a drop-down's list is as high as its entries.
#include "tests/screen/Screen.h"

#include "tests/reader/document/FormFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <optional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

QString PlaceForm(const QString& home, const std::string& compiled, const QString& name) {
    QDir().mkpath(home + "/Forms");
    const QString form = home + "/Forms/" + name;
    return QFile::copy(QString::fromStdString(compiled), form) ? form : QString();
}

bool Grey(QRgb c) {
    return qGray(c) >= 100 && qGray(c) <= 200 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

// The first run of at least `length` grey pixels along a row of `area`, top to bottom: the row and the
// run's ends; an empty line when there is none.
QLine GreyRun(const QImage& shot, const QRect& area, int length) {
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            int end = x;
            while (end <= r.right() && Grey(shot.pixel(end, y)))
                ++end;
            if (end - x >= length)
                return QLine(x, y, end - 1, y);
            x = end;
        }
    return {};
}

bool Ink(QRgb c) {
    return qGray(c) < 100;
}

// The first run of `length` to `longest` dark pixels along a row of `area`, top to bottom; an empty line
// when there is none.
QLine InkRun(const QImage& shot, const QRect& area, int length, int longest) {
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            int end = x;
            while (end <= r.right() && Ink(shot.pixel(end, y)))
                ++end;
            if (end - x >= length && end - x <= longest)
                return QLine(x, y, end - 1, y);
            x = end;
        }
    return {};
}

// A pen-signature area of 171 by 34 at (100, 100): a white picture with the line to sign on along its
// row 30, from column 10 to 160, and no frame.
std::string SignatureArea() {
    QImage picture(171, 34, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(10, 30, 151, 1, Qt::black);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, "BMP"));
    return fixture::ElementBlock("Bitmap_1", {{"Name", "pic"},
                                              {"Height", "34"},
                                              {"Width", "171"},
                                              {"Left", "100"},
                                              {"Top", "100"},
                                              {"ImageFile", "Signa171x34.bmp"},
                                              {"Data", bmp.toStdString()},
                                              {"Appearance", "0"},
                                              {"BorderStyle", "0"},
                                              {"Caption", ""},
                                              {"IsVisible", "True"}});
}

bool White(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

// The top-left corner of the page's white sheet in `area`: where the first row whose white runs on for
// 600 pixels begins; none when there is none.
std::optional<QPoint> SheetCorner(const QImage& shot, const QRect& area) {
    const QRect r = area.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            int end = x;
            while (end <= r.right() && White(shot.pixel(end, y)))
                ++end;
            if (end - x >= 600)
                return QPoint(x, y);
            x = end;
        }
    return std::nullopt;
}

} // namespace

TEST(FillwrightFacesOnScreen, ATypedValueStandsInsideItsFieldsWholeFrame) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    // The field as the designer writes a one-line text box: 121 by 21 pixels, framed, Arial 10.
    const std::string compiled = fixture::CompileForm({fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))});
    const QString form = PlaceForm(home.path(), compiled, "Faces.kwf");
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    const auto main = WaitForWindow(x, "Faces.kwf");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    QLine top;
    ASSERT_TRUE(WaitUntil([&] { return !(top = GreyRun(x.Shot(), main->rect, 110)).isNull(); }, 15000))
        << "no field on the screen\n" << SaveShot(x);
    x.Click(QPoint(top.x1() + 30, top.y1() + 10));
    x.Type("Hgy");
    // Once the value shows, the frame's lower line is the next grey row of the field's width below its top.
    QImage shot;
    QLine bottom;
    const QRect below(top.x1(), top.y1() + 1, top.dx() + 1, 40);
    const auto ink = [&](int y) {
        for (int x0 = top.x1() + 1; x0 < top.x2(); ++x0)
            if (qGray(shot.pixel(x0, y)) < 80)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            shot = x.Shot();
            bottom = GreyRun(shot, below, top.dx() + 1);
            if (bottom.isNull())
                return false;
            for (int y = top.y1() + 1; y < bottom.y1(); ++y)
                if (ink(y))
                    return true;
            return false;
        },
        10000))
        << "no typed value inside a whole frame\n" << SaveShot(x);
    EXPECT_GE(bottom.y1() - top.y1(), 18) << SaveShot(x);
    for (int y = top.y1(); y <= bottom.y1(); ++y) {
        EXPECT_TRUE(Grey(shot.pixel(top.x1(), y))) << "the left line at " << y << "\n" << SaveShot(x);
        EXPECT_TRUE(Grey(shot.pixel(top.x2(), y))) << "the right line at " << y << "\n" << SaveShot(x);
    }
    EXPECT_FALSE(ink(top.y1() + 1)) << "the value touches the upper line\n" << SaveShot(x);
    EXPECT_FALSE(ink(bottom.y1() - 1)) << "the value sits on the lower line\n" << SaveShot(x);
    CloseWithoutSaving(x, *main, fillwright);
}

TEST(FillwrightFacesOnScreen, ASignatureDrawnWithThePenStandsOnTheLineTheAreaShowed) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    const std::string compiled = fixture::CompileForm({fixture::PageText(SignatureArea())});
    const QString form = PlaceForm(home.path(), compiled, "Signing.kwf");
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    const auto main = WaitForWindow(x, "Signing.kwf");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    QLine line;
    ASSERT_TRUE(WaitUntil([&] { return !(line = InkRun(x.Shot(), main->rect, 140, 160)).isNull(); }, 15000))
        << "no signature line on the screen\n" << SaveShot(x);
    // The area above the line, where the signature goes: blank before signing.
    const QRect above(line.x1() - 10, line.y1() - 30, line.dx() + 21, 28);
    x.Click(QPoint(line.x1() + 75, line.y1() - 15));
    const auto pad = WaitForWindow(x, "Pen Signature Screen");
    ASSERT_TRUE(pad) << SaveShot(x) << "\n" << x.Tree().toStdString();
    // A stroke down to the right over the drawing pad, then Submit.
    const QPoint from = pad->rect.topLeft() + QPoint(60, 110), to = pad->rect.topLeft() + QPoint(420, 270);
    QStringList stroke{"mousemove", "--sync", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    for (int i = 1; i <= 6; ++i) { // in steps a moment apart, as a hand moves: each one widens the strokes' bounds
        const QPoint p = from + (to - from) * i / 6;
        stroke << "sleep" << "0.05" << "mousemove" << "--sync" << QString::number(p.x()) << QString::number(p.y());
    }
    x.Xdo(stroke << "mouseup" << "1");
    x.Click(pad->rect.topLeft() + QPoint(600, 65));
    ASSERT_TRUE(WaitForNoWindow(x, "Pen Signature Screen", 10000)) << SaveShot(x);
    QImage shot;
    const auto inkAbove = [&] {
        for (int y = above.top(); y <= above.bottom(); ++y)
            for (int x0 = above.left(); x0 <= above.right(); ++x0)
                if (Ink(shot.pixel(x0, y)))
                    return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(
        [&] {
            shot = x.Shot();
            return inkAbove();
        },
        10000))
        << "the signature does not show in its area\n" << SaveShot(x);
    const QLine after = InkRun(shot, QRect(line.x1() - 10, line.y1() - 2, line.dx() + 21, 5), 140, 170);
    EXPECT_FALSE(after.isNull()) << "the signed area lost its line\n" << SaveShot(x);
    CloseWithoutSaving(x, *main, fillwright);
}

// The list of a drop-down of four entries, opened by its button, is four rows high: the frame follows the
// last entry with no empty row above it.
TEST(FillwrightFacesOnScreen, ADropDownsListIsAsHighAsItsEntries) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder compileFolder, home;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(compileFolder.str() + "/");
    // At (40, 80), 121 by 21, its button the 18 pixels at its right end.
    const std::string compiled = fixture::CompileForm({fixture::PageText(fixture::DropDown(1, "Red|Green|Blue|Grey"))});
    const QString form = PlaceForm(home.path(), compiled, "Colours.kwf");
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, home.path());
    Answer(x, "Adjustment for the vision-impaired.", "alt+n");
    Answer(x, "Option Declined.", "Return");
    const auto main = WaitForWindow(x, "Colours.kwf");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << fillwright.output().toStdString();
    std::optional<QPoint> sheet;
    ASSERT_TRUE(WaitUntil([&] { return (sheet = SheetCorner(x.Shot(), main->rect)).has_value(); }, 15000))
        << "no page on the screen\n" << SaveShot(x);
    x.Click(*sheet + QPoint(40 + 121 - 9, 80 + 10));
    // Under the field: its entries at the left, and a column on the right that only the frame crosses.
    const QPoint list = *sheet + QPoint(40, 80 + 21);
    struct Rows {
        std::vector<std::pair<int, int>> entries; // the first and the last row of each entry's letters
        int bottom = -1;                          // the row of the frame under them
    };
    const auto rows = [&](const QImage& shot) {
        Rows found;
        for (int y = list.y() + 3; y < list.y() + 300 && found.bottom < 0; ++y) {
            if (!White(shot.pixel(list.x() + 100, y))) {
                found.bottom = y;
                break;
            }
            bool ink = false;
            for (int x0 = list.x() + 2; x0 < list.x() + 60 && !ink; ++x0)
                ink = Ink(shot.pixel(x0, y));
            if (!ink)
                continue;
            if (!found.entries.empty() && found.entries.back().second == y - 1)
                found.entries.back().second = y;
            else
                found.entries.emplace_back(y, y);
        }
        return found;
    };
    Rows shown;
    ASSERT_TRUE(WaitUntil([&] { return (shown = rows(x.Shot())).entries.size() == 4 && shown.bottom > 0; }, 10000))
        << "no list of four entries under the field\n" << SaveShot(x);
    const int pitch = (shown.entries[3].first - shown.entries[0].first) / 3;
    EXPECT_LE(shown.bottom - shown.entries[3].first, pitch + 3)
        << "room for another row under the last entry (rows " << pitch << " pixels apart)\n" << SaveShot(x);
    CloseWithoutSaving(x, *main, fillwright);
}
