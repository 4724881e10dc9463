#pragma once
// Text placed into a generated HTML page so that it shows as it stands.
#include <string>

namespace common {

// "&", "<", ">" and '"' as their character references; every other byte as it is.
std::string HtmlEscape(const std::string& text);

} // namespace common
