/*
 * Builds the voice-signature field, fills it from an element's values and divides its width
 * between label and button. Show binds the values before it calls SetBackColor, which writes to
 * the bound values. A resize works out the layout in twips, starting from the previous layout, and
 * turns it into pixels for the two child widgets.
 */
#include "reader/elements/AudioSign.h"

#include "reader/elements/ShownFamily.h"
#include "reader/elements/ShownValues.h"

#include "common/text/Text.h"

#include <cmath>

namespace reader {

namespace {

constexpr double kTwipsPerPixel = 15;

// Halves round away from zero: 37.5 twips are 2.5 pixels and give 3.
int Pixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

} // namespace

AudioSignLayout AudioSignLayout::For(double width, const AudioSignLayout& before) {
    AudioSignLayout l = before;
    if (width == 1500)
        return l;
    // Label, 15-twip gap and button add up to the width: 3000 gives a label of 2400 and a button
    // of 585 at 2415.
    const double share = width > 1500 ? 0.8 : 0.5;
    l.labelWidth = share * width;
    l.buttonLeft = l.labelWidth + 15;
    l.buttonWidth = (1 - share) * width - 15;
    return l;
}

AudioSign::AudioSign(QWidget* parent) : QWidget(parent) {
    QPalette face = palette();
    face.setColor(QPalette::Window, common::ColorFromOle(0x808080));
    setPalette(face);
    setAutoFillBackground(true);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setWordWrap(true);
    lblMessage->setAutoFillBackground(true);
    lblMessage->setBackgroundRole(QPalette::Base);
    cmdGO = new QPushButton(this);
    cmdGO->setObjectName("cmdGO");
    QPalette blue = cmdGO->palette();
    // OLE colours hold blue in the high byte, so 0xFF0000 is blue, not red.
    blue.setColor(QPalette::Button, common::ColorFromOle(0xFF0000));
    cmdGO->setPalette(blue);
    connect(cmdGO, &QPushButton::clicked, this, &AudioSign::Click);
    setFocusPolicy(Qt::StrongFocus);
    resize(1005 / 15, 360 / 15);
}

void AudioSign::SetBackColor(long long ole) {
    Values().BackColor = ole; // for the page text; the face keeps its own colours
}

void AudioSign::resizeEvent(QResizeEvent*) {
    const double height = this->height() * kTwipsPerPixel;
    // At 100 pixels (1500 twips) the previous layout stays, so the result there depends on the
    // size before.
    layout_ = AudioSignLayout::For(width() * kTwipsPerPixel, layout_);
    lblMessage->setGeometry(1, 1, Pixels(layout_.labelWidth), Pixels(height - 30));
    cmdGO->setGeometry(Pixels(layout_.buttonLeft), 1, Pixels(layout_.buttonWidth), Pixels(height - 15));
}

void AudioSign::Show(common::page::AudioSignBoxValues& v, float zoom) {
    values_.Bind(v);
    setGeometry(ScaledBox(v, zoom));
    SetBackColor(v.BackColor);
    IsSigned = v.IsSigned;
    IsSaved = v.IsSaved;
    SetMessageFont(ShownFont(v, zoom));
    // Reads the font back from the label, so it has to follow SetMessageFont.
    KeepShownFamily(v, MessageFont());
    AudioSignature = v.AudioSignature;
    MessageToBeRead = Displayed(v.MessageToBeRead);
    SetText(Displayed(v.Text));
}

} // namespace reader
