#include "reader/elements/AudioSign.h"

#include "common/Text.h"

namespace reader {

AudioSign::AudioSign(QWidget* parent) : QWidget(parent) {
    lblMessage = new QLabel(this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setWordWrap(true);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void AudioSign::SetBackColor(long long ole) {
    backColor_ = ole;
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(ole));
    setPalette(p);
}

void AudioSign::resizeEvent(QResizeEvent*) {
    lblMessage->setGeometry(rect());
}

} // namespace reader
