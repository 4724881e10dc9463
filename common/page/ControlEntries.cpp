/*
 * Looks up an entry by its built name, block plus "_3".
 */
#include "common/page/ControlEntries.h"

namespace common::page {

std::string_view ControlEntries::Entry(Kind kind, int n) const {
    return blocks_.Value(std::string(Facts(kind).block) + "_" + std::to_string(n));
}

} // namespace common::page
