#include "reader/elements/Elements.h"

#include "reader/elements/Session.h"
#include "reader/elements/ShownValues.h"

#include "common/Text.h"


namespace reader {

using namespace common::page;

namespace {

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

// The element keeps its values, its control and its place at 100 %.
template <class E, class V, class C>
void Keep(E& e, const V& v, C* control, int index, int count) {
    e.values = v;
    e.vbControl = control;
    Fill(e, index, count, v.Left, v.Top, v.Width, v.Height, v.BlockName, static_cast<double>(v.BlockNum));
    if constexpr (common::page::Fonted<V>)
        e.FontSize = FontPoints(v);
}

} // namespace

TextBoxes::Ptr TextBoxes::Add(int index, const TextBoxValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<TextBox>();
    int at = 0;
    // A kept box is set up right away, so its reset leaves what the set-up gives every box anyway.
    AXTextBox* c = surface_.txt.LoadFree(index > 0 ? index : surface_.txt.UBound() + 1, &at,
                                         [](AXTextBox* box, int) { box->Reset(AXTextBox::Next::Shows); });
    surface_.Wire(c);
    c->Show(v, surface_.session().SizeFactor);
    c->raise();
    if (v.TabIndex == 1)
        surface_.session().SetDefaultControl(c);
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

DropDownBoxes::Ptr DropDownBoxes::Add(int index, const DropDownBoxValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<DropDownBox>();
    int at = 0;
    AXCombo* c = LoadAt(surface_.cbo, index, &at);
    surface_.Wire(c);
    c->Show(v, surface_.session().SizeFactor);
    c->raise();
    if (v.TabIndex == 0)
        surface_.session().SetDefaultControl(c);
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

CheckBoxes::Ptr CheckBoxes::Add(int index, const CheckBoxValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<CheckBox>();
    int at = 0;
    AXCheckBox* c = LoadAt(surface_.chk, index, &at);
    surface_.Wire(c);
    c->Show(v, surface_.session().SizeFactor);
    c->raise();
    if (v.TabIndex == 0)
        surface_.session().SetDefaultControl(c);
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

AudioSignBoxes::Ptr AudioSignBoxes::Add(int index, const AudioSignBoxValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<AudioSignBox>();
    int at = 0;
    AudioSign* c = LoadAt(surface_.sgn, index, &at);
    surface_.Wire(c);
    Session& session = surface_.session();
    c->Show(v, session.SizeFactor);
    // A field meant for a later return stays hidden until the document comes back that often.
    const int returnNumber = session.returnNumber ? session.returnNumber() : 0;
    c->setVisible(returnNumber >= v.WhichReturn);
    c->raise();
    // A signature given locks the document against input, or frees it, as the field says.
    if (v.IsSigned && session.lockDocument)
        session.lockDocument(v.LockFields != 0);
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

LabelBoxes::Ptr LabelBoxes::Add(int index, const LabelBoxValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<LabelBox>();
    int at = 0;
    LabelControl* c = LoadAt(surface_.lab, index, &at);
    surface_.Wire(c);
    c->Show(v, surface_.session().SizeFactor);
    c->raise();
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

PushButtons::Ptr PushButtons::Add(int index, const PushButtonValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<PushButton>();
    int at = 0;
    ButtonControl* c = LoadAt(surface_.cmd, index, &at);
    surface_.Wire(c);
    c->Show(v, surface_.session().SizeFactor);
    c->raise();
    if (v.TabIndex == 0)
        surface_.session().SetDefaultControl(c);
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

RichTextBoxes::Ptr RichTextBoxes::Add(int index, const RichTextBoxValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<RichTextBox>();
    int at = 0;
    RichTextControl* c = LoadAt(surface_.rtb, index, &at);
    surface_.Wire(c);
    c->Show(v, surface_.session().SizeFactor);
    c->lower();
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

Bitmaps::Ptr Bitmaps::Add(int index, const BitmapValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<Bitmap>();
    int at = 0;
    ImageControl* c = LoadAt(surface_.pic, index, &at);
    surface_.Wire(c);
    if (common::Trim(v.Data).empty())
        surface_.session().Log("Empty Bitmap " + std::to_string(at) + ": " + v.ImageFile);
    c->Show(v, surface_.session().SizeFactor);
    c->raise();
    Keep(*e, v, c, at, Append(e, key));
    // A picture added without an element number keeps no file name.
    if (index == 0)
        e->values.ImageFile.clear();
    return e;
}

ArtShapes::Ptr ArtShapes::Add(int, const ArtShapeValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<ArtShape>();
    int at = 0;
    ShapeControl* c = surface_.shp.LoadFree(surface_.shp.UBound() + 1, &at);
    c->Show(v);
    surface_.update();
    Keep(*e, v, c, at, Append(e, key));
    return e;
}

StraightLines::Ptr StraightLines::Add(int index, const StraightLineValues& v, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<StraightLine>();
    int at = 0;
    LineControl* c = LoadAt(surface_.lin, index, &at);
    c->Show(v);
    surface_.update();
    int count = Append(e, key);
    e->values = v;
    e->vbControl = c;
    e->vbIndex = at;
    e->ArrayNum = count;
    e->x1 = RoundPixels(v.X1);
    e->Y1 = RoundPixels(v.Y1);
    e->X2 = RoundPixels(v.X2);
    e->Y2 = RoundPixels(v.Y2);
    e->BorderWidth = static_cast<int>(v.BorderWidth);
    e->BlockName = v.BlockName;
    e->BlockNum = BlockNumber(static_cast<double>(v.BlockNum));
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
