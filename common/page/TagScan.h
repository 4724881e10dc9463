#pragma once
// Steps shared by the scans that read a page text by hand in one pass.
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

// Where "</name>" first stands at or after `from`, or npos. Mostly the very next tag closes an entry,
// so that one is tried before the text is searched. `name` holds at most 64 characters.
std::size_t FindClosingTag(std::string_view text, std::string_view name, std::size_t from);

} // namespace common::page
