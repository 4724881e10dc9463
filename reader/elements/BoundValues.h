#pragma once
// The values of the element that a field control shows. The element owns them; the control only
// points at them from the moment it is bound (Show binds) until it is reset or bound again, so that
// names, tables, types and flags live in one place and a command that changes the element's values is
// seen by every reader of the control at once. A control that shows no element reads fresh values.
#include <stdexcept>

namespace reader {

template <class V>
class BoundValues {
public:
    void Bind(V& values) { values_ = &values; }
    void Unbind() { values_ = nullptr; }
    bool IsBound() const { return values_ != nullptr; }

    const V& operator*() const { return values_ ? *values_ : Fresh(); }
    const V* operator->() const { return &**this; }
    // The element's values to change; a control that shows no element has none to change.
    V& Edit() const {
        if (!values_)
            throw std::logic_error("The control shows no element");
        return *values_;
    }

private:
    static const V& Fresh() {
        static const V fresh{};
        return fresh;
    }
    V* values_ = nullptr;
};

} // namespace reader
