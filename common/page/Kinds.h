#pragma once
// The twelve kinds of element that a page text holds, and the facts of each that every program reads
// the same way: the name of its entries, the control array that shows it, how it is placed. Each
// kind's facts stand in its own source under common/page/kinds/, with its description and orders.
#include <array>
#include <optional>
#include <string_view>

namespace common::page {

// In the order in which the designer and the reader write a page's entries.
enum class Kind {
    Bitmap,
    AudioSignBox,
    DropDownBox,
    TextBox,
    LabelBox,
    PushButton,
    CheckBox,
    RichTextBox,
    GridBox,
    ArtShape,
    StraightLine,
    FreeLine,
};

inline constexpr std::size_t kKindCount = 12;

// How an element sits on the page: a box (Left, Top, Width, Height), two line ends, or segments.
enum class Placing { Box, Ends, Segments };

struct KindFacts {
    Kind kind;
    std::string_view block; // entries are named block + "_" + number
    std::string_view array; // the control array that shows it; also the entry's Name line
    bool inTabList;         // recipients reach it with the tab key
    int rowPlace;           // where its rows stand among a page's stored fields, from 1; 0: it holds no field
    Placing placing;
    int built; // how far the reader's build of a page has come once the kind's entries are
               // built, in percent; 0 where it tells nothing
    // It is bound to a data field.
    constexpr bool HoldsField() const { return rowPlace != 0; }
};

const KindFacts& Facts(Kind kind);
// Every kind in writing order.
const std::array<Kind, kKindCount>& AllKinds();

// The order in which the reader builds a page: lines and shapes first, so fields lie over them.
inline constexpr std::array<Kind, kKindCount> kBuildOrder = {
    Kind::StraightLine, Kind::ArtShape,   Kind::Bitmap,     Kind::DropDownBox,
    Kind::AudioSignBox, Kind::LabelBox,   Kind::GridBox,    Kind::PushButton,
    Kind::CheckBox,     Kind::TextBox,    Kind::RichTextBox, Kind::FreeLine};
const std::array<Kind, kKindCount>& BuildOrder();

// Whether a list of kinds names every kind once, as the orders that go through all of them must.
template <std::size_t N>
constexpr bool NamesEveryKindOnce(const std::array<Kind, N>& kinds) {
    std::array<int, kKindCount> seen{};
    for (const Kind kind : kinds)
        if (static_cast<std::size_t>(kind) >= kKindCount || seen[static_cast<std::size_t>(kind)]++ != 0)
            return false;
    return N == kKindCount;
}
static_assert(NamesEveryKindOnce(kBuildOrder), "the build order takes every kind once");
std::optional<Kind> KindOfBlock(std::string_view block);
std::optional<Kind> KindOfArray(std::string_view array);

} // namespace common::page
