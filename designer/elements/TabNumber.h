#pragma once
// A control's tab number, whether the control keeps it itself or shows its element's.
#include <type_traits>

namespace designer {

template <class C>
concept TabNumbered = requires(C& c) { c.SetTabOrder(0); } || requires(C& c) { c.TabOrder = 0; };

// A collection whose controls take a tab number.
template <class Coll>
concept TabNumberedControls =
    requires(Coll& coll) { requires TabNumbered<std::remove_cvref_t<decltype(coll.Controls()(1))>>; };

template <TabNumbered C> int TabNumberOf(const C& c) {
    if constexpr (requires { c.TabOrder(); })
        return c.TabOrder();
    else
        return static_cast<int>(c.TabOrder);
}

template <TabNumbered C> void SetTabNumber(C& c, int n) {
    if constexpr (requires { c.SetTabOrder(n); })
        c.SetTabOrder(n);
    else
        c.TabOrder = n;
}

} // namespace designer
