/*
 * Keeps each page's text in one of two states, plain text that waits or a view of compressed bytes
 * plus the shared owner that keeps them alive, and moves pages from the first to the second. Text
 * put in through the store waits as plain until its bytes are asked for or the limit on waiting
 * pages pushes it out. Setting either state clears the other.
 */
#include "reader/document/StoredPages.h"

#include "common/crypto/PageCompression.h"

#include <charconv>
#include <stdexcept>

namespace reader {

std::optional<long long> StatedPageSize(std::string_view stated, std::string_view compressed) {
    // zlib cannot inflate more than about 1032 bytes from one.
    constexpr long long kMaxInflateRatio = 1032;
    // Twelve characters always fit a long long. The parse must then use up the whole text, so
    // "12a" or " 12" gives none.
    if (stated.empty() || stated.size() > 12)
        return std::nullopt;
    long long v = 0;
    const auto [end, ec] = std::from_chars(stated.data(), stated.data() + stated.size(), v);
    // Ten compressed bytes admit a stated size of at most 10 * 1032 + 64 = 10384.
    if (ec != std::errc() || end != stated.data() + stated.size() || v < 0 ||
        v > static_cast<long long>(common::kMaxPageTextSize) ||
        v > static_cast<long long>(compressed.size()) * kMaxInflateRatio + 64)
        return std::nullopt;
    return v;
}

std::string_view StoredPage::CompressedText() const {
    Compress();
    return bytes_;
}

void StoredPage::Compress() const {
    if (!plain_)
        return;
    auto own = std::make_shared<const std::string>(common::CompressPage(*plain_));
    // The view is taken before the pointer moves into source_; the string itself stays where it is
    // on the heap.
    bytes_ = *own;
    source_ = std::move(own);
    plain_.reset();
}

void StoredPage::SetCompressedText(std::string text) {
    auto own = std::make_shared<const std::string>(std::move(text));
    bytes_ = *own;
    source_ = std::move(own);
    plain_.reset();
}

void StoredPage::ShareCompressedText(std::shared_ptr<const void> source, std::string_view bytes) {
    bytes_ = bytes;
    source_ = std::move(source);
    plain_.reset();
}

void StoredPage::SetTextFrom(const StoredPage& from) {
    source_ = from.source_;
    bytes_ = from.bytes_;
    plain_ = from.plain_;
    plainAge_ = from.plainAge_;
    DecompressedSize = from.DecompressedSize;
    IsAddPage = from.IsAddPage;
}

void StoredPage::SetPlainText(std::string text, unsigned long age) {
    // The size is read before the text is moved away; compressing later leaves it as it is.
    DecompressedSize = static_cast<long long>(text.size());
    plain_ = std::make_shared<const std::string>(std::move(text));
    plainAge_ = age;
    source_.reset();
    bytes_ = {};
}

StoredPage& StoredPages::Add(int key, long long decompressedSize, std::string compressedText,
                             const std::string& sKey) {
    auto page = std::make_unique<StoredPage>();
    page->Key = key;
    page->DecompressedSize = decompressedSize;
    page->SetCompressedText(std::move(compressedText));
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
    // Called for its range check alone, so a bad position throws before the erase. Later pages
    // move down by one.
    Item(position);
    pages_.erase(pages_.begin() + (position - 1));
}

void StoredPages::SetPlainText(int position, std::string text) {
    Item(position).SetPlainText(std::move(text), ++plainAge_);
    // With ages 1, 2 and 3 waiting, a new page gets age 4; the first pass compresses age 1, the
    // second counts three and returns. Each compression clears one plain text, so the loop ends.
    for (;;) {
        const StoredPage* oldest = nullptr;
        int waiting = 0;
        for (const auto& [key, page] : pages_)
            if (page->PlainText()) {
                ++waiting;
                if (!oldest || page->plainAge_ < oldest->plainAge_)
                    oldest = page.get();
            }
        if (waiting <= kMaxPlainPages)
            return;
        oldest->Compress();
    }
}

} // namespace reader
