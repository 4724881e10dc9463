#include "designer/selection/ActiveControlView.h"

#include "designer/elements/KindTraits.h"

#include "common/page/Kinds.h"

#include <optional>

namespace designer {

bool RunElementTest(ActiveControlView& r, const std::string& kindWord, int index) {
    const std::optional<common::page::Kind> kind = common::page::KindOfBlock(kindWord);
    return kind && RunElementTest(r, *kind, index);
}

bool RunElementTest(ActiveControlView& r, common::page::Kind kind, int index) {
    return !Traits(kind).drawn && r.KindTest(kind, index);
}

} // namespace designer
