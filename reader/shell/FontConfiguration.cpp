#include "reader/shell/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace reader {

std::future<void> ReadFontConfigurationAside() {
    // A configuration read here and one Qt reads at the same moment both stand: the library keeps the
    // first as its current one and frees the other.
    return std::async(std::launch::async, [] { FcInit(); });
}

} // namespace reader
