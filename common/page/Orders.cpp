// The orders in which the programs list each kind's properties, one per use, as each kind's own source
// gives them.
#include "common/page/Orders.h"

#include "common/page/Description.h"
#include "common/page/KindTables.h"

#include <array>
#include <vector>

namespace common::page {
namespace {

std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> names;
    if (list.empty())
        return names;
    for (std::size_t end = 0; end != std::string_view::npos; list.remove_prefix(end + 1)) {
        end = list.find('|');
        names.push_back(list.substr(0, end));
        if (end == std::string_view::npos)
            break;
    }
    return names;
}

struct Listed {
    std::array<std::vector<std::string_view>, 3> orders;
    std::vector<std::string_view> own;
};

const std::array<Listed, kKindCount>& Table() {
    static const std::array<Listed, kKindCount> table = [] {
        std::array<Listed, kKindCount> t;
        for (std::size_t k = 0; k < kKindCount; ++k) {
            const KindTables& kind = TablesOf(static_cast<Kind>(k));
            t[k].orders = {Split(kind.orders.window), Split(kind.orders.multi), Split(kind.orders.copy)};
            t[k].own = Split(kind.ownRows);
        }
        return t;
    }();
    return table;
}

} // namespace

std::span<const std::string_view> OrderOf(Kind kind, Order order) {
    return Table()[static_cast<std::size_t>(kind)].orders[static_cast<std::size_t>(order)];
}

std::span<const std::string_view> OwnRows(Kind kind) {
    return Table()[static_cast<std::size_t>(kind)].own;
}

// The Properties window's orders of a kind, as the engine lists its rows.
Sheet SheetOf(Kind kind) {
    const KindTables& tables = TablesOf(kind);
    return {tables.orders.window, tables.orders.multi};
}

} // namespace common::page
