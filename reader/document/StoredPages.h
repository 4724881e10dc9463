#pragma once
// The page store: every page of the open document as compressed page text with its length before
// compression, in page order (position = page number).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reader {

class StoredPage {
public:
    int Key = 0;
    bool IsAddPage = false;
    long long DecompressedSize = 0;

    // The compressed page text. The bytes never change once stored: a page given new text holds new
    // bytes, so a view taken earlier still reads what the page held when it was taken, for as long as
    // the page keeps those bytes.
    std::string_view CompressedText() const { return bytes_; }
    // The page holds `text` as its own and lets go of any bytes it shared.
    void SetCompressedText(std::string text);
    // Takes `bytes`, which lie inside `source` (the memory of the opened document), without copying
    // them: the page keeps `source` alive until it is given other text or is gone.
    void ShareCompressedText(std::shared_ptr<const void> source, std::string_view bytes);
    // The text, its size and the add-page mark of `from`, shared rather than copied; the key stays.
    void SetTextFrom(const StoredPage& from);

private:
    std::shared_ptr<const void> source_;
    std::string_view bytes_;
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
