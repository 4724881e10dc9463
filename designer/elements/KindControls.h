#pragma once
// The control that shows each kind's elements on the design surface, in the order of Kind: the surface
// makes one control array of each, in the order below, and a kind's element finds its array by its
// kind.
#include "designer/elements/ButtonControls.h"
#include "designer/elements/FieldControls.h"
#include "designer/elements/SurfaceControls.h"
#include "designer/grid/AXGridBox.h"

#include "common/page/Kinds.h"

#include <array>
#include <cstddef>
#include <tuple>

namespace designer {

using KindControls = std::tuple<ImageControl, AudioSign, AXCombo, AXTextBox, AXLabel, AXButton, AXCheckBox,
                                RichTextControl, AXGridBox, ShapeControl, LineControl, LineControl>;
static_assert(std::tuple_size_v<KindControls> == common::page::kKindCount, "one control per kind");

template <common::page::Kind K>
using ControlOfKind = std::tuple_element_t<static_cast<std::size_t>(K), KindControls>;

// The arrays are made in this order (their templates become the surface's children in it) and unmade
// in the reverse.
inline constexpr std::array<common::page::Kind, common::page::kKindCount> kArrayOrder = {
    common::page::Kind::TextBox,  common::page::Kind::DropDownBox, common::page::Kind::CheckBox,
    common::page::Kind::AudioSignBox, common::page::Kind::LabelBox, common::page::Kind::Bitmap,
    common::page::Kind::RichTextBox, common::page::Kind::PushButton, common::page::Kind::GridBox,
    common::page::Kind::ArtShape, common::page::Kind::StraightLine, common::page::Kind::FreeLine};
static_assert(common::page::NamesEveryKindOnce(kArrayOrder), "every kind's array is made once");

} // namespace designer
