#pragma once
// Entries laid out otherwise than the programs lay out their own, for a writer whose entries have
// always stood so and are read back by tag name: the lines in the layout's order, each value's text as
// the designer writes it unless the layout says otherwise.
#include "common/page/Values.h"

#include <span>
#include <string>
#include <string_view>

namespace common::page {

struct LayoutLine {
    std::string_view tag; // "Name" gives the kind's control array name
    bool ends = true;     // false: the next line, or the closing line, follows on the same line
};
struct EntryLayout {
    Kind kind;
    std::span<const LayoutLine> lines;
    bool truthsAsNumbers = false; // a truth written -1 or 0 in place of True or False
};

// Appends the entry "\t<Block_n>\r\n ... \t</Block_n>\r\n" in the layout. Throws std::logic_error for
// values of another kind than the layout's, for a line whose tag the kind does not describe and for a
// free line, whose segments no layout holds.
void WriteEntry(std::string& out, const Values& values, int number, const EntryLayout& layout);
std::string EntryText(const Values& values, int number, const EntryLayout& layout);

} // namespace common::page
