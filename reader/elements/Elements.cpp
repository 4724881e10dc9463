/*
 * Gives the collection templates of Elements.h their way to the surface: there frmDesign is only
 * declared, so the templates call small free functions whose bodies need the full class. The rest
 * is the free line, which loads no control of its own but takes over segments the page has loaded,
 * edits them through its strokes and gathers them again for writing.
 */
#include "reader/elements/Elements.h"

#include "reader/elements/frmDesign.h"

#include <type_traits>

namespace reader {

using namespace common::page;

KindArrays<ControlArray, KindControls>& ArraysOf(frmDesign& surface) {
    return surface.Arrays();
}
Session& SessionOf(frmDesign& surface) {
    return surface.session();
}
Stacking& StackingOf(frmDesign& surface) {
    return surface.stacking;
}
// WithArray picks the array of the kind, which gives C, the control's real class, so `control`
// must be of that kind. Kinds whose control is no widget compile to nothing here.
void WireLoaded(frmDesign& surface, Kind kind, QWidget* control) {
    surface.WithArray(kind, [&]<class C>(ControlArray<C>&) {
        if constexpr (std::is_base_of_v<QWidget, C>)
            surface.Wire(static_cast<C*>(control));
    });
}
void Repaint(frmDesign& surface) {
    surface.update();
}
bool SetsUpLater(frmDesign& surface, const QRect& box) {
    return surface.later.Waits(box);
}
void SetUpLater(frmDesign& surface, QWidget* control, const QRect& box, std::function<void()> setUp) {
    surface.later.Add(control, box, std::move(setUp));
}
void ForgetLater(frmDesign& surface, const QWidget* control) {
    surface.later.Forget(control);
}

FreeLines::Ptr FreeLines::Add(int firstSegment, int lastSegment, int layerLevel, const std::string& blockName,
                              double blockNum, const std::string& key) {
    CheckKey(key);
    auto e = std::make_shared<FreeLine>();
    // A line shown in the reader is written black and one pixel wide, whatever its page text said.
    e->values = {.Color = 0, .Thickness = 1, .FirstSegment = firstSegment, .LastSegment = lastSegment,
                 .LayerLevel = layerLevel};
    auto& fln = surface_.fln;
    // Stops at the first segment not loaded: asked for 5 to 8 with 7 missing, the line gets
    // strokes for 5 and 6 only. A first segment of 0 gives none.
    for (int s = firstSegment; s <= lastSegment && s > 0 && fln.IsLoaded(s); ++s)
        e->strokes.push_back(fln[s]->Values());
    // Bound once every stroke is in place, so that none moves after its control points at it.
    for (std::size_t k = 0; k < e->strokes.size(); ++k)
        fln[firstSegment + static_cast<int>(k)]->Show(e->strokes[k]);
    e->ArrayNum = Append(e, key);
    e->values.ArrayNum = e->ArrayNum;
    e->values.BlockName = blockName;
    e->values.BlockNum = BlockNumber(blockNum);
    return e;
}

void FreeLines::UnloadControl(FreeLine& e) {
    for (int s = static_cast<int>(e.values.FirstSegment); s <= e.values.LastSegment; ++s)
        if (surface_.fln.IsLoaded(s) && s > 0)
            surface_.fln.Unload(s);
}

// Works on a copy, so repeated calls don't pile up segments. A line without strokes is written as
// hidden.
FreeLineValues FreeLine::Written() const {
    FreeLineValues v = values;
    v.IsVisible = false;
    for (const StraightLineValues& s : strokes) {
        v.Segments.push_back(common::page::SegmentOf(s));
        v.IsVisible = v.IsVisible || s.IsVisible;
    }
    return v;
}

} // namespace reader
