/*
 * Builds, edits and removes the shapes, single lines and multi-segment lines drawn on a page. A
 * shape or single line pairs with one surface control through the shared element templates, and
 * the functions here supply the steps that differ for them. A free line instead owns a vector of
 * strokes that a run of line controls points at, so a change to a stroke needs only a repaint to
 * appear. That sharing dictates the order of calls: strokes are put in place before controls are
 * bound, and controls are let go or unloaded before their strokes are destroyed.
 */
#include "designer/elements/DrawnElements.h"

#include "designer/document/LoggedStep.h"
#include "designer/elements/KindSteps.h"
#include "designer/elements/PageControls.h"

#include "common/text/TagText.h"
#include "common/text/ValueRules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace designer {

// --- Art shape ------------------------------------------------------------------------------------

ArtShape::~ArtShape() {
    // Done in this destructor because the base class part, which holds the values and the control
    // pointer, still exists here.
    LetGoOfControl(*this);
}

// Only the stored value changes, followed by a repaint; the control's own Visible flag is left
// alone, so hiding a shape from the reader does not unload or hide its control here.
void ArtShape::SetIsVisible(bool v) {
    Values().IsVisible = v;
    host_.Surface().update();
}

void Show(ShapeControl& c, const ArtShapeValues& v, ArtShape& e) {
    ShowBound(c, v, e);
    e.host().Surface().update();
}

// The element is set up in full before it is appended. It lives on the heap, so moving its pointer
// into the collection does not move the values it holds.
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
    // Set after the element is bound again, so the argument decides the visibility whatever the
    // values held.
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
    // Checked before anything is bound. EditRow calls Show before SetValues, so a throw here
    // leaves the element's old values in place and is reported by Step.
    if (!v.BorderColor.IsNumber())
        throw std::invalid_argument("Type mismatch");
    ShowBound(c, v, e);
    e.host().Surface().update();
}

// Gives a line's control the same treatment that ArtShapes::Add gives a shape's: visible, in
// front, then tied to the element's values.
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
    // The control is unloaded while its element still exists, since the element supplies the
    // index. The erase stands outside the logged step and checks the position again for itself.
    Logged("StraightLines.Remove", [&] {
        StraightLine* e = host_.Controls().StraightLines().Item(position);
        if (e)
            Array().Unload(e->vbIndex());
    });
    if (Item(position))
        Erase(position);
}

