#pragma once
// What every reader of a returned document (the processor, the resume tool) holds it to before it
// gives memory to it: header values without control characters.
#include <string>
#include <string_view>

namespace common::page {

// The header's value of the tag without NUL and the other control characters: such a byte would
// cut a name short where the system opens a file by it.
std::string HeaderValue(std::string_view tag, std::string_view header);
void DropControlCharacters(std::string& text);

} // namespace common::page
