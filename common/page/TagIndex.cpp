#include "common/page/TagIndex.h"

#include "common/text/TagText.h"
#include "common/page/TagScan.h"

#include <functional>

namespace common::page {
namespace {
// Names longer than this are never asked for; a "<" in a value then costs no more than this.
constexpr std::size_t kLongestName = 64;
// Past this many names a run is looked up by the library's hash rather than through the slots. The
// widest entry (a text box's properties) stays well below it: building a library hash for every entry
// of a page costs more than it saves.
constexpr std::size_t kShortRun = 64;
// What an entry mostly holds, reserved once.
constexpr std::size_t kUsualRun = 48;

// Where a name's search through the slots starts. The names of one kind mostly differ in length, or at
// the ends ("Segment_1", "Segment_2"), or in the middle ("FontBold", "FontSize"); all three are mixed in.
std::size_t FirstSlot(std::string_view name, std::size_t slotCount) {
    const std::size_t n = name.size();
    const auto* c = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t h = n * 37 + c[0] * 11u + c[n - 1] * 5u + c[n / 2] * 3u + c[n - 1 - n / 4];
    return (h ^ (h >> 6)) & (slotCount - 1);
}

} // namespace

TagIndex::TagIndex(std::string_view text, Scan scan) : text_(text) {
    runs_.reserve(kUsualRun);
    if (scan == Scan::Runs) {
        ScanRuns();
        return;
    }
    constexpr std::size_t npos = std::string_view::npos;
    for (ShortTag t = NextShortTag(text, 0); t.lt != npos;) {
        Tag& tag = FindOrAddRun(t.name);
        std::size_t& at = t.closing ? tag.close : tag.open;
        if (at == npos)
            at = t.lt;
        if (t.closing) {
            t = NextShortTag(text, t.lt + 1);
            continue;
        }
        // Mostly the very next tag closes this one ("<Left>12</Left>"): it is taken here, with no
        // second look-up. No "<" stands between this tag's "<" and the next.
        const std::size_t next = text.find('<', t.lt + t.name.size() + 2);
        if (next == npos)
            break;
        if (!ClosesAt(text, next, t.name)) {
            t = NextShortTag(text, next);
            continue;
        }
        if (tag.close == npos)
            tag.close = next;
        t = NextShortTag(text, next + 1);
    }
}

void TagIndex::ScanRuns() {
    const std::string_view text = text_;
    constexpr std::size_t npos = std::string_view::npos;
    for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
        const TagAt at = ReadTagAt(text, lt);
        if (at.gt == npos)
            break;
        const std::string_view name = at.name;
        if (name.empty() || name.size() > kLongestName)
            continue;
        Tag* tag = &FindOrAddRun(name);
        if (at.closing) {
            if (tag->close == npos)
                tag->close = lt;
            continue;
        }
        if (tag->open == npos)
            tag->open = lt;
        const std::size_t end = FindClosingTag(text, name, at.gt + 1);
        if (end == npos)
            continue; // never closed: the scan goes on from here
        if (tag->close == npos)
            tag->close = end;
        lt = end + name.size() + 2;
    }
}

// The slot of the wide table that holds `name`, or the free slot where its search ends.
std::size_t TagIndex::WideSlot(std::string_view name) const {
    const std::size_t mask = wide_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(name) & mask;
    while (wide_[slot] != 0 && runs_[wide_[slot] - 1].name != name)
        slot = (slot + 1) & mask;
    return slot;
}

// Makes the wide table twice as large as it was (four times the slots' names the first time) and
// enters every name found so far.
void TagIndex::Widen() {
    wide_.assign(wide_.empty() ? 4 * kShortRun : 2 * wide_.size(), 0);
    for (std::size_t i = 0; i < runs_.size(); ++i)
        wide_[WideSlot(runs_[i].name)] = static_cast<std::uint32_t>(i + 1);
}

TagIndex::Tag& TagIndex::FindOrAddRun(std::string_view name) {
    std::size_t slot = 0;
    if (wide_.empty()) {
        for (slot = FirstSlot(name, kSlots); slots_[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
            Tag& t = runs_[slots_[slot] - 1];
            if (t.name == name)
                return t;
        }
    } else {
        slot = WideSlot(name);
        if (wide_[slot] != 0)
            return runs_[wide_[slot] - 1];
    }
    runs_.push_back(Tag{name, std::string_view::npos, std::string_view::npos});
    if (!wide_.empty()) {
        if (2 * runs_.size() > wide_.size())
            Widen();
        else
            wide_[slot] = static_cast<std::uint32_t>(runs_.size());
    } else if (runs_.size() > kShortRun) {
        Widen();
    } else {
        slots_[slot] = static_cast<std::uint8_t>(runs_.size());
    }
    return runs_.back();
}

const TagIndex::Tag* TagIndex::FindRun(std::string_view name) const {
    if (!wide_.empty()) {
        const std::uint32_t at = wide_[WideSlot(name)];
        return at == 0 ? nullptr : &runs_[at - 1];
    }
    if (name.empty())
        return nullptr;
    for (std::size_t slot = FirstSlot(name, kSlots); slots_[slot] != 0; slot = (slot + 1) & (kSlots - 1)) {
        const Tag& t = runs_[slots_[slot] - 1];
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

std::string_view TagIndex::Value(std::string_view tag) const {
    const Tag* t = FindRun(tag);
    if (!t || t->close == std::string_view::npos)
        return {};
    if (t->open != std::string_view::npos && t->open < t->close) {
        const std::size_t start = t->open + tag.size() + 2;
        return text_.substr(start, t->close - start);
    }
    fallback_ = common::GetValue(tag, text_);
    return fallback_;
}

bool TagIndex::Has(std::string_view tag) const {
    const Tag* t = FindRun(tag);
    return t && t->open != std::string_view::npos && t->close != std::string_view::npos;
}

} // namespace common::page