// A line given an orientation is straightened about its midpoint, its length kept.
void AfterRow(StraightLine&, common::page::Values& values, const std::string& n) {
    // Works on the edited copy before it is shown or stored. Only an edit of Orientation itself
    // straightens the line; editing a coordinate later does not.
    auto& line = std::get<StraightLineValues>(values);
    if (n != "Orientation" || (line.Orientation != 1 && line.Orientation != 2))
        return;
    // For a line from (10, 20) to (40, 60) the distance is 50, so half is 25 and the midpoint is
    // (25, 40). Orientation 2 gives X 25 with Y from 15 to 65; orientation 1 gives Y 40 with X
    // from 0 to 50.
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
template class KindElement<ArtShape, common::page::Kind::ArtShape, ShapeControl>;
template class KindElement<StraightLine, common::page::Kind::StraightLine, LineControl>;

// --- Free line ------------------------------------------------------------------------------------

namespace {

// What the segment controls first .. last show; a blank stroke for a segment whose control is not loaded.
std::vector<StraightLineValues> ShownStrokes(const ControlArray<LineControl>& fln, int first, int last) {
    // The strokes are copies, so they stay valid when the controls are bound to something else.
    // Both ends count, and a last below first gives an empty list.
    std::vector<StraightLineValues> strokes;
    for (int k = first; k <= last; ++k) {
        const LineControl* c = fln.Find(k);
        strokes.push_back(c ? c->Values() : common::page::StrokeOf({}));
    }
    return strokes;
}

} // namespace

FreeLine::~FreeLine() {
    ControlArray<LineControl>& fln = host_.Surface().fln();
    // A control is let go only if it still shows this line's stroke; one that another line has
    // since bound is left as it is.
    for (std::size_t i = 0; i < strokes_.size(); ++i)
        if (LineControl* c = fln.Find(FirstSegment + static_cast<int>(i)); c && c->Shows(strokes_[i]))
            c->LetGo();
}

// Bound once every stroke is in place, so that none moves after its control points at it.
void FreeLine::ShowStrokes(std::vector<StraightLineValues> strokes) {
    // Replacing the vector ends the old strokes, so the loaded controls of the run must be bound
    // again before anything is drawn.
    strokes_ = std::move(strokes);
    ControlArray<LineControl>& fln = host_.Surface().fln();
    for (std::size_t i = 0; i < strokes_.size(); ++i)
        if (LineControl* c = fln.Find(FirstSegment + static_cast<int>(i)))
            c->Show(strokes_[i]);
    host_.Surface().update();
}

common::page::FreeLineValues FreeLine::Values() const {
    // The copy starts with no segments, because values_ never receives them, so the strokes are
    // appended exactly once.
    common::page::FreeLineValues v = values_;
    v.ArrayNum = ArrayNum();
    v.FirstSegment = FirstSegment;
    v.LastSegment = LastSegment;
    for (const StraightLineValues& stroke : strokes_)
        v.Segments.push_back(common::page::SegmentOf(stroke));
    return v;
}

void FreeLine::SetColor(long long v) {
    for (StraightLineValues& stroke : strokes_)
        stroke.BorderColor = v;
    values_.Color = v;
    host_.Surface().update();
}

void FreeLine::SetThickness(int v) {
    for (StraightLineValues& stroke : strokes_)
        stroke.BorderWidth = v;
    values_.Thickness = v;
    host_.Surface().update();
}

void FreeLine::MakePropWindow() {
    // The first stroke stands for the whole line in the colour and width rows, which stay empty
    // when there are no strokes.
    const StraightLineValues* first = strokes_.empty() ? nullptr : &strokes_.front();
    int r = 0;
    Row(r++, "Collection", "Read Only", std::to_string(ArrayNum()));
    Row(r++, "FirstSegment", "Read Only", std::to_string(FirstSegment));
    Row(r++, "LastSegment", "Read Only", std::to_string(LastSegment));
    Row(r++, "LineColor", "",
        first ? std::to_string(static_cast<long long>(first->BorderColor)) : std::string());
    Row(r++, "LineWidth", "", first ? std::to_string(first->BorderWidth) : std::string());
    Row(r++, "SegmentCount", "Read Only", std::to_string(LastSegment - FirstSegment + 1));
}

void FreeLine::MakePropSetting(const std::string& n, const std::string& v) {
    Step([&] {
        common::page::Values values =
            common::page::FreeLineValues{.Color = values_.Color, .Thickness = values_.Thickness};
        // ApplyRow returning true means the row was not applied, so the segments stay untouched,
        // as they do for a value of nothing but spaces.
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

// The run includes both ends: 4 to 6 is 3 segments.
FreeLine& FreeLines::AppendRun(int first, int last, const std::string& sKey) {
    auto element = std::make_unique<FreeLine>(host_);
    element->FirstSegment = first;
    element->LastSegment = last;
    element->HowManySegments = last - first + 1;
    return Append(std::move(element), sKey);
}

// The colour and width arguments are unused; each stroke takes its own from its control.
FreeLine* FreeLines::Add(int firstSegment, int lastSegment, long long, int, const std::string& sKey) {
    FreeLine& e = AppendRun(firstSegment, lastSegment, sKey);
    e.ShowStrokes(ShownStrokes(host_.Surface().fln(), firstSegment, lastSegment));
    return &e;
}

FreeLine* FreeLines::Add(const common::page::FreeLineValues& v, const std::string& sKey) {
    ControlArray<LineControl>& fln = host_.Surface().fln();
    // Read before any control is loaded, since loading raises the upper bound. With a bound of 7
    // and values for segments 3 to 5, the new run is 8 to 10.
    const int first = fln.UBound() + 1;
    const int last = first + static_cast<int>(v.LastSegment - v.FirstSegment);
    // Appended before the controls are loaded, so a key already in use throws without leaving
    // stray segments on the surface.
    FreeLine& e = AppendRun(first, last, sKey);
    e.KeepColorAndThickness(v.Color, static_cast<int>(v.Thickness));
    for (std::size_t i = 0; i < v.Segments.size(); ++i) {
        int index = 0;
        fln.LoadFrom(fln.UBound() + 1, index)->Visible = true;
    }
    // The run is the line's, whatever the values gave beyond it; a segment they do not give is blank.
    std::vector<StraightLineValues> strokes(static_cast<std::size_t>(std::max(0, last - first + 1)),
                                            common::page::StrokeOf({}));
    for (std::size_t i = 0; i < strokes.size() && i < v.Segments.size(); ++i)
        strokes[i] = common::page::StrokeOf(v.Segments[i]);
    e.ShowStrokes(std::move(strokes));
    return &e;
}

FreeLine* FreeLines::ReAdd(int iArray, int firstSeg, int lastSeg, const std::string& sKey) {
    FreeLine& e = AppendRun(firstSeg, lastSeg, sKey);
    // Replaces the number that Append gave from the count.
    e.SetArrayNum(iArray);
    e.ShowStrokes(ShownStrokes(host_.Surface().fln(), firstSeg, lastSeg));
    return &e;
}

void FreeLines::Remove(int position) {
    const int p = PositionOf(position);
    FreeLine* e = Item(p);
    // Unloading comes before Erase, while the strokes the controls point at still exist;
    // PositionOf has already thrown if there is no such line.
    for (int k = e->FirstSegment; k <= e->LastSegment; ++k)
        host_.Surface().fln().Unload(k);
    Erase(p);
}

void FreeLines::Remove(const std::string& key) {
    Remove(PositionOf(key));
}

// --- What each control holds that its element takes back -----------------------------------------

// A shape's and a line's place are their values, which the canvas moves directly.
void TakeBack(ArtShape&, const ShapeControl&) {}

// Empty but required, because EditRow calls TakeBack after each edit it applies.
void TakeBack(StraightLine&, const LineControl&) {}

// --- The values a newly drawn element starts with ---------------------------------------------------

// A shape takes the page's colour and a plain border.
void Fresh(ArtShapeValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    v.BackColor = f.pageColour;
    v.BackStyle = 1;
    v.BorderColor = 0;
    v.BorderStyle = 1;
    v.BorderWidth = 1;
    v.FillColor = 0;
    v.FillStyle = 1;
    v.Shape = 0;
}

// A line runs from the press to the release.
void Fresh(StraightLineValues& v, const DrawnDrag& d, const InsertionFacts&) {
    // The ends keep the direction of the drag: a press at (50, 80) released at (10, 20) gives X1
    // 50 and X2 10. Fields not set here keep what the caller's values held.
    v.X1 = d.StartX;
    v.X2 = d.LastX;
    v.Y1 = d.StartY;
    v.Y2 = d.LastY;
    v.BorderColor = 0;
}

} // namespace designer
