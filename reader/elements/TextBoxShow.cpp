// A text box shows its element's values at a zoom.
#include "reader/elements/AXTextBox.h"
#include "reader/elements/ShownValues.h"

#include <QTextDocument>
#include <QTextOption>

namespace reader {

void AXTextBox::Show(common::page::TextBoxValues& v, float zoom) {
    values_.Bind(v);
    SetConcealChar(Displayed(v.ConcealChar));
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
    axText->document()->setDefaultTextOption(QTextOption(v.Alignment == 1   ? Qt::AlignRight
                                                         : v.Alignment == 2 ? Qt::AlignHCenter
                                                                            : Qt::AlignLeft));
    SetFontName(Displayed(v.FontName));
    SetForeColor(v.FontColor);
    SetFontSize(FontPoints(v) * zoom);
    SetFontStyle(v.FontBold, v.FontItalic, v.FontUnderline, v.FontStrikethrough);
    SetPrintMode(0);
    SetText(Displayed(v.Text));
    ApplyPlaceholder();
    setVisible(v.IsVisible);
}

} // namespace reader
