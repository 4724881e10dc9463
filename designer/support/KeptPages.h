#pragma once
// Something read from a stored page, kept by page number with the bytes it was read from: while a
// page's bytes stay the same, a reading asked for again is taken from here instead of inflating and
// scanning the page anew. Every store lets its readings go when the document's stored readings go
// (ForgetStoredReadings).
#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace designer {

class KeptPageStore {
public:
    KeptPageStore();
    virtual ~KeptPageStore();
    KeptPageStore(const KeptPageStore&) = delete;
    KeptPageStore& operator=(const KeptPageStore&) = delete;
    virtual void Clear() = 0;
};

// Lets the readings of every store go.
void ForgetKeptPages();

template <class T> class KeptPages : public KeptPageStore {
public:
    // The reading of page `page` whose stored bytes are `compressed` inflating to `size`: the kept one
    // while those bytes are unchanged, else `read()`, kept from then on. A reading that throws leaves
    // nothing behind that a later one could take for it.
    template <class Read> const T& Of(int page, const std::string& compressed, long size, Read&& read) {
        const auto known = pages_.find(page);
        if (known != pages_.end() && known->second.size == size && known->second.compressed == compressed)
            return known->second.value;
        T fresh = read();
        Kept& entry = pages_[page];
        entry.compressed = compressed;
        entry.size = size;
        entry.value = std::move(fresh);
        return entry.value;
    }
    void Clear() override { pages_.clear(); }
    std::size_t Count() const { return pages_.size(); }

private:
    struct Kept {
        std::string compressed;
        long size = 0;
        T value{};
    };
    std::map<int, Kept> pages_;
};

} // namespace designer
