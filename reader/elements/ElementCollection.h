#pragma once
// What every element kind shares: the rectangle and font size at 100 % zoom, the link to its control
// on the page surface and its control-group block; and the ordered, optionally keyed collection that
// holds a page's elements of one kind.
#include "common/ElementCollection.h"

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

// A page's elements of one kind on the suite's element collection. Item throws for a position or key
// with no element; a key in use is refused with common::KeyTaken before anything changes, so that an
// Add checks it before it loads a control.
template <class E> class ElementCollection {
public:
    using Ptr = std::shared_ptr<E>;
    virtual ~ElementCollection() = default;

    int Count() const { return items_.Count(); }
    // Goes up with every element added or removed, so that an index over the collection knows when
    // it is stale.
    unsigned long Revision() const { return revision_; }
    // 1-based; throws std::out_of_range for a position with no element.
    const Ptr& Item(int position) const {
        if (position < 1 || position > Count())
            throw std::out_of_range("Invalid procedure call or argument: no element at position " +
                                    std::to_string(position));
        return *(items_.begin() + (position - 1));
    }
    const Ptr& Item(const std::string& key) const {
        if (const E* e = items_.Find(key))
            return Item(items_.PositionOf(e));
        throw std::out_of_range("Invalid procedure call or argument: no element with key " + key);
    }
    bool HasKey(const std::string& key) const { return items_.HasKey(key); }
    // Unloads the element's control and drops the element; a bad position changes nothing.
    void Remove(int position) {
        Ptr e = Item(position);
        UnloadControl(*e);
        items_.Erase(position);
        ++revision_;
    }
    // The elements in position order.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

protected:
    // Throws common::KeyTaken when another element has the key; an Add calls it before it changes
    // anything.
    void CheckKey(const std::string& key) const {
        if (items_.HasKey(key))
            throw common::KeyTaken("This key is already associated with an element of this collection");
    }
    // Appends under the key when it is not empty and returns the count after appending.
    int Append(const Ptr& e, const std::string& key) {
        items_.Append(e, key);
        ++revision_;
        return Count();
    }
    virtual void UnloadControl(E& element) = 0;

private:
    common::ElementCollection<E, Ptr> items_;
    unsigned long revision_ = 0;
};

// Geometry of an element: the unscaled value rounded half to even.
int RoundPixels(double value);
// A block number as the page text gives it, as a 16-bit whole number (0 when it does not fit).
int BlockNumber(double value);

} // namespace reader
