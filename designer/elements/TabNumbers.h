#pragma once
// A control's tab number, whether the control keeps it itself or reads it from its element's values.
#include <type_traits>
#include <utility>

namespace designer {

template <class C>
concept HasTabOrder = requires(C& c) {
    c.TabOrder;
}
|| requires(C& c) {
    c.TabOrder();
};

// A collection of elements whose controls carry tab numbers.
template <class Coll>
concept HasTabbedControls = requires(Coll& coll) {
    coll.Controls();
}
&&HasTabOrder<std::remove_pointer_t<decltype(std::declval<Coll&>().Controls().Find(0))>>;

template <HasTabOrder C> int TabOrderOf(const C& c) {
    if constexpr (requires { c.TabOrder(); })
        return c.TabOrder();
    else
        return static_cast<int>(c.TabOrder);
}

template <HasTabOrder C> void SetTabOrderOf(C& c, int tab) {
    if constexpr (requires { c.SetTabOrder(tab); })
        c.SetTabOrder(tab);
    else
        c.TabOrder = tab;
}

} // namespace designer
