#pragma once
// Which of a few of a control's signals something was connected to since their listeners were last
// dropped, marked from the control's connectNotify. A kept control drops those listeners at every page,
// and asking the control whether any is connected takes a lock and a search of its connections each
// time, where a mark costs a look. A mark stays until the listeners are dropped, however a listener
// went meanwhile, so a stale one costs no more than a disconnect that finds nothing.
#include <QMetaMethod>
#include <array>
#include <cstddef>

namespace reader {

template <std::size_t N> class ListenedSignals {
public:
    // `watched` outlives every control that marks it: a static of the control's class.
    explicit ListenedSignals(const std::array<QMetaMethod, N>& watched) : watched_(watched) {}

    // From the control's connectNotify, for every signal anything connects to.
    void Connected(const QMetaMethod& signal) {
        for (std::size_t i = 0; i < N; ++i)
            if (signal == watched_[i])
                marked_[i] = true;
    }

    // Whatever connected to watched signal `i` so far is known and needs no dropping.
    void Known(std::size_t i) { marked_[i] = false; }

    // Runs `drop`, which disconnects every listener of watched signal `i`, when any may be connected.
    template <class Drop> void DropListeners(std::size_t i, Drop&& drop) {
        if (!marked_[i])
            return;
        marked_[i] = false;
        drop();
    }

private:
    const std::array<QMetaMethod, N>& watched_;
    std::array<bool, N> marked_{};
};

} // namespace reader
