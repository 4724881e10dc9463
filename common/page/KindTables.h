#pragma once
// What each kind's own source (common/page/kinds/) gives the page model beside its description and
// its reader's lines: its facts, the orders in which the programs list its properties and the tags of
// its data field's parts. The lists by kind are assembled from these, one per alternative of Values,
// so that a kind without its source fails to link.
#include "common/page/Kinds.h"

#include <array>
#include <string_view>

namespace common::page {

struct KindTables {
    KindFacts facts;
    // The Properties window's rows with one element selected, the names offered when several are
    // selected and the lines of a copied element's record, each "|"-joined (see Orders.h).
    struct {
        std::string_view window, multi, copy;
    } orders;
    // The rows it shows that its page text does not hold, "|"-joined.
    std::string_view ownRows = {};
    // The tags of its data field's parts in the order of Part (Fields.h); empty where it has no such
    // part or holds no field.
    std::array<std::string_view, 6> fieldTags = {};
};

// Defined in the kind's own source, for its values V.
template <class V>
const KindTables& TablesOf();

// The tables of a kind.
const KindTables& TablesOf(Kind kind);

} // namespace common::page
