#include "reader/elements/Elements.h"

#include "reader/elements/RtfScale.h"
#include "reader/elements/Session.h"

#include "common/Text.h"

#include <QPixmap>

namespace reader {

namespace {

QString Q(const std::string& bytes) {
    return common::FromAnsi(bytes);
}

QRect Scaled(float l, float t, float w, float h, float f) {
    return QRectF(l * f, t * f, w * f, h * f).toRect();
}

template <class Array> auto LoadAt(Array& array, int requested, int* at) {
    return array.LoadFree(requested > 0 ? requested : array.UBound() + 1, at);
}

void Fill(Element& e, int index, int count, float l, float t, float w, float h, const std::string& blockName,
          double blockNum) {
    e.vbIndex = index;
    e.ArrayNum = count;
    e.Left = RoundPixels(l);
    e.Top = RoundPixels(t);
    e.Width = RoundPixels(w);
    e.Height = RoundPixels(h);
    e.BlockName = blockName;
    e.BlockNum = BlockNumber(blockNum);
}

std::string FieldTypeOf(const std::string& code) {
    return code;
}

} // namespace

TextBoxes::Ptr TextBoxes::Add(int index, const TextBoxProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<TextBox>();
    int at = 0;
    AXTextBox* c = LoadAt(surface_.txt, index, &at);
    surface_.Wire(c);
    c->CanStretch = p.CanStretch;
    c->SetConcealChar(Q(p.ConcealChar));
    c->PrintBorder = p.PrintBorder;
    c->IsRepeatingField = p.IsRepeatingField;
    c->RowNumber = p.RowNumber;
    c->FieldName = Q(p.FieldName);
    // Old documents carry numeric type codes.
    const char first = p.FieldType.empty() ? '\0' : p.FieldType[0];
    if (first == '0') {
        c->FieldType = "L";
        c->DecimalPlaces = 0;
        c->SetMaxNumOfChars(p.MaxNumOfChars == 0 ? 250 : p.MaxNumOfChars);
    } else if (first == '1' || first == '2') {
        c->FieldType = first == '1' ? "I" : "U";
        c->DecimalPlaces = 0;
        c->SetMaxNumOfChars(0);
    } else {
        c->FieldType = Q(FieldTypeOf(p.FieldType));
        c->DecimalPlaces = p.DecimalPlaces;
        c->SetMaxNumOfChars(p.MaxNumOfChars);
    }
    c->IsMandatory = p.IsMandatory;
    c->SetIsReadOnly(p.IsReadOnly);
    c->TableName = Q(p.TableName);
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->SetBackColor(p.BackColor);
    c->SetBorderStyle(p.BorderStyle);
    c->Alignment = p.Alignment;
    c->axText->document()->setDefaultTextOption(QTextOption(p.Alignment == 1   ? Qt::AlignRight
                                                            : p.Alignment == 2 ? Qt::AlignHCenter
                                                                               : Qt::AlignLeft));
    c->Appearance = p.Appearance;
    c->SetFontName(Q(p.font.Name));
    c->SetForeColor(p.FontColor);
    c->SetFontSize(p.font.Size * f);
    c->SetFontStyle(p.font.Bold, p.font.Italic, p.font.Underline, p.font.Strikethrough);
    c->SetPrintMode(0);
    c->SetText(Q(p.Text));
    c->SetTipText(Q(p.TipText));
    c->ApplyPlaceholder();
    c->setVisible(p.IsVisible);
    c->TabOrder = p.TabIndex;
    c->Sec508Refs = Q(p.Sec508Refs);
    c->raise();
    if (p.TabIndex == 1)
        surface_.session().SetDefaultControl(c);
    int count = Append(e, key);
    e->vbControl = c;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    e->FontSize = p.font.Size;
    return e;
}

DropDownBoxes::Ptr DropDownBoxes::Add(int index, const DropDownBoxProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<DropDownBox>();
    int at = 0;
    AXCombo* c = LoadAt(surface_.cbo, index, &at);
    surface_.Wire(c);
    c->IsRepeatingField = p.IsRepeatingField;
    c->RowNumber = p.RowNumber;
    const char first = p.FieldType.empty() ? '\0' : p.FieldType[0];
    c->FieldType = first == '0' ? "L" : first == '1' ? "I" : Q(p.FieldType);
    c->TableName = Q(p.TableName);
    c->SetList(Q(p.List));
    c->DecimalPlaces = p.DecimalPlaces;
    c->IsMandatory = p.IsMandatory;
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->SetBackColor(p.BackColor);
    c->Appearance = p.Appearance;
    c->FieldName = Q(p.FieldName);
    c->SetFontName(Q(p.font.Name));
    c->SetFontSize(p.font.Size * f);
    c->SetFontStyle(p.font.Bold, p.font.Italic, p.font.Underline, p.font.Strikethrough);
    c->SetForeColor(p.FontColor);
    c->PrintBorder = p.PrintBorder;
    c->Style = QString::number(p.Style);
    c->TabOrder = p.TabIndex;
    c->Sec508Refs = Q(p.Sec508Refs);
    c->SetText(Q(p.Text));
    c->WhichValue = p.WhichValue;
    c->SelectValue = Q(p.SelectValue);
    c->PressButton = Q(p.PressButton);
    c->TipText = Q(p.TipText);
    c->ApplyPlaceholder();
    c->setVisible(p.IsVisible);
    c->raise();
    if (p.TabIndex == 0)
        surface_.session().SetDefaultControl(c);
    int count = Append(e, key);
    e->FieldName = p.FieldName;
    e->vbControl = c;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    e->FontSize = p.font.Size;
    return e;
}

CheckBoxes::Ptr CheckBoxes::Add(int index, const CheckBoxProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<CheckBox>();
    int at = 0;
    AXCheckBox* c = LoadAt(surface_.chk, index, &at);
    surface_.Wire(c);
    c->FieldName = Q(p.FieldName);
    c->IsRepeatingField = p.IsRepeatingField;
    c->IsMandatory = p.IsMandatory;
    c->TableName = Q(p.TableName);
    c->RowNumber = p.RowNumber;
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->SetBackColor(p.BackColor);
    c->SetValue(p.Value);
    c->Sec508Refs = Q(p.Sec508Refs);
    c->Appearance = p.Appearance;
    c->TabOrder = p.TabIndex;
    c->setVisible(p.IsVisible);
    c->raise();
    if (p.TabIndex == 0)
        surface_.session().SetDefaultControl(c);
    int count = Append(e, key);
    e->FieldName = p.FieldName;
    e->OptionGroup = p.OptionGroup;
    e->vbControl = c;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    return e;
}

AudioSignBoxes::Ptr AudioSignBoxes::Add(int index, const AudioSignBoxProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<AudioSignBox>();
    int at = 0;
    AudioSign* c = LoadAt(surface_.sgn, index, &at);
    surface_.Wire(c);
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->SetBackColor(p.BackColor);
    c->IsSigned = p.IsSigned;
    c->IsSaved = p.IsSaved;
    QFont font(Q(p.font.Name));
    if (p.font.Size > 0)
        font.setPointSizeF(p.font.Size * f);
    font.setBold(p.font.Bold);
    font.setItalic(p.font.Italic);
    font.setStrikeOut(p.font.Strikethrough);
    font.setUnderline(p.font.Underline);
    c->SetMessageFont(font);
    c->AudioSignature = p.AudioSignature;
    c->IsMandatory = p.IsMandatory;
    c->MessageToBeRead = Q(p.MessageToBeRead);
    c->FieldName = Q(p.FieldName);
    c->LockFields = Q(p.LockFields);
    c->TabOrder = p.TabIndex;
    c->WhichReturn = Q(p.WhichReturn);
    c->SetText(Q(p.Text));
    c->Sec508Refs = Q(p.Sec508Refs);
    // A field meant for a later return stays hidden until the document comes back that often.
    Session& session = surface_.session();
    const int returnNumber = session.returnNumber ? session.returnNumber() : 0;
    c->setVisible(returnNumber >= common::Val(p.WhichReturn));
    c->raise();
    // A signature given locks the document against input, or frees it, as the field says.
    if (p.IsSigned && session.lockDocument)
        session.lockDocument(common::Val(p.LockFields) != 0);
    int count = Append(e, key);
    e->vbControl = c;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    e->FontSize = p.font.Size;
    return e;
}

LabelBoxes::Ptr LabelBoxes::Add(int index, const LabelBoxProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<LabelBox>();
    int at = 0;
    LabelControl* c = LoadAt(surface_.lab, index, &at);
    surface_.Wire(c);
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->BorderStyle = p.BorderStyle;
    c->BackColor = p.BackColor;
    c->Alignment = p.Alignment;
    c->BackStyle = p.Appearance;
    QFont font(Q(p.font.Name));
    if (p.font.Size > 0)
        font.setPointSizeF(p.font.Size * f);
    font.setBold(p.font.Bold);
    font.setItalic(p.font.Italic);
    font.setStrikeOut(p.font.Strikethrough);
    font.setUnderline(p.font.Underline);
    c->setFont(font);
    c->setText(Q(p.Text));
    c->ForeColor = p.FontColor;
    c->ApplyLook();
    c->setVisible(p.IsVisible);
    if (!p.AnchorPos.empty())
        c->DataField = QString::fromStdString(common::NumberText(common::Val(p.AnchorPos)));
    c->raise();
    int count = Append(e, key);
    e->vbControl = c;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    e->FontSize = p.font.Size;
    return e;
}

PushButtons::Ptr PushButtons::Add(int index, const PushButtonProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<PushButton>();
    int at = 0;
    ButtonControl* c = LoadAt(surface_.cmd, index, &at);
    surface_.Wire(c);
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->BackColor = p.BackColor;
    c->Appearance = p.Appearance;
    QFont font(Q(p.font.Name));
    if (p.font.Size > 0)
        font.setPointSizeF(p.font.Size * f);
    font.setBold(p.font.Bold);
    font.setItalic(p.font.Italic);
    font.setStrikeOut(p.font.Strikethrough);
    font.setUnderline(p.font.Underline);
    c->setFont(font);
    c->setText(Q(p.Text));
    c->FixedPosition = p.FixedPosition;
    // ShouldHide 1 or -1 keeps a button hidden whatever IsVisible says.
    c->setVisible(p.IsVisible && p.ShouldHide != 1 && p.ShouldHide != -1);
    c->raise();
    if (p.TabIndex == 0)
        surface_.session().SetDefaultControl(c);
    int count = Append(e, key);
    e->vbControl = c;
    e->TabOrder = p.TabIndex;
    e->FixedPosition = p.FixedPosition;
    e->ShouldHide = p.ShouldHide;
    e->Purpose = p.Purpose;
    e->Formula = p.Formula;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    e->FontSize = p.font.Size;
    return e;
}

RichTextBoxes::Ptr RichTextBoxes::Add(int index, const RichTextBoxProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<RichTextBox>();
    int at = 0;
    RichTextControl* c = LoadAt(surface_.rtb, index, &at);
    surface_.Wire(c);
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->BackColor = p.BackColor;
    c->BorderStyle = p.BorderStyle;
    c->setFrameShape(p.BorderStyle ? QFrame::Box : QFrame::NoFrame);
    c->ShowPlainText(Q(p.PlainText));
    c->ShowRtf(ScaleRtfFontSizes(p.TextRTF, f), f);
    c->setVisible(p.IsVisible);
    c->lower();
    int count = Append(e, key);
    e->vbControl = c;
    e->TextRTF = p.TextRTF;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    return e;
}

Bitmaps::Ptr Bitmaps::Add(int index, const BitmapProps& p, const std::string& key) {
    CheckKey(key);
    const float f = surface_.session().SizeFactor;
    auto e = std::make_shared<Bitmap>();
    int at = 0;
    ImageControl* c = LoadAt(surface_.pic, index, &at);
    surface_.Wire(c);
    c->setGeometry(Scaled(p.Left, p.Top, p.Width, p.Height, f));
    c->Appearance = p.Appearance;
    c->BorderStyle = p.BorderStyle;
    c->setFrameShape(p.BorderStyle ? QFrame::Box : QFrame::NoFrame);
    // The picture's bytes are shown straight from memory; no temporary file is needed.
    QPixmap pm;
    if (common::Trim(p.Data).empty())
        surface_.session().Log("Empty Bitmap " + std::to_string(at) + ": " + p.PictureFile);
    else if (pm.loadFromData(reinterpret_cast<const uchar*>(p.Data.data()), static_cast<uint>(p.Data.size())))
        c->setPixmap(pm);
    c->setToolTip(Q(p.Caption));
    c->setVisible(p.IsVisible);
    c->raise();
    int count = Append(e, key);
    e->vbControl = c;
    // A picture added without an element number keeps no file name.
    e->PictureFile = index != 0 ? p.PictureFile : std::string();
    e->Caption = p.Caption;
    e->Data = p.Data;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    return e;
}

ArtShapes::Ptr ArtShapes::Add(int, const ArtShapeProps& p, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<ArtShape>();
    int at = 0;
    ShapeControl* c = surface_.shp.LoadFree(surface_.shp.UBound() + 1, &at);
    c->Left = p.Left;
    c->Top = p.Top;
    c->Width = p.Width;
    c->Height = p.Height;
    c->BackColor = p.BackColor;
    c->BackStyle = p.BackStyle;
    c->BorderColor = p.BorderColor;
    c->BorderStyle = p.BorderStyle;
    c->BorderWidth = p.BorderWidth;
    c->FillColor = p.FillColor;
    c->FillStyle = p.FillStyle;
    c->Visible = p.IsVisible;
    c->Shape = p.Shape;
    surface_.update();
    int count = Append(e, key);
    e->vbControl = c;
    Fill(*e, at, count, p.Left, p.Top, p.Width, p.Height, p.BlockName, p.BlockNum);
    return e;
}

StraightLines::Ptr StraightLines::Add(int index, const StraightLineProps& p, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<StraightLine>();
    int at = 0;
    LineControl* c = LoadAt(surface_.lin, index, &at);
    c->X1 = p.X1;
    c->X2 = p.X2;
    c->Y1 = p.Y1;
    c->Y2 = p.Y2;
    c->BorderWidth = p.BorderWidth;
    c->BorderStyle = p.BorderStyle;
    c->BorderColor = p.BorderColor;
    c->Visible = p.IsVisible;
    surface_.update();
    int count = Append(e, key);
    e->vbControl = c;
    e->vbIndex = at;
    e->ArrayNum = count;
    e->x1 = RoundPixels(p.X1);
    e->Y1 = RoundPixels(p.Y1);
    e->X2 = RoundPixels(p.X2);
    e->Y2 = RoundPixels(p.Y2);
    e->BorderWidth = p.BorderWidth;
    e->BlockName = p.BlockName;
    e->BlockNum = BlockNumber(p.BlockNum);
    return e;
}

FreeLines::Ptr FreeLines::Add(int firstSegment, int lastSegment, int layerLevel, const std::string& blockName,
                              double blockNum, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<FreeLine>();
    e->FirstSegment = firstSegment;
    e->LastSegment = lastSegment;
    e->NumberOfSegments = lastSegment - firstSegment + 1;
    e->LayerLevel = layerLevel;
    e->BlockName = blockName;
    e->BlockNum = BlockNumber(blockNum);
    e->ArrayNum = Append(e, key);
    return e;
}

void FreeLines::UnloadControl(FreeLine& e) {
    for (int s = e.FirstSegment; s <= e.LastSegment; ++s)
        if (surface_.fln.IsLoaded(s) && s > 0)
            surface_.fln.Unload(s);
}

} // namespace reader
