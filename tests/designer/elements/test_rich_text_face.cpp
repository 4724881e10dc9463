// A rich text box on the canvas shows every run of its text: runs without a colour of their own are
// drawn in the box's dark default, not lost on its white face.
#include "tests/designer/elements/PageFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTextCursor>
#include <QPalette>

using namespace pagetest;

namespace {

// Pixels of a region dark enough to be text in the default colour (red text does not count).
int DarkPixels(const QImage& image, const QRect& region) {
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) < 110)
                ++n;
        }
    return n;
}

// Pixels of a region in a strong red.
int RedPixels(const QImage& image, const QRect& region) {
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 110 && c.blue() < 110)
                ++n;
        }
    return n;
}

class RichTextFace : public PageFixture {};

TEST_F(RichTextFace, UncolouredRunsAreDrawnDarkBesideAColouredOne) {
    surface.resize(400, 300);
    // The designer's main window is grey, and a grey window's palette writes text in white.
    surface.setPalette(QPalette(QColor(128, 128, 128)));
    designer::RichTextBox* box = pc().RichTextBoxes().Add(
        0, {.Left = 10, .Top = 10, .Width = 300, .Height = 120, .BackColor = "16777215",
            .TextRTF = "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}{\\b Order form} \\cf1 please fill "
                       "in\\cf0\\par Second line {\\i italic}.}"});
    ASSERT_TRUE(box);
    designer::RichTextControl& control = surface.rtb()(box->vbIndex());
    control.show();
    const QImage face = control.grab().toImage();
    const int lineHeight = control.fontMetrics().height() + 6;
    // The heading starts the first line; the second paragraph is the line under it.
    EXPECT_GT(DarkPixels(face, QRect(2, 2, 60, lineHeight)), 20) << "the bold heading";
    EXPECT_GT(RedPixels(face, QRect(2, 2, face.width() - 4, lineHeight)), 20) << "the red words";
    EXPECT_GT(DarkPixels(face, QRect(2, 2 + lineHeight, 120, lineHeight)), 20) << "the second line";
}

TEST_F(RichTextFace, ABoxWhoseTextDoesNotFitOpensAtItsFirstLine) {
    surface.resize(400, 300);
    std::string rtf = "{\\rtf1 First line";
    for (int i = 2; i <= 40; ++i)
        rtf += "\\par line " + std::to_string(i);
    rtf += "}";
    designer::RichTextBox* box = pc().RichTextBoxes().Add(
        0, {.Left = 10, .Top = 10, .Width = 300, .Height = 80, .BackColor = "16777215", .TextRTF = rtf});
    ASSERT_TRUE(box);
    designer::RichTextControl& control = surface.rtb()(box->vbIndex());
    surface.show();
    control.show();
    QCoreApplication::processEvents();
    ASSERT_GT(control.editor->verticalScrollBar()->maximum(), 0) << "the text fits: nothing to scroll";
    EXPECT_EQ(control.editor->verticalScrollBar()->value(), 0);
    EXPECT_EQ(control.editor->textCursor().position(), 0);
}

TEST_F(RichTextFace, HiddenTextTakesNoRoomAndIsNoPartOfTheText) {
    designer::RichTextBox* box = pc().RichTextBoxes().Add(
        0, {.Left = 10, .Top = 10, .Width = 300, .Height = 80, .BackColor = "16777215",
            .TextRTF = "{\\rtf1 A{\\v HIDDEN HIDDEN HIDDEN}B}"});
    ASSERT_TRUE(box);
    designer::RichTextControl& control = surface.rtb()(box->vbIndex());
    surface.show();
    control.show();
    QCoreApplication::processEvents();
    QTextCursor cursor(control.editor->document());
    cursor.setPosition(1);
    const int afterA = control.editor->cursorRect(cursor).x();
    cursor.setPosition(2);
    EXPECT_NEAR(control.editor->cursorRect(cursor).x(), afterA, 1) << "the hidden words would take a hundred pixels";
    EXPECT_EQ(control.Text(), "AB");
}

} // namespace
