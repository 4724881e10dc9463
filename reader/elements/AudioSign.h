#pragma once
// The voice-signature field: a message label and the recorded sound kept as text (one character a
// byte). Recording itself is the voice recorder's.
#include <QLabel>
#include <QWidget>
#include <string>

namespace reader {

class AudioSign : public QWidget {
    Q_OBJECT
public:
    explicit AudioSign(QWidget* parent = nullptr);

    std::string AudioSignature; // the recording's bytes
    QString MessageToBeRead, LockFields, FieldName, Sec508Refs, WhichReturn;
    bool IsSigned = false;
    int IsMandatory = 0, TabOrder = 0;

    QString Text() const { return lblMessage->text(); }
    void SetText(const QString& text) { lblMessage->setText(text); }
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);
    QFont MessageFont() const { return lblMessage->font(); }
    void SetMessageFont(const QFont& f) { lblMessage->setFont(f); }

    QLabel* lblMessage;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    long long backColor_ = 0xFFFFFF;
};

} // namespace reader
