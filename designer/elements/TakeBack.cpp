// The element that a control of the surface shows takes back what its control holds; each kind's own
// TakeBack is beside its element.
#include "designer/elements/TakeBack.h"

#include "designer/elements/frmDesign.h"

#include <optional>

namespace designer {
namespace {

// The element of a collection that control `index` shows.
template <class E, class C> void TakeBackAt(ControlCollection<E, C>& coll, int index) {
    for (E& e : coll)
        if (e.vbIndex() == index) {
            if (const C* c = coll.Controls().Find(index))
                TakeBack(e, *c);
            return;
        }
}

// A free line's segments show its strokes, which the canvas moves and colours directly.
void TakeBackAt(FreeLines&, int) {}

} // namespace

void TakeBack(PageControls& pc, const CanvasControl& control) {
    if (const std::optional<common::page::Kind> kind = control.KindShown())
        TakeBack(pc, *kind, control.Index);
}

void TakeBack(PageControls& pc, common::page::Kind kind, int index) {
    pc.WithCollection(kind, [&](auto& coll) { TakeBackAt(coll, index); });
}

} // namespace designer
