#pragma once
// A store of things made once and used again, each found by its key. Once it holds too many, or too
// much by their weight, the half used longest ago goes (now and then, rather than one at every new
// thing); a thing of more than half the weight it may hold is never kept, as it would soon be all
// there is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace reader {

template <class Key, class Value, class Hash> class KeptByUse {
public:
    KeptByUse(std::size_t count, std::size_t weight) : count_(count), weight_(weight) {}

    // The value kept for `key`, now the one used last.
    std::optional<Value> Find(const Key& key) {
        const auto kept = kept_.find(key);
        if (kept == kept_.end())
            return std::nullopt;
        kept->second.used = ++clock_;
        return kept->second.value;
    }

    // Whether a thing of `weight` would be kept.
    bool Keeps(std::size_t weight) const { return weight <= weight_ / 2; }

    // Keeps `value` for `key`, in place of what was kept for it before.
    void Keep(Key key, Value value, std::size_t weight) {
        if (const auto old = kept_.find(key); old != kept_.end()) {
            keptWeight_ -= old->second.weight;
            kept_.erase(old);
        }
        if (!Keeps(weight))
            return;
        while (!kept_.empty() && (kept_.size() >= count_ || keptWeight_ + weight > weight_))
            DropOldest();
        keptWeight_ += weight;
        kept_.emplace(std::move(key), Kept{std::move(value), weight, ++clock_});
    }

    void Clear() {
        kept_.clear();
        keptWeight_ = 0;
    }

private:
    struct Kept {
        Value value;
        std::size_t weight;
        std::uint64_t used;
    };

    void DropOldest() {
        std::vector<std::uint64_t> uses;
        uses.reserve(kept_.size());
        for (const auto& entry : kept_)
            uses.push_back(entry.second.used);
        const auto middle = uses.begin() + static_cast<std::ptrdiff_t>((uses.size() - 1) / 2);
        std::nth_element(uses.begin(), middle, uses.end());
        const std::uint64_t newestDropped = *middle;
        std::erase_if(kept_, [&](const auto& entry) {
            if (entry.second.used > newestDropped)
                return false;
            keptWeight_ -= entry.second.weight;
            return true;
        });
    }

    std::size_t count_, weight_;
    std::size_t keptWeight_ = 0;
    std::uint64_t clock_ = 0;
    std::unordered_map<Key, Kept, Hash> kept_;
};

} // namespace reader
