#pragma once
// Embedded control groups in the document footer: "<@#$%" + name + ">" records "</@#$%" + name + ">".
// Every routine works on the first opening and the first closing marker of a name and leaves every
// character outside that block as it was.
#include <optional>
#include <string>
#include <vector>

namespace designer {

// Where a group's block lies: the opening marker at `open`, the group text from `textStart` to
// `close`, the closing marker from `close` to `end`. std::nullopt when either marker is missing or
// the closing marker comes first.
struct GroupBlock {
    std::size_t open = 0, textStart = 0, close = 0, end = 0;
};
std::optional<GroupBlock> FindGroupBlock(const std::string& footer, const std::string& name);

} // namespace designer
