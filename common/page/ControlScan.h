#pragma once
// A page's controls read in one pass for a reader that wants a few properties of a few kinds: the walk
// that finds where each entry ends reads the entry's properties on its way. An entry is read so when it
// is a plain run of properties, each "<name>" followed by a value without "<" and its own "</name>";
// any other entry, and any page whose controls the walk cannot bound for sure, is read as
// ControlEntries and TagIndex read it, so the result is always theirs.
#include "common/page/Kinds.h"
#include "common/page/PackedName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common::page {

inline constexpr std::size_t kMostAsked = 8;

// The properties a reader wants of one kind's entries, at most kMostAsked of them (more are not read).
// The names must outlive it.
class AskedProperties {
public:
    AskedProperties(Kind kind, std::vector<std::string_view> names);
    Kind kind;
    std::string_view block; // the kind's entry name
    std::vector<std::string_view> names;

    // Which asked name this is, or -1. Most names of an entry are not asked: a small table turns them
    // away, where comparing each with every asked name costs more than the rest of the walk.
    int Index(std::string_view name) const;
    int Index(const PackedName& name) const {
        const std::uint8_t at = byKey_[name.Key(low_, high_)];
        if (at > kMostAsked) [[unlikely]]
            return Search(name);
        return packed_[at] == name ? at : -1; // the last packed name equals none
    }

private:
    static constexpr std::uint8_t kNone = kMostAsked, kSeveral = kMostAsked + 1;
    int Search(const PackedName& name) const;
    std::array<PackedName, kMostAsked + 1> packed_{};
    std::array<std::uint8_t, 64> byKey_{};
    std::uint64_t low_ = 0, high_ = 0; // the factors of the key
};

class ControlScan {
public:
    // What the text is: a page's controls, or a whole page text whose CONTROLS value is read.
    enum class Text { Controls, Page };
    // `text` and the asked properties must outlive the scan. Given a `room`, once the opening entry
    // tags it counts pass it, or a tag is numbered past kMaxDocumentFields, the scan reads no more
    // entries and only counts the rest of the tags: a reader that refuses such a page gives it no
    // memory for its entries.
    ControlScan(std::string_view text, std::span<const AskedProperties> asked, Text what = Text::Controls,
                std::size_t room = std::string_view::npos);
    ~ControlScan();
    ControlScan(const ControlScan&) = delete;
    ControlScan& operator=(const ControlScan&) = delete;

    struct Entry {
        std::string_view text;
        const std::string_view* values; // one per asked name
        const AskedProperties* asked;
        bool onePass; // false: read by the index
        // Value k is that of the kind's k-th asked name, as TagIndex(text, Scan::Runs).Value gives it.
        std::string_view operator[](std::size_t k) const { return values[k]; }
        // The value of an asked name; empty for a name not asked.
        std::string_view Value(std::string_view name) const;
    };
    // The kind's entries from 1 up to the first that is missing or empty, as ControlEntries::EachText
    // gives them; none for a kind that was not asked.
    std::span<const Entry> Entries(Kind kind) const;
    std::string_view Controls() const { return controls_; }

    // The entry tags of the asked kinds in the controls, "<" + block + "_" + n + ">" and their closing
    // tags, counted tag by tag wherever they stand: in an entry the walk passes over or in a value too,
    // the count the document's caps take for an upper bound on the entries before any is read.
    struct EntryTags {
        std::size_t opening = 0;     // the opening tags numbered from 1 to kMaxDocumentFields
        std::string_view pastBlock;  // the first tag numbered past it, opening or closing: its kind's block
        std::size_t pastNumber = 0;  // and its number; 0 when no tag is
    };
    const EntryTags& EntryTagsFound() const { return entryTags_; }
    // False when the page's controls could not be bounded in the pass and were found by the index.
    bool PageInOnePass() const { return pageInOnePass_; }

private:
    static constexpr std::size_t npos = std::string_view::npos;
    static constexpr std::size_t kValuePlaces = kMostAsked + 1; // and one for values not asked
    struct Slot {
        std::size_t open = npos, close = npos; // where "<name>" and "</name>" first stand
        std::size_t start = npos;              // where the text after the first "<name>" starts
        std::size_t values = npos;             // the first of its values, when read in the pass
    };
    struct Found {
        Slot* slot = nullptr;
        std::size_t kind = 0; // index into the asked kinds
    };
    // A name that is block + "_" + n, n written as to_string writes it, of an asked kind.
    struct EntryName {
        std::size_t kind = npos; // index into the asked kinds; npos for any other name
        std::size_t number = 0;
    };
    // An entry as the walk leaves it: its values are pointed at once no more are added.
    struct Read {
        std::string_view text;
        std::size_t values;
        bool onePass;
    };
    // What a scan fills, kept from one scan to the next on a thread so that a page costs no memory
    // of its own; a scan made while another is alive on the thread has a store of its own.
    struct Store {
        std::vector<std::vector<Slot>> kindSlots; // per asked kind, entry n at n - 1
        std::vector<std::string_view> values;  // kValuePlaces per entry read
        std::vector<Read> reads;
        std::vector<Entry> entries;
        std::vector<std::size_t> kindEntries;  // where each asked kind's entries start, and the end
        bool shared = false, busy = false;
        void Clear(std::size_t kinds);
    };
    struct GiveBack {
        void operator()(Store* store) const;
    };
    static Store* TakeStore();
    bool ScanPage(std::string_view page);
    // Walks the run of entries from `from`; in a page, up to the "</CONTROLS>" that it returns (npos
    // when the walk cannot be sure of it).
    std::size_t ScanRun(std::string_view text, std::size_t from, bool inPage);
    EntryName EntryOf(std::string_view name) const;
    Found SlotOf(EntryName entry);
    void Resolve();

    std::span<const AskedProperties> asked_;
    std::string_view controls_;
    std::string_view walked_; // the text that the slots' places count in
    bool pageInOnePass_ = true;
    std::size_t room_;
    EntryTags entryTags_;
    std::unique_ptr<Store, GiveBack> store_;
    std::list<std::string> owned_; // texts the index had to copy
};

} // namespace common::page
