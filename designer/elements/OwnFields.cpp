/*
 * Picks out the kinds bound to a single field and scans their controls for a table's highest row
 * number. OwnFieldKinds filters all kinds through HoldsOneField once, on first call, and its span
 * stays valid because the static list never changes afterwards.
 */
#include "designer/elements/OwnFields.h"

#include "designer/elements/frmDesign.h"

#include <algorithm>
#include <vector>

namespace designer {

namespace pg = common::page;

bool HoldsOneField(pg::Kind kind) {
    return pg::Facts(kind).HoldsField() && kind != pg::Kind::GridBox;
}

std::span<const pg::Kind> OwnFieldKinds() {
    static const std::vector<pg::Kind> kinds = [] {
        std::vector<pg::Kind> own;
        for (const pg::Kind kind : pg::AllKinds())
            if (HoldsOneField(kind) && kind != pg::Kind::AudioSignBox)
                own.push_back(kind);
        return own;
    }();
    return kinds;
}

int HighestRowNumber(frmDesign& surface, const std::string& tableName) {
    int highest = 0;
    for (const pg::Kind kind : OwnFieldKinds())
        surface.WithArray(kind, [&](const auto& array) {
            // Array types whose controls lack either member compile to nothing here. Index 0 is
            // skipped, and rows 2, 5 and 3 of the table give 5.
            if constexpr (requires {
                              array(0).TableName();
                              array(0).RowNumber();
                          })
                for (const auto& [index, control] : array)
                    if (index > 0 && control->TableName() == tableName)
                        highest = std::max(highest, control->RowNumber());
        });
    return highest;
}

} // namespace designer
