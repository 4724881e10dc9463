#include "designer/elements/DrawnElements.h"

#include "designer/elements/ElementValues.h"
#include "designer/elements/PageControls.h"
#include "designer/elements/frmDesign.h"

#include "common/TagText.h"
#include "common/ValueRules.h"

#include <cmath>
#include <stdexcept>

namespace designer {
namespace {
using common::FirstCharInt16;
using common::StrictBoolean;
using common::StrictInt16;
using common::StrictInt32;
using common::StrictSingle;
} // namespace

// --- Art shape ------------------------------------------------------------------------------------

ControlArray<ShapeControl>& ArtShapes::Array() const {
    return host_.Surface().shp();
}

void ArtShape::SetIsVisible(bool v) {
    if (ShapeControl* c = host_.Surface().shp().Find(vbIndex()))
        c->DrawMode = v ? kDrawCopyPen : kDrawMergeNotPen;
    isVisible_ = v;
}

ArtShape* ArtShapes::Add(int, const ArtShapeValues& v, const std::string& sKey) {
    int index = 0;
    ShapeControl* c = Array().LoadFrom(0, index);
    c->Left = v.Left;
    c->Top = v.Top;
    c->Width = v.Width;
    c->Height = v.Height;
    c->BackColor = v.BackColor;
    c->BackStyle = v.BackStyle;
    c->BorderColor = v.BorderColor;
    c->BorderStyle = v.BorderStyle;
    c->BorderWidth = v.BorderWidth;
    c->FillColor = v.FillColor;
    c->FillStyle = v.FillStyle;
    c->Visible = true;
    c->DrawMode = v.IsVisible ? kDrawCopyPen : kDrawMergeNotPen;
    host_.Surface().BringToFront(*c);
    c->Shape = v.Shape;
    auto element = std::make_unique<ArtShape>(host_);
    element->SetvbIndex(index);
    element->SetvbControl(c);
    ArtShape& e = Append(std::move(element), sKey);
    e.SetIsVisible(v.IsVisible);
    return &e;
}

ArtShape* ArtShapes::ReAdd(int iArray, bool isVisible, const std::string& sKey) {
    ArtShape& e = ReAddControl(iArray, sKey);
    e.SetIsVisible(isVisible);
    return &e;
}

void ArtShape::MakePropWindow() {
    ShowRows(ValuesOf(*this, host_.Surface().shp()(vbIndex())));
}

void ArtShape::MakePropSetting(int intIndex, const std::string& n, const std::string& v) {
    Step([&] {
        if (Blank(v))
            return;
        ShapeControl& c = host_.Surface().shp()(intIndex);
        if (n == "BackColor")
            c.BackColor = StrictInt32(v);
        else if (n == "BorderColor")
            c.BorderColor = StrictInt32(v);
        else if (n == "FillColor")
            c.FillColor = StrictInt32(v);
        else if (n == "BackStyle")
            c.BackStyle = FirstCharInt16(v);
        else if (n == "BorderStyle")
            c.BorderStyle = FirstCharInt16(v);
        else if (n == "FillStyle")
            c.FillStyle = FirstCharInt16(v);
        else if (n == "Shape")
            c.Shape = FirstCharInt16(v);
        else if (n == "BorderWidth") {
            const double w = common::StrictNumber(v);
            if (w != std::floor(w))
                return;
            c.BorderWidth = StrictInt16(v);
        } else if (n == "Height")
            c.Height = StrictSingle(v);
        else if (n == "Width")
            c.Width = StrictSingle(v);
        else if (n == "Left")
            c.Left = StrictSingle(v);
        else if (n == "Top")
            c.Top = StrictSingle(v);
        else if (n == "IsVisible")
            SetIsVisible(StrictBoolean(v));
        host_.Surface().update();
    });
    host_.TakeSnapshot();
}

// --- Straight line --------------------------------------------------------------------------------

ControlArray<LineControl>& StraightLines::Array() const {
    return host_.Surface().lin();
}

void StraightLine::SetIsVisible(bool v) {
    if (LineControl* c = host_.Surface().lin().Find(vbIndex()))
        c->DrawMode = v ? kDrawCopyPen : kDrawMergeNotPen;
    isVisible_ = v;
}

StraightLine* StraightLines::Add(int iArray, const StraightLineValues& v, const std::string& sKey) {
    StraightLine* e = AddControl(iArray, sKey, [&](LineControl& c, StraightLine&) {
        if (!v.BorderColor.IsNumber())
            throw std::invalid_argument("Type mismatch");
        c.X1 = v.X1;
        c.Y1 = v.Y1;
        c.X2 = v.X2;
        c.Y2 = v.Y2;
        c.BorderWidth = v.BorderWidth;
        c.BorderStyle = v.BorderStyle;
        c.BorderColor = v.BorderColor;
        c.Visible = true;
        c.DrawMode = v.IsVisible ? kDrawCopyPen : kDrawMergeNotPen;
        host_.Surface().BringToFront(c);
    });
    if (e) {
        e->SetIsVisible(v.IsVisible);
        e->SetOrientation(v.Orientation);
    }
    return e;
}

StraightLine* StraightLines::ReAdd(int iArray, bool isVisible, const std::string& sKey) {
    StraightLine& e = ReAddControl(iArray, sKey);
    e.SetIsVisible(isVisible);
    return &e;
}

void StraightLines::Remove(int position) {
    try {
        StraightLine* e = host_.Controls().StraightLines().Item(position);
        if (e)
            Array().Unload(e->vbIndex());
    } catch (...) {
    }
    if (Item(position))
        Erase(position);
}

void StraightLine::MakePropWindow() {
    ShowRows(ValuesOf(*this, host_.Surface().lin()(vbIndex())));
}

void StraightLine::MakePropSetting(int intIndex, const std::string& n, const std::string& v) {
    Step([&] {
        if (Blank(v))
            return;
        LineControl& c = host_.Surface().lin()(intIndex);
        if (n == "LineColor")
            c.BorderColor = StrictInt32(v);
        else if (n == "LineWidth")
            c.BorderWidth = StrictInt16(v);
        else if (n == "LinePattern")
            c.BorderStyle = FirstCharInt16(v);
        else if (n == "X1")
            c.X1 = StrictSingle(v);
        else if (n == "X2")
            c.X2 = StrictSingle(v);
        else if (n == "Y1")
            c.Y1 = StrictSingle(v);
        else if (n == "Y2")
            c.Y2 = StrictSingle(v);
        else if (n == "IsVisible")
            SetIsVisible(StrictBoolean(v));
        else if (n == "Orientation") {
            orientation_ = FirstCharInt16(v);
            const double half =
                static_cast<double>(common::RoundEven(common::GetDistance(c.X1, c.Y1, c.X2, c.Y2) / 2.0));
            if (orientation_ == 2) {
                const double mx = static_cast<double>(common::RoundEven((c.X1 + c.X2) / 2.0));
                const double my = static_cast<double>(common::RoundEven((c.Y1 + c.Y2) / 2.0));
                c.X1 = c.X2 = static_cast<float>(mx);
                c.Y1 = static_cast<float>(my - half);
                c.Y2 = static_cast<float>(my + half);
            } else if (orientation_ == 1) {
                const double my = static_cast<double>(common::RoundEven((c.Y1 + c.Y2) / 2.0));
                const double mx = static_cast<double>(common::RoundEven((c.X1 + c.X2) / 2.0));
                c.Y1 = c.Y2 = static_cast<float>(my);
                c.X1 = static_cast<float>(mx - half);
                c.X2 = static_cast<float>(mx + half);
            }
        }
        host_.Surface().update();
    });
    host_.TakeSnapshot();
}

// --- Free line ------------------------------------------------------------------------------------

void FreeLine::SetColor(long long v) {
    for (int k = FirstSegment; k <= LastSegment; ++k)
        host_.Surface().fln()(k).BorderColor = v;
    color_ = v;
    host_.Surface().update();
}

void FreeLine::SetThickness(int v) {
    for (int k = FirstSegment; k <= LastSegment; ++k)
        host_.Surface().fln()(k).BorderWidth = v;
    thickness_ = v;
    host_.Surface().update();
}

void FreeLine::MakePropWindow() {
    const LineControl* first = host_.Surface().fln().Find(FirstSegment);
    int r = 0;
    Row(r++, "Collection", "Read Only", std::to_string(ArrayNum()));
    Row(r++, "FirstSegment", "Read Only", std::to_string(FirstSegment));
    Row(r++, "LastSegment", "Read Only", std::to_string(LastSegment));
    Row(r++, "LineColor", "", first ? std::to_string(first->BorderColor) : std::string());
    Row(r++, "LineWidth", "", first ? std::to_string(first->BorderWidth) : std::string());
    Row(r++, "SegmentCount", "Read Only", std::to_string(LastSegment - FirstSegment + 1));
}

void FreeLine::MakePropSetting(const std::string& n, const std::string& v) {
    Step([&] {
        if (n == "LineWidth")
            SetThickness(StrictInt16(v));
        else if (n == "LineColor")
            SetColor(StrictInt32(v));
    });
}

FreeLine* FreeLines::Add(int firstSegment, int lastSegment, long long, int, const std::string& sKey) {
    auto element = std::make_unique<FreeLine>(host_);
    element->FirstSegment = firstSegment;
    element->LastSegment = lastSegment;
    element->HowManySegments = lastSegment - firstSegment + 1;
    return &Append(std::move(element), sKey);
}

FreeLine* FreeLines::ReAdd(int iArray, int firstSeg, int lastSeg, const std::string& sKey) {
    auto element = std::make_unique<FreeLine>(host_);
    element->FirstSegment = firstSeg;
    element->LastSegment = lastSeg;
    element->HowManySegments = lastSeg - firstSeg + 1;
    FreeLine& e = Append(std::move(element), sKey);
    e.SetArrayNum(iArray);
    return &e;
}

void FreeLines::Remove(int position) {
    const int p = PositionOf(position);
    FreeLine* e = Item(p);
    for (int k = e->FirstSegment; k <= e->LastSegment; ++k)
        host_.Surface().fln().Unload(k);
    Erase(p);
}

void FreeLines::Remove(const std::string& key) {
    Remove(PositionOf(key));
}

} // namespace designer
