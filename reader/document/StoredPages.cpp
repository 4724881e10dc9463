#include "reader/document/StoredPages.h"

#include <stdexcept>

namespace reader {

StoredPage& StoredPages::Add(int key, long long decompressedSize, std::string compressedText,
                             const std::string& sKey) {
    auto page = std::make_unique<StoredPage>();
    page->Key = key;
    page->DecompressedSize = decompressedSize;
    page->CompressedText = std::move(compressedText);
    pages_.emplace_back(sKey, std::move(page));
    return *pages_.back().second;
}

StoredPage& StoredPages::Item(int position) {
    return const_cast<StoredPage&>(static_cast<const StoredPages&>(*this).Item(position));
}

const StoredPage& StoredPages::Item(int position) const {
    if (position < 1 || position > Count())
        throw std::out_of_range("Subscript out of range: no stored page " + std::to_string(position));
    return *pages_[static_cast<std::size_t>(position - 1)].second;
}

void StoredPages::Remove(int position) {
    Item(position);
    pages_.erase(pages_.begin() + (position - 1));
}

} // namespace reader
