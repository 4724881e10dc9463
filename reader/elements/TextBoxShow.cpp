// A text box shows its element's values at a zoom.
#include "reader/elements/AXTextBox.h"
#include "reader/elements/ShownValues.h"
#include "reader/elements/TextBoxFace.h"

#include <QTextDocument>
#include <QTextOption>

namespace reader {

void AXTextBox::Show(common::page::TextBoxValues& v, float zoom) {
    values_.Bind(v);
    // A box kept from the last page may still hold that page's text. A box that conceals its text
    // starts its concealed copy empty; any other takes its new text in one replacement further down.
    const QString conceal = Displayed(v.ConcealChar);
    if (!conceal.isEmpty()) {
        if (editor_ && !editor_->document()->isEmpty())
            editor_->setPlainText(QString());
        face_.raw.clear();
    }
    // A box that shows its text openly and goes on doing so only keeps its editor in front: its new
    // text further down leaves the caret where taking the old text back would.
    if (conceal.isEmpty() && !Concealed()) {
        if (secret_)
            secret_->hide();
        if (!FaceShown())
            ShowFace(true);
        if (focusProxy() != editor_)
            setFocusProxy(editor_);
    } else {
        SetConcealChar(conceal);
    }
    // Old documents carry numeric type codes.
    const char first = v.FieldType.empty() ? '\0' : v.FieldType[0];
    if (first == '0') {
        v.FieldType = "L";
        v.DecimalPlaces = 0;
        if (v.MaxNumOfChars == 0)
            v.MaxNumOfChars = 250;
    } else if (first == '1' || first == '2') {
        v.FieldType = first == '1' ? "I" : "U";
        v.DecimalPlaces = 0;
        v.MaxNumOfChars = 0;
    }
    SetMaxNumOfChars(static_cast<int>(v.MaxNumOfChars));
    SetIsReadOnly(static_cast<int>(v.IsReadOnly));
    setGeometry(ScaledBox(v, zoom));
    SetBackColor(v.BackColor);
    SetBorderStyle(static_cast<int>(v.BorderStyle));
    const QTextOption option(v.Alignment == 1   ? Qt::AlignRight
                             : v.Alignment == 2 ? Qt::AlignHCenter
                                                : Qt::AlignLeft);
    SetOption(option);
    SetForeColor(v.FontColor);
    SetFont(Displayed(v.FontName), FontPoints(v) * zoom, v.FontBold, v.FontItalic, v.FontUnderline,
            v.FontStrikethrough);
    SetPrintMode(0);
    SetText(Displayed(v.Text));
    ApplyPlaceholder();
    setVisible(v.IsVisible);
}

} // namespace reader
