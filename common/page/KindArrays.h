#pragma once
// A page surface's control arrays, one per kind: `Controls` is a tuple of each kind's control type in
// the order of Kind, and `Array<C>` the array that holds C. The arrays are made in an order the
// surface gives (the controls' templates become its children in that order) and unmade in the
// reverse of it.
#include "common/page/Kinds.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace common::page {

template <template <class> class Array, class Controls> class KindArrays;

template <template <class> class Array, class... C> class KindArrays<Array, std::tuple<C...>> {
    static_assert(sizeof...(C) == kKindCount, "one control per kind");

public:
    // make(std::integral_constant<Kind, K>) makes kind K's array; `order` names every kind once.
    template <class Make> KindArrays(std::span<const Kind> order, Make&& make) : order_(order.begin(), order.end()) {
        std::array<bool, kKindCount> made{};
        for (const Kind kind : order_) {
            const auto at = static_cast<std::size_t>(kind);
            if (at >= kKindCount || made[at])
                throw std::logic_error("every kind's array is made once");
            made[at] = true;
            At(kind, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
                std::get<I>(arrays_) = make(std::integral_constant<Kind, static_cast<Kind>(I)>{});
            });
        }
        if (order_.size() != kKindCount)
            throw std::logic_error("every kind's array is made once");
    }
    ~KindArrays() {
        for (auto kind = order_.rbegin(); kind != order_.rend(); ++kind)
            At(*kind, [&]<std::size_t I>(std::integral_constant<std::size_t, I>) { std::get<I>(arrays_).reset(); });
    }
    KindArrays(const KindArrays&) = delete;
    KindArrays& operator=(const KindArrays&) = delete;

    template <Kind K> auto& Get() { return *std::get<static_cast<std::size_t>(K)>(arrays_); }
    // Calls f with the array of a kind and gives back what it gives.
    template <class F> decltype(auto) With(Kind kind, F&& f) { return WithFrom<0>(static_cast<std::size_t>(kind), f); }
    // Calls f with every kind's array, in the order they were made.
    template <class F> void Each(F&& f) {
        for (const Kind kind : order_)
            With(kind, f);
    }

private:
    template <class F> void At(Kind kind, F&& f) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((static_cast<std::size_t>(kind) == I ? f(std::integral_constant<std::size_t, I>{}) : void()), ...);
        }(std::index_sequence_for<C...>{});
    }
    template <std::size_t I, class F> decltype(auto) WithFrom(std::size_t kind, F& f) {
        if constexpr (I + 1 < kKindCount)
            if (kind != I)
                return WithFrom<I + 1>(kind, f);
        return f(*std::get<I>(arrays_));
    }

    std::vector<Kind> order_;
    std::tuple<std::unique_ptr<Array<C>>...> arrays_;
};

} // namespace common::page
