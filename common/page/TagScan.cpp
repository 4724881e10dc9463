#include "common/page/TagScan.h"

#include <cstring>

namespace common::page {

TagAt ReadTagAt(std::string_view text, std::size_t lt) {
    TagAt tag;
    tag.gt = text.find('>', lt + 1);
    if (tag.gt == std::string_view::npos)
        return tag;
    tag.closing = text[lt + 1] == '/';
    tag.name = text.substr(lt + 1 + tag.closing, tag.gt - lt - 1 - tag.closing);
    return tag;
}

std::size_t FindClosingTag(std::string_view text, std::string_view name, std::size_t from) {
    constexpr std::size_t npos = std::string_view::npos;
    if (from >= text.size())
        return npos;
    const std::size_t next = text.find('<', from);
    if (next == npos)
        return npos;
    const std::string_view tag = text.substr(next, name.size() + 3);
    if (tag.size() == name.size() + 3 && tag[1] == '/' && tag.back() == '>' &&
        tag.substr(2, name.size()) == name)
        return next;
    // The text between two tags is mostly more tags, so a search that stops at every "<" costs more
    // than the library's substring search.
    char needle[64 + 3] = {'<', '/'};
    name.copy(needle + 2, name.size());
    needle[name.size() + 2] = '>';
    const void* at = memmem(text.data() + next, text.size() - next, needle, name.size() + 3);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : npos;
}

} // namespace common::page
