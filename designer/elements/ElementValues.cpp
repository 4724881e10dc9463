// An element's values as the page text holds them, taken from the control that shows it.
#include "designer/elements/ElementValues.h"

#include "common/Text.h"

namespace designer {
namespace {

namespace pg = common::page;

// Some controls keep a number as text: LockFields, a label's Appearance and a check box's Value.
// The page values hold whole numbers, so any fraction Val reads is cut off by the cast, toward
// zero.
long long Number(const std::string& text) {
    return static_cast<long long>(common::Val(text));
}

// Serves controls whose position and size are getters. V starts with its own defaults, so a field
// the caller does not set afterwards keeps the default of that values type.
template <class V, class Control> V Boxed(const Control& c) {
    V v;
    v.Left = c.Left();
    v.Top = c.Top();
    v.Width = c.Width();
    v.Height = c.Height();
    return v;
}

// Takes the font values that can be read the same way from each caller's control. Strikethrough is
// left to the callers, because AXButton calls its getter FontStrikethru and one template line
// could not serve them all. The size narrows from double to float here.
template <class V, class Control> void TakeFont(V& v, const Control& c) {
    v.FontName = c.FontName();
    v.FontSize = static_cast<float>(c.FontSize());
    v.FontBold = c.FontBold();
    v.FontItalic = c.FontItalic();
    v.FontUnderline = c.FontUnderline();
}

// Shared by the straight line and the segments of a free line, so V needs only the pen and end
// point fields. Visibility and orientation are not taken here; the caller that has them adds them.
template <class V> void TakeLine(V& v, const LineControl& c) {
    v.BorderWidth = c.BorderWidth;
    v.BorderStyle = c.BorderStyle;
    v.BorderColor = c.BorderColor;
    v.X1 = c.X1;
    v.Y1 = c.Y1;
    v.X2 = c.X2;
    v.Y2 = c.Y2;
}

} // namespace

// Needs both arguments: the file, data, caption and visibility belong to the element, while the
// control gives the box, border and appearance.
pg::Values ValuesOf(const Bitmap& e, const ImageControl& c) {
    auto v = Boxed<pg::BitmapValues>(c);
    v.ImageFile = e.PictureFile();
    v.Data = e.Data();
    v.Appearance = c.Appearance;
    v.BorderStyle = c.BorderStyle;
    v.Caption = e.Caption();
    v.IsVisible = e.IsVisible();
    return v;
}

// The unnamed element argument only selects the overload; each value comes from the control. The
// overloads below that leave the element unnamed work the same way.
pg::Values ValuesOf(const AudioSignBox&, const AudioSign& c) {
    auto v = Boxed<pg::AudioSignBoxValues>(c);
    v.TabIndex = c.TabOrder;
    v.AudioSignature = c.AudioSignature;
    v.MessageToBeRead = c.MessageToBeRead;
    v.BackColor = c.BackColor;
    v.IsSaved = c.IsSaved;
    v.IsSigned = c.IsSigned;
    v.WhichReturn = c.WhichReturn;
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.IsMandatory = c.IsMandatory();
    v.FieldName = c.FieldName;
    v.LockFields = Number(c.LockFields);
    v.Sec508Refs = c.Sec508Refs;
    v.Text = c.Text();
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values ValuesOf(const DropDownBox&, const AXCombo& c) {
    auto v = Boxed<pg::DropDownBoxValues>(c);
    v.FieldName = c.FieldName();
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance();
    v.Style = c.Style;
    v.Text = c.Text();
    v.WhichValue = c.WhichValue;
    // The page values hold the default item as text, so the control's number is converted.
    // AXCombo::ShowFace puts that text through RoundedInt16 when the values are shown again.
    v.SelectValue = std::to_string(c.SelectValue);
    v.PressButton = c.PressButton;
    v.Sec508Refs = c.Sec508Refs;
    v.TipText = c.TipText;
    v.List = c.List;
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.FontColor = c.ForeColor();
    v.IsMandatory = c.IsMandatory;
    v.IsRepeatingField = c.IsRepeatingField;
    v.RowNumber = c.RowNumber;
    v.PrintBorder = c.PrintBorder;
    v.TableName = c.TableName;
    v.FieldType = c.FieldType;
    v.DecimalPlaces = c.DecimalPlaces;
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values ValuesOf(const TextBox&, const AXTextBox& c) {
    auto v = Boxed<pg::TextBoxValues>(c);
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance();
    v.Text = c.Text();
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.FontColor = c.ForeColor();
    v.Alignment = c.Alignment();
    v.BorderStyle = c.BorderStyle();
    v.IsMandatory = c.IsMandatory;
    v.IsReadOnly = c.IsReadOnly;
    v.CanStretch = c.CanStretch;
    v.ConcealChar = c.ConcealChar;
    v.PrintBorder = c.PrintBorder;
    v.FieldName = c.FieldName();
    v.IsRepeatingField = c.IsRepeatingField;
    v.RowNumber = c.RowNumber;
    v.TableName = c.TableName;
    v.FieldType = c.FieldType;
    v.DecimalPlaces = c.DecimalPlaces;
    v.MaxNumOfChars = c.MaxNumOfChars;
    v.TipText = c.TipText;
    v.Sec508Refs = c.Sec508Refs;
    v.IsVisible = c.IsVisible;
    return v;
}

// The page text calls the wording Text, the control calls it Caption. Appearance is text in this
// control, unlike in the other boxes, and so goes through Number.
pg::Values ValuesOf(const LabelBox&, const AXLabel& c) {
    auto v = Boxed<pg::LabelBoxValues>(c);
    v.BackColor = c.BackColor();
    v.Appearance = Number(c.Appearance);
    v.Text = c.Caption();
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethrough();
    v.FontColor = c.ForeColor();
    v.Alignment = c.Alignment();
    v.BorderStyle = c.BorderStyle();
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values ValuesOf(const PushButton&, const AXButton& c) {
    auto v = Boxed<pg::PushButtonValues>(c);
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance();
    v.Text = c.Caption();
    TakeFont(v, c);
    v.FontStrikethrough = c.FontStrikethru();
    v.Purpose = c.Purpose;
    v.Formula = c.Formula;
    v.ShouldHide = c.ShouldHide;
    v.FixedPosition = c.FixedPosition;
    v.IsVisible = c.IsVisible;
    return v;
}

pg::Values ValuesOf(const CheckBox&, const AXCheckBox& c) {
    auto v = Boxed<pg::CheckBoxValues>(c);
    v.Appearance = c.Appearance();
    v.TabIndex = c.TabOrder;
    v.BackColor = c.BackColor();
    // The state is text in the control and a number in the page values. AXCheckBox shows any
    // number other than 0 as ticked.
    v.Value = Number(c.Value());
    v.IsMandatory = c.IsMandatory;
    v.FieldName = c.FieldName();
    v.OptionGroup = c.OptionGroup;
    v.Sec508Refs = c.Sec508Refs;
    v.IsRepeatingField = c.IsRepeatingField;
    v.RowNumber = c.RowNumber;
    v.TableName = c.TableName;
    v.IsVisible = c.IsVisible;
    return v;
}

// Takes the wording twice, once plain and once with its RTF formatting. Visibility comes from the
// element, since it is not read from the control.
pg::Values ValuesOf(const RichTextBox& e, const RichTextControl& c) {
    auto v = Boxed<pg::RichTextBoxValues>(c);
    v.PlainText = c.Text();
    v.TextRTF = c.TextRTF();
    v.BackColor = c.BackColor();
    v.Appearance = c.Appearance;
    v.BorderStyle = c.BorderStyle();
    v.IsVisible = e.IsVisible();
    return v;
}

pg::Values ValuesOf(const GridBox&, const AXGridBox& c) {
    auto v = Boxed<pg::GridBoxValues>(c);
    v.NumberOfColumns = c.GridNumOfCols;
    v.NumberOfRows = c.GridNumOfRows;
    v.TabIndex = c.TabOrder;
    // The grid keeps its visibility as a number: 0 is hidden, and any other value, 1 or -1 alike,
    // becomes true.
    v.IsVisible = c.IsVisible != 0;
    // Runs last and receives the whole record, so anything it writes takes precedence over the
    // box, counts and tab order set above.
    c.SaveGrid(v);
    return v;
}

// Fills the box by hand because ShapeControl has Left, Top, Width and Height as plain fields,
// which Boxed cannot call.
pg::Values ValuesOf(const ArtShape&, const ShapeControl& c) {
    pg::ArtShapeValues v;
    v.Left = c.Left;
    v.Top = c.Top;
    v.Width = c.Width;
    v.Height = c.Height;
    v.BackColor = c.BackColor;
    v.FillColor = c.FillColor;
    v.FillStyle = c.FillStyle;
    v.BorderStyle = c.BorderStyle;
    v.BorderColor = c.BorderColor;
    v.BorderWidth = c.BorderWidth;
    v.BackStyle = c.BackStyle;
    v.Shape = c.Shape;
    // A shape has no visibility flag of its own here; the draw mode stands for it. Only
    // kDrawCopyPen counts as visible, and any other mode is written as hidden.
    v.IsVisible = c.DrawMode == kDrawCopyPen;
    return v;
}

// A line has two end points instead of a box, so Boxed is not used. Its orientation is known only
// to the element, and its visibility follows the draw mode as for shapes.
pg::Values ValuesOf(const StraightLine& e, const LineControl& c) {
    pg::StraightLineValues v;
    TakeLine(v, c);
    v.Orientation = e.Orientation();
    v.IsVisible = c.DrawMode == kDrawCopyPen;
    return v;
}

// Gives code outside this file access to TakeLine for one segment. It overwrites the pen and end
// points in v and leaves the record's other fields as they were.
void TakeLineValues(pg::SegmentValues& v, const LineControl& c) {
    TakeLine(v, c);
}

} // namespace designer
