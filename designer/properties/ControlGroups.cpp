/*
 * Finds a named group's block by two separate searches from the start. With a one-letter name and
 * the opening marker at 10, the group text starts at 17.
 */
#include "designer/properties/ControlGroups.h"

namespace designer {

std::optional<GroupBlock> FindGroupBlock(const std::string& footer, const std::string& name) {
    const std::string opening = "<@#$%" + name + ">", closing = "</@#$%" + name + ">";
    const std::size_t open = footer.find(opening), close = footer.find(closing);
    if (open == std::string::npos || close == std::string::npos || close < open + opening.size())
        return std::nullopt;
    return GroupBlock{open, open + opening.size(), close, close + closing.size()};
}

} // namespace designer
