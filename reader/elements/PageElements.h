#pragma once
// What every element kind shares: its place in its control array and in its collection; and the
// ordered, optionally keyed collection that holds a page's elements of one kind. Everything else an
// element holds (its rectangle, font and control-group block among them) is in its values.
#include "common/KeyedElements.h"
#include "reader/elements/ShownValues.h"

#include "common/page/Engine.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace reader {

struct Element {
    int vbIndex = 0;
    int ArrayNum = 0;
    virtual ~Element() = default;
};

// A page's elements of one kind on the suite's element collection. Item throws for a position or key
// with no element; a key in use is refused with common::KeyTaken before anything changes, so that an
// Add checks it before it loads a control.
template <class E> class PageElements {
public:
    using Ptr = std::shared_ptr<E>;
    virtual ~PageElements() = default;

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
    common::KeyedElements<E, Ptr> items_;
    unsigned long revision_ = 0;
};

// Geometry of an element: the unscaled value rounded half to even.
int RoundPixels(double value);
// A block number as the page text gives it, as a 16-bit whole number (0 when it does not fit).
int BlockNumber(double value);

// A rectangle at 100 % in whole page pixels, as the page text is written back.
template <common::page::Boxed V> void WholePixels(V& v) {
    const common::page::BoxRef box = common::page::BoxOf(v);
    for (float* side : {&box.Left, &box.Top, &box.Width, &box.Height})
        *side = static_cast<float>(RoundPixels(*side));
}

// What the page keeps of values once their control shows them: a whole-pixel rectangle (when `box`),
// a font size in whole points and a 16-bit block number, the way the page text is written back, so
// that the zoom and the layout start from the same numbers as the page writer.
template <class V> void KeepWhole(V& v, bool box = true) {
    if constexpr (common::page::Boxed<V>)
        if (box)
            WholePixels(v);
    if constexpr (common::page::Fonted<V>)
        v.FontSize = FontPoints(v);
    v.BlockNum = BlockNumber(static_cast<double>(v.BlockNum));
}

} // namespace reader
