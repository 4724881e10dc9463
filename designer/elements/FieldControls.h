#pragma once
// The design-time field controls: look-alikes of the reader's data-entry controls built from labels and
// shapes only. Stored values are plain members; face values live in the face and are read back from it.
#include "designer/elements/BoundControl.h"
#include "designer/elements/DesignControl.h"
#include "designer/elements/FaceLabel.h"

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

class AXTextBox : public FaceFontControl {
public:
    explicit AXTextBox(QWidget* parent);

    bool IsVisible = false;
    std::string Sec508Refs, ConcealChar, TipText, TableName, FieldType, Database;
    int PrintBorder = 0, DecimalPlaces = 0, MaxNumOfChars = 0, CanStretch = 0, IsReadOnly = 0, TabOrder = 0,
        IsRepeatingField = 0, RowNumber = 0, IsMandatory = 0;
    bool IsMultiLine = false;

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name); // the field-name rule, with its messages

    int Appearance() const { return axText->Appearance(); }
    void SetAppearance(int v) { axText->SetAppearance(v); }
    int Alignment() const { return axText->Alignment(); }
    void SetAlignment(int v) { axText->SetAlignment(v); }
    int BorderStyle() const { return axText->BorderStyle(); }
    void SetBorderStyle(int v) { axText->SetBorderStyle(v); }
    const std::string& Text() const { return axText->Text(); }
    void SetText(const std::string& v);
    long long BackColor() const { return axText->BackColor(); }
    void SetBackColor(long long v) { axText->SetBackColor(v); }

protected:
    void LayoutFace(int w, int h) override;

private:
    std::string fieldName_;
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

class AXCombo : public FaceFontControl {
public:
    explicit AXCombo(QWidget* parent);
    QLabel* axImage;

    bool IsVisible = false;
    std::string Sec508Refs, PressButton, TipText, TableName, FieldType, List;
    int SelectValue = 0, PrintBorder = 0, WhichValue = 0, DecimalPlaces = 0, IsMandatory = 0, TabOrder = 0,
        IsRepeatingField = 0, RowNumber = 0, Style = 0;

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    int Appearance() const { return axText->Appearance(); }
    void SetAppearance(int v) { axText->SetAppearance(v); }
    const std::string& Text() const { return axText->Text(); }
    void SetText(const std::string& v);
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long v);

    // The press and release of the arrow: the release lists the choices in a message box.
    void ArrowPressed();
    void ArrowReleased();

protected:
    void LayoutFace(int w, int h) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string fieldName_;
    long long backColor_ = 0x00FFFFFF;
};

class AXCheckBox : public DesignControl {
public:
    explicit AXCheckBox(QWidget* parent);
    QLabel* pctCheck;

    bool IsVisible = false;
    std::string Sec508Refs, TableName, FieldType, OptionGroup;
    int TabOrder = 0, IsRepeatingField = 0, RowNumber = 0, IsMandatory = 0;

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    int Appearance() const { return appearance_; }
    void SetAppearance(int v);
    // Stored as given ("0" for a new control); the box shows its cross unless the value is 0.
    const std::string& Value() const { return value_; }
    void SetValue(const std::string& v);
    bool Checked() const;
    int FillStyle() const { return Checked() ? 7 : 1; }
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long v);

protected:
    void LayoutFace(int w, int h) override;

private:
    void Repaint();
    std::string fieldName_, value_ = "0";
    int appearance_ = 0;
    long long backColor_ = kSysWindow;
};

} // namespace designer
