#pragma once
// An element of a kind that shows through one member of a surface control array, and the page's
// collection of such elements. Its name, its Properties rows and the edit of a row are the page
// model's for every kind; a kind gives only its own steps beside its Show and TakeBack (see
// KindSteps.h, which each kind's source includes to instantiate its element and collection).
#include "designer/elements/ControlCollection.h"

#include "common/page/Kinds.h"
#include "common/page/Values.h"

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace designer {

// The values of a kind, as the page model holds them.
template <common::page::Kind K>
using KindValuesOf = std::variant_alternative_t<static_cast<std::size_t>(K), common::page::Values>;

// `Self` is the kind's element class and `C` its control; the surface's array of the kind holds them.
template <class Self, common::page::Kind K, class C>
class KindElement : public ControlElement<C, KindValuesOf<K>> {
public:
    using Control = C;
    using KindValues = KindValuesOf<K>;
    using ControlElement<C, KindValues>::ControlElement;

    std::optional<common::page::Kind> ElementKind() const override { return K; }
    void MakePropWindow() override;
    void MakePropSetting(int intIndex, const std::string& sPropName, const std::string& vPropVal) override;
    static ControlArray<C>& ControlsOf(frmDesign& surface);
    // Makes a new element in its new control: it keeps the values, and the control shows them.
    static void Make(C& c, const KindValues& v, Self& e);
};

// A page's elements of one kind. Add loads a control at the requested index (or the next free one),
// lets the kind make the element in it and appends it; ReAdd wraps a control that is loaded already.
template <class E> class KindCollection : public ControlCollection<E, typename E::Control> {
public:
    using Control = typename E::Control;
    using ControlCollection<E, Control>::ControlCollection;

    E* Add(int iArray, const typename E::KindValues& v, const std::string& sKey = {}) {
        return this->AddControl(iArray, sKey, [&](Control& c, E& e) { E::Make(c, v, e); });
    }
    E* ReAdd(int iArray, const std::string& sKey = {}) { return &this->ReAddControl(iArray, sKey); }
    void Remove(int position) { this->RemoveControl(position); }
    void Remove(const std::string& key) { this->RemoveControl(key); }

protected:
    ControlArray<Control>& Array() const override { return E::ControlsOf(this->host_.Surface()); }
};

// The collection of a kind's elements: each kind names it beside its element, and the page's list of
// collections follows from the kinds (see KindCollections.h).
template <common::page::Kind K> struct KindCollectionOf;

} // namespace designer
