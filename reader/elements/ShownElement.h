#pragma once
// The values of the element that a plain control (a label, a button, a picture, a rich text box, a
// shape or a line) shows. As with the field controls, the element owns them and the control points at
// them from its Show on; its setters change them there and show the change, so that the page text
// is written from the element alone. A control that shows no element (an array's template, a free
// line's segment) works on blank values of its own.
#include "common/page/BoundValues.h"

#include <QWidget>

#include <utility>

namespace reader {

template <class V> class ShownElement {
public:
    bool IsBound() const { return values_.IsBound(); }
    // The element's values, or the control's own while it is bound to none.
    V& Values() const { return values_.Edit(); }
    // Lets go of the element's values: the control works on blank values of its own again.
    void Unbind() { values_.Unbind(); }

protected:
    explicit ShownElement(V blank = {}) : values_(std::move(blank)) {}
    void Bind(V& v) { values_.Bind(v); }

    common::page::BoundValues<V> values_;
};

// A widget that shows an element's values: whatever hides or shows it lands in the values' IsVisible.
template <class W, class V> class ShownWidget : public W, public ShownElement<V> {
public:
    void setVisible(bool visible) override {
        this->Values().IsVisible = visible;
        W::setVisible(visible);
    }

protected:
    explicit ShownWidget(QWidget* parent, V blank = {}) : W(parent), ShownElement<V>(std::move(blank)) {}
};

} // namespace reader
