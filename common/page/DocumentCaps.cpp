/*
 * Checks a returned document against fixed caps in stages, each meant to run before the memory for
 * that stage is spent: first the page count and stated sizes, then one page's entries, then one
 * grid's cell lists. The stages share no state; the caller carries the running field count from
 * one to the next as fieldsBefore. A refusal comes back as a sentence built by Past, and an empty
 * string means the document may go on.
 */
#include "common/page/DocumentCaps.h"

#include "common/text/TagText.h"

#include <algorithm>

namespace common::page {

namespace {

std::string Past(const std::string& what) {
    return "the document is past a cap: " + what;
}

} // namespace

void DropControlCharacters(std::string& text) {
    // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative,
    // compare below 0x20 and be erased with the control characters.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
}

std::string HeaderValue(std::string_view tag, std::string_view header) {
    std::string value = GetValue(tag, header);
    DropControlCharacters(value);
    return value;
}

// Entry 0 is skipped, and an entry that is empty, longer than nine characters or not purely digits
// adds nothing. {"", "100", "x", "50"} gives 150. The nine-digit limit keeps stoull from throwing
// on overflow.
unsigned long long StatedTextSize(std::span<const std::string> sizes) {
    unsigned long long total = 0;
    for (std::size_t i = 1; i < sizes.size(); ++i)
        if (!sizes[i].empty() && sizes[i].size() <= 9 &&
            sizes[i].find_first_not_of("0123456789") == std::string::npos)
            total += std::stoull(sizes[i]);
    return total;
}

std::string PagesPastCap(std::size_t pages, std::span<const std::string> sizes) {
    // Three entries mean two listed pages. The test for an empty list keeps size() - 1 from
    // wrapping round to a huge count.
    const std::size_t listed = sizes.empty() ? 0 : sizes.size() - 1;
    // The larger of the two counts is judged, so neither the blocks nor the list can hide an
    // excess in the other.
    if (std::max(pages, listed) > kMaxDocumentPages)
        return Past("it holds " + std::to_string(std::max(pages, listed)) + " pages, more than " +
                    std::to_string(kMaxDocumentPages));
    const unsigned long long total = StatedTextSize(sizes);
    if (total > kMaxDocumentTextSize)
        return Past("its pages state " + std::to_string(total) + " characters together, more than " +
                    std::to_string(kMaxDocumentTextSize));
    return {};
}

std::string PageFieldsPastCap(int page, const PageFields& fields, std::size_t fieldsBefore) {
    const ControlScan::EntryTags& tags = fields.EntryTagsFound();
    // Tested ahead of the count, because one entry with a huge number is refused even on a page
    // with few entries.
    if (tags.pastNumber > 0)
        return Past("page " + std::to_string(page) + " numbers an entry " + std::string(tags.pastBlock) + "_" +
                    std::to_string(tags.pastNumber) + ", beyond " + std::to_string(kMaxDocumentFields) +
                    " fields");
    // The cap itself is allowed: 199990 fields before and 10 here pass, 11 are refused.
    if (fieldsBefore + tags.opening > kMaxDocumentFields)
        return Past("page " + std::to_string(page) + " brings its fields to " +
                    std::to_string(fieldsBefore + tags.opening) + ", more than " +
                    std::to_string(kMaxDocumentFields));
    return {};
}

std::string GridPastCap(int page, int grid, std::span<const std::string_view> lists,
                        std::size_t fieldsBefore) {
    // Cells are counted by their "|" without splitting anything, and the longest list decides:
    // lists with 3 and 5 bars make 5 cells, not 8.
    std::size_t cells = 0;
    for (const std::string_view list : lists)
        cells =
            std::max<std::size_t>(cells, static_cast<std::size_t>(std::count(list.begin(), list.end(), '|')));
    const std::string where = "grid " + std::to_string(grid) + " on page " + std::to_string(page);
    if (cells > kMaxGridCells)
        return Past(where + " lists " + std::to_string(cells) + " cells, more than " +
                    std::to_string(kMaxGridCells));
    if (fieldsBefore + cells > kMaxDocumentFields)
        return Past(where + " brings the fields to " + std::to_string(fieldsBefore + cells) + ", more than " +
                    std::to_string(kMaxDocumentFields));
    return {};
}

} // namespace common::page
