#pragma once
// How each kind's properties stand in page text and in the Properties window: one constant list per
// kind, in the order the entry is written. The engine reads, writes, lists and edits every kind through
// these lists; what a kind does differently is said once, in its fix-up.
#include "common/page/Values.h"

#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace common::page {

// How a property's text becomes its value.
enum class Codec {
    Text,         // the bytes as they stand
    Leading,      // the number the text begins with; no number reads as 0
    Strict,       // the whole text must be a number (blanks around it allowed); whole values round to even
    Strict16,     // as Strict, and a whole value must lie within 16 bits
    Rounded,      // the leading number rounded to a 16-bit whole number
    Truth,        // "True", "False" or a number; anything else is refused. Numbers store -1 or 0
    Shown,        // "True"/"False"/a number, leniently; an empty text reads as shown
    OnPage,       // a page position or length: the leading number, limited to kPageExtent either way
    StrictOnPage, // as OnPage, and the whole text must be a number
    Leading16,    // the leading number rounded to a whole number; one outside 16 bits reads as 0
    Clamped16,    // the leading number rounded and held within 16 bits; a blank text is refused
    Leading32,    // the leading number rounded to a whole number, refused outside 32 bits
    Nonzero,      // the leading number: any but 0 stores -1, 0 stores 0
    TruthIfAny,   // as Truth; an empty text leaves the value as it was
    TruthOrFalse, // as Truth; an empty text reads as false
    Unread,       // written for others to read, never read back: the value stays as it was
};

// Positions and lengths on a page (pixels) stay within this many either way, so that a damaged page
// cannot carry a coordinate past what the surface's integer geometry holds at any zoom.
inline constexpr long kPageExtent = 1000000;

// Which program writes the property into the page text.
enum class Writer { Both, Designer, Reader };

// The editor the Properties window offers for the property.
enum class Editor { None, Text, Number, Colour, Font, List, YesNo, Picker };

// The entry's Name line: the kind's control array name. A list that holds it writes it there; every
// other entry opens with it.
struct NameLine {};

template <class V>
using Member = std::variant<NameLine, std::string V::*, float V::*, long long V::*, bool V::*, LooseSize V::*,
                            LooseTruth V::*, ItemText V::*, ColourNumber V::*>;

// The plain value a member holds, for reading, writing and editing it.
inline std::string& Plain(ItemText& m) {
    return m;
}
inline const std::string& Plain(const ItemText& m) {
    return m;
}
template <class T>
T& Plain(Loose<T>& m) {
    return m.value;
}
template <class T>
const T& Plain(const Loose<T>& m) {
    return m.value;
}
inline long long& Plain(ColourNumber& m) {
    return m.value;
}
inline const long long& Plain(const ColourNumber& m) {
    return m.value;
}
template <class T>
T& Plain(T& m) {
    return m;
}

template <class V>
struct Property {
    std::string_view tag;
    Member<V> member;
    Codec codec = Codec::Text;
    Writer writer = Writer::Both;
    std::string_view row = {}; // the Properties window's row; empty when it has none
    Editor editor = Editor::None;
    std::string_view note = {};
};

// The Properties window of a kind: its rows in the order they are shown with one element selected, and
// the names offered when several are selected (which need not be the same: a text box shows its tab
// index only to itself). Both are "|"-joined.
struct Sheet {
    std::string_view window;
    std::string_view multi;
};

// The list of a kind's properties (FreeLine: the header's; its segments follow SegmentProperties).
template <class V>
std::span<const Property<V>> Describe();
Sheet SheetOf(Kind kind);
template <class V>
Sheet SheetOf() {
    return SheetOf(kKindOf<V>);
}
std::span<const Property<SegmentValues>> SegmentProperties();

// The reader writes its entries in an order of its own, the tags the designer writes alone left out,
// and reads back only what it filled in or needs, some values by rules of its own. One line per tag
// it writes, in its order; "Name" is the kind's control array name.
struct ReaderLine {
    std::string_view tag;
    std::optional<Codec> codec = std::nullopt; // where the reader reads by another rule
    bool read = true; // false: written from what the element holds, never read back
    int tabs = 0;     // where the line stands at another depth than the entry's others
};
template <class V>
std::span<const ReaderLine> ReaderLines();
std::span<const ReaderLine> ReaderSegmentLines();

} // namespace common::page
