// A text box shows its element's values at a zoom.
#include "reader/elements/AXTextBox.h"
#include "reader/elements/ShownValues.h"

#include <QTextDocument>
#include <QTextOption>

namespace reader {

namespace {

bool SameOption(const QTextOption& a, const QTextOption& b) {
    return a.alignment() == b.alignment() && a.wrapMode() == b.wrapMode() && a.flags() == b.flags() &&
           a.textDirection() == b.textDirection() && a.tabStopDistance() == b.tabStopDistance() &&
           a.tabs() == b.tabs() && a.useDesignMetrics() == b.useDesignMetrics();
}

} // namespace

void AXTextBox::Show(common::page::TextBoxValues& v, float zoom) {
    values_.Bind(v);
    // A box kept from the last page may still hold that page's text. A box that conceals its text
    // starts its concealed copy empty; any other takes its new text in one replacement further down.
    const QString conceal = Displayed(v.ConcealChar);
    if (!conceal.isEmpty() && !axText->document()->isEmpty())
        axText->setPlainText(QString());
    // A box that shows its text openly and goes on doing so only keeps its editor in front: its new
    // text further down leaves the caret where taking the old text back would.
    if (conceal.isEmpty() && !Concealed()) {
        if (secret_)
            secret_->hide();
        if (axText->isHidden())
            axText->show();
        if (focusProxy() != axText)
            setFocusProxy(axText);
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
    // Every new option lays the whole document out again.
    if (!SameOption(axText->document()->defaultTextOption(), option))
        axText->document()->setDefaultTextOption(option);
    SetForeColor(v.FontColor);
    SetFont(Displayed(v.FontName), FontPoints(v) * zoom, v.FontBold, v.FontItalic, v.FontUnderline,
            v.FontStrikethrough);
    SetPrintMode(0);
    SetText(Displayed(v.Text));
    ApplyPlaceholder();
    setVisible(v.IsVisible);
}

} // namespace reader
