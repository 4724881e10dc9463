#pragma once
// What a page's element blocks read to: every kind in build order, its entries by number from 1 until
// the first missing one, each with its values (or the first value refused) and its tab number. Reading
// is the larger half of building a page, and a page shown again mostly comes back with the very text
// it was written with, so the readings of the last pages built are kept with their text.
#include "common/page/Engine.h"
#include "common/page/Kinds.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reader {

struct EntryReading {
    int number = 0;
    common::page::ReadOutcome read;
    // A field's or push button's place in the tab list, or why its number could not be read.
    std::string tab;
    std::optional<std::string> tabFault;
};

struct PageReading {
    // Indexed as BuildOrder(). Most kinds of a page have no entry, or one or two: an empty list makes no
    // block of its own, where a deque makes two for every kind.
    std::array<std::vector<EntryReading>, common::page::kKindCount> entries;
};

// Reads a page's controls text.
PageReading ReadPage(std::string_view controls);

class PageReadings {
public:
    // The reading of `controls`: the one kept for the same text, or a new one, kept in place of the
    // oldest. The reading of a text larger than a page of fields mostly is (a page of pictures) is not
    // kept: it would hold the pictures' bytes twice over.
    std::shared_ptr<const PageReading> Of(std::string_view controls);
    // Keeps `reading` as the reading of `controls`, made elsewhere, as Of keeps the readings it makes.
    void Keep(std::string_view controls, std::shared_ptr<const PageReading> reading);
    void Clear() { kept_.clear(); }

private:
    // The page left and the page shown: going back and forth between two pages reads neither again.
    static constexpr std::size_t kKept = 2;
    static constexpr std::size_t kLargestKept = std::size_t{4} << 20;
    std::deque<std::pair<std::string, std::shared_ptr<const PageReading>>> kept_;
};

} // namespace reader
