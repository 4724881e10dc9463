// Deleting the selected elements from the page.
#include "designer/elements/ActivePage.h"
#include "designer/selection/SelectionContext.h"

#include "common/page/Kinds.h"

#include <optional>

namespace designer {

// Each selected element is removed with its handles and its kind's collection is rebuilt at once. The
// element is found from the last position down: a straight line by its control, every other kind by
// the first control the selection noted for it (a free line's first segment).
void SelectedObjects::DeleteSelection() {
    auto keep = shared_from_this();
    ForgetDragTargets();
    PageControls& pc = context_.Page().PageControls();
    for (const auto& r : records_) {
        const int first = static_cast<int>(r->FirstSegment);
        if (r->ctlObject.IsFakeBox()) {
            context_.Canvas().DeleteFakeBox(first);
            continue;
        }
        const std::optional<common::page::Kind> kind = r->ctlObject.KindShown();
        if (!kind)
            continue;
        const int position = pc.Position(*kind, *kind == common::page::Kind::StraightLine ? r->ctlObject.Index : first);
        if (position == 0)
            continue;
        r->Handles().Remove();
        pc.WithCollection(*kind, [&](auto& coll) { coll.Remove(position); });
        pc.Reorder(*kind);
    }
    context_.ReleaseSelection();
    context_.Page().PageSave(true);
    context_.Copy().DeletedSinceCopy = true;
}

} // namespace designer
