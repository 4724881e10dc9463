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

void AXTextBox::Show(const common::page::TextBoxValues& v, float zoom) {
    // A box kept from the last page may still hold that page's text: unless it is this one, it goes
    // first, so that the changes of font and frame below lay out an empty document.
    QString text = Displayed(v.Text);
    text.replace("\r\n", "\n");
    const bool concealed = !Displayed(v.ConcealChar).isEmpty();
    if (!axText->document()->isEmpty() && (concealed || !ShowsAlready(text)))
        axText->setPlainText(QString());
    CanStretch = static_cast<int>(v.CanStretch);
    SetConcealChar(Displayed(v.ConcealChar));
    PrintBorder = static_cast<int>(v.PrintBorder);
    IsRepeatingField = static_cast<int>(v.IsRepeatingField);
    RowNumber = static_cast<int>(v.RowNumber);
    FieldName = Displayed(v.FieldName);
    // Old documents carry numeric type codes.
    const char first = v.FieldType.empty() ? '\0' : v.FieldType[0];
    const int maxChars = static_cast<int>(v.MaxNumOfChars);
    if (first == '0') {
        FieldType = "L";
        DecimalPlaces = 0;
        SetMaxNumOfChars(maxChars == 0 ? 250 : maxChars);
    } else if (first == '1' || first == '2') {
        FieldType = first == '1' ? "I" : "U";
        DecimalPlaces = 0;
        SetMaxNumOfChars(0);
    } else {
        FieldType = Displayed(v.FieldType);
        DecimalPlaces = static_cast<int>(v.DecimalPlaces);
        SetMaxNumOfChars(maxChars);
    }
    IsMandatory = static_cast<int>(v.IsMandatory);
    SetIsReadOnly(static_cast<int>(v.IsReadOnly));
    TableName = Displayed(v.TableName);
    setGeometry(ScaledBox(v, zoom));
    SetBackColor(v.BackColor);
    SetBorderStyle(static_cast<int>(v.BorderStyle));
    Alignment = static_cast<int>(v.Alignment);
    const QTextOption option(Alignment == 1   ? Qt::AlignRight
                             : Alignment == 2 ? Qt::AlignHCenter
                                              : Qt::AlignLeft);
    // Every new option lays the whole document out again.
    if (!SameOption(axText->document()->defaultTextOption(), option))
        axText->document()->setDefaultTextOption(option);
    Appearance = static_cast<int>(v.Appearance);
    SetForeColor(v.FontColor);
    SetFont(Displayed(v.FontName), FontPoints(v) * zoom, v.FontBold, v.FontItalic, v.FontUnderline,
            v.FontStrikethrough);
    SetPrintMode(0);
    SetText(Displayed(v.Text));
    SetTipText(Displayed(v.TipText));
    ApplyPlaceholder();
    setVisible(v.IsVisible);
    TabOrder = static_cast<int>(v.TabIndex);
    Sec508Refs = Displayed(v.Sec508Refs);
}

} // namespace reader
