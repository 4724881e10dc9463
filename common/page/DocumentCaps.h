#pragma once
// What every reader of a returned document (the processor, the resume tool) holds it to before it
// gives memory to it: header values without control characters, and caps on its pages, their
// inflated size, its fields and a grid's cells, far above any real form. A document past a cap is
// damaged; the text these routines give says why, for the log.
#include "common/ControlArray.h"
#include "common/page/Fields.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace common::page {

inline constexpr std::size_t kMaxDocumentPages = 32767;        // a design counts its pages in 16 bits
inline constexpr std::size_t kMaxDocumentTextSize = 64u << 20; // the stated page sizes together
inline constexpr std::size_t kMaxDocumentFields = 200000;
inline constexpr std::size_t kMaxGridCells = kMaxControlIndex; // the designer's cells are a control array

// The header's value of the tag without NUL and the other control characters: such a byte would
// cut a name short where the system opens a file by it.
std::string HeaderValue(std::string_view tag, std::string_view header);
void DropControlCharacters(std::string& text);

// Each routine gives why the document is past a cap, or the empty text while it is within them.
// Before any page is read: `pages` page blocks and the size list split at "|" (entry 0 stands
// before the first "|"); the sizes that a reader would take are summed.
std::string PagesPastCap(std::size_t pages, std::span<const std::string> sizes);
// The page sizes of the list that a reader would take, summed.
unsigned long long StatedTextSize(std::span<const std::string> sizes);
// Before a page's fields are made: the entry tags of the reading's kinds that the pass over the
// page's controls counted (an upper bound on its entries) and their numbers, after `fieldsBefore`.
// The pass is given PageFieldsRoom(fieldsBefore), so that it reads no entries of a page past the caps.
std::string PageFieldsPastCap(int page, const PageFields& fields, std::size_t fieldsBefore);
inline std::size_t PageFieldsRoom(std::size_t fieldsBefore) {
    return fieldsBefore < kMaxDocumentFields ? kMaxDocumentFields - fieldsBefore : 0;
}
// Before a grid's cell lists are split: each list's cells, and the cells after `fieldsBefore`.
std::string GridPastCap(int page, int grid, std::span<const std::string_view> lists,
                        std::size_t fieldsBefore);

} // namespace common::page
