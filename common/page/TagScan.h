#pragma once
// Steps shared by the scans that read a page text by hand in one pass.
#include <algorithm>
#include <cstddef>
#include <cstring>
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
    if (from >= text.size())
        return {};
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (auto lt = static_cast<const char*>(std::memchr(begin + from, '<', text.size() - from)); lt;
         lt = static_cast<const char*>(std::memchr(lt + 1, '<', static_cast<std::size_t>(end - lt - 1)))) {
        const char* const limit =
            end - lt > static_cast<std::ptrdiff_t>(2 + kLongestName) ? lt + 2 + kLongestName : end;
        const char* gt = lt + 1;
        while (gt < limit && *gt != '>' && *gt != '<')
            ++gt;
        if (gt >= limit || *gt != '>' || gt == lt + 1)
            continue;
        const bool closing = lt[1] == '/';
        if (closing && gt == lt + 2)
            continue;
        const char* const name = lt + 1 + closing;
        return {static_cast<std::size_t>(lt - begin),
                std::string_view(name, static_cast<std::size_t>(gt - name)), closing};
    }
    return {};
}

// True when "</name>" stands at `lt` and NextShortTag would take it: "/" and the name within 64 characters.
inline bool ClosesAt(std::string_view text, std::size_t lt, std::string_view name) {
    return name.size() < 64 && text.size() - lt >= name.size() + 3 && text[lt + 1] == '/' &&
           text[lt + 2 + name.size()] == '>' && text.compare(lt + 2, name.size(), name) == 0;
}

// Where "</name>" first stands at or after `from`, or npos. Mostly the very next tag closes an entry,
// so that one is tried before the text is searched. `name` holds at most 64 characters.
std::size_t FindClosingTag(std::string_view text, std::string_view name, std::size_t from);

} // namespace common::page
