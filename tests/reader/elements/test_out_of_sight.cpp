// Controls that a page shows out of sight, below what its scroll area shows or beyond the page, are
// painted once they come into sight; what is read back is what the window really shows, not a fresh
// rendering of the widgets.
#include "reader/elements/Elements.h"
#include "reader/elements/frmDesign.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace reader;

namespace {

QImage Shown(QWidget& window) {
    QApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour the window shows in the middle of `control`, by name.
std::string MiddleOf(QWidget& window, const QWidget& control) {
    const QPoint middle = control.mapTo(&window, control.rect().center());
    const QImage shown = Shown(window);
    if (!shown.rect().contains(middle))
        return "out of the window";
    return shown.pixelColor(middle).name().toStdString();
}

TEST(OutOfSight, ControlsShownOutOfSightArePaintedWhenTheyComeIntoSight) {
    QScrollArea area;
    area.resize(300, 200);
    auto* surface = new frmDesign;
    surface->resize(400, 2000);
    area.setWidget(surface);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QApplication::processEvents();

    // Built while the window shows, as a page is: one box in sight, one far below it, one beyond the
    // page's own edge until the page grows.
    CheckBoxes boxes(*surface);
    auto box = [&](int top, long long ole) {
        common::page::CheckBoxValues v;
        v.Left = 20;
        v.Top = top;
        v.Width = 40;
        v.Height = 40;
        v.BackColor = ole;
        return boxes.Add(0, v)->vbControl;
    };
    const std::string blue = "#0000ff", green = "#00ff00", red = "#ff0000";
    AXCheckBox* near = box(20, 0xFF0000);
    AXCheckBox* below = box(1500, 0x00FF00);
    AXCheckBox* beyond = box(2100, 0x0000FF);
    EXPECT_EQ(MiddleOf(area, *near), blue);

    area.verticalScrollBar()->setValue(1450);
    EXPECT_EQ(MiddleOf(area, *below), green);

    surface->resize(400, 2400);
    QApplication::processEvents();
    area.verticalScrollBar()->setValue(2050);
    EXPECT_EQ(MiddleOf(area, *beyond), red);

    area.verticalScrollBar()->setValue(0);
    EXPECT_EQ(MiddleOf(area, *near), blue);
}

} // namespace
