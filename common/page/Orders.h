#pragma once
// The orders in which the programs list a kind's properties, one per use, each name checked against
// the kind's description.
#include "common/page/Kinds.h"

#include <span>
#include <string_view>

namespace common::page {

// The Properties window's rows with one element selected; the names offered when several are
// selected (which need not be the same: a text box shows its tab index only to itself); the lines of a
// copied element's record.
enum class Order { Window, Multi, Copy };
// A window or multi-select name is a row of the kind's description or one of its own rows (a
// multi-select name may be a tag too); a copy line is a tag, "Name" (the kind's control array name)
// or, in a grid's record, an empty line and "GridCells", its cell lines. A free line's copy record is
// its header and segments, written apart.
std::span<const std::string_view> OrderOf(Kind kind, Order order);
// The rows a kind shows that its page text does not hold, for the program that shows them to fill in.
std::span<const std::string_view> OwnRows(Kind kind);

} // namespace common::page
