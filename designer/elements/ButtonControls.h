/*
 * Most accessors here read and write through Values(), the element values a control is bound to,
 * so an edit made through the control lands in the element's values with no copying step. Binding
 * therefore comes first: AXButton does it in Show, while AudioSign is bound with Bind before
 * ShowFace draws it. The font of the signature box is the exception, since it is asked of and
 * given to the label on its face.
 */
#pragma once
// The design-time push-button and audio-signature controls. The audio-signature control only carries
// the signature's settings; it records and plays nothing in the designer.
#include "designer/controls/BoundControl.h"
#include "designer/controls/DesignControl.h"
#include "designer/elements/FaceLabel.h"
#include "designer/elements/FieldValues.h"

#include "common/page/Values.h"

#include "common/page/Values.h"

#include <QPushButton>
#include <string>

namespace designer {

// Shows its push button's values (Show binds it to them); its setters change the values and the face.
class AXButton : public DesignControl, public BoundControl<common::page::PushButtonValues> {
public:
    explicit AXButton(QWidget* parent);
    QPushButton* bttn;
    // The reference is not const because later setters write into `v`, which must stay alive as
    // long as the control is bound to it. PushButton's destructor lets go of the control for that
    // reason.
    void Show(common::page::PushButtonValues& v);

    bool IsVisible() const { return Values().IsVisible; }
    int ShouldHide() const { return static_cast<int>(Values().ShouldHide); }
    int FixedPosition() const { return static_cast<int>(Values().FixedPosition); }
    int TabOrder() const { return static_cast<int>(Values().TabIndex); }
    // Writes the bound value alone; no redraw follows from this call.
    void SetTabOrder(int v) { Values().TabIndex = v; }
    // This refers into the bound values, so copy the string before changing the field or binding
    // the control to another element.
    const std::string& Formula() const { return Values().Formula; }
    const std::string& Purpose() const { return Values().Purpose; }

    int Appearance() const { return static_cast<int>(Values().Appearance); }
    void SetAppearance(int v) { Values().Appearance = v; }
    long long BackColor() const { return Values().BackColor; }
    void SetBackColor(long long v);
    const std::string& FontName() const { return Values().FontName; }
    void SetFontName(const std::string& v);
    bool FontItalic() const { return Values().FontItalic; }
    void SetFontItalic(bool v);
    bool FontBold() const { return Values().FontBold; }
    void SetFontBold(bool v);
    float FontSize() const { return Values().FontSize; }
    void SetFontSize(float v);
    bool FontStrikethru() const { return Values().FontStrikethrough; }
    bool FontUnderline() const { return Values().FontUnderline; }
    void SetFontUnderline(bool v);
    const std::string& Caption() const { return Values().Text; }
    void SetCaption(const std::string& v);

protected:
    void LayoutFace(int w, int h) override;
    // Qt calls this before the watched object handles the event; returning true keeps the event
    // from that object.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowColour();
    void ShowFont();
};

// Field name, text and back colour sit in the bound values, but the font sits in lblMessage. That
// is why TakeBack for AudioSignBox calls TakeFontSize on this control.
class AudioSign : public DesignControl, public FieldValues<common::page::AudioSignBoxValues> {
public:
    explicit AudioSign(QWidget* parent);
    FaceLabel* lblMessage;
    QPushButton* cmdGO;

    // Held by the control itself, not read through Values().
    bool Enabled = false;

    // Shows `v` on the face: the values the box is bound to, or those they are about to take.
    void ShowFace(const common::page::AudioSignBoxValues& v);
    void SetFieldName(const std::string& name) { Values().FieldName = name; } // kept as given
    int LockFields() const { return Int(Values().LockFields); }
    const std::string& AudioSignature() const { return Values().AudioSignature; }
    long long BackColor() const { return Values().BackColor; }
    const std::string& Text() const { return Values().Text; }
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
    // repaint() draws before it returns, where update() would wait for the event loop.
    void Refresh() { lblMessage->repaint(); }

protected:
    void LayoutFace(int w, int h) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace designer
