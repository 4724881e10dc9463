#pragma once
// The tags of one text found in a single pass: the first "<name>" and the first "</name>" of every
// name. A value then reads as a look-up with the same result as searching the text from its start,
// first occurrence winning, so reading a page costs time in proportion to its length.
#include <string>
#include <string_view>
#include <unordered_map>

namespace common::page {

class TagIndex {
public:
    explicit TagIndex(std::string_view text);
    // The text between the first opening and the first closing tag of the name; empty without the
    // closing tag. The rare damaged cases (closing tag first, or alone) are read as the tag routines do.
    std::string_view Value(std::string_view tag) const;
    // True when the name has both an opening and a closing tag.
    bool Has(std::string_view tag) const;
    const std::string_view& Text() const { return text_; }

private:
    std::string_view text_;
    std::unordered_map<std::string_view, std::size_t> open_, close_;
    mutable std::string fallback_;
};

} // namespace common::page
