#include "designer/elements/OwnFields.h"

#include "designer/elements/frmDesign.h"

#include <algorithm>
#include <array>
#include <vector>

namespace designer {
namespace {

namespace pg = common::page;

// Of the kinds that hold a field, those whose elements name none of their own.
constexpr std::array kNoOwnField = {pg::Kind::GridBox, pg::Kind::AudioSignBox};

} // namespace

std::span<const pg::Kind> OwnFieldKinds() {
    static const std::vector<pg::Kind> kinds = [] {
        std::vector<pg::Kind> own;
        for (const pg::Kind kind : pg::AllKinds())
            if (pg::Facts(kind).holdsField && std::ranges::find(kNoOwnField, kind) == kNoOwnField.end())
                own.push_back(kind);
        return own;
    }();
    return kinds;
}

int HighestRowNumber(frmDesign& surface, const std::string& tableName) {
    int highest = 0;
    for (const pg::Kind kind : OwnFieldKinds())
        surface.WithArray(kind, [&](const auto& array) {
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
