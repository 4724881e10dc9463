#pragma once
// A page's elements of one kind, in order, positions counted from 1, each under an optional key. A key
// already in use is refused with KeyTaken before anything changes, as a control array refuses a taken
// index; the caller decides what the refusal means to its user. The programs hold their elements by
// unique or shared pointer, so the holder is a parameter.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace common {

// The refusal to add an element under a key that another element of the collection has.
class KeyTaken : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

template <class E, class Ptr = std::unique_ptr<E>> class KeyedElements {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // The element at a position or under a key; nullptr when there is none.
    E* Find(int position) const {
        return position < 1 || position > Count() ? nullptr : items_[static_cast<std::size_t>(position - 1)].get();
    }
    E* Find(const std::string& key) const {
        const auto it = keys_.find(key);
        return it == keys_.end() ? nullptr : it->second;
    }
    // The position of an element of this collection, 0 for any other.
    int PositionOf(const E* element) const {
        for (std::size_t i = 0; element && i < items_.size(); ++i)
            if (items_[i].get() == element)
                return static_cast<int>(i) + 1;
        return 0;
    }
    bool HasKey(const std::string& key) const { return !key.empty() && keys_.count(key) != 0; }

    // Appends under the key when it is not empty; returns the element appended.
    E& Append(Ptr element, const std::string& key) {
        if (HasKey(key))
            throw KeyTaken("This key is already associated with an element of this collection");
        E& e = *element;
        items_.push_back(std::move(element));
        if (!key.empty())
            keys_[key] = &e;
        return e;
    }
    // Drops the element at a position, and its key; throws std::out_of_range when there is none.
    void Erase(int position) {
        E* e = Find(position);
        if (!e)
            throw std::out_of_range("Invalid procedure call or argument");
        for (auto it = keys_.begin(); it != keys_.end();)
            it = it->second == e ? keys_.erase(it) : std::next(it);
        items_.erase(items_.begin() + (position - 1));
    }

    // The holders in position order.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Ptr> items_;
    std::map<std::string, E*> keys_;
};

} // namespace common
