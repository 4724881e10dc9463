#pragma once
// A control array of a page surface: members by index, member 0 a hidden template that no element
// shows. Loading a taken index is refused with ControlAlreadyLoaded, on which the search for a free
// index relies; reading an index that is not loaded throws. The owner may hear of every load and
// unload, as the designer's surface does to keep its control order.
#include <QWidget>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace common {

// The refusal to load a member that is loaded already.
class ControlAlreadyLoaded : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxControlIndex = 32767;

template <class T> class ControlArray {
public:
    using Factory = std::function<T*(int index)>; // makes a member (a widget gets its parent here)
    using Notify = std::function<void(T* member, int index, bool loaded)>;

    ControlArray(std::string name, Factory factory, Notify notify = {})
        : name_(std::move(name)), factory_(std::move(factory)), notify_(std::move(notify)) {
        T* tmpl = factory_(0);
        if constexpr (std::is_base_of_v<QWidget, T>)
            tmpl->hide();
        members_.emplace(0, tmpl);
    }
    ~ControlArray() {
        for (auto& [index, member] : members_)
            delete member;
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return name_; }

    T* Load(int index) {
        if (index <= 0 || index > kMaxControlIndex)
            throw std::out_of_range("Invalid control array index: " + name_ + "(" + std::to_string(index) +
                                    ")");
        if (members_.count(index))
            throw ControlAlreadyLoaded("Object already loaded: " + name_ + "(" + std::to_string(index) + ")");
        T* member = factory_(index);
        members_.emplace(index, member);
        if (notify_)
            notify_(member, index, true);
        return member;
    }
    // Loads at `from` when it is free, else at the first free index above it; a `from` of 0 or below
    // starts above the highest member. Throws std::out_of_range when the array is full.
    T* LoadFree(int from, int* loadedAt = nullptr) {
        for (int index = from > 0 ? from : UBound() + 1;; ++index) {
            if (index > kMaxControlIndex)
                throw std::out_of_range("Control array " + name_ + " is full");
            if (members_.count(index))
                continue;
            T* member = Load(index);
            if (loadedAt)
                *loadedAt = index;
            return member;
        }
    }
    T* LoadFrom(int from, int& loadedAt) { return LoadFree(from, &loadedAt); }
    void Unload(int index) {
        if (index == 0)
            throw std::invalid_argument("The template of " + name_ + " stays loaded");
        auto it = members_.find(index);
        if (it == members_.end())
            throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
        T* member = it->second;
        members_.erase(it);
        if (notify_)
            notify_(member, index, false);
        delete member;
    }
    // Every member but the template.
    void UnloadAll() {
        while (members_.size() > 1)
            Unload(members_.rbegin()->first);
    }

    bool IsLoaded(int index) const { return members_.count(index) != 0; }
    // Throws std::out_of_range for an index that is not loaded.
    T& operator()(int index) const { return *At(index); }
    T* operator[](int index) const { return At(index); }
    T* Find(int index) const {
        auto it = members_.find(index);
        return it == members_.end() ? nullptr : it->second;
    }
    int Count() const { return static_cast<int>(members_.size()); } // the template included
    int UBound() const { return members_.rbegin()->first; }
    // Index of a member, -1 when it is none of this array's.
    int IndexOf(const T* member) const {
        for (auto& [index, m] : members_)
            if (m == member)
                return index;
        return -1;
    }
    const std::map<int, T*>& Members() const { return members_; }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    T* At(int index) const {
        auto it = members_.find(index);
        if (it == members_.end())
            throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
        return it->second;
    }

    std::string name_;
    Factory factory_;
    Notify notify_;
    std::map<int, T*> members_;
};

} // namespace common
