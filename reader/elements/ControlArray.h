#pragma once
// The page surface's control arrays: the suite's control arrays whose members are named after their
// array, carry their index, and are loaded hidden (a page shows a control once its element placed it).
// A member kept for reuse comes back the same way: hidden (unless its caller shows or hides it at
// once), named, carrying its new index.
#include "common/ControlArray.h"
#include "common/page/Kinds.h"

#include <QObject>
#include <optional>

namespace reader {

// The kind of element a page control shows, told by the array it belongs to (none for a control of
// no element array).
inline std::optional<common::page::Kind> KindOfControl(const QString& arrayName) {
    return common::page::KindOfArray(arrayName.toStdString());
}
inline std::optional<common::page::Kind> KindOfControl(const QObject* control) {
    if (!control)
        return std::nullopt;
    return KindOfControl(control->objectName());
}

using ControlIndexInUse = common::ControlAlreadyLoaded;

template <class T> class ControlArray : public common::ControlArray<T> {
public:
    using Factory = typename common::ControlArray<T>::Factory;
    using Reuse = typename common::ControlArray<T>::Reuse;
    using Keep = typename common::ControlArray<T>::Keep;

    ControlArray(std::string name, Factory factory)
        : common::ControlArray<T>(name, Named(name, std::move(factory))) {}
    // The array that shows the elements of one kind.
    ControlArray(common::page::Kind kind, Factory factory)
        : ControlArray(std::string(common::page::Facts(kind).array), std::move(factory)) {
        kind_ = kind;
    }

    // The kind of element the array shows; none for an array of no element kind.
    std::optional<common::page::Kind> Kind() const { return kind_; }

    // Keeps unloaded members for the next loads; `reset` clears what their last use left on them.
    void KeepUnloaded(Reuse reset, Keep when = Keep::EveryUnload) {
        if (!reset) {
            common::ControlArray<T>::KeepUnloaded({});
            return;
        }
        common::ControlArray<T>::KeepUnloaded(Numbered(std::move(reset)), when);
    }

    using common::ControlArray<T>::Load;
    using common::ControlArray<T>::LoadFree;
    // As Load and LoadFree, a kept member cleared by `reset` in place of the array's own (an empty
    // one stands for the array's own). Such a member comes back hidden or shown as it was kept: the
    // caller sets it up at once, its visibility included.
    T* Load(int index, const Reuse& reset) {
        return common::ControlArray<T>::Load(index, Numbered(reset, Hidden::AsKept));
    }
    T* LoadFree(int from, int* loadedAt, const Reuse& reset) {
        return common::ControlArray<T>::LoadFree(from, loadedAt, Numbered(reset, Hidden::AsKept));
    }

private:
    enum class Hidden { Always, AsKept };

    std::optional<common::page::Kind> kind_;

    static Reuse Numbered(Reuse reset, Hidden hidden = Hidden::Always) {
        if (!reset)
            return {};
        return [reset = std::move(reset), hidden](T* member, int index) {
            reset(member, index);
            if constexpr (std::is_base_of_v<QWidget, T>) {
                GiveIndex(member, index);
                if (hidden == Hidden::Always)
                    member->hide();
            } else {
                (void)hidden;
            }
        };
    }

    // A control that declares its index is given it straight; a property set by name goes through the
    // control's meta-object, at every load.
    static void GiveIndex(T* member, int index) {
        if constexpr (requires { member->SetArrayIndex(index); })
            member->SetArrayIndex(index);
        else
            member->setProperty("Index", index);
    }

    static Factory Named(const std::string& name, Factory factory) {
        return [name, factory = std::move(factory)](int index) {
            T* member = factory(index);
            if constexpr (std::is_base_of_v<QWidget, T>) {
                member->setObjectName(QString::fromStdString(name));
                GiveIndex(member, index);
                member->hide();
            }
            return member;
        };
    }
};

} // namespace reader
