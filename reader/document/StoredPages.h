#pragma once
// The page store: every page of the open document as compressed page text with its length before
// compression, in page order (position = page number). A page written back while the document is
// open may wait as plain text, compressed only when its bytes are first asked for (a save, a
// return) or when too many pages wait: a page switch then pays no compression.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reader {

// The size a page-size list states for a page of these compressed bytes: a whole number of at most twelve
// digits that the bytes can inflate to and that is no larger than a page may be; none otherwise.
std::optional<long long> StatedPageSize(std::string_view stated, std::string_view compressed);

class StoredPage {
public:
    int Key = 0;
    bool IsAddPage = false;
    long long DecompressedSize = 0;

    // The compressed page text, made now from the plain text that waits for it. The bytes never change
    // once stored: a page given new text holds new bytes, so a view taken earlier still reads what the
    // page held when it was taken, for as long as the page keeps those bytes.
    std::string_view CompressedText() const;
    // The page holds `text` as its own and lets go of any bytes it shared.
    void SetCompressedText(std::string text);
    // Takes `bytes`, which lie inside `source` (the memory of the opened document), without copying
    // them: the page keeps `source` alive until it is given other text or is gone.
    void ShareCompressedText(std::shared_ptr<const void> source, std::string_view bytes);
    // The text, its size and the add-page mark of `from`, shared rather than copied; the key stays.
    void SetTextFrom(const StoredPage& from);

    // The page text as it waits uncompressed, or none once compressed (or when stored compressed).
    const std::string* PlainText() const { return plain_.get(); }
    // The same text, held for as long as the caller keeps it, whatever the page is given meanwhile.
    std::shared_ptr<const std::string> SharedPlainText() const { return plain_; }
    // Makes the compressed bytes of a page that waits as plain text; a page that does not wait is
    // left as it is.
    void Compress() const;

private:
    friend class StoredPages;
    // The page holds `text` uncompressed, its size as DecompressedSize; `age` orders the waiting pages.
    void SetPlainText(std::string text, unsigned long age);

    mutable std::shared_ptr<const void> source_;
    mutable std::string_view bytes_;
    mutable std::shared_ptr<const std::string> plain_;
    unsigned long plainAge_ = 0;
};

class StoredPages {
public:
    // How many pages wait as plain text at most; storing one more compresses the one that waited
    // longest.
    static constexpr int kMaxPlainPages = 3;

    StoredPage& Add(int key, long long decompressedSize, std::string compressedText,
                    const std::string& sKey = {});
    // 1-based; std::out_of_range for a position with no page.
    StoredPage& Item(int position);
    const StoredPage& Item(int position) const;
    int Count() const { return static_cast<int>(pages_.size()); }
    void Remove(int position);
    void Clear() { pages_.clear(); }

    // Stores `text` as the page at `position`, waiting uncompressed until its bytes are asked for.
    void SetPlainText(int position, std::string text);

private:
    std::vector<std::pair<std::string, std::unique_ptr<StoredPage>>> pages_;
    unsigned long plainAge_ = 0;
};

} // namespace reader
