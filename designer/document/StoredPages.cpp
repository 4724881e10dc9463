#include "designer/document/StoredPages.h"

#include "common/crypto/PageCompression.h"

#include <stdexcept>

namespace designer {

std::string StoredPage::PageText() const {
    return common::DecompressPage(Compressed(), decompressedSize_);
}

const std::string& StoredPage::CompressedText() const {
    if (shared_) {
        compressedText_.assign(sharedBytes_);
        sharedBytes_ = {};
        shared_.reset();
    }
    return compressedText_;
}

void StoredPage::SetCompressedText(std::string text) {
    compressedText_ = std::move(text);
    sharedBytes_ = {};
    shared_.reset();
}

void StoredPage::ShareCompressedText(std::shared_ptr<const std::string> source, std::string_view bytes) {
    compressedText_.clear();
    compressedText_.shrink_to_fit();
    sharedBytes_ = bytes;
    shared_ = std::move(source);
}

void StoredPage::StorePageText(const std::string& text) {
    SetCompressedText(common::CompressPage(text));
    decompressedSize_ = static_cast<long>(text.size());
}

StoredPage& StoredPages::Add(int key, long decompressedSize, std::string compressedText) {
    auto page = std::make_unique<StoredPage>();
    page->SetPageKey(key);
    page->SetDecompressedSize(decompressedSize);
    page->SetCompressedText(std::move(compressedText));
    pages_.push_back(std::move(page));
    return *pages_.back();
}

void StoredPages::Check(int position) const {
    if (position < 1 || position > Count())
        throw std::out_of_range("There is no stored page " + std::to_string(position) +
                                "; the document has " + std::to_string(Count()) + ".");
}

StoredPage& StoredPages::Item(int position) {
    Check(position);
    return *pages_[static_cast<std::size_t>(position - 1)];
}

const StoredPage& StoredPages::Item(int position) const {
    Check(position);
    return *pages_[static_cast<std::size_t>(position - 1)];
}

void StoredPages::Remove(int position) {
    Check(position);
    pages_.erase(pages_.begin() + (position - 1));
}

std::unique_ptr<StoredPage> StoredPages::Take(int position) {
    Check(position);
    std::unique_ptr<StoredPage> page = std::move(pages_[static_cast<std::size_t>(position - 1)]);
    pages_.erase(pages_.begin() + (position - 1));
    return page;
}

void StoredPages::Put(int position, std::unique_ptr<StoredPage> page) {
    if (position < 1 || position > Count() + 1)
        throw std::out_of_range("A page cannot be put at " + std::to_string(position) + " of " +
                                std::to_string(Count()) + ".");
    pages_.insert(pages_.begin() + (position - 1), std::move(page));
}

} // namespace designer
