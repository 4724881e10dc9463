#include "designer/elements/DrawnElements.h"

#include "designer/elements/KindSteps.h"
#include "designer/elements/PageControls.h"

#include "common/TagText.h"
#include "common/ValueRules.h"

#include <cmath>
#include <stdexcept>

namespace designer {

// --- Art shape ------------------------------------------------------------------------------------

ArtShape::~ArtShape() {
    LetGoOfControl(*this);
}

void ArtShape::SetIsVisible(bool v) {
    Values().IsVisible = v;
    host_.Surface().update();
}

void Show(ShapeControl& c, const ArtShapeValues& v, ArtShape& e) {
    ShowBound(c, v, e);
    e.host().Surface().update();
}

ArtShape* ArtShapes::Add(int, const ArtShapeValues& v, const std::string& sKey) {
    int index = 0;
    ShapeControl* c = Array().LoadFrom(0, index);
    c->Visible = true;
    host_.Surface().BringToFront(*c);
    auto element = std::make_unique<ArtShape>(host_);
    element->SetvbIndex(index);
    element->SetvbControl(c);
    Keep(*c, v, *element);
    return &Append(std::move(element), sKey);
}

ArtShape* ArtShapes::ReAdd(int iArray, bool isVisible, const std::string& sKey) {
    ArtShape& e = ReAddBound(iArray, sKey);
    e.SetIsVisible(isVisible);
    return &e;
}

// --- Straight line --------------------------------------------------------------------------------

StraightLine::~StraightLine() {
    LetGoOfControl(*this);
}

void StraightLine::SetIsVisible(bool v) {
    Values().IsVisible = v;
    host_.Surface().update();
}

void Show(LineControl& c, const StraightLineValues& v, StraightLine& e) {
    if (!v.BorderColor.IsNumber())
        throw std::invalid_argument("Type mismatch");
    ShowBound(c, v, e);
    e.host().Surface().update();
}

void Made(LineControl& c, const StraightLineValues& v, StraightLine& e) {
    c.Visible = true;
    e.host().Surface().BringToFront(c);
    Keep(c, v, e);
}

StraightLine* StraightLines::ReAdd(int iArray, bool isVisible, const std::string& sKey) {
    StraightLine& e = ReAddBound(iArray, sKey);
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

// A line given an orientation is straightened about its midpoint, its length kept.
void AfterRow(StraightLine&, common::page::Values& values, const std::string& n) {
    auto& line = std::get<StraightLineValues>(values);
    if (n != "Orientation" || (line.Orientation != 1 && line.Orientation != 2))
        return;
    const double half = static_cast<double>(common::RoundEven(common::GetDistance(line.X1, line.Y1, line.X2, line.Y2) / 2.0));
    const double mx = static_cast<double>(common::RoundEven((line.X1 + line.X2) / 2.0));
    const double my = static_cast<double>(common::RoundEven((line.Y1 + line.Y2) / 2.0));
    if (line.Orientation == 2) {
        line.X1 = line.X2 = static_cast<float>(mx);
        line.Y1 = static_cast<float>(my - half);
        line.Y2 = static_cast<float>(my + half);
    } else {
        line.Y1 = line.Y2 = static_cast<float>(my);
        line.X1 = static_cast<float>(mx - half);
        line.X2 = static_cast<float>(mx + half);
    }
}

// Each kind's element, with the kind's own steps above.
template class KindElement<ArtShape, common::page::Kind::ArtShape, ShapeControl, &frmDesign::shp>;
template class KindElement<StraightLine, common::page::Kind::StraightLine, LineControl, &frmDesign::lin>;

// --- Free line ------------------------------------------------------------------------------------

namespace {

// Every segment control of the line shows its segment's values; a control that is not loaded fails.
void ShowSegments(FreeLine& e) {
    ControlArray<LineControl>& fln = e.host().Surface().fln();
    for (int k = e.FirstSegment; k <= e.LastSegment; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - e.FirstSegment);
        if (i >= e.Segments().size())
            break;
        const common::page::SegmentValues& v = e.Segments()[i];
        common::page::StraightLineValues& shown = fln(k).Values();
        shown.X1 = v.X1;
        shown.Y1 = v.Y1;
        shown.X2 = v.X2;
        shown.Y2 = v.Y2;
        shown.BorderWidth = v.BorderWidth;
        shown.BorderStyle = v.BorderStyle;
        shown.BorderColor = v.BorderColor;
    }
    e.host().Surface().update();
}

} // namespace

common::page::FreeLineValues FreeLine::Values() const {
    common::page::FreeLineValues v = values_;
    v.ArrayNum = ArrayNum();
    v.FirstSegment = FirstSegment;
    v.LastSegment = LastSegment;
    return v;
}

void FreeLine::SetColor(long long v) {
    for (common::page::SegmentValues& segment : values_.Segments)
        segment.BorderColor = v;
    values_.Color = v;
    ShowSegments(*this);
}

void FreeLine::SetThickness(int v) {
    for (common::page::SegmentValues& segment : values_.Segments)
        segment.BorderWidth = v;
    values_.Thickness = v;
    ShowSegments(*this);
}

void FreeLine::MakePropWindow() {
    const common::page::SegmentValues* first = Segments().empty() ? nullptr : &Segments().front();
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
        common::page::Values values =
            common::page::FreeLineValues{.Color = values_.Color, .Thickness = values_.Thickness};
        if (Blank(v) || common::page::ApplyRow(values, n, v))
            return;
        // Only the edited setting goes to every segment: the other may differ from segment to segment.
        const auto& line = std::get<common::page::FreeLineValues>(values);
        if (n == "LineWidth")
            SetThickness(static_cast<int>(line.Thickness));
        else
            SetColor(line.Color);
    });
}

FreeLine* FreeLines::Add(int firstSegment, int lastSegment, long long, int, const std::string& sKey) {
    auto element = std::make_unique<FreeLine>(host_);
    element->FirstSegment = firstSegment;
    element->LastSegment = lastSegment;
    element->HowManySegments = lastSegment - firstSegment + 1;
    FreeLine& e = Append(std::move(element), sKey);
    TakeBack(e, host_.Surface().fln());
    return &e;
}

FreeLine* FreeLines::Add(const common::page::FreeLineValues& v, const std::string& sKey) {
    ControlArray<LineControl>& fln = host_.Surface().fln();
    const int first = fln.UBound() + 1;
    const int last = first + static_cast<int>(v.LastSegment - v.FirstSegment);
    auto element = std::make_unique<FreeLine>(host_);
    element->FirstSegment = first;
    element->LastSegment = last;
    element->HowManySegments = last - first + 1;
    FreeLine& e = Append(std::move(element), sKey);
    e.KeepColorAndThickness(v.Color, static_cast<int>(v.Thickness));
    for (std::size_t i = 0; i < v.Segments.size(); ++i) {
        int index = 0;
        fln.LoadFrom(fln.UBound() + 1, index)->Visible = true;
    }
    e.Segments() = v.Segments;
    ShowSegments(e);
    // What the segment controls hold is the line's, whatever the values gave beyond its run.
    TakeBack(e, fln);
    return &e;
}

FreeLine* FreeLines::ReAdd(int iArray, int firstSeg, int lastSeg, const std::string& sKey) {
    auto element = std::make_unique<FreeLine>(host_);
    element->FirstSegment = firstSeg;
    element->LastSegment = lastSeg;
    element->HowManySegments = lastSeg - firstSeg + 1;
    FreeLine& e = Append(std::move(element), sKey);
    e.SetArrayNum(iArray);
    TakeBack(e, host_.Surface().fln());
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
