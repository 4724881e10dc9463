#pragma once
// A control array of the page surface: members by index, member 0 a hidden template that pages never
// use. Loading an index that is taken fails, reading an index that is not loaded throws, as the
// surface's callers expect.
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace reader {

class ControlIndexInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T> class ControlArray {
public:
    using Factory = std::function<T*(int index)>;

    ControlArray(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {
        members_[0] = Make(0);
        if constexpr (std::is_base_of_v<QWidget, T>)
            members_[0]->hide();
    }
    ~ControlArray() {
        for (auto& [index, member] : members_)
            Destroy(member);
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return name_; }

    // Loads a new, hidden member; throws ControlIndexInUse when the index is taken.
    T* Load(int index) {
        if (index <= 0 || index > 32767)
            throw std::out_of_range("Control array index out of range: " + name_ + "(" +
                                    std::to_string(index) + ")");
        if (members_.count(index))
            throw ControlIndexInUse("Object already loaded: " + name_ + "(" + std::to_string(index) + ")");
        T* member = Make(index);
        if constexpr (std::is_base_of_v<QWidget, T>)
            member->hide();
        members_[index] = member;
        return member;
    }
    // Loads at `from` or the first free index above it.
    T* LoadFree(int from, int* loadedAt = nullptr) {
        for (int index = from;; ++index) {
            if (index > 32767)
                throw std::out_of_range("Control array " + name_ + " is full");
            if (members_.count(index))
                continue;
            T* member = Load(index);
            if (loadedAt)
                *loadedAt = index;
            return member;
        }
    }
    void Unload(int index) {
        if (index == 0)
            throw std::invalid_argument("The template member of " + name_ + " cannot be unloaded");
        auto it = members_.find(index);
        if (it == members_.end())
            throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
        Destroy(it->second);
        members_.erase(it);
    }
    // Every member but the template.
    void UnloadAll() {
        for (auto it = members_.begin(); it != members_.end();) {
            if (it->first == 0) {
                ++it;
                continue;
            }
            Destroy(it->second);
            it = members_.erase(it);
        }
    }
    T* operator[](int index) const {
        auto it = members_.find(index);
        if (it == members_.end())
            throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
        return it->second;
    }
    bool IsLoaded(int index) const { return members_.count(index) != 0; }
    int UBound() const { return members_.rbegin()->first; }
    int Count() const { return static_cast<int>(members_.size()); }
    // Index of a member, -1 when it is none of this array's.
    int IndexOf(const T* member) const {
        for (auto& [index, m] : members_)
            if (m == member)
                return index;
        return -1;
    }
    const std::map<int, T*>& Members() const { return members_; }

private:
    T* Make(int index) {
        T* member = factory_(index);
        if constexpr (std::is_base_of_v<QWidget, T>) {
            member->setObjectName(QString::fromStdString(name_));
            member->setProperty("Index", index);
        }
        return member;
    }
    static void Destroy(T* member) { delete member; }

    std::string name_;
    Factory factory_;
    std::map<int, T*> members_;
};

} // namespace reader
