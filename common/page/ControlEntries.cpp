#include "common/page/ControlEntries.h"

namespace common::page {

std::string ControlEntries::Entry(Kind kind, int n) const {
    return std::string(blocks_.Value(std::string(Facts(kind).block) + "_" + std::to_string(n)));
}

} // namespace common::page
