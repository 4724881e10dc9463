#pragma once
// The design-time field controls: look-alikes of the reader's data-entry controls built from labels and
// shapes only. Each shows its element's values (see FieldValues); the face shows them and the font
// size the face rounds is read back from it.
#include "designer/controls/BoundControl.h"
#include "designer/controls/DesignControl.h"
#include "designer/elements/FaceLabel.h"
#include "designer/elements/FieldValues.h"

#include "common/text/ValueRules.h"
#include "common/page/Values.h"

#include <string>

namespace designer {

// Face font members shared by the controls whose face is one label.
class FaceFontControl : public DesignControl {
public:
    explicit FaceFontControl(QWidget* parent);
    FaceLabel* axText;

    std::string FontName() const { return axText->FontName(); }
    void SetFontName(const std::string& v) { axText->SetFontName(v); }
    double FontSize() const { return axText->FontSize(); }
    void SetFontSize(double v) { axText->SetFontSize(v); }
    bool FontBold() const { return axText->FontBold(); }
    void SetFontBold(bool v) { axText->SetFontBold(v); }
    bool FontItalic() const { return axText->FontItalic(); }
    void SetFontItalic(bool v) { axText->SetFontItalic(v); }
    bool FontUnderline() const { return axText->FontUnderline(); }
    void SetFontUnderline(bool v) { axText->SetFontUnderline(v); }
    bool FontStrikethrough() const { return axText->FontStrikethrough(); }
    void SetFontStrikethrough(bool v) { axText->SetFontStrikethrough(v); }
    long long ForeColor() const { return axText->ForeColor(); }
    void SetForeColor(long long v) { axText->SetForeColor(v); }
};

class AXTextBox : public FaceFontControl, public FieldValues<common::page::TextBoxValues> {
public:
    explicit AXTextBox(QWidget* parent);

    std::string Database;
    bool IsMultiLine = false;

    // Shows `v` on the face: the values the box is bound to, or those they are about to take.
    void ShowFace(const common::page::TextBoxValues& v);
    void SetFieldName(const std::string& name); // the field-name rule, with its messages

    int Appearance() const { return Int(Values().Appearance); }
    int Alignment() const { return Int(Values().Alignment); }
    int BorderStyle() const { return Int(Values().BorderStyle); }
    const std::string& Text() const { return Values().Text; }
    void SetText(const std::string& v);
    long long BackColor() const { return Values().BackColor; }

protected:
    void LayoutFace(int w, int h) override;
};

// Shows its label box's values (Show binds it to them); its setters change the values and the face.
class AXLabel : public FaceFontControl, public BoundControl<common::page::LabelBoxValues> {
public:
    explicit AXLabel(QWidget* parent);
    // The face is as wide as the width's magnitude.
    void Show(common::page::LabelBoxValues& v);

    bool IsVisible() const { return Values().IsVisible; }
    // Kept in the values; the face does not change with it.
    int Appearance() const { return static_cast<int>(Values().Appearance); }
    void SetAppearance(int v) { Values().Appearance = v; }

    int Alignment() const { return static_cast<int>(Values().Alignment); }
    void SetAlignment(int v);
    int BorderStyle() const { return static_cast<int>(Values().BorderStyle); }
    void SetBorderStyle(int v);
    const std::string& Caption() const { return Values().Text; }
    void SetCaption(const std::string& v);
    long long BackColor() const { return Values().BackColor; }
    void SetBackColor(long long v);
    long long ForeColor() const { return Values().FontColor; }
    void SetForeColor(long long v);
    // The face keeps the size to four places, which the values take back.
    void SetFontName(const std::string& v);
    void SetFontSize(double v);
    void SetFontBold(bool v);
    void SetFontItalic(bool v);
    void SetFontUnderline(bool v);
    void SetFontStrikethrough(bool v);

protected:
    void LayoutFace(int w, int h) override;
};

class AXCombo : public FaceFontControl, public FieldValues<common::page::DropDownBoxValues> {
public:
    explicit AXCombo(QWidget* parent);
    QLabel* axImage;

    // Shows `v` on the face: the values the box is bound to, or those they are about to take. A
    // default item that is no 16-bit number is refused (common::ValueError) before anything is shown.
    void ShowFace(const common::page::DropDownBoxValues& v);
    void SetFieldName(const std::string& name);

    const std::string& List() const { return Values().List; }
    int Style() const { return Int(Values().Style); }
    int SelectValue() const { return common::RoundedInt16(Values().SelectValue); }
    int Appearance() const { return Int(Values().Appearance); }
    const std::string& Text() const { return Values().Text; }
    void SetText(const std::string& v);
    long long BackColor() const { return Values().BackColor; }

    // The press and release of the arrow: the release lists the choices in a message box.
    void ArrowPressed();
    void ArrowReleased();

protected:
    void LayoutFace(int w, int h) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowBackColor(long long v);
};

// The check box's face: the box in its colour, the cross-hatch when ticked, and around them its border.
// It is drawn as it is painted, only where it shows, so that a box takes no more memory however large
// a page makes it.
class CheckFace : public QWidget {
public:
    explicit CheckFace(QWidget* parent);
    void Show(const QColor& back, bool ticked, bool inset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor back_;
    bool ticked_ = false;
    bool inset_ = false;
};

class AXCheckBox : public DesignControl, public FieldValues<common::page::CheckBoxValues> {
public:
    explicit AXCheckBox(QWidget* parent);
    CheckFace* pctCheck;

    // Shows `v` on the face: the values the box is bound to, or those they are about to take.
    void ShowFace(const common::page::CheckBoxValues& v);
    void SetFieldName(const std::string& name);

    const std::string& OptionGroup() const { return Values().OptionGroup; }
    int Appearance() const { return Int(Values().Appearance); }
    // The box shows its cross unless the value is 0.
    long long Value() const { return Values().Value; }
    bool Checked() const { return Values().Value != 0; }
    int FillStyle() const { return Checked() ? 7 : 1; }
    long long BackColor() const { return Values().BackColor; }

protected:
    void LayoutFace(int w, int h) override;

private:
    void Repaint(const common::page::CheckBoxValues& v);
};

} // namespace designer
