#pragma once
// The collection of each element kind, in writing order, and through it the control that shows each
// kind's elements on the design surface (the surface makes one control array of each).
#include "designer/elements/DataElements.h"
#include "designer/elements/DisplayElements.h"
#include "designer/elements/DrawnElements.h"
#include "designer/elements/GridBox.h"

#include "common/page/Kinds.h"
#include "common/page/Values.h"

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace designer {

namespace detail {
template <std::size_t... I>
auto CollectionsInKindOrder(std::index_sequence<I...>)
    -> std::tuple<typename KindCollectionOf<static_cast<common::page::Kind>(I)>::type...>;
} // namespace detail

// The collection of each kind, in writing order: a kind indexes it. Each kind's header names its
// collection (KindCollectionOf), so a kind without one does not build.
using KindCollections =
    decltype(detail::CollectionsInKindOrder(std::make_index_sequence<common::page::kKindCount>()));
template <common::page::Kind K>
using CollectionOf = std::tuple_element_t<static_cast<std::size_t>(K), KindCollections>;

namespace detail {
// Each collection holds elements with its kind's values, so the list follows the kinds' order.
template <std::size_t... I> constexpr bool CollectionsFollowKinds(std::index_sequence<I...>) {
    return (std::is_same_v<std::decay_t<decltype(std::declval<std::tuple_element_t<I, KindCollections>&>()
                                                     .Item(1)
                                                     ->Values())>,
                           std::variant_alternative_t<I, common::page::Values>> &&
            ...);
}
template <class List> struct ControlsOf;
template <class... C> struct ControlsOf<std::tuple<C...>> {
    using type = std::tuple<typename C::Control...>;
};
} // namespace detail
static_assert(std::tuple_size_v<KindCollections> == common::page::kKindCount);
static_assert(detail::CollectionsFollowKinds(std::make_index_sequence<common::page::kKindCount>()));

// The control that shows each kind's elements, in the order of Kind.
using KindControls = detail::ControlsOf<KindCollections>::type;
template <common::page::Kind K>
using ControlOfKind = std::tuple_element_t<static_cast<std::size_t>(K), KindControls>;

} // namespace designer
