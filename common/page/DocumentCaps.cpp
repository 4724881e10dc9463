#include "common/page/DocumentCaps.h"

#include "common/TagText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace common::page {

namespace {

std::string Past(const std::string& what) {
    return "the document is past a cap: " + what;
}

// The number that a page's entry name carries after its "_" as the page reader reads it, or 0
// where it carries none (digits, no leading zero, at most nine).
std::size_t EntryNumber(std::string_view text, std::size_t at) {
    std::size_t n = 0, digits = 0;
    while (at + digits < text.size() && digits < 10 && text[at + digits] >= '0' && text[at + digits] <= '9')
        n = n * 10 + static_cast<std::size_t>(text[at + digits++] - '0');
    if (digits == 0 || digits > 9 || text[at] == '0' || at + digits >= text.size() ||
        text[at + digits] != '>')
        return 0;
    return n;
}

} // namespace

void DropControlCharacters(std::string& text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
}

std::string HeaderValue(std::string_view tag, std::string_view header) {
    std::string value = GetValue(tag, header);
    DropControlCharacters(value);
    return value;
}

std::string PagesPastCap(std::size_t pages, std::span<const std::string> sizes) {
    const std::size_t listed = sizes.empty() ? 0 : sizes.size() - 1;
    if (std::max(pages, listed) > kMaxDocumentPages)
        return Past("it holds " + std::to_string(std::max(pages, listed)) + " pages, more than " +
                    std::to_string(kMaxDocumentPages));
    unsigned long long total = 0;
    for (std::size_t i = 1; i < sizes.size(); ++i)
        if (!sizes[i].empty() && sizes[i].size() <= 9 &&
            sizes[i].find_first_not_of("0123456789") == std::string::npos)
            total += std::stoull(sizes[i]);
    if (total > kMaxDocumentTextSize)
        return Past("its pages state " + std::to_string(total) + " characters together, more than " +
                    std::to_string(kMaxDocumentTextSize));
    return {};
}

std::string PageFieldsPastCap(int page, std::string_view controls, const FieldReading& reading,
                              std::size_t fieldsBefore) {
    // Every entry that the page's reading keeps opens with "<" + its kind's block + "_" + its number;
    // a value never holds "<" before a letter or "/", so counting these tags reads nothing else. The
    // numbers of the closing tags are checked too: the reading gives room up to the highest it meets.
    const char* const text = controls.data();
    const std::size_t size = controls.size();
    // Most tags are the entries' properties: a tag whose first letter starts no block is passed by.
    std::array<bool, 256> startsBlock{};
    for (const AskedProperties& asked : reading.Asked())
        if (!asked.block.empty())
            startsBlock[static_cast<unsigned char>(asked.block[0])] = true;
    std::size_t entries = 0;
    for (const void* lt = std::memchr(text, '<', size); lt;) {
        std::size_t at = static_cast<std::size_t>(static_cast<const char*>(lt) - text) + 1;
        const bool closing = at < size && text[at] == '/';
        at += closing;
        if (at < size && !startsBlock[static_cast<unsigned char>(text[at])]) {
            lt = std::memchr(text + at, '<', size - at);
            continue;
        }
        for (const AskedProperties& asked : reading.Asked()) {
            const std::string_view block = asked.block;
            if (size - at <= block.size() || text[at] != block[0] || text[at + block.size()] != '_' ||
                std::memcmp(text + at, block.data(), block.size()) != 0)
                continue;
            const std::size_t n = EntryNumber(controls, at + block.size() + 1);
            if (n > kMaxDocumentFields)
                return Past("page " + std::to_string(page) + " numbers an entry " + std::string(block) + "_" +
                            std::to_string(n) + ", beyond " + std::to_string(kMaxDocumentFields) + " fields");
            entries += n > 0 && !closing;
            break;
        }
        lt = at < size ? std::memchr(text + at, '<', size - at) : nullptr;
    }
    if (fieldsBefore + entries > kMaxDocumentFields)
        return Past("page " + std::to_string(page) + " brings its fields to " +
                    std::to_string(fieldsBefore + entries) + ", more than " +
                    std::to_string(kMaxDocumentFields));
    return {};
}

std::string GridPastCap(int page, int grid, std::span<const std::string_view> lists,
                        std::size_t fieldsBefore) {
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
