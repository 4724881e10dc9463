#pragma once
// The values of the element that a control shows. The element owns them; the control only
// points at them from the moment it is bound (Show binds) until it is reset or bound again, so that
// everything the page text holds of the element lives in one place and a command that changes the
// element's values is seen by every reader of the control at once. A control that shows no element
// works on values of its own, which start blank again whenever it lets go of an element.
#include <utility>

namespace common::page {

template <class V>
class BoundValues {
public:
    explicit BoundValues(V blank = {}) : blank_(std::move(blank)), own_(blank_) {}
    BoundValues(const BoundValues&) = delete;
    BoundValues& operator=(const BoundValues&) = delete;

    void Bind(V& values) { values_ = &values; }
    void Unbind() {
        values_ = nullptr;
        // Blank already unless they were edited: a page lets go of hundreds of controls at once.
        if (ownEdited_) {
            own_ = blank_;
            ownEdited_ = false;
        }
    }
    bool IsBound() const { return values_ != nullptr; }

    const V& operator*() const { return values_ ? *values_ : own_; }
    const V* operator->() const { return &**this; }
    // The values to change: the element's, or the control's own while it shows none.
    V& Edit() const {
        if (values_)
            return *values_;
        ownEdited_ = true;
        return own_;
    }

private:
    V blank_;
    mutable V own_;
    mutable bool ownEdited_ = false;
    V* values_ = nullptr;
};

} // namespace common::page
