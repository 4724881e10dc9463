/*
 * Finds each kind's tables by its number, and finds a kind again from its block or array name.
 * Facts, and through it both name searches, read one table of pointers whose places follow the
 * alternatives of Values, so those must stand in the order of Kind.
 */
#include "common/page/Kinds.h"

#include "common/page/KindTables.h"
#include "common/page/Values.h"

#include <cstddef>
#include <utility>
#include <variant>

namespace common::page {

// Every kind's tables, by kind: those of the kind whose values are the variant's alternative there.
const KindTables& TablesOf(Kind kind) {
    static const std::array<const KindTables*, kKindCount> tables = []<std::size_t... I>(
                                                                         std::index_sequence<I...>) {
        // With I = 2 this takes the third alternative, for Kind::DropDownBox. Fewer than twelve
        // alternatives would not compile.
        return std::array<const KindTables*, kKindCount>{&TablesOf<std::variant_alternative_t<I, Values>>()...};
    }(std::make_index_sequence<kKindCount>());
    return *tables[static_cast<std::size_t>(kind)];
}

const KindFacts& Facts(Kind kind) {
    return TablesOf(kind).facts;
}

const std::array<Kind, kKindCount>& AllKinds() {
    static const std::array<Kind, kKindCount> kinds = [] {
        std::array<Kind, kKindCount> k{};
        for (std::size_t i = 0; i < kKindCount; ++i)
            k[i] = static_cast<Kind>(i);
        return k;
    }();
    return kinds;
}

const std::array<Kind, kKindCount>& BuildOrder() {
    return kBuildOrder;
}

// Takes the bare block name, without the "_" and number of an entry. The match is exact, case
// included, and any other name gives nullopt.
std::optional<Kind> KindOfBlock(std::string_view block) {
    for (const Kind kind : AllKinds())
        if (Facts(kind).block == block)
            return kind;
    return std::nullopt;
}

std::optional<Kind> KindOfArray(std::string_view array) {
    for (const Kind kind : AllKinds())
        if (Facts(kind).array == array)
            return kind;
    return std::nullopt;
}

} // namespace common::page
