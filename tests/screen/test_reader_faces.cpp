// Fillwright's fields as a person sees them on the screen: a one-line text field clicked into and typed in
// shows its whole frame, and the typed value stands inside it clear of its lower line.
#include "tests/screen/Screen.h"

#include "tests/reader/document/FormFixture.h"

#include <QDir>
#include <QFile>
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
