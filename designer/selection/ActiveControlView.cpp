/*
 * Asks the record only about kinds that are not drawn; for the others KindTest is never called.
 */
#include "designer/selection/ActiveControlView.h"

#include "designer/elements/KindTraits.h"

#include "common/page/Kinds.h"

namespace designer {

bool RunElementTest(ActiveControlView& r, common::page::Kind kind, int index) {
    return !Traits(kind).drawn && r.KindTest(kind, index);
}

} // namespace designer
