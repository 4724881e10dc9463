#pragma once
// The drop-down field: a caption that shows the value at rest, an edit box that takes its place while
// the field has the focus, and a button picture that opens the surface's shared list. Entries of the
// list may carry a hidden code ("code:=text"): the list shows the text, SelectValue keeps the entry.
#include "reader/elements/BoundValues.h"
#include "reader/elements/ShownValues.h"

#include "common/page/Values.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace reader {

struct Session;

class AXCombo : public QWidget {
    Q_OBJECT
public:
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit AXCombo(Session& session, QWidget* parent = nullptr);

    // The element's values that the field shows, bound by Show. The names, table, type, flags, tip
    // and the picked entry below are read from them; a pick and a command change them there.
    void Bind(common::page::DropDownBoxValues& v) { values_.Bind(v); }
    bool IsBound() const { return values_.IsBound(); }
    common::page::DropDownBoxValues& Values() const { return values_.Edit(); }
    QString FieldName() const { return Displayed(values_->FieldName); }
    QString TableName() const { return Displayed(values_->TableName); }
    QString FieldType() const { return Displayed(values_->FieldType); }
    QString Sec508Refs() const { return Displayed(values_->Sec508Refs); }
    QString SelectValue() const { return Displayed(values_->SelectValue); }
    QString PressButton() const { return Displayed(values_->PressButton); }
    QString TipText() const { return Displayed(values_->TipText); }
    int Style() const { return static_cast<int>(values_->Style); }
    int RowNumber() const { return static_cast<int>(values_->RowNumber); }
    int IsRepeatingField() const { return static_cast<int>(values_->IsRepeatingField); }
    int IsMandatory() const { return static_cast<int>(values_->IsMandatory); }
    int DecimalPlaces() const { return static_cast<int>(values_->DecimalPlaces); }
    int TabOrder() const { return static_cast<int>(values_->TabIndex); }
    void SetTabOrder(int n) { Values().TabIndex = n; }
    int WhichValue() const { return static_cast<int>(values_->WhichValue); }
    int PrintBorder() const { return static_cast<int>(values_->PrintBorder); }
    int Appearance() const { return static_cast<int>(values_->Appearance); }

    QString Text() const { return txtEdit->text(); }
    void SetText(const QString& text);
    QString List() const { return list_; }
    void SetList(const QString& list) { list_ = list; }
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);
    long long ForeColor() const { return foreColor_; }
    void SetForeColor(long long ole);
    QString FontName() const { return txtEdit->font().family(); }
    void SetFontName(const QString& name);
    double FontSize() const { return txtEdit->font().pointSizeF(); }
    void SetFontSize(double points);
    bool FontBold() const { return txtEdit->font().bold(); }
    bool FontItalic() const { return txtEdit->font().italic(); }
    bool FontUnderline() const { return txtEdit->font().underline(); }
    bool FontStrikethrough() const { return txtEdit->font().strikeOut(); }
    void SetFontStyle(bool bold, bool italic, bool underline, bool strike);
    void ApplyPlaceholder();
    void ClearPlaceholderOnPress();
    // Binds the field to `v` and shows them; old documents' numeric type codes become their letters
    // in `v`, as the page is saved with them.
    void Show(common::page::DropDownBoxValues& v, float zoom);

    // The entries as the list shows them, after removing one final "|" from List.
    QStringList ShownEntries();
    // The shown text of one raw entry: everything after its first ":=".
    static QString ShownText(const QString& entry);
    // A choice from the list: the shown text becomes the value, the raw entry SelectValue.
    void Choose(int entry);
    // The checks of leaving the field (the "Unable to format" box on failure).
    void Validate();

    QLineEdit* txtEdit = nullptr;
    QLabel* lblCaption = nullptr;
    QLabel* pctButton = nullptr;

signals:
    void FocusIn();
    void ButtonPressed(); // the button picture was pressed: open or close the list
    void KeyDownEvent(int keyCode, int shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void focusInEvent(QFocusEvent*) override;

private:
    Session& session_;
    bool TypeCharacter(QChar c);
    void Step(bool down);
    void ShowEditing(bool editing);

    BoundValues<common::page::DropDownBoxValues> values_;
    QString list_;
    long long backColor_ = 0xFFFFFF, foreColor_ = 0;
    int cursor_ = 0;
};

} // namespace reader
