#include "common/page/DocumentCaps.h"

#include "common/TagText.h"

#include <algorithm>

namespace common::page {

void DropControlCharacters(std::string& text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
}

std::string HeaderValue(std::string_view tag, std::string_view header) {
    std::string value = GetValue(tag, header);
    DropControlCharacters(value);
    return value;
}

} // namespace common::page
