#pragma once
// The design-time push-button and audio-signature controls. The audio-signature control only carries
// the signature's settings; it records and plays nothing in the designer.
#include "designer/elements/DesignControl.h"
#include "designer/elements/FaceLabel.h"
#include "designer/elements/FieldValues.h"

#include "common/page/Values.h"

#include <QPushButton>
#include <string>

namespace designer {

class AXButton : public DesignControl {
public:
    explicit AXButton(QWidget* parent);
    QPushButton* bttn;

    bool IsVisible = false;
    int ShouldHide = 0, FixedPosition = 0, TabOrder = 0;
    std::string Formula, Purpose;

    int Appearance() const { return appearance_; }
    void SetAppearance(int v) { appearance_ = v; }
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long v);
    std::string FontName() const;
    void SetFontName(const std::string& v);
    bool FontItalic() const { return bttn->font().italic(); }
    void SetFontItalic(bool v);
    bool FontBold() const { return bttn->font().bold(); }
    void SetFontBold(bool v);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float v);
    bool FontStrikethru() const { return bttn->font().strikeOut(); }
    void SetFontStrikethru(bool v);
    bool FontUnderline() const { return bttn->font().underline(); }
    void SetFontUnderline(bool v);
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& v);

protected:
    void LayoutFace(int w, int h) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int appearance_ = 1;
    long long backColor_ = kSysButtonFace;
    float fontSize_ = 8;
    std::string caption_;
};

class AudioSign : public DesignControl, public FieldValues<common::page::AudioSignBoxValues> {
public:
    explicit AudioSign(QWidget* parent);
    FaceLabel* lblMessage;
    QPushButton* cmdGO;

    bool Enabled = false;

    // Shows `v` on the face: the values the box is bound to, or those they are about to take.
    void ShowFace(const common::page::AudioSignBoxValues& v);
    void SetFieldName(const std::string& name) { Values().FieldName = name; } // kept as given
    int LockFields() const { return Int(values_->LockFields); }
    const std::string& AudioSignature() const { return values_->AudioSignature; }
    long long BackColor() const { return values_->BackColor; }
    const std::string& Text() const { return values_->Text; }
    void SetText(const std::string& v);

    std::string FontName() const { return lblMessage->FontName(); }
    void SetFontName(const std::string& v) { lblMessage->SetFontName(v); }
    double FontSize() const { return lblMessage->FontSize(); }
    void SetFontSize(double v) { lblMessage->SetFontSize(v); }
    bool FontBold() const { return lblMessage->FontBold(); }
    void SetFontBold(bool v) { lblMessage->SetFontBold(v); }
    bool FontItalic() const { return lblMessage->FontItalic(); }
    void SetFontItalic(bool v) { lblMessage->SetFontItalic(v); }
    bool FontUnderline() const { return lblMessage->FontUnderline(); }
    void SetFontUnderline(bool v) { lblMessage->SetFontUnderline(v); }
    bool FontStrikethrough() const { return lblMessage->FontStrikethrough(); }
    void SetFontStrikethrough(bool v) { lblMessage->SetFontStrikethrough(v); }
    void Refresh() { lblMessage->repaint(); }

protected:
    void LayoutFace(int w, int h) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace designer
