#pragma once
// The drop-down field: a caption that shows the value at rest, an edit box that takes its place while
// the field has the focus, and a button picture that opens the surface's shared list. Entries of the
// list may carry a hidden code ("code:=text"): the list shows the text, SelectValue keeps the entry.
#include "reader/elements/FieldValues.h"

#include "common/page/Values.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace reader {

struct Session;

class AXCombo : public QWidget, public FieldValues<common::page::DropDownBoxValues> {
    Q_OBJECT
public:
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit AXCombo(Session& session, QWidget* parent = nullptr);

    // The element's values that the field shows are bound by Show. A pick changes the picked entry
    // there, and the setters below a command's changes (entries, colours), which they show at once.
    QString SelectValue() const { return Displayed(values_->SelectValue); }
    QString PressButton() const { return Displayed(values_->PressButton); }
    int Style() const { return Int(values_->Style); }
    int WhichValue() const { return Int(values_->WhichValue); }

    QString Text() const { return txtEdit->text(); }
    void SetText(const QString& text);
    QString List() const { return Displayed(values_->List); }
    void SetList(const QString& list) { Values().List = common::ToAnsi(list); }
    long long BackColor() const { return values_->BackColor; }
    void SetBackColor(long long ole);
    long long ForeColor() const { return values_->FontColor; }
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
    // A choice from the list: the shown text becomes the value, the raw entry SelectValue. False when
    // the document is locked, which the person is told.
    bool Choose(int entry);
    // A box that only picks: the next entry after the one shown whose text starts with `c`, in any case.
    void PickByLetter(QChar c);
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
    // The entries without one final "|", which the list drops for good.
    QString TrimmedList();

    int cursor_ = 0;
};

} // namespace reader
