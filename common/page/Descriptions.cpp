// Every kind's properties in the order the designer writes its entry. Tags that only the reader writes
// close each list; the reader writes its entries in an order of its own.
#include "common/page/Description.h"

#include <array>

namespace common::page {
namespace {

// Shared by the Sec508 lines of the audio sign, drop-down, text, check and grid boxes, so a change
// of wording shows in all five. Property::note is only a view; these constants view string
// literals, which last as long as the program, so the lists need not own any text. The pieces join
// with nothing between them, so the blank before a closing quote is what keeps the words apart.
constexpr std::string_view kSec508 =
    "Reference to the label or bitmap caption that the text reader for the visually impaired will read. "
    "(i.e., ''LabelBox(3)|Bitmap(1)'') Separate all items with a \"|\" symbol";
// Reaches the window through VISIBLE, so each kind that uses that macro shows the same note beside
// its IsVisible row.
constexpr std::string_view kReaderOnly = "EXECUTED ONLY IN THE FILLWRIGHT";
// Used by the drop-down box alone. The text box has its own wording in its list, so a change here
// does not reach it.
constexpr std::string_view kTip = "The text that appears in the box until this control gets the focus.";
// A hint for the person typing, not a rule that the list enforces: PressButton is read with
// C::Text, so whatever is entered is kept as it stands, well formed or not.
constexpr std::string_view kPressButton =
    "Name the button you want to activate when a selection is made, if any. SYNTAX -- Use the name of a lone "
    "button for an unconditional trigger. For conditional triggers, use this format: "
    "Yes=HiddenButtonCaption1|No=HiddenButtonCaption2|Maybe=HiddenButtonCaption3";

using C = Codec;
using W = Writer;
using E = Editor;

} // namespace

// Expands to four list elements with no comma after the last, so a use is written like one
// element: BOX(T), and then the next. The order is part of the page format. A kind that writes
// these tags in another order, or with one between them, must spell them out, as the drop-down box
// and the grid do. Each element names Property<V> in full because std::array deduces its type only
// when all its initialisers have the same one.
#define BOX(V)                                                                                            \
    Property<V>{"Height", &V::Height, C::Leading, W::Both, "Height", E::Number},                       \
        Property<V>{"Width", &V::Width, C::Leading, W::Both, "Width", E::Number},                      \
        Property<V>{"Left", &V::Left, C::Leading, W::Both, "Left", E::Number},                         \
        Property<V>{"Top", &V::Top, C::Leading, W::Both, "Top", E::Number}
// The tag and the window's row differ for four of the five: FontBold in the page text is IsBold in
// the window. Renaming a row leaves stored pages readable, while renaming a tag does not. FontSize
// is left out because the kinds differ in what follows it: the text, label and drop-down boxes
// write FontColor before the font name, the push button and audio sign box do not.
#define FONT_STYLE(V)                                                                                     \
    Property<V>{"FontName", &V::FontName, C::Text, W::Both, "FontName", E::Font},                     \
        Property<V>{"FontBold", &V::FontBold, C::Truth, W::Both, "IsBold", E::YesNo},                 \
        Property<V>{"FontItalic", &V::FontItalic, C::Truth, W::Both, "IsItalic", E::YesNo},           \
        Property<V>{"FontUnderline", &V::FontUnderline, C::Truth, W::Both, "IsUnderlined", E::YesNo}, \
        Property<V>{"FontStrikethrough", &V::FontStrikethrough, C::Truth, W::Both, "IsStricken", E::YesNo}
// With no row given, the defaults leave the row empty and the editor at None, so these two never
// appear in the Properties window. W::Reader keeps them out of what the designer writes, though
// every kind's list carries them.
#define GROUP(V)                                                                                          \
    Property<V>{"BlockName", &V::BlockName, C::Text, W::Reader},                                     \
        Property<V>{"BlockNum", &V::BlockNum, C::Leading, W::Reader}
// C::Shown rather than C::Truth makes an entry with an empty IsVisible text come out visible
// instead of being refused. The free line does not use this macro, since its IsVisible is written
// by the reader alone and has no row.
#define VISIBLE(V) Property<V>{"IsVisible", &V::IsVisible, C::Shown, W::Both, "IsVisible", E::YesNo, kReaderOnly}

// The array takes its length from its initialisers, so adding a property means adding one line at
// the place where its tag belongs in the entry. Being const at namespace scope, the array is local
// to this source file, and others reach it through Describe. Data relies on the defaults: plain
// text, written by both programs, with no row, so it is stored but not offered for editing.
// ImageFile appears in the window as PictureFile.
const std::array kBitmap = {
    BOX(BitmapValues),
    Property<BitmapValues>{"ImageFile", &BitmapValues::ImageFile, C::Text, W::Both, "PictureFile", E::Picker,
                           "Contains the image file's name and path."},
    Property<BitmapValues>{"Data", &BitmapValues::Data},
    Property<BitmapValues>{"Appearance", &BitmapValues::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    Property<BitmapValues>{"BorderStyle", &BitmapValues::BorderStyle, C::Strict16, W::Both, "BorderStyle",
                           E::List},
    Property<BitmapValues>{"Caption", &BitmapValues::Caption, C::Text, W::Both, "Caption", E::Text},
    VISIBLE(BitmapValues),
    GROUP(BitmapValues),
};

using A = AudioSignBoxValues;
// The codecs decide how much damage a text may carry. TabIndex is Strict16, so "7x" is not
// accepted, while FontSize is Rounded and takes 7 from the same text. LockFields is shown as
// LockAfterSign and edited as yes or no, yet it is read as a 16-bit whole number, not as a truth
// value. IsSaved, AudioSignature and WhichReturn have no row and so are kept out of the window.
const std::array kAudioSignBox = {
    BOX(A),
    Property<A>{"TabIndex", &A::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<A>{"AudioSignature", &A::AudioSignature},
    Property<A>{"MessageToBeRead", &A::MessageToBeRead, C::Text, W::Both, "MessageToBeRead", E::Text},
    Property<A>{"BackColor", &A::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<A>{"IsSaved", &A::IsSaved, C::Truth},
    Property<A>{"IsSigned", &A::IsSigned, C::Truth, W::Both, "IsSigned", E::List},
    Property<A>{"WhichReturn", &A::WhichReturn, C::Rounded},
    Property<A>{"FontSize", &A::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    FONT_STYLE(A),
    Property<A>{"IsMandatory", &A::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<A>{"FieldName", &A::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<A>{"LockFields", &A::LockFields, C::Strict16, W::Both, "LockAfterSign", E::YesNo},
    Property<A>{"Sec508Refs", &A::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    Property<A>{"Text", &A::Text, C::Text, W::Both, "Text", E::Text},
    VISIBLE(A),
    GROUP(A),
};

using D = DropDownBoxValues;
// FieldName stands between Left and Top, so BOX cannot be used here without moving that tag in the
// written entry. The codec and the editor are chosen separately: SelectValue gets the number
// editor but is stored as text, so an empty value stays empty and does not become 0. All items of
// List share one text, parted by "|", which therefore cannot occur inside an item.
const std::array kDropDownBox = {
    Property<D>{"Height", &D::Height, C::Leading, W::Both, "Height", E::Number},
    Property<D>{"Width", &D::Width, C::Leading, W::Both, "Width", E::Number},
    Property<D>{"Left", &D::Left, C::Leading, W::Both, "Left", E::Number},
    Property<D>{"FieldName", &D::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<D>{"Top", &D::Top, C::Leading, W::Both, "Top", E::Number},
    Property<D>{"TabIndex", &D::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<D>{"BackColor", &D::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<D>{"Appearance", &D::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    Property<D>{"Style", &D::Style, C::Rounded, W::Both, "Style", E::List},
    Property<D>{"Text", &D::Text, C::Text, W::Both, "Text", E::Text},
    Property<D>{"WhichValue", &D::WhichValue, C::Rounded, W::Both, "WhichValue", E::List},
    Property<D>{"SelectValue", &D::SelectValue, C::Text, W::Both, "SelectValue", E::Number,
                "The default index value of the list item"},
    Property<D>{"PressButton", &D::PressButton, C::Text, W::Both, "PressButton", E::Text, kPressButton},
    Property<D>{"Sec508Refs", &D::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    Property<D>{"TipText", &D::TipText, C::Text, W::Both, "TipText", E::Text, kTip},
    Property<D>{"List", &D::List, C::Text, W::Both, "List", E::Text, "Separate all items with a \"|\" symbol"},
    Property<D>{"FontSize", &D::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    Property<D>{"FontColor", &D::FontColor, C::Leading, W::Both, "FontColor", E::Colour},
    FONT_STYLE(D),
    Property<D>{"IsMandatory", &D::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<D>{"IsRepeatingField", &D::IsRepeatingField, C::Strict16, W::Both, "IsRepeatingField", E::YesNo},
    Property<D>{"RowNumber", &D::RowNumber, C::Strict16, W::Both, "RowNumber", E::Number},
    Property<D>{"PrintBorder", &D::PrintBorder, C::Rounded, W::Both, "PrintBorder", E::YesNo,
                "Show only the data, not the box, on print"},
    Property<D>{"TableName", &D::TableName, C::Text, W::Both, "TableName", E::Text},
    Property<D>{"FieldType", &D::FieldType, C::Text, W::Both, "FieldType", E::List},
    Property<D>{"DecimalPlaces", &D::DecimalPlaces, C::Rounded, W::Both, "DecimalPlaces", E::Number},
    VISIBLE(D),
    GROUP(D),
};

using T = TextBoxValues;
// FontColor is read as Leading while BackColor is Strict, so "255 x" gives 255 for the first and
// is not accepted for the second. The label box reads its FontColor as Strict. A line copied from
// one kind to another can therefore change which stored pages are accepted, even where the tag is
// the same, so check its codec too.
const std::array kTextBox = {
    BOX(T),
    Property<T>{"TabIndex", &T::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<T>{"BackColor", &T::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<T>{"Appearance", &T::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    Property<T>{"Text", &T::Text, C::Text, W::Both, "Text", E::Text},
    Property<T>{"FontSize", &T::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    Property<T>{"FontColor", &T::FontColor, C::Leading, W::Both, "FontColor", E::Colour},
    FONT_STYLE(T),
    Property<T>{"Alignment", &T::Alignment, C::Strict16, W::Both, "Alignment", E::List},
    Property<T>{"BorderStyle", &T::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    Property<T>{"IsMandatory", &T::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<T>{"IsReadOnly", &T::IsReadOnly, C::Rounded, W::Both, "IsReadOnly", E::YesNo},
    Property<T>{"CanStretch", &T::CanStretch, C::Rounded, W::Both, "CanStretch", E::YesNo},
    Property<T>{"ConcealChar", &T::ConcealChar, C::Text, W::Both, "ConcealChar", E::Text},
    Property<T>{"PrintBorder", &T::PrintBorder, C::Rounded, W::Both, "PrintBorder", E::YesNo},
    Property<T>{"FieldName", &T::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<T>{"IsRepeatingField", &T::IsRepeatingField, C::Strict16, W::Both, "IsRepeatingField", E::YesNo},
    Property<T>{"RowNumber", &T::RowNumber, C::Strict16, W::Both, "RowNumber", E::Number},
    Property<T>{"TableName", &T::TableName, C::Text, W::Both, "TableName", E::Text},
    Property<T>{"FieldType", &T::FieldType, C::Text, W::Both, "FieldType", E::List},
    Property<T>{"DecimalPlaces", &T::DecimalPlaces, C::Rounded, W::Both, "DecimalPlaces", E::Number},
    Property<T>{"MaxNumOfChars", &T::MaxNumOfChars, C::Rounded, W::Both, "MaxNumOfChars", E::Number},
    Property<T>{"TipText", &T::TipText, C::Text, W::Both, "TipText", E::Text,
                "This text will appear in the box until this box has the focus."},
    Property<T>{"Sec508Refs", &T::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    VISIBLE(T),
    GROUP(T),
};

using L = LabelBoxValues;
// Appearance is read and written like the text box's, but without a row it cannot be edited in the
// window. AnchorPos likewise has no row, and only the reader writes it.
const std::array kLabelBox = {
    BOX(L),
    Property<L>{"BackColor", &L::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<L>{"Appearance", &L::Appearance, C::Strict16, W::Both},
    Property<L>{"Text", &L::Text, C::Text, W::Both, "Text", E::Text},
    Property<L>{"FontSize", &L::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    Property<L>{"FontColor", &L::FontColor, C::Strict, W::Both, "FontColor", E::Colour},
    FONT_STYLE(L),
    Property<L>{"Alignment", &L::Alignment, C::Strict16, W::Both, "Alignment", E::List},
    Property<L>{"BorderStyle", &L::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    VISIBLE(L),
    GROUP(L),
    Property<L>{"AnchorPos", &L::AnchorPos, C::Text, W::Reader},
};

using P = PushButtonValues;
// ShouldHide and FixedPosition are offered as yes or no but read as Rounded, so they hold the
// number itself: "1" is stored as 1. The font flags from FONT_STYLE are Truth, where "1" is stored
// as -1. Code that tests these values should compare with 0 and not with one particular number for
// yes. Formula is plain text to the list; the picker only changes how the window lets it be
// edited.
const std::array kPushButton = {
    BOX(P),
    Property<P>{"TabIndex", &P::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<P>{"BackColor", &P::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<P>{"Appearance", &P::Appearance, C::Strict16, W::Both},
    Property<P>{"Text", &P::Text, C::Text, W::Both, "Text", E::Text},
    Property<P>{"FontSize", &P::FontSize, C::Rounded, W::Both, "FontSize", E::Font},
    FONT_STYLE(P),
    Property<P>{"Purpose", &P::Purpose},
    Property<P>{"Formula", &P::Formula, C::Text, W::Both, "Formula", E::Picker,
                "Holds the instructions for this button."},
    Property<P>{"ShouldHide", &P::ShouldHide, C::Rounded, W::Both, "ShouldHide", E::YesNo},
    Property<P>{"FixedPosition", &P::FixedPosition, C::Rounded, W::Both, "FixedPosition", E::YesNo},
    VISIBLE(P),
    GROUP(P),
};

using K = CheckBoxValues;
// Appearance comes before the box measures here, unlike in the other kinds that have both. The
// alias is K because the macros look up C, W and E where they are expanded: a C declared at this
// level would clash with the alias for Codec and break every list below it.
const std::array kCheckBox = {
    Property<K>{"Appearance", &K::Appearance, C::Strict16, W::Both, "Appearance", E::List},
    BOX(K),
    Property<K>{"TabIndex", &K::TabIndex, C::Strict16, W::Both, "TabIndex", E::Number},
    Property<K>{"BackColor", &K::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<K>{"Value", &K::Value, C::Strict16, W::Both, "Value", E::YesNo},
    Property<K>{"IsMandatory", &K::IsMandatory, C::Truth, W::Both, "IsMandatory", E::YesNo},
    Property<K>{"FieldName", &K::FieldName, C::Text, W::Both, "FieldName", E::Text},
    Property<K>{"OptionGroup", &K::OptionGroup, C::Text, W::Both, "OptionGroup", E::Text},
    Property<K>{"Sec508Refs", &K::Sec508Refs, C::Text, W::Both, "Sec508Refs", E::Text, kSec508},
    Property<K>{"IsRepeatingField", &K::IsRepeatingField, C::Strict16, W::Both, "IsRepeatingField", E::YesNo},
    Property<K>{"RowNumber", &K::RowNumber, C::Strict16, W::Both, "RowNumber", E::Number},
    Property<K>{"TableName", &K::TableName, C::Text, W::Both, "TableName", E::Text},
    VISIBLE(K),
    GROUP(K),
};

using R = RichTextBoxValues;
// BackColor and Appearance are read as Leading, so text after the number is ignored, where most
// kinds ask for the whole text to be a number. BorderStyle keeps the Strict16 rule. PlainText and
// TextRTF are two separate members with no row; the list does nothing to keep them in step, so
// code that changes one has to see to the other.
const std::array kRichTextBox = {
    BOX(R),
    Property<R>{"PlainText", &R::PlainText},
    Property<R>{"TextRTF", &R::TextRTF},
    Property<R>{"BackColor", &R::BackColor, C::Leading, W::Both, "BackColor", E::Colour},
    Property<R>{"Appearance", &R::Appearance, C::Leading, W::Both},
    Property<R>{"BorderStyle", &R::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    VISIBLE(R),
    GROUP(R),
};

using G = GridBoxValues;
// The list holds a NameLine, so the Name tag is written after IsVisible instead of opening the
// entry; removing that line would move the tag to the front. The measures stand in an order of
// their own and have rows such as GridLeft, so BOX does not fit. The two counts have a row but no
// editor, which makes them visible and not editable. Each Cell and GridFont property is one text
// for the whole grid, and the list does not split it into cells.
const std::array kGridBox = {
    Property<G>{"Left", &G::Left, C::Leading, W::Both, "GridLeft", E::Number, "Left  border of control"},
    Property<G>{"Width", &G::Width, C::Leading, W::Both, "GridWidth", E::Number, "Control width"},
    Property<G>{"Top", &G::Top, C::Leading, W::Both, "GridTop", E::Number, "Top border of control"},
    Property<G>{"Height", &G::Height, C::Leading, W::Both, "GridHeight", E::Number, "Control height"},
    Property<G>{"NumberOfColumns", &G::NumberOfColumns, C::Rounded, W::Both, "Grid#Columns", E::None,
                "Read Only. Number of columns in the grid"},
    Property<G>{"NumberOfRows", &G::NumberOfRows, C::Rounded, W::Both, "Grid#Rows", E::None,
                "Read Only. Number of rows in the grid"},
    Property<G>{"TabIndex", &G::TabIndex, C::Rounded, W::Both, "TabIndex", E::Number},
    VISIBLE(G),
    Property<G>{"Name", NameLine{}, C::Text, W::Both},
    Property<G>{"GridName", &G::GridName, C::Text, W::Both, "GridName", E::Text,
                "Name of the grid, which will also be the name of the database table."},
    Property<G>{"CellTableNames", &G::CellTableNames},
    Property<G>{"CellFieldNames", &G::CellFieldNames},
    Property<G>{"CellHeights", &G::CellHeights},
    Property<G>{"CellWidths", &G::CellWidths},
    Property<G>{"CellLefts", &G::CellLefts},
    Property<G>{"CellTops", &G::CellTops},
    Property<G>{"CellValues", &G::CellValues},
    Property<G>{"ColCharWidth", &G::ColCharWidth},
    Property<G>{"CellDataType", &G::CellDataType},
    Property<G>{"CellAlignments", &G::CellAlignments},
    Property<G>{"CellBackColors", &G::CellBackColors},
    Property<G>{"GridFontSizes", &G::GridFontSizes},
    Property<G>{"GridFontNames", &G::GridFontNames},
    Property<G>{"GridFontBolds", &G::GridFontBolds},
    Property<G>{"GridFontItalics", &G::GridFontItalics},
    Property<G>{"CellsAreMandatory", &G::CellsAreMandatory},
    Property<G>{"CellsAreLocked", &G::CellsAreLocked},
    Property<G>{"CellsAreExcluded", &G::CellsAreExcluded},
    Property<G>{"CellRowNums", &G::CellRowNums},
    Property<G>{"CellColNums", &G::CellColNums},
    Property<G>{"CellTip", &G::CellTip},
    Property<G>{"CellTag", &G::CellTag},
    Property<G>{"GridSec508Refs", &G::GridSec508Refs, C::Text, W::Both, "GridSec508Refs", E::Text, kSec508},
    GROUP(G),
};

using S = ArtShapeValues;
// Shape is Strict while the styles and the border width are Strict16: 70000 would pass as a Shape
// but lies outside what FillStyle accepts. The colours need Strict as well, because a colour such
// as 16777215 does not fit in 16 bits.
const std::array kArtShape = {
    BOX(S),
    Property<S>{"BackColor", &S::BackColor, C::Strict, W::Both, "BackColor", E::Colour},
    Property<S>{"FillColor", &S::FillColor, C::Strict, W::Both, "FillColor", E::Colour},
    Property<S>{"FillStyle", &S::FillStyle, C::Strict16, W::Both, "FillStyle", E::List},
    Property<S>{"BorderStyle", &S::BorderStyle, C::Strict16, W::Both, "BorderStyle", E::List},
    Property<S>{"BorderColor", &S::BorderColor, C::Strict, W::Both, "BorderColor", E::Colour},
    Property<S>{"BorderWidth", &S::BorderWidth, C::Strict16, W::Both, "BorderWidth", E::Number},
    Property<S>{"BackStyle", &S::BackStyle, C::Strict16, W::Both, "BackStyle", E::List},
    Property<S>{"Shape", &S::Shape, C::Strict, W::Both, "Shape", E::List},
    VISIBLE(S),
    GROUP(S),
};

using N = StraightLineValues;
// Two end points take the place of the box measures, so code that wants a rectangle has to work it
// out from X1, Y1, X2 and Y2, and nothing here puts the smaller coordinate first. The rows say
// LineWidth, LinePattern and LineColor where the tags say BorderWidth, BorderStyle and
// BorderColor; a lookup by row name will not find the tag, nor the reverse.
const std::array kStraightLine = {
    Property<N>{"BorderWidth", &N::BorderWidth, C::Strict16, W::Both, "LineWidth", E::Number},
    Property<N>{"BorderStyle", &N::BorderStyle, C::Strict16, W::Both, "LinePattern", E::List},
    Property<N>{"BorderColor", &N::BorderColor, C::Leading, W::Both, "LineColor", E::Colour},
    Property<N>{"X1", &N::X1, C::Leading, W::Both, "X1", E::Number},
    Property<N>{"Y1", &N::Y1, C::Leading, W::Both, "Y1", E::Number},
    Property<N>{"X2", &N::X2, C::Leading, W::Both, "X2", E::Number},
    Property<N>{"Y2", &N::Y2, C::Leading, W::Both, "Y2", E::Number},
    Property<N>{"Orientation", &N::Orientation, C::Rounded, W::Both, "Orientation", E::List,
                "0=Neither, 1=Horizontal, 2=Vertical"},
    VISIBLE(N),
    GROUP(N),
    Property<N>{"LayerLevel", &N::LayerLevel, C::Leading, W::Reader},
};

using F = FreeLineValues;
// Color and Thickness share the rows LineColor and LineWidth with the straight line, although
// their tags differ. FirstSegment and LastSegment are shown without an editor, and Strict16 keeps
// both within 16 bits. ArrayNum has no row at all.
const std::array kFreeLine = {
    Property<F>{"ArrayNum", &F::ArrayNum, C::Leading},
    Property<F>{"Color", &F::Color, C::Strict, W::Both, "LineColor", E::Colour},
    Property<F>{"Thickness", &F::Thickness, C::Strict16, W::Both, "LineWidth", E::Number},
    Property<F>{"FirstSegment", &F::FirstSegment, C::Strict16, W::Both, "FirstSegment", E::None, "Read Only"},
    Property<F>{"LastSegment", &F::LastSegment, C::Strict16, W::Both, "LastSegment", E::None, "Read Only"},
    Property<F>{"LayerLevel", &F::LayerLevel, C::Leading, W::Reader},
    GROUP(F),
    Property<F>{"IsVisible", &F::IsVisible, C::Shown, W::Reader},
};

using Seg = SegmentValues;
// No line has a row, so a segment cannot be edited on its own in the window. The coordinates are
// Strict, where the straight line reads the same four tags as Leading: "12px" gives 12 there and
// is not accepted here.
const std::array kSegment = {
    Property<Seg>{"Name", NameLine{}, C::Text, W::Both},
    Property<Seg>{"BorderWidth", &Seg::BorderWidth, C::Strict16},
    Property<Seg>{"BorderStyle", &Seg::BorderStyle, C::Strict16},
    Property<Seg>{"BorderColor", &Seg::BorderColor, C::Strict},
    Property<Seg>{"X1", &Seg::X1, C::Strict},
    Property<Seg>{"Y1", &Seg::Y1, C::Strict},
    Property<Seg>{"X2", &Seg::X2, C::Strict},
    Property<Seg>{"Y2", &Seg::Y2, C::Strict},
};

// Defines the specialisation that hands out one kind's list. The span owns nothing, but the arrays
// have static storage, so it stays valid for callers to keep. Pairing a kind with another kind's
// list does not compile, because the element types differ. The expansion is a whole function, so
// its uses take no semicolon.
#define DESCRIBE(V, list)                                                                                 \
    template <>                                                                                           \
    std::span<const Property<V>> Describe<V>() {                                                          \
        return list;                                                                                      \
    }
// Every kind needs a line here. The header only declares Describe, so a kind left out still
// compiles where it is used and fails when the program is linked. The order of these lines has no
// effect.
DESCRIBE(BitmapValues, kBitmap)
DESCRIBE(AudioSignBoxValues, kAudioSignBox)
DESCRIBE(DropDownBoxValues, kDropDownBox)
DESCRIBE(TextBoxValues, kTextBox)
DESCRIBE(LabelBoxValues, kLabelBox)
DESCRIBE(PushButtonValues, kPushButton)
DESCRIBE(CheckBoxValues, kCheckBox)
DESCRIBE(RichTextBoxValues, kRichTextBox)
DESCRIBE(GridBoxValues, kGridBox)
DESCRIBE(ArtShapeValues, kArtShape)
DESCRIBE(StraightLineValues, kStraightLine)
DESCRIBE(FreeLineValues, kFreeLine)

std::span<const Property<SegmentValues>> SegmentProperties() {
    // A plain function and not a Describe specialisation, so code that goes through the kinds by
    // Describe has to ask for the segments separately.
    return kSegment;
}

} // namespace common::page
