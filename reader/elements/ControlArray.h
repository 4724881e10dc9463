#pragma once
// The page surface's control arrays: the suite's control arrays whose members are named after their
// array, carry their index, and are loaded hidden (a page shows a control once its element placed it).
#include "common/ControlArray.h"

namespace reader {

using ControlIndexInUse = common::ControlAlreadyLoaded;

template <class T> class ControlArray : public common::ControlArray<T> {
public:
    using Factory = typename common::ControlArray<T>::Factory;

    ControlArray(std::string name, Factory factory)
        : common::ControlArray<T>(name, Named(name, std::move(factory))) {}

private:
    static Factory Named(const std::string& name, Factory factory) {
        return [name, factory = std::move(factory)](int index) {
            T* member = factory(index);
            if constexpr (std::is_base_of_v<QWidget, T>) {
                member->setObjectName(QString::fromStdString(name));
                member->setProperty("Index", index);
                member->hide();
            }
            return member;
        };
    }
};

} // namespace reader
