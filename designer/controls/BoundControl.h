#pragma once
// The values of the element that a surface control shows. The element owns them; the control points at
// them from its Show on, its accessors read them there and its setters change them there, so that what
// the page saves is what the canvas shows; a free line's segment control shows its stroke of the line.
// A control that shows no element (an array's template, a segment drawn before its line is made) works
// on values of its own. An element that goes while its control stays loaded (a collection rebuilt after
// a delete) leaves the control a copy of its values, so that no control ever points at values that are
// gone.
#include "common/page/BoundValues.h"

#include <utility>

namespace designer {

template <class V> class BoundControl {
public:
    using ShownValues = V;
    // The element's values, or the control's own while it shows none.
    V& Values() const { return values_.Edit(); }
    bool Shows(const V& v) const { return values_.IsBound() && &*values_ == &v; }
    // Keeps the values shown so far as the control's own.
    void LetGo() {
        if (!values_.IsBound())
            return;
        V kept = *values_;
        values_.Unbind();
        values_.Edit() = std::move(kept);
    }

protected:
    explicit BoundControl(V blank = {}) : values_(std::move(blank)) {}
    void Bind(V& v) { values_.Bind(v); }

private:
    common::page::BoundValues<V> values_;
};

// What an element of a bound kind does as it goes: its control, when still loaded and showing it, keeps
// a copy of its values.
template <class E> void LetGoOfControl(E& e) {
    if (auto* c = E::ControlsOf(e.host().Surface()).Find(e.vbIndex()); c && c->Shows(e.Values()))
        c->LetGo();
}

// The element keeps `v` (which may be its values already) and its control shows them from now on.
template <class C, class V, class E> void ShowBound(C& c, const V& v, E& e) {
    if (&v != &e.Values())
        e.SetValues(v);
    c.Show(e.Values());
}

} // namespace designer
