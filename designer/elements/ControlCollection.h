#pragma once
// The collection protocol for kinds whose element shows through one member of a control array: the
// index choice of Add (the requested index when free and above 0, else the next free one above it;
// the highest loaded index plus 1 for 0 or less), ReAdd over a loaded member, and Remove.
#include "designer/document/LoggedStep.h"
#include "designer/elements/ControlArray.h"
#include "designer/elements/Element.h"

namespace designer {

template <class E, class C> class ControlCollection : public PageElements<E> {
public:
    using PageElements<E>::PageElements;
    // The page's controls own each kind's collection through its own type, but the kinds derive from one
    // another, so the one that is deleted is the one that was made.
    virtual ~ControlCollection() = default;
    // The surface's control array whose members show the elements.
    ControlArray<C>& Controls() const { return Array(); }

protected:
    virtual ControlArray<C>& Array() const = 0;

    // Loads the control, lets `set` give it its values and appends the new element. Any failure but a
    // taken index gives no element; the control loaded for it is unloaded again.
    template <class Set> E* AddControl(int iArray, const std::string& sKey, Set&& set, bool toFront = true) {
        if (this->KeyInUse(sKey))
            return nullptr;
        int index = 0;
        C* control = nullptr;
        try {
            control = Array().LoadFrom(iArray, index);
            auto element = std::make_unique<E>(this->host_);
            element->SetvbIndex(index);
            element->SetvbControl(control);
            set(*control, *element);
            if constexpr (std::is_base_of_v<QWidget, C>) {
                control->show();
                toFront ? control->raise() : control->lower();
            }
            return &this->Append(std::move(element), sKey);
        } catch (...) {
            if (control) {
                Logged("Add", [&] { Array().Unload(index); });
            }
            return nullptr;
        }
    }

    E& ReAddControl(int iArray, const std::string& sKey) {
        auto element = std::make_unique<E>(this->host_);
        element->SetvbIndex(iArray);
        return this->Append(std::move(element), sKey);
    }

    template <class Key> void RemoveControl(const Key& positionOrKey) {
        const int position = this->PositionOf(positionOrKey);
        Array().Unload(this->Item(position)->vbIndex());
        this->Erase(position);
    }
};

} // namespace designer
