/*
 * Finds the next free tab number by scanning the surface's controls of the kinds listed for
 * tabbing.
 */
#include "designer/canvas/TabOrder.h"

#include "designer/elements/TabNumber.h"
#include "designer/elements/frmDesign.h"

#include "common/page/Kinds.h"

#include <algorithm>
#include <type_traits>

namespace designer {

int GetNextTabOrder(frmDesign& surface) {
    int highest = 0;
    for (const common::page::Kind kind : common::page::AllKinds())
        if (common::page::Facts(kind).inTabList)
            surface.WithArray(kind, [&](const auto& array) {
                // Skips arrays whose controls carry no tab number at compile time; begin() is only
                // named for its type, so an empty array is fine.
                if constexpr (TabNumbered<std::remove_cvref_t<decltype(*array.Members().begin()->second)>>)
                    for (const auto& [index, control] : array.Members())
                        highest = std::max(highest, TabNumberOf(*control));
            });
    return highest + 1;
}

} // namespace designer
