/*
 * Shows a design-time face through a QLabel while keeping the given values beside it, so they can
 * be read back without loss from Qt's conversions. Setters store the value first and then pass it
 * to Qt; colours and frame go through two shared methods that work from the stored fields. The
 * font name and styles are the exception: they live only in the widget's font.
 */
#include "designer/elements/FaceLabel.h"

#include "common/text/Text.h"

#include <cmath>

namespace designer {

// The stored defaults mean nothing to Qt until they are applied, so the size, colours and frame
// are pushed here once.
FaceLabel::FaceLabel(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = font();
    f.setPointSizeF(fontSize_);
    setFont(f);
    ApplyColours();
    ApplyFrame();
}

// Keeps the original bytes, so Text() returns exactly what was given, and repaints at once instead
// of waiting for the event loop.
void FaceLabel::SetText(const std::string& text) {
    text_ = text;
    setText(common::FromAnsi(text));
    repaint();
}

void FaceLabel::SetBackColor(long long colour) {
    backColor_ = colour;
    ApplyColours();
}
void FaceLabel::SetForeColor(long long colour) {
    foreColor_ = colour;
    ApplyColours();
}
// The back colour stays stored while transparent, and shows again when transparency is turned off.
void FaceLabel::SetTransparent(bool on) {
    transparent_ = on;
    setAutoFillBackground(!on);
    ApplyColours();
}

void FaceLabel::ApplyColours() {
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(backColor_));
    p.setColor(QPalette::WindowText, common::ColorFromOle(foreColor_));
    setPalette(p);
}

void FaceLabel::SetAlignment(int value) {
    alignment_ = value;
    // Any value other than 1 or 2 falls back to left.
    const Qt::Alignment h = value == 1 ? Qt::AlignRight : value == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void FaceLabel::SetBorderStyle(int value) {
    borderStyle_ = value;
    ApplyFrame();
}
void FaceLabel::SetAppearance(int value) {
    appearance_ = value;
    ApplyFrame();
}

// The sunken look wins: with appearance 1 the border style has no effect until the appearance
// changes again.
void FaceLabel::ApplyFrame() {
    if (appearance_ == 1)
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (borderStyle_ == 1)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        setFrameStyle(QFrame::NoFrame);
}

std::string FaceLabel::FontName() const {
    return common::ToAnsi(font().family());
}

void FaceLabel::SetFontName(const std::string& name) {
    QFont f = font();
    f.setFamily(common::FromAnsi(name));
    setFont(f);
}

void FaceLabel::SetFontSize(double points) {
    // Rounds to four decimals, so 8.123456 is kept as 8.1235.
    fontSize_ = std::round(points * 10000.0) / 10000.0;
    QFont f = font();
    // Qt does not accept a point size of 0 or less. The number is still stored and returned, but
    // the shown font keeps its earlier size.
    if (fontSize_ > 0)
        f.setPointSizeF(fontSize_);
    setFont(f);
}

void FaceLabel::SetFontBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}
void FaceLabel::SetFontItalic(bool on) {
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}
void FaceLabel::SetFontUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}
void FaceLabel::SetFontStrikethrough(bool on) {
    QFont f = font();
    f.setStrikeOut(on);
    setFont(f);
}

} // namespace designer
