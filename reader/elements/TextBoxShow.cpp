// A text box shows its element's values at a zoom.
#include "reader/elements/AXTextBox.h"
#include "reader/elements/ShownValues.h"

#include <QTextDocument>
#include <QTextOption>

namespace reader {

void AXTextBox::Show(const common::page::TextBoxValues& v, float zoom) {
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
    axText->document()->setDefaultTextOption(QTextOption(Alignment == 1   ? Qt::AlignRight
                                                         : Alignment == 2 ? Qt::AlignHCenter
                                                                          : Qt::AlignLeft));
    Appearance = static_cast<int>(v.Appearance);
    SetFontName(Displayed(v.FontName));
    SetForeColor(v.FontColor);
    SetFontSize(FontPoints(v) * zoom);
    SetFontStyle(v.FontBold, v.FontItalic, v.FontUnderline, v.FontStrikethrough);
    SetPrintMode(0);
    SetText(Displayed(v.Text));
    SetTipText(Displayed(v.TipText));
    ApplyPlaceholder();
    setVisible(v.IsVisible);
    TabOrder = static_cast<int>(v.TabIndex);
    Sec508Refs = Displayed(v.Sec508Refs);
}

} // namespace reader
