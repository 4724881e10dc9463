#include "designer/properties/ControlGroups.h"

#include "common/Text.h"

#include <algorithm>

namespace designer {

std::vector<std::string> ControlGroupNames(const std::string& footer) {
    std::vector<std::string> names;
    static const std::string marker = "</@#$%";
    for (std::size_t at = footer.find(marker, 1); at != std::string::npos; at = footer.find(marker, at + 1)) {
        const std::size_t nameStart = at + marker.size();
        const std::size_t gt = footer.find('>', nameStart);
        const std::string name = footer.substr(nameStart, gt == std::string::npos ? std::string::npos : gt - nameStart);
        if (!common::Trim(name).empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

std::optional<GroupBlock> FindGroupBlock(const std::string& footer, const std::string& name) {
    const std::string opening = "<@#$%" + name + ">", closing = "</@#$%" + name + ">";
    const std::size_t open = footer.find(opening), close = footer.find(closing);
    if (open == std::string::npos || close == std::string::npos || close < open + opening.size())
        return std::nullopt;
    return GroupBlock{open, open + opening.size(), close, close + closing.size()};
}

} // namespace designer
