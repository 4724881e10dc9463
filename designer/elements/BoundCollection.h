#pragma once
// A page's elements of a kind whose control is bound to its element's values (see BoundControl.h): an
// element made over a control that is loaded already takes the values the control shows, and the
// control shows the element's from then on.
#include "designer/controls/BoundControl.h"
#include "designer/elements/KindElement.h"

#include <string>

namespace designer {

template <class E> class BoundCollection : public KindCollection<E> {
public:
    using KindCollection<E>::KindCollection;
    E* ReAdd(int iArray, const std::string& sKey = {}) { return &ReAddBound(iArray, sKey); }

protected:
    E& ReAddBound(int iArray, const std::string& sKey) {
        E& e = this->ReAddControl(iArray, sKey);
        if (auto* c = this->Array().Find(iArray)) {
            e.SetValues(c->Values());
            // A field's face already shows these values; the other kinds show them afresh.
            if constexpr (requires { c->Show(e.Values()); })
                c->Show(e.Values());
            else
                c->Bind(e.Values());
        }
        return e;
    }
};

} // namespace designer
