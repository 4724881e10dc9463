#pragma once
// The voice-signature field: a message label and a button that opens the voice recorder, and the
// recorded sound kept as text (one character a byte). Recording itself is the voice recorder's.
#include "common/page/Values.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <string>

namespace reader {

// Where the label and the button stand in a field `width` twips wide; twips throughout. A width of
// exactly 1500 keeps the widths and the button's left of `before`.
struct AudioSignLayout {
    double labelWidth = 690, buttonLeft = 720, buttonWidth = 285;
    static AudioSignLayout For(double width, const AudioSignLayout& before);
};

class AudioSign : public QWidget {
    Q_OBJECT
public:
    explicit AudioSign(QWidget* parent = nullptr);

    std::string AudioSignature; // the recording's bytes
    QString MessageToBeRead, LockFields, FieldName, Sec508Refs, WhichReturn;
    bool IsSigned = false;
    bool IsSaved = false; // signed when the page was loaded: no longer recorded again or cleared
    int IsMandatory = 0, TabOrder = 0;

    QString Text() const { return lblMessage->text(); }
    void SetText(const QString& text) { lblMessage->setText(text); }
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);
    QFont MessageFont() const { return lblMessage->font(); }
    void SetMessageFont(const QFont& f) { lblMessage->setFont(f); }
    const AudioSignLayout& Layout() const { return layout_; }
    // Shows everything but whether the field is visible, which the return it is meant for decides.
    void Show(const common::page::AudioSignBoxValues& v, float zoom);

    QLabel* lblMessage = nullptr;
    QPushButton* cmdGO = nullptr;

signals:
    void Click(); // cmdGO pressed: the page opens the voice recorder for this field

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    long long backColor_ = 0xFFFFFF;
    AudioSignLayout layout_;
};

} // namespace reader
