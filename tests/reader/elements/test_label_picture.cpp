// A label that shows again what it showed before is shown from a picture of it: over any ground, in
// any look, the picture shows the pixels the label draws, and a label whose look changed is never
// shown from the picture of its last look.
#include "reader/elements/Elements.h"
#include "reader/elements/frmDesign.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace reader;

namespace {

// A ground of every shade under the label, as a page's picture would be.
class Ground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), height());
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.5, QColor(40, 120, 200));
        g.setColorAt(1, Qt::black);
        p.fillRect(rect(), g);
    }
};

common::page::LabelBoxValues Caption() {
    return {.Left = 10, .Top = 10, .Width = 150, .Height = 60, .FontName = "Sans", .FontSize = 10,
            .Text = "Name of the applicant", .FontColor = 0x000080};
}

using Edit = std::function<void(common::page::LabelBoxValues&)>;

struct Case {
    const char* name;
    Edit first;  // the look shown twice, the second time from its picture
    Edit second; // the look it then changes to
};

class LabelPicture : public ::testing::Test {
protected:
    void SetUp() override {
        LabelControl::ForgetPictures();
        ground.resize(200, 100);
        label = new LabelControl(&ground);
        ground.show();
    }
    void TearDown() override { LabelControl::ForgetPictures(); }
    void Show(common::page::LabelBoxValues& v) {
        values = v;
        label->Show(values, 1.0f);
    }
    // What the ground and its label show now.
    QImage Shot() { return ground.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // What the label draws of its look when no picture of it is kept.
    QImage Straight() {
        LabelControl::ForgetPictures();
        return Shot();
    }

    Ground ground;
    LabelControl* label = nullptr;
    common::page::LabelBoxValues values;
};

TEST_F(LabelPicture, ALabelShownAgainShowsWhatItDrawsAndNoLookBeforeIt) {
    const std::vector<Case> cases = {
        {"a plain caption", [](auto&) {}, [](auto& v) { v.Text = "Name of the employer"; }},
        {"wrapped and right-aligned",
         [](auto& v) { v.Text = "A caption long enough to wrap on three lines"; },
         [](auto& v) {
             v.Text = "A caption long enough to wrap on three lines";
             v.Alignment = 1;
         }},
        {"in another colour", [](auto&) {}, [](auto& v) { v.FontColor = 0x00C000; }},
        {"in another font", [](auto&) {}, [](auto& v) { v.FontBold = true; }},
        {"narrower", [](auto&) {}, [](auto& v) { v.Width = 90; }},
        {"filled and framed, then another fill",
         [](auto& v) {
             v.Appearance = 1;
             v.BackColor = 0xE0FFFF;
             v.BorderStyle = 1;
         },
         [](auto& v) {
             v.Appearance = 1;
             v.BackColor = 0xFFE0E0;
             v.BorderStyle = 1;
         }},
        {"filled, then clear",
         [](auto& v) {
             v.Appearance = 1;
             v.BackColor = 0xE0FFFF;
         },
         [](auto&) {}},
    };
    for (const Case& c : cases) {
        common::page::LabelBoxValues first = Caption(), second = Caption();
        c.first(first);
        c.second(second);
        Show(first);
        const QImage drawn = Straight();
        EXPECT_TRUE(Shot() == drawn) << c.name << ": the picture made";
        EXPECT_TRUE(Shot() == drawn) << c.name << ": the picture kept";
        Show(second);
        const QImage changed = Shot(), again = Shot();
        const QImage truth = Straight();
        EXPECT_FALSE(truth == drawn) << c.name << ": the case changes nothing";
        EXPECT_TRUE(changed == truth) << c.name << ": shown after the change";
        EXPECT_TRUE(again == truth) << c.name << ": shown again after the change";
        LabelControl::ForgetPictures();
    }
}

} // namespace
