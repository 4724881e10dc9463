#pragma once
// The tags of one text found in a single pass: the first "<name>" and the first "</name>" of every
// name. A value then reads as a look-up with the same result as searching the text from its start,
// first occurrence winning, so reading a page costs time in proportion to its length.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common::page {

class TagIndex {
public:
    // Every: every tag of the text, at any depth. Runs: the text is a run of entries (a page's controls,
    // one entry's properties), so the scan jumps from each opening tag to its closing tag and keeps only
    // the names of the run itself. Either way an entry holds a few dozen names, found through a small
    // table of slots kept in the index itself; a long list (a whole page's) through a wider table of its
    // own, by the library's hash of the name.
    enum class Scan { Every, Runs };
    explicit TagIndex(std::string_view text, Scan scan = Scan::Every);
    // The text between the first opening and the first closing tag of the name; empty without the
    // closing tag. The rare damaged cases (closing tag first, or alone) are read as the tag routines do.
    std::string_view Value(std::string_view tag) const;
    // True when the name has both an opening and a closing tag.
    bool Has(std::string_view tag) const;
    const std::string_view& Text() const { return text_; }
    // How many names were found.

private:
    struct Tag {
        std::string_view name;
        std::size_t open, close; // where "<name>" and "</name>" stand
    };
    void ScanRuns();
    const Tag* FindRun(std::string_view name) const;
    Tag& FindOrAddRun(std::string_view name);

    // Twice as many slots as the names they hold, so that a look-up mostly meets its name first.
    static constexpr std::size_t kSlots = 128;

    std::string_view text_;
    // Every name found, with where it first opens and first closes; both scans fill the same list.
    std::vector<Tag> runs_;
    // The place in runs_ plus one of the name whose search starts at or probes past each slot; 0 for a
    // free slot. Used while runs_ is short.
    std::array<std::uint8_t, kSlots> slots_{};
    // The same for a long list, made once runs_ outgrows the slots and kept at most half full: one block
    // for the whole list, where a node-based map would allocate one per name.
    std::vector<std::uint32_t> wide_;
    std::size_t WideSlot(std::string_view name) const;
    void Widen();
    mutable std::string fallback_;
};

} // namespace common::page
