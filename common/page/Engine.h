#pragma once
// Reading, writing, listing and editing the properties of an element of any kind, through its kind's
// description. Nothing here knows a kind by name; what a kind does differently is in its fix-up.
#include "common/page/Description.h"
#include "common/page/TagIndex.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common::page {

// The processor only reads: it takes what a returned page holds, a number that does not convert
// read as its leading part, so that no field of the page is lost to a damaged value.
enum class Program { Designer, Reader, Processor };

// A value that could not be taken: which property, and why ("Type mismatch", "Overflow", ...).
struct Problem {
    std::string property;
    std::string message;
    std::string Text() const { return property + ": " + message; }
};

struct ReadOutcome {
    Values values;
    std::optional<Problem> problem; // the first value refused; values read before it are kept
};

// Reads the text between an entry's opening and closing tags into fresh values of the kind, as the
// program reads it: the reader takes only its own lines, by its own rules, and keeps a free line's
// segments up to the first that cannot be read however many the header names.
ReadOutcome ReadEntry(Kind kind, std::string_view entry, Program program = Program::Designer);
// The same from the entry's tags found already, for a caller that reads more of the entry.
ReadOutcome ReadEntry(Kind kind, const TagIndex& entry, Program program = Program::Designer);

// Some of a kind's properties, named by their page-text tags, for a reading that needs only those.
class PropertySelection {
public:
    // Throws std::logic_error for a tag that the kind does not describe.
    PropertySelection(Kind kind, std::span<const std::string_view> tags);
    PropertySelection(Kind kind, std::initializer_list<std::string_view> tags)
        : PropertySelection(kind, std::span<const std::string_view>(tags.begin(), tags.size())) {}
    Kind kind() const { return kind_; }
    // Places in the kind's description, in its order.
    const std::vector<std::size_t>& Places() const { return places_; }
    // The tags, each once.
    const std::vector<std::string_view>& Tags() const { return tags_; }

private:
    Kind kind_;
    std::vector<std::size_t> places_;
    std::vector<std::string_view> tags_;
};
// Those of the tags that the kind describes, in their order.
std::vector<std::string_view> DescribedTags(Kind kind, std::span<const std::string_view> tags);
// The selected properties whose text the engine decodes (every one not taken as its text stands), for
// a reader that takes the texts itself and leaves only the numbers to the engine.
PropertySelection Decoded(const PropertySelection& selection);
// Reads only the selected properties of an entry, by the processor's rules, as ReadEntry would read
// them; every other value stays as a fresh element of the kind has it (a free line's segments too).
Values ReadSelected(const PropertySelection& selection, std::string_view entry);
// The same into values that the caller keeps from entry to entry: the selected properties are set
// anew and the others are left as they are, so the texts keep their memory. Values of another kind
// are made fresh first.
void ReadSelected(const PropertySelection& selection, std::string_view entry, Values& values);
// The same from the values of the selected tags found already, one for each of selection.Tags() in
// its order, for a reader that found them in a pass of its own.
void ReadSelected(const PropertySelection& selection, std::span<const std::string_view> tagValues,
                  Values& values);

// The text of the property that the tag names, as the values hold it; empty for a tag the kind does
// not describe.
std::string PropertyText(const Values& values, std::string_view tag);

// Appends the entry "\t<Block_n>\r\n ... \t</Block_n>\r\n" as the program writes it.
void WriteEntry(std::string& out, const Values& values, int number, Program program);
std::string EntryText(const Values& values, int number, Program program);

// One row of the Properties window.
struct Row {
    std::string name;
    std::string note;
    std::string value;
    Editor editor = Editor::None;
    std::string_view tag; // the page-text tag the row shows
};
// The rows of the Properties window for one element of the kind, in the window's order. Rows that the
// page text does not hold (a grid's current cell, a free line's segment count) are the kind's own: they
// come with their name only, no tag and no editor, for the program that shows the window to fill in.
std::vector<Row> Rows(const Values& values);
// The names offered when several elements are selected, joined by "|".
std::string PropertyList(Kind kind);
// Takes an edited row's text by the rule of the row's editor: a list row the digit its text begins
// with ("1 - Inset" gives 1) or, for a list of letters, its first letter ("Decimal" gives "D"); a
// number row a whole number within 16 bits, or any number for a place or a size; a colour a 32-bit whole
// number; a yes/no row a truth, stored -1 or 0 where the value is a number. A blank leaves the value as
// it was, except on a text row, which it clears. A value that is refused (one that does not convert, a
// text that would start a tag, a row the kind does not edit) leaves the values as they were.
std::optional<Problem> ApplyRow(Values& values, std::string_view row, std::string_view text);

// The place of a boxed kind and the ends of a straight line, as references into the values; nothing
// for the other kinds.
struct BoxRef {
    float &Left, &Top, &Width, &Height;
};
struct EndsRef {
    float &X1, &Y1, &X2, &Y2;
};
std::optional<BoxRef> BoxOf(Values& values);
std::optional<EndsRef> EndsOf(Values& values);
// The same for values whose kind is known where they are kept.
template <Boxed V> BoxRef BoxOf(V& v) {
    return {v.Left, v.Top, v.Width, v.Height};
}
template <Ended V> EndsRef EndsOf(V& v) {
    return {v.X1, v.Y1, v.X2, v.Y2};
}

} // namespace common::page
