#pragma once
// Steps shared by the scans that read a page text by hand in one pass.
#include <algorithm>
#include <cstddef>
#include <string_view>

namespace common::page {

// The tag whose "<" stands at `lt`, read up to the next ">".
struct TagAt {
    std::string_view name;                   // without the "/" of a closing tag
    std::size_t gt = std::string_view::npos; // where its ">" stands; npos when none follows
    bool closing = false;
};
TagAt ReadTagAt(std::string_view text, std::size_t lt);

// The first tag at or after `from` that the tag index keeps: "<" and ">" around a name of 1 to 64
// characters with no "<" in it ("</" and a name for a closing tag). `lt` is npos when none is left.
struct ShortTag {
    std::size_t lt = std::string_view::npos;
    std::string_view name; // without the "/" of a closing tag
    bool closing = false;
};
inline ShortTag NextShortTag(std::string_view text, std::size_t from) {
    constexpr std::size_t kLongestName = 64;
    const std::size_t n = text.size();
    for (std::size_t i = text.find('<', from); i != std::string_view::npos; i = text.find('<', i + 1)) {
        const std::size_t limit = std::min(n, i + 2 + kLongestName);
        std::size_t j = i + 1;
        while (j < limit && text[j] != '>' && text[j] != '<')
            ++j;
        if (j >= limit || text[j] != '>' || j == i + 1)
            continue;
        std::string_view name = text.substr(i + 1, j - i - 1);
        const bool closing = name.front() == '/';
        if (closing) {
            if (name.size() == 1)
                continue;
            name.remove_prefix(1);
        }
        return {i, name, closing};
    }
    return {};
}

// Where "</name>" first stands at or after `from`, or npos. Mostly the very next tag closes an entry,
// so that one is tried before the text is searched. `name` holds at most 64 characters.
std::size_t FindClosingTag(std::string_view text, std::string_view name, std::size_t from);

} // namespace common::page
