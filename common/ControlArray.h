#pragma once
// A control array of a page surface: members by index, member 0 a hidden template that no element
// shows. Loading a taken index is refused with ControlAlreadyLoaded, on which the search for a free
// index relies; reading an index that is not loaded throws. The owner may hear of every load and
// unload, as the designer's surface does to keep its control order. An unloaded member is deleted,
// unless the owner asks the array to keep its unloaded members for the next loads (KeepUnloaded):
// those of every unload, or only those of UnloadAll.
#include <QWidget>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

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
    using Reuse = std::function<void(T* member, int index)>; // makes a kept member stand as a fresh one
    // Which unloads keep their member. With WholeArray a single unload still deletes its member, so
    // that whoever points at it sees it go.
    enum class Keep { EveryUnload, WholeArray };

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
        for (T* member : kept_)
            delete member;
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return name_; }

    T* Load(int index) { return Load(index, reuse_); }
    // As Load(index), with `reuse` making a kept member ready in place of the array's own (an empty
    // one stands for the array's own): for a caller that sets the member up at once, and so needs
    // back only what its set-up does not give every member anyway.
    T* Load(int index, const Reuse& reuse) {
        if (index <= 0 || index > kMaxControlIndex)
            throw std::out_of_range("Invalid control array index: " + name_ + "(" + std::to_string(index) +
                                    ")");
        if (members_.count(index))
            throw ControlAlreadyLoaded("Object already loaded: " + name_ + "(" + std::to_string(index) + ")");
        T* member = nullptr;
        if (!kept_.empty()) {
            member = kept_.back();
            kept_.pop_back();
            try {
                (reuse ? reuse : reuse_)(member, index);
            } catch (...) {
                kept_.push_back(member);
                throw;
            }
        } else {
            member = factory_(index);
        }
        members_.emplace(index, member);
        if (notify_)
            notify_(member, index, true);
        return member;
    }
    // Loads at `from` when it is free, else at the first free index above it; a `from` of 0 or below
    // starts above the highest member. Throws std::out_of_range when the array is full.
    T* LoadFree(int from, int* loadedAt = nullptr) { return LoadFree(from, loadedAt, reuse_); }
    T* LoadFree(int from, int* loadedAt, const Reuse& reuse) {
        for (int index = from > 0 ? from : UBound() + 1;; ++index) {
            if (index > kMaxControlIndex)
                throw std::out_of_range("Control array " + name_ + " is full");
            if (members_.count(index))
                continue;
            T* member = Load(index, reuse);
            if (loadedAt)
                *loadedAt = index;
            return member;
        }
    }
    T* LoadFrom(int from, int& loadedAt) { return LoadFree(from, &loadedAt); }
    void Unload(int index) { UnloadMember(index, reuse_ && keep_ == Keep::EveryUnload); }
    // From now on an unloaded member is kept hidden, and a later load hands the last one kept out again
    // once `reuse` has given it the state the factory gives a new member for that index; an empty
    // `reuse` deletes the kept members and returns to deleting on unload.
    void KeepUnloaded(Reuse reuse, Keep when = Keep::EveryUnload) {
        reuse_ = std::move(reuse);
        keep_ = when;
        if (!reuse_) {
            for (T* member : kept_)
                delete member;
            kept_.clear();
        }
    }
    int KeptCount() const { return static_cast<int>(kept_.size()); }
    // From now on a member unloaded while its parent is hidden, or paints nothing (updates disabled),
    // is kept as it stands, shown or not, until HideKept or its next load: a control that comes back
    // on the next page is then neither hidden nor shown in between. The owner calls HideKept before
    // the parent shows or paints again.
    void HideKeptLate() { hideLate_ = true; }
    void HideKept() {
        if constexpr (std::is_base_of_v<QWidget, T>)
            for (T* member : kept_)
                if (!member->isHidden())
                    member->hide();
    }
    // Every member but the template.
    void UnloadAll() {
        while (members_.size() > 1)
            UnloadMember(members_.rbegin()->first, static_cast<bool>(reuse_));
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
    void UnloadMember(int index, bool keep) {
        if (index == 0)
            throw std::invalid_argument("The template of " + name_ + " stays loaded");
        auto it = members_.find(index);
        if (it == members_.end())
            throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
        T* member = it->second;
        members_.erase(it);
        if (notify_)
            notify_(member, index, false);
        if (keep) {
            if constexpr (std::is_base_of_v<QWidget, T>)
                if (!(hideLate_ && member->parentWidget() &&
                      (member->parentWidget()->isHidden() || !member->parentWidget()->updatesEnabled())))
                    member->hide();
            kept_.push_back(member);
        } else {
            delete member;
        }
    }
    T* At(int index) const {
        auto it = members_.find(index);
        if (it == members_.end())
            throw std::out_of_range("Control array element '" + std::to_string(index) + "' doesn't exist");
        return it->second;
    }

    std::string name_;
    Factory factory_;
    Notify notify_;
    Reuse reuse_;
    Keep keep_ = Keep::EveryUnload;
    bool hideLate_ = false;
    std::map<int, T*> members_;
    std::vector<T*> kept_; // unloaded members waiting for a load, with reuse_ set
};

} // namespace common
