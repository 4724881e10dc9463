#pragma once
// A page's data fields read once for every program: each entry of the kinds a program lists, with its
// number, the field's name by the one naming rule, its table, row, type and value as the page holds
// them, and the (name, table, type, row, value) rows the programs store of them. What the programs
// take differently (which kinds, in which order, how a name or a value is cut, what more of an entry
// they read, how a grid's cells become rows) is given to the reading; what they do with the rows stays
// theirs.
#include "common/page/ControlScan.h"
#include "common/page/Kinds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common::page {

// The kinds whose entries hold a data field, in writing order.
std::span<const Kind> FieldKinds();
// The same in the order their rows stand among a page's stored fields.
std::span<const Kind> RowOrder();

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

// How a field's type code is completed by its size: "L" (a limited text) by a text box's most
// characters or a drop-down's fixed 250, "D" (a decimal) by its places, a missing size by its default.
struct TypeRule {
    // How a size's text is read: as the shortest decimal text of its leading number; the same, but a
    // plain whole number of up to nine digits as written; or its leading number rounded to a whole one.
    enum class Number : std::uint8_t { Shortest, Written, Whole };
    bool complete = false; // without it every code stands as the page holds it, cut of spaces
    bool decimals = true;  // "D" is completed as well as "L"
    bool dropDowns = true; // a drop-down's "L" is completed as well as a text box's
    Number number = Number::Shortest;
};
std::string CompleteType(Kind kind, std::string_view type, std::string_view places, std::string_view chars,
                         const TypeRule& rule);

// The cells of a grid's "|"-led list; a list closed by a last "|" holds no cell after it when `closed`.
std::vector<std::string> Cells(std::string_view list, bool closed = false);

// How a grid's cell lists become rows.
enum class CellRows : std::uint8_t {
    LinedUp, // a row a cell; a grid whose lists are not all as long as its names makes none
    Padded,  // a row a cell up to the longest list, a shorter list's missing cells empty
    ByNames, // a row a name, a shorter list's missing cells empty
    Joined,  // one row of the whole lists, each without its leading "|"
};

// Where the programs that make rows of a page's fields differ.
struct RowRules {
    TypeRule types;
    std::string_view checkType = "I"; // the type of a check box's row
    bool closedCells = false;         // a grid's lists may end in a "|" that opens no cell
    CellRows cells = CellRows::LinedUp;
    bool gridLead = false;   // a grid whose rows open the program's list leaves an empty row before them
    bool standIn = true;     // a field without a name of its own is named by its page and entry
    NameCut table = NameCut::Blanks, row = NameCut::Spaces, value = NameCut::Blanks; // how each is cut
    bool codeAfter = false;  // a drop-down's value is its shown text after its ":=", not its selected code
    bool widths = false;     // a row's last part is the field's width in characters, not its value
    // Numbers are taken as the engine decodes them, and an entry the pass could not read plainly is
    // read whole by the engine.
    bool decoded = false;
};
struct EngineReadings;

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
    FieldReading(std::vector<Kind> kinds, NameCut cut, bool values, std::vector<More> more = {},
                 RowRules rules = {});
    ~FieldReading();

    const std::vector<Kind>& Kinds() const { return kinds_; }
    NameCut Cut() const { return cut_; }
    const RowRules& Rules() const { return rules_; }
    std::span<const AskedProperties> Asked() const { return asked_; }
    // Where a part of the kind stands among its asked values; -1 when it is not read.
    int At(Kind kind, Part part) const {
        return at_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(part)];
    }
    // The further properties asked of the kind, in the order they stand after the field's own.
    std::span<const std::string_view> MoreOf(Kind kind) const { return moreNames_[static_cast<std::size_t>(kind)]; }
    // Where the further property `tag` of the kind stands among its asked values; -1 when it is not asked.
    int MoreAt(Kind kind, std::string_view tag) const;
    // How the engine reads the kinds, for rules that decode numbers; null otherwise.
    const EngineReadings* Engine() const { return engine_.get(); }

private:
    std::vector<Kind> kinds_;
    NameCut cut_;
    RowRules rules_;
    std::array<std::vector<std::string_view>, kKindCount> moreNames_;
    std::vector<AskedProperties> asked_;
    std::array<std::array<std::int8_t, kPartCount>, kKindCount> at_{};
    std::array<std::size_t, kKindCount> more_{};
    std::unique_ptr<const EngineReadings> engine_;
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
    // A further property the reading asks of the kind, by its tag; empty where it is not asked.
    std::string_view More(std::string_view tag) const {
        const int at = reading.MoreAt(kind, tag);
        return at < 0 ? std::string_view() : entry.values[static_cast<std::size_t>(at)];
    }
    std::string_view More(std::size_t) const = delete; // further properties are asked by their tags
    // The type of the field's row by the reading's rules: a check box's the reading's own, a signature's
    // "L", any other's its code completed by its size.
    std::string Type() const;
    // The cells of one part of a grid, by the reading's rules.
    std::vector<std::string> Cells(Part part) const { return page::Cells((*this)[part], reading.Rules().closedCells); }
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
    const FieldReading& Reading() const { return reading_; }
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

// One row of a page's fields as a program stores it.
struct FieldRow {
    std::string name, table, type, row, value;
};

// What a program does with the rows of its pages, and where the rules leave the choice to it.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The row of a field, or of one of a grid's cells; `field` is the entry it is made of.
    virtual void Take(const PageField& field, FieldRow&& row) = 0;
    // How many rows the program holds, those of earlier pages too.
    virtual std::size_t Held() const { return 0; }
    // False once the program takes no more of the page.
    virtual bool Reading() const { return true; }
    // A grid's cell lists (name, table, type, row, value) before any of its rows is made; false
    // leaves the grid out.
    virtual bool GridFits(const PageField&, const std::array<std::string_view, 5>&) { return true; }
    // A grid left out because its cell lists do not line up.
    virtual void Misaligned(const PageField&) {}
    // The table a signature's row stands under; none for its own.
    virtual std::optional<std::string> SignatureTable() { return std::nullopt; }
};

// Gives the sink the rows of the page's fields by the reading's rules, field by field in the
// reading's order. A kind that holds no field stands by the first further property the reading asks
// of it (what it shows), cut of spaces.
void Rows(const PageFields& fields, int page, RowSink& sink);

// A drop-down's value: the code before ":=" of its selected item, or its shown text.
std::string_view DropDownValue(std::string_view select, std::string_view shown);

// A grid's rows: the cells of each of its lists, which line up when every list has as many as the names.
struct GridRows {
    std::vector<std::string> names, tables, types, rows, values;
    bool LinedUp() const;
};
// Of the lists as the page holds them, in the order name, table, type, row, value; `closed` as for Cells.
GridRows GridRowsOf(const std::array<std::string_view, 5>& lists, bool closed = false);

} // namespace common::page
