#pragma once
// The element blocks of page text written lately, each with the values it was written from. A block
// is a matter of its element's kind, number and values alone, and a page mostly goes back into the
// store as it came out of it: an element whose values are those of a block written before is written
// by copying that block.
#include "common/page/Values.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace reader {

class WrittenEntries {
public:
    // Appends to `out` the block of entry `number` (1 and up) with `values`, as the reader writes it.
    void Write(std::string& out, common::page::Values values, int number);
    void Clear() { written_.clear(); }

private:
    struct Written {
        common::page::Values values;
        std::string text;
    };
    // By kind, then number: the blocks of the page shown and of the one shown before it, and which of
    // them was used last.
    struct Slot {
        std::array<std::optional<Written>, 2> kept;
        std::size_t last = 0;
    };
    std::vector<std::vector<Slot>> written_;
};

} // namespace reader
