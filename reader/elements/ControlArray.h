#pragma once
// The page surface's control arrays: the suite's control arrays whose members are named after their
// array, carry their index (and the kind of element of an array that shows one), and are loaded hidden
// (a page shows a control once its element placed it). A member kept for reuse comes back the same
// way: hidden (unless its caller shows or hides it at once), named, carrying its new index.
#include "common/ControlArray.h"
#include "common/page/Kinds.h"

#include <QObject>
#include <QVariant>
#include <optional>

namespace reader {

// The property by which a control carries the kind of element its array shows.
inline constexpr const char* kElementKindProperty = "ElementKind";

// The kind of element a page control shows, as the array that built it gave it (none for a control of
// no element array).
inline std::optional<common::page::Kind> KindOfControl(const QObject* control) {
    if (!control)
        return std::nullopt;
    const QVariant kind = control->property(kElementKindProperty);
    if (!kind.isValid())
        return std::nullopt;
    return static_cast<common::page::Kind>(kind.toInt());
}

using ControlIndexInUse = common::ControlAlreadyLoaded;

template <class T> class ControlArray : public common::ControlArray<T> {
public:
    using Factory = typename common::ControlArray<T>::Factory;
    using Reuse = typename common::ControlArray<T>::Reuse;
    using Keep = typename common::ControlArray<T>::Keep;

    ControlArray(std::string name, Factory factory)
        : ControlArray(std::move(name), std::nullopt, std::move(factory)) {}
    // The array that shows the elements of one kind: each member carries the kind.
    ControlArray(common::page::Kind kind, Factory factory)
        : ControlArray(std::string(common::page::Facts(kind).array), kind, std::move(factory)) {}

    // The kind of element the array shows; none for an array of no element kind.
    std::optional<common::page::Kind> Kind() const { return kind_; }

    // Keeps unloaded members for the next loads; `reset` clears what their last use left on them.
    void KeepUnloaded(Reuse reset, Keep when = Keep::EveryUnload) {
        if (!reset) {
            common::ControlArray<T>::KeepUnloaded({});
            return;
        }
        common::ControlArray<T>::KeepUnloaded(Numbered(std::move(reset), kind_), when);
    }

    using common::ControlArray<T>::Load;
    using common::ControlArray<T>::LoadFree;
    // As Load and LoadFree, a kept member cleared by `reset` in place of the array's own (an empty
    // one stands for the array's own). Such a member comes back hidden or shown as it was kept: the
    // caller sets it up at once, its visibility included.
    T* Load(int index, const Reuse& reset) {
        return common::ControlArray<T>::Load(index, Numbered(reset, kind_, Hidden::AsKept));
    }
    T* LoadFree(int from, int* loadedAt, const Reuse& reset) {
        return common::ControlArray<T>::LoadFree(from, loadedAt, Numbered(reset, kind_, Hidden::AsKept));
    }

private:
    enum class Hidden { Always, AsKept };

    ControlArray(std::string name, std::optional<common::page::Kind> kind, Factory factory)
        : common::ControlArray<T>(name, Named(name, kind, std::move(factory))), kind_(kind) {}

    std::optional<common::page::Kind> kind_;

    // A kept member is cleared of what its last page left, its dynamic properties with it, and is
    // given its index and its kind again.
    static Reuse Numbered(Reuse reset, std::optional<common::page::Kind> kind,
                          Hidden hidden = Hidden::Always) {
        if (!reset)
            return {};
        return [reset = std::move(reset), kind, hidden](T* member, int index) {
            reset(member, index);
            if constexpr (std::is_base_of_v<QWidget, T>) {
                GiveKind(member, kind);
                GiveIndex(member, index);
                if (hidden == Hidden::Always)
                    member->hide();
            } else {
                (void)kind;
                (void)hidden;
            }
        };
    }

    static void GiveKind(T* member, std::optional<common::page::Kind> kind) {
        if (kind)
            member->setProperty(kElementKindProperty, static_cast<int>(*kind));
    }

    // A control that declares its index is given it straight; a property set by name goes through the
    // control's meta-object, at every load.
    static void GiveIndex(T* member, int index) {
        if constexpr (requires { member->SetArrayIndex(index); })
            member->SetArrayIndex(index);
        else
            member->setProperty("Index", index);
    }

    static Factory Named(const std::string& name, std::optional<common::page::Kind> kind, Factory factory) {
        return [name, kind, factory = std::move(factory)](int index) {
            T* member = factory(index);
            if constexpr (std::is_base_of_v<QWidget, T>) {
                member->setObjectName(QString::fromStdString(name));
                GiveKind(member, kind);
                GiveIndex(member, index);
                member->hide();
            } else {
                (void)kind;
            }
            return member;
        };
    }
};

} // namespace reader
