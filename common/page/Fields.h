#pragma once
// A page's data fields read once for every program: each entry of the kinds a program lists, with its
// number, the field's name by the one naming rule, its table, row, type and value as the page holds
// them. What the programs take differently (which kinds, in which order, how a name is cut, what more
// of an entry they read) is given to the reading; what they make of the values stays theirs.
#include "common/page/ControlScan.h"
#include "common/page/Kinds.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common::page {

// The kinds whose entries hold a data field, in writing order.
std::span<const Kind> FieldKinds();

// How a field's own name is cut before it is taken: of spaces only, or of spaces, tabs and line ends.
enum class NameCut { Spaces, Blanks };
std::string_view Cut(std::string_view text, NameCut cut);

// A field's own name, cut; where that leaves nothing, the page and entry it stands in:
// "Page" + page + the kind's entry name + "_" + n.
std::string FieldName(std::string_view own, int page, Kind kind, int n, NameCut cut = NameCut::Blanks);
void FieldName(std::string& out, std::string_view own, int page, Kind kind, int n,
               NameCut cut = NameCut::Blanks);

// A field's part as the page text holds it. For a grid every part is its "|"-led list of cells; a
// drop-down's value is its shown Text, its Select its SelectValue.
enum class Part : std::uint8_t { Name, Table, Row, Type, Value, Select };
inline constexpr std::size_t kPartCount = 6;

// What a program reads of a page's fields, made once and kept for every page.
class FieldReading {
public:
    // Further properties a program reads of one kind's entries, after the field's own.
    struct More {
        Kind kind;
        std::vector<std::string_view> names;
    };
    // `kinds` in the order the program lists their fields; a kind that holds no field gives only
    // what `more` asks of it. Without `values` the value parts are not read. The names must outlive it.
    FieldReading(std::vector<Kind> kinds, NameCut cut, bool values, std::vector<More> more = {});

    const std::vector<Kind>& Kinds() const { return kinds_; }
    NameCut Cut() const { return cut_; }
    std::span<const AskedProperties> Asked() const { return asked_; }
    // Where a part of the kind stands among its asked values; -1 when it is not read.
    int At(Kind kind, Part part) const {
        return at_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(part)];
    }
    // Where the k-th further property of the kind stands.
    std::size_t MoreAt(Kind kind, std::size_t k) const { return more_[static_cast<std::size_t>(kind)] + k; }

private:
    std::vector<Kind> kinds_;
    NameCut cut_;
    std::vector<AskedProperties> asked_;
    std::array<std::array<std::int8_t, kPartCount>, kKindCount> at_{};
    std::array<std::size_t, kKindCount> more_{};
};

// One entry of a listed kind.
struct PageField {
    Kind kind;
    int number; // among the kind's entries, from 1
    const ControlScan::Entry& entry;
    const FieldReading& reading;

    // The part as the page holds it; empty where it is not read.
    std::string_view operator[](Part part) const {
        const int at = reading.At(kind, part);
        return at < 0 ? std::string_view() : entry.values[at];
    }
    std::string_view More(std::size_t k) const { return entry.values[reading.MoreAt(kind, k)]; }
    std::string Name(int page) const {
        return FieldName((*this)[Part::Name], page, kind, number, reading.Cut());
    }
    void Name(std::string& out, int page) const {
        FieldName(out, (*this)[Part::Name], page, kind, number, reading.Cut());
    }
};

class PageFields {
public:
    // `text` (a page's controls, or a whole page text) and the reading must outlive it; `room` is the
    // scan's, past which it reads no more entries.
    PageFields(std::string_view text, const FieldReading& reading,
               ControlScan::Text what = ControlScan::Text::Controls,
               std::size_t room = std::string_view::npos)
        : reading_(reading), scan_(text, reading.Asked(), what, room) {}

    // Calls visit(PageField) for every entry, kind by kind in the reading's order, each kind's
    // entries from 1 up to the first that is missing or empty.
    template <class Visit> void Each(Visit&& visit) const {
        for (const Kind kind : reading_.Kinds()) {
            int n = 0;
            for (const ControlScan::Entry& e : scan_.Entries(kind))
                visit(PageField{kind, ++n, e, reading_});
        }
    }
    std::span<const ControlScan::Entry> Entries(Kind kind) const { return scan_.Entries(kind); }
    // How many entries the listed kinds have.
    std::size_t Count() const;
    // The entry tags of the reading's kinds that the pass counted in the controls.
    const ControlScan::EntryTags& EntryTagsFound() const { return scan_.EntryTagsFound(); }

private:
    const FieldReading& reading_;
    ControlScan scan_;
};

// The programs that read a page's fields, each by its own rules.
enum class FieldUse {
    Processor,    // the returned data to store
    ConsoleForm,  // the console's field lists and lookup tables
    MergeTargets, // the console's merge targets, labels and rich texts among them
    Resume,       // the returned resume
    Import,       // the reader's import of outside values
    Catalogue,    // the designer's field and table catalogues
    WebPage,      // the web front-end's data pages, pictures, lines and labels among them
    Collected,    // the reader's list of a document's fields and their repeating flags
    Mandatory,    // the reader's check of mandatory fields left empty
    Lookup,       // the reader's look-up of a field's value by its name and row
};
const FieldReading& ReadingOf(FieldUse use);

// A drop-down's value: the code before ":=" of its selected item, or its shown text.
std::string_view DropDownValue(std::string_view select, std::string_view shown);

} // namespace common::page
