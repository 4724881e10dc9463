#pragma once
// The steps that KindElement takes for every kind. A kind's source includes this and instantiates its
// element after its own steps, so that each step below is the kind's own where it has one:
// - OwnRows(element): fills in the Properties rows that the page text does not hold;
// - TakeOwnRow and AfterRow (Element.h): an edited row the kind treats itself, and what follows a row;
// - CellEntry(element, name): whether an edited value ends up as a cell-list entry;
// - Made(control, values, element): what Add does with a new control; it keeps the values.
#include "designer/elements/KindElement.h"
#include "designer/elements/ShowValues.h"
#include "designer/elements/TakeBack.h"
#include "designer/elements/frmDesign.h"

#include <string>

namespace designer {

template <class E> auto OwnRows(E&) {
    return [](common::page::Row&) {};
}
template <class E> bool CellEntry(const E&, const std::string&) {
    return false;
}
template <class C, class V, class E> void Made(C& c, const V& v, E& e) {
    Keep(c, v, e);
}

template <class Self, common::page::Kind K, class C>
ControlArray<C>& KindElement<Self, K, C>::ControlsOf(frmDesign& surface) {
    return surface.Array<K>();
}

template <class Self, common::page::Kind K, class C>
void KindElement<Self, K, C>::MakePropWindow() {
    this->ShowRows(this->Values(), OwnRows(static_cast<Self&>(*this)));
}

template <class Self, common::page::Kind K, class C>
void KindElement<Self, K, C>::MakePropSetting(int intIndex, const std::string& n, const std::string& v) {
    Self& self = static_cast<Self&>(*this);
    this->EditRow(self, ControlsOf(this->host_.Surface()), intIndex, n, v, CellEntry(self, n));
}

template <class Self, common::page::Kind K, class C>
void KindElement<Self, K, C>::Make(C& c, const KindValues& v, Self& e) {
    Made(c, v, e);
}

} // namespace designer
