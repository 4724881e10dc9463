#include "common/page/Kinds.h"

namespace common::page {
namespace {

constexpr std::array<KindFacts, kKindCount> kFacts = {{
    {Kind::Bitmap, "Bitmap", "pic", false, false, Placing::Box},
    {Kind::AudioSignBox, "AudioSignBox", "sgn", true, true, Placing::Box},
    {Kind::DropDownBox, "DropDownBox", "cbo", true, true, Placing::Box},
    {Kind::TextBox, "TextBox", "txt", true, true, Placing::Box},
    {Kind::LabelBox, "LabelBox", "lab", false, false, Placing::Box},
    {Kind::PushButton, "PushButton", "cmd", true, false, Placing::Box},
    {Kind::CheckBox, "CheckBox", "chk", true, true, Placing::Box},
    {Kind::RichTextBox, "RichTextBox", "rtb", false, false, Placing::Box},
    {Kind::GridBox, "GridBox", "grd", true, true, Placing::Box},
    {Kind::ArtShape, "ArtShape", "shp", false, false, Placing::Box},
    {Kind::StraightLine, "StraightLine", "lin", false, false, Placing::Ends},
    {Kind::FreeLine, "FreeLine", "fln", false, false, Placing::Segments},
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
