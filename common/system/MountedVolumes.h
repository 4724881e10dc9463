#pragma once
// The drives of this machine as the removable-drive search sees them.
#include <functional>
#include <string>
#include <vector>

namespace common {

// A drive the removable-drive search may look at.
struct Volume {
    std::string root; // with a trailing "/"
    bool removable = false;
    bool ready = false;
};
using VolumeLister = std::function<std::vector<Volume>()>;
std::vector<Volume> MountedVolumes();

} // namespace common
