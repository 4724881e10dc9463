#include "common/page/Kinds.h"

namespace common::page {
namespace {

constexpr std::array<KindFacts, kKindCount> kFacts = {{
    {Kind::Bitmap, "Bitmap", "pic", false, false, Placing::Box, 40},
    {Kind::AudioSignBox, "AudioSignBox", "sgn", true, true, Placing::Box, 50},
    {Kind::DropDownBox, "DropDownBox", "cbo", true, true, Placing::Box, 45},
    {Kind::TextBox, "TextBox", "txt", true, true, Placing::Box, 90},
    {Kind::LabelBox, "LabelBox", "lab", false, false, Placing::Box, 55},
    {Kind::PushButton, "PushButton", "cmd", true, false, Placing::Box, 70},
    {Kind::CheckBox, "CheckBox", "chk", true, true, Placing::Box, 80},
    {Kind::RichTextBox, "RichTextBox", "rtb", false, false, Placing::Box, 95},
    {Kind::GridBox, "GridBox", "grd", true, true, Placing::Box, 60},
    {Kind::ArtShape, "ArtShape", "shp", false, false, Placing::Box, 30},
    {Kind::StraightLine, "StraightLine", "lin", false, false, Placing::Ends, 20},
    {Kind::FreeLine, "FreeLine", "fln", false, false, Placing::Segments, 0},
}};

} // namespace

const KindFacts& Facts(Kind kind) {
    return kFacts[static_cast<std::size_t>(kind)];
}

const std::array<Kind, kKindCount>& AllKinds() {
    static const std::array<Kind, kKindCount> kinds = [] {
        std::array<Kind, kKindCount> k{};
        for (std::size_t i = 0; i < kKindCount; ++i)
            k[i] = kFacts[i].kind;
        return k;
    }();
    return kinds;
}

const std::array<Kind, kKindCount>& BuildOrder() {
    static constexpr std::array<Kind, kKindCount> order = {
        Kind::StraightLine, Kind::ArtShape,   Kind::Bitmap,     Kind::DropDownBox,
        Kind::AudioSignBox, Kind::LabelBox,   Kind::GridBox,    Kind::PushButton,
        Kind::CheckBox,     Kind::TextBox,    Kind::RichTextBox, Kind::FreeLine};
    return order;
}

std::optional<Kind> KindOfBlock(std::string_view block) {
    for (const KindFacts& f : kFacts)
        if (f.block == block)
            return f.kind;
    return std::nullopt;
}

std::optional<Kind> KindOfArray(std::string_view array) {
    for (const KindFacts& f : kFacts)
        if (f.array == array)
            return f.kind;
    return std::nullopt;
}

} // namespace common::page
