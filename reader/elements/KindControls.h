#pragma once
// The control that shows each kind's elements on the page surface, in the order of Kind, and the
// order in which the surface makes its arrays and goes through them. A grid's controls are the grid
// code's; the surface knows them as widgets.
#include "reader/elements/AXCheckBox.h"
#include "reader/elements/AXCombo.h"
#include "reader/elements/AXTextBox.h"
#include "reader/elements/AudioSign.h"
#include "reader/elements/SurfaceControls.h"

#include "common/page/Kinds.h"

#include <QWidget>
#include <array>
#include <cstddef>
#include <tuple>

namespace reader {

using KindControls = std::tuple<ImageControl, AudioSign, AXCombo, AXTextBox, LabelControl, ButtonControl, AXCheckBox,
                                RichTextControl, QWidget, ShapeControl, LineControl, LineControl>;
static_assert(std::tuple_size_v<KindControls> == common::page::kKindCount, "one control per kind");

template <common::page::Kind K>
using ControlOfKind = std::tuple_element_t<static_cast<std::size_t>(K), KindControls>;

// The arrays are made, and gone through, in this order.
inline constexpr std::array<common::page::Kind, common::page::kKindCount> kArrayOrder = {
    common::page::Kind::TextBox,     common::page::Kind::DropDownBox, common::page::Kind::CheckBox,
    common::page::Kind::GridBox,     common::page::Kind::AudioSignBox, common::page::Kind::PushButton,
    common::page::Kind::RichTextBox, common::page::Kind::Bitmap,      common::page::Kind::LabelBox,
    common::page::Kind::ArtShape,    common::page::Kind::StraightLine, common::page::Kind::FreeLine};
static_assert(common::page::NamesEveryKindOnce(kArrayOrder), "every kind's array is made once");

} // namespace reader
