#pragma once
// The drawn elements: art shapes, straight lines and free lines (a run of line segments). Their
// controls are windowless; whether the reader shows them is also drawn with the controls' drawing mode.
#include "designer/elements/BoundCollection.h"
#include "designer/elements/FreshValues.h"
#include "designer/elements/KindElement.h"
#include "designer/elements/SurfaceControls.h"

#include <span>
#include <string>
#include <vector>

namespace designer {

// --- Art shape ------------------------------------------------------------------------------------

class ArtShape : public KindElement<ArtShape, common::page::Kind::ArtShape, ShapeControl> {
public:
    using KindElement::KindElement;
    ~ArtShape() override;
    bool IsVisible() const { return Values().IsVisible; }
    void SetIsVisible(bool v); // drawing mode 13 when true, 14 when false
};

class ArtShapes : public BoundCollection<ArtShape> {
public:
    using BoundCollection::BoundCollection;
    // The shape always takes the next index after the highest in use; `iArray` is not used.
    ArtShape* Add(int iArray, const ArtShapeValues& v, const std::string& sKey = {});
    ArtShape* ReAdd(int iArray, bool isVisible, const std::string& sKey = {});
};

// --- Straight line --------------------------------------------------------------------------------

class StraightLine : public KindElement<StraightLine, common::page::Kind::StraightLine, LineControl> {
public:
    using KindElement::KindElement;
    ~StraightLine() override;
    int Orientation() const { return static_cast<int>(Values().Orientation); }
    void SetOrientation(int v) { Values().Orientation = v; }
    bool IsVisible() const { return Values().IsVisible; }
    void SetIsVisible(bool v);
};

class StraightLines : public BoundCollection<StraightLine> {
public:
    using BoundCollection::BoundCollection;
    StraightLine* ReAdd(int iArray, bool isVisible, const std::string& sKey = {});
    // Never fails: a missing element or control is passed over.
    void Remove(int position);
};

// --- Free line ------------------------------------------------------------------------------------

// A free line: the run FirstSegment .. LastSegment of the surface's segment controls. The line owns
// one stroke per segment of the run (segment FirstSegment + i is Segments()[i]), and each loaded
// segment control shows its stroke from the line's making on, so that what the canvas does to a
// segment is the line's at once. A segment whose control is not loaded keeps a blank stroke. A line
// that goes while its segment controls stay loaded leaves each of them a copy of its stroke.
class FreeLine : public Element {
public:
    using Element::Element;
    ~FreeLine() override;
    std::optional<common::page::Kind> ElementKind() const override { return common::page::Kind::FreeLine; }
    void MakePropWindow() override;
    void MakePropSetting(const std::string& sPropName, const std::string& vPropVal);
    void MakePropSetting(int, const std::string& sPropName, const std::string& vPropVal) override {
        MakePropSetting(sPropName, vPropVal);
    }

    int FirstSegment = 0, LastSegment = 0, HowManySegments = 0;
    long long Color() const { return values_.Color; }
    void SetColor(long long v); // every segment's colour
    int Thickness() const { return static_cast<int>(values_.Thickness); }
    void SetThickness(int v); // every segment's width
    // Records the values without touching the segments, which keep their own (a rebuilt free line).
    void KeepColorAndThickness(long long color, int thickness) {
        values_.Color = color;
        values_.Thickness = thickness;
    }
    // The strokes, which the segment controls show: one changed here is shown at once.
    std::span<StraightLineValues> Segments() { return strokes_; }
    std::span<const StraightLineValues> Segments() const { return strokes_; }
    // The line as its page-text entry holds it: its number, run of segments, colour and width.
    common::page::FreeLineValues Values() const;
    // The line keeps `strokes`, one per segment of its run, and the run's loaded segment controls show
    // them from now on.
    void ShowStrokes(std::vector<StraightLineValues> strokes);

private:
    common::page::FreeLineValues values_; // its Segments stay empty: the strokes are the segments
    std::vector<StraightLineValues> strokes_;
};

class FreeLines : public PageElements<FreeLine> {
public:
    using Control = LineControl; // one per segment
    using PageElements::PageElements;
    // Loads nothing: the segments are the caller's, and the line takes what their controls show for
    // its strokes. A key in use throws std::invalid_argument.
    FreeLine* Add(int firstSegment, int lastSegment, long long lineColor, int thickness,
                  const std::string& sKey = {});
    // Loads a run of segment controls after the last one loaded, one per segment of `v`, which are the
    // line's strokes; the line keeps the colour and width of `v`.
    FreeLine* Add(const common::page::FreeLineValues& v, const std::string& sKey = {});
    // A line over segment controls that are loaded already, which it takes its strokes from.
    FreeLine* ReAdd(int iArray, int firstSeg, int lastSeg, const std::string& sKey = {});
    // Unloads every segment of the run.
    void Remove(int position);
    void Remove(const std::string& key);

private:
    // A new line over the run first .. last, appended under the key; it has no strokes yet.
    FreeLine& AppendRun(int first, int last, const std::string& sKey);
};

// The values a newly drawn element of each kind starts with (see FreshValues.h).
void Fresh(ArtShapeValues& v, const DrawnDrag& drag, const InsertionFacts& facts);
void Fresh(StraightLineValues& v, const DrawnDrag& drag, const InsertionFacts& facts);

// What each control holds of its own that its element takes back (see TakeBack.h).
void TakeBack(ArtShape& e, const ShapeControl& c);
void TakeBack(StraightLine& e, const LineControl& c);

// Each kind's collection.
template <> struct KindCollectionOf<common::page::Kind::ArtShape> : std::type_identity<ArtShapes> {};
template <> struct KindCollectionOf<common::page::Kind::StraightLine> : std::type_identity<StraightLines> {};
template <> struct KindCollectionOf<common::page::Kind::FreeLine> : std::type_identity<FreeLines> {};

// Made with each kind's own steps in its source.
extern template class KindElement<ArtShape, common::page::Kind::ArtShape, ShapeControl>;
extern template class KindElement<StraightLine, common::page::Kind::StraightLine, LineControl>;

} // namespace designer
