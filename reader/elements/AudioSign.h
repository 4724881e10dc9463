#pragma once
// The voice-signature field: a message label and a button that opens the voice recorder, and the
// recorded sound kept as text (one character a byte). Recording itself is the voice recorder's.
#include "reader/elements/FieldValues.h"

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

class AudioSign : public QWidget, public FieldValues<common::page::AudioSignBoxValues> {
    Q_OBJECT
public:
    explicit AudioSign(QWidget* parent = nullptr);

    // What the voice recorder changes while a person signs; written back when the page is saved.
    std::string AudioSignature; // the recording's bytes
    QString MessageToBeRead;
    bool IsSigned = false;
    bool IsSaved = false; // signed when the page was loaded: no longer recorded again or cleared

    // The element's values that the field shows are bound by Show.
    int LockFields() const { return Int(values_->LockFields); }
    int WhichReturn() const { return Int(values_->WhichReturn); }

    QString Text() const { return lblMessage->text(); }
    void SetText(const QString& text) { lblMessage->setText(text); }
    long long BackColor() const { return values_->BackColor; }
    void SetBackColor(long long ole);
    QFont MessageFont() const { return lblMessage->font(); }
    void SetMessageFont(const QFont& f) { lblMessage->setFont(f); }
    const AudioSignLayout& Layout() const { return layout_; }
    // Shows everything but whether the field is visible, which the return it is meant for decides.
    // Binds the field to `v`.
    void Show(common::page::AudioSignBoxValues& v, float zoom);

    QLabel* lblMessage = nullptr;
    QPushButton* cmdGO = nullptr;

signals:
    void Click(); // cmdGO pressed: the page opens the voice recorder for this field

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    AudioSignLayout layout_;
};

} // namespace reader
