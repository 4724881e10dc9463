#pragma once
// The page store: every page of the open document as compressed page text with its length before
// compression, in page order (position = page number).
#include <memory>
#include <string>
#include <vector>

namespace reader {

struct StoredPage {
    int Key = 0;
    bool IsAddPage = false;
    std::string CompressedText;
    long long DecompressedSize = 0;
};

class StoredPages {
public:
    StoredPage& Add(int key, long long decompressedSize, std::string compressedText,
                    const std::string& sKey = {});
    // 1-based; std::out_of_range for a position with no page.
    StoredPage& Item(int position);
    const StoredPage& Item(int position) const;
    int Count() const { return static_cast<int>(pages_.size()); }
    void Remove(int position);
    void Clear() { pages_.clear(); }

private:
    std::vector<std::pair<std::string, std::unique_ptr<StoredPage>>> pages_;
};

} // namespace reader
