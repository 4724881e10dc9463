#pragma once
// The page store: every page of the open document as compressed page text, by position 1 .. Count.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace designer {

class StoredPage {
public:
    int PageKey() const { return pageKey_; }
    void SetPageKey(int key) { pageKey_ = key; }
    bool IsAddPage() const { return isAddPage_; }
    void SetIsAddPage(bool value) { isAddPage_ = value; }
    // The page's own copy of its compressed text, made here first when the page still shares it.
    const std::string& CompressedText() const;
    void SetCompressedText(std::string text);
    // Takes `bytes`, which lie inside `source` (the body of the document that was opened), without
    // copying them: the page keeps `source` alive until it has a copy of its own or is gone, so a
    // page that is only shown or inflated never copies its bytes.
    void ShareCompressedText(std::shared_ptr<const std::string> source, std::string_view bytes);
    // The page text's length before compression; -1 when the document named none that can be used.
    long DecompressedSize() const { return decompressedSize_; }
    void SetDecompressedSize(long size) { decompressedSize_ = size; }

    // The page text; throws common::PageDataError when the stored data cannot give it back.
    std::string PageText() const;
    // Stores `text` compressed, with its length as the decompressed size.
    void StorePageText(const std::string& text);

private:
    std::string_view Compressed() const { return shared_ ? sharedBytes_ : std::string_view(compressedText_); }

    int pageKey_ = 0;
    bool isAddPage_ = false;
    // Either the page's own bytes, or (while `shared_` is set) a view into the opened body.
    mutable std::string compressedText_;
    mutable std::shared_ptr<const std::string> shared_;
    mutable std::string_view sharedBytes_;
    long decompressedSize_ = 0;
};

class StoredPages {
public:
    StoredPage& Add(int key, long decompressedSize, std::string compressedText);
    // Position 1 .. Count; std::out_of_range outside it.
    StoredPage& Item(int position);
    const StoredPage& Item(int position) const;
    int Count() const { return static_cast<int>(pages_.size()); }
    void Remove(int position);
    // Takes the page at `position` out of the store, whole; Put sets one in at `position` (1 .. Count + 1).
    std::unique_ptr<StoredPage> Take(int position);
    void Put(int position, std::unique_ptr<StoredPage> page);

    // Iteration in position order; each element is a std::unique_ptr<StoredPage>.
    auto begin() { return pages_.begin(); }
    auto end() { return pages_.end(); }
    auto begin() const { return pages_.cbegin(); }
    auto end() const { return pages_.cend(); }

private:
    void Check(int position) const;
    // Pointers stay put when pages are added or removed, as callers hold on to an Item.
    std::vector<std::unique_ptr<StoredPage>> pages_;
};

} // namespace designer
