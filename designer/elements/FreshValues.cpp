#include "designer/elements/FreshValues.h"

#include "designer/elements/PageControls.h" // every kind's element, and with it the kind's Fresh

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace designer {

DrawnRect DrawnRectangle(const DrawnDrag& d) {
    return {d.StartX, d.StartY, std::fabs(d.LastX - d.StartX), std::fabs(d.LastY - d.StartY)};
}

NewElement FreshValues(common::page::Kind kind, const DrawnDrag& drag, const InsertionFacts& f) {
    // A free-hand stroke's segments are on the page already: the new line wraps them.
    if (common::page::Facts(kind).placing == common::page::Placing::Segments)
        return FreeLineSpan{f.strokeFirst, f.strokeLast, 0, 1};
    NewElement made;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        const auto at = static_cast<std::size_t>(kind);
        const auto fresh = [&]<std::size_t K>() {
            using V = std::variant_alternative_t<K, common::page::Values>;
            if constexpr (!std::is_same_v<V, common::page::FreeLineValues>) {
                V v;
                Fresh(v, drag, f);
                made = std::move(v);
            }
        };
        ((at == I ? fresh.template operator()<I>() : void()), ...);
    }(std::make_index_sequence<common::page::kKindCount>());
    return made;
}

} // namespace designer
