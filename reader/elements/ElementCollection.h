#pragma once
// What every element kind shares: the rectangle and font size at 100 % zoom, the link to its control
// on the page surface and its control-group block; and the ordered, optionally keyed collection that
// holds a page's elements of one kind.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace reader {

struct Element {
    int Left = 0, Top = 0, Width = 0, Height = 0; // page pixels at 100 %
    int FontSize = 0;                             // points at 100 %
    int vbIndex = 0;
    int ArrayNum = 0;
    std::string BlockName;
    int BlockNum = 0;
    virtual ~Element() = default;
};

template <class E> class ElementCollection {
public:
    using Ptr = std::shared_ptr<E>;
    virtual ~ElementCollection() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // Goes up with every element added or removed, so that an index over the collection knows when
    // it is stale.
    unsigned long Revision() const { return revision_; }
    // 1-based; throws std::out_of_range for a position with no element.
    const Ptr& Item(int position) const {
        if (position < 1 || position > Count())
            throw std::out_of_range("Invalid procedure call or argument: no element at position " +
                                    std::to_string(position));
        return items_[static_cast<std::size_t>(position - 1)].second;
    }
    const Ptr& Item(const std::string& key) const {
        for (auto& [k, e] : items_)
            if (!key.empty() && k == key)
                return e;
        throw std::out_of_range("Invalid procedure call or argument: no element with key " + key);
    }
    // Unloads the element's control and drops the element; a bad position changes nothing.
    void Remove(int position) {
        Ptr e = Item(position);
        UnloadControl(*e);
        items_.erase(items_.begin() + (position - 1));
        ++revision_;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    // Appends (a duplicate key leaves the element out, as the collection refuses it) and returns the
    // count after appending.
    int Append(const Ptr& e, const std::string& key) {
        if (!key.empty())
            for (auto& [k, other] : items_)
                if (k == key)
                    return Count();
        items_.emplace_back(key, e);
        ++revision_;
        return Count();
    }
    virtual void UnloadControl(E& element) = 0;

private:
    std::vector<std::pair<std::string, Ptr>> items_;
    unsigned long revision_ = 0;
};

// Geometry of an element: the unscaled value rounded half to even.
int RoundPixels(double value);
// A block number as the page text gives it, as a 16-bit whole number (0 when it does not fit).
int BlockNumber(double value);

} // namespace reader
