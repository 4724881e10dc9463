#pragma once
// One control array of the design surface: members by index, member 0 the hidden template that no
// element shows. Loading a taken index is refused with ControlAlreadyLoaded, as the collections'
// index search relies on; the surface hears of every load and unload to keep its control order.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace designer {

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
            Destroy(member);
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
    // `from` when it is free, else the next free index above it.
    T* LoadFrom(int from, int& loadedAt) {
        for (int index = from > 0 ? from : UBound() + 1;; ++index) {
            try {
                T* member = Load(index);
                loadedAt = index;
                return member;
            } catch (const ControlAlreadyLoaded&) {
            }
        }
    }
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
        Destroy(member);
    }
    void UnloadAll() {
        while (members_.size() > 1)
            Unload(members_.rbegin()->first);
    }

    bool IsLoaded(int index) const { return members_.count(index) != 0; }
    // Throws std::out_of_range for an index that is not loaded.
    T& operator()(int index) const {
        auto it = members_.find(index);
        if (it == members_.end())
            throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
        return *it->second;
    }
    T* Find(int index) const {
        auto it = members_.find(index);
        return it == members_.end() ? nullptr : it->second;
    }
    int Count() const { return static_cast<int>(members_.size()); } // the template included
    int UBound() const { return members_.rbegin()->first; }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    static void Destroy(T* member) { delete member; }

    std::string name_;
    Factory factory_;
    Notify notify_;
    std::map<int, T*> members_;
};

} // namespace designer
