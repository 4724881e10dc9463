/*
 * Stores the input as page 1 of a scratch reader document, goes to that page and saves it again.
 */
#include "fuzz/ReaderScratch.h"

namespace fuzz {

int FuzzReaderPage(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const std::string text = Bytes(data, size);

    ReaderScratch scratch;
    reader::ActiveDocument& doc = scratch.doc;
    doc.Pages().Add(1, static_cast<long long>(text.size()), StoredPageBytes(text));
    doc.GoToPage(1);
    doc.Page().PageSave();
    return 0;
}

} // namespace fuzz
