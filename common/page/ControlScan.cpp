#include "common/page/ControlScan.h"

#include "common/text/TagText.h"
#include "common/page/DocumentCaps.h"
#include "common/page/TagIndex.h"
#include "common/page/TagScan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace common::page {
namespace {

constexpr std::size_t npos = std::string_view::npos;
// As the index: longer names are never asked for and are passed over.
constexpr std::size_t kLongestName = 64;
constexpr std::string_view kControls = "CONTROLS";

// Names are short: compared in place rather than by a call to the library.
bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Where the "<" of a text stand, in order, from a given place to its end, followed by a few copies of
// the text's length. A walk then steps from one tag to the next without a search: a search per tag,
// however quick, waits for the one before it, where finding them all at once does not.
class Tags {
public:
    Tags(std::string_view text, std::size_t from) : n_(text.size()) {
        const char* s = text.data();
        // Every character could open a tag; a block writes up to eight places beyond its own. The
        // places are kept from one scan to the next: a fresh block of this size for every page was
        // given back to the system and asked for again each time.
        thread_local Buffer buffer;
        at_ = buffer.Get(n_ - std::min(from, n_) + kBlock + kAfter);
        std::size_t k = 0, p = from;
#if defined(__SSE2__)
        for (; p + kBlock <= n_; p += kBlock) {
            std::uint64_t m = Mask(s + p, '<');
            const int count = Count(m);
            std::size_t* out = at_ + k;
            // Eight places are written whatever the count, so that the usual block takes no branch.
            for (int j = 0; j < 8; ++j) {
                out[j] = p + static_cast<std::size_t>(std::countr_zero(m));
                m &= m - 1;
            }
            for (int j = 8; j < count; ++j) {
                out[j] = p + static_cast<std::size_t>(std::countr_zero(m));
                m &= m - 1;
            }
            k += static_cast<std::size_t>(count);
        }
#endif
        for (; p < n_; ++p)
            if (s[p] == '<')
                at_[k++] = p;
        for (std::size_t j = 0; j < kAfter; ++j)
            at_[k + j] = n_;
        count_ = k;
    }
    std::size_t operator[](std::size_t i) const { return at_[i]; }
    // How many "<" there are: tag i stands at [i] for i below it.
    std::size_t Count() const { return count_; }
    // Which tag Seek or First found last.
    std::size_t Cursor() const { return cursor_; }
    // The first tag at or after p; p never moves back.
    std::size_t Seek(std::size_t p) {
        while (at_[cursor_] < p)
            ++cursor_;
        return cursor_;
    }
    // The walk has read up to tag i.
    void Passed(std::size_t i) { cursor_ = std::max(cursor_, i); }
    // Where the first "<" at or after p stands (the text's length for none), wherever the walk stands.
    std::size_t First(std::size_t p) {
        while (cursor_ > 0 && at_[cursor_ - 1] >= p)
            --cursor_;
        return at_[Seek(p)];
    }

#if defined(__SSE2__)
    // The 64 bits of which characters at s are c.
    static std::uint64_t Mask(const char* s, char c) {
        const __m128i want = _mm_set1_epi8(c);
        std::uint64_t m = 0;
        for (int q = 0; q < 4; ++q) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * q));
            const int bits = _mm_movemask_epi8(_mm_cmpeq_epi8(block, want));
            m |= static_cast<std::uint64_t>(static_cast<unsigned>(bits)) << (16 * q);
        }
        return m;
    }
#endif

private:
    static constexpr std::size_t kBlock = 64, kAfter = 4;
    struct Buffer {
        std::size_t* Get(std::size_t size) {
            if (size > capacity) {
                places.reset(new std::size_t[size]);
                capacity = size;
            }
            return places.get();
        }
        std::unique_ptr<std::size_t[]> places;
        std::size_t capacity = 0;
    };
    // The bits set; the build targets processors that may lack an instruction for it.
    static int Count(std::uint64_t m) {
        m = m - ((m >> 1) & 0x5555555555555555ull);
        m = (m & 0x3333333333333333ull) + ((m >> 2) & 0x3333333333333333ull);
        m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<int>((m * 0x0101010101010101ull) >> 56);
    }
    std::size_t n_;
    std::size_t* at_;
    std::size_t count_ = 0;
    std::size_t cursor_ = 0;
};

// The number that an entry tag carries after its "_", read as the page reader reads it: digits, no
// leading zero, at most nine, and the tag's ">" right after them; 0 where it carries none.
std::size_t EntryNumber(std::string_view text, std::size_t at) {
    std::size_t n = 0, digits = 0;
    while (at + digits < text.size() && digits < 10 && text[at + digits] >= '0' && text[at + digits] <= '9')
        n = n * 10 + static_cast<std::size_t>(text[at + digits++] - '0');
    if (digits == 0 || digits > 9 || text[at] == '0' || at + digits >= text.size() ||
        text[at + digits] != '>')
        return 0;
    return n;
}

// Counts the entry tags of the asked kinds into ControlScan::EntryTags, one "<" of the text after
// another. The walk tells it of the tags it reads, most of which it knows at a glance to be no entry
// tag; the "<" that the walk steps over (within an entry it leaves to the index, within a tag's name)
// are read here from the text as soon as the walk tells of a tag after them.
class EntryTally {
public:
    EntryTally(std::string_view text, const Tags& tags, std::span<const AskedProperties> asked,
               ControlScan::EntryTags& out)
        : text_(text), tags_(tags), asked_(asked), out_(out) {}

    // Tag i is named as the entry `number` of asked kind `kind` (npos: as no entry).
    void Entry(std::size_t i, std::size_t kind, std::size_t number, bool closing) {
        if (i < next_)
            return;
        Upto(i);
        if (kind != npos)
            Count(asked_[kind].block, number, closing);
        next_ = i + 1;
    }
    // Tags i and i + 1 open and close a property named `name`; the closing tag tells nothing that its
    // opening tag did not.
    void Property(std::size_t i, std::string_view name) {
        if (i >= next_) {
            Upto(i);
            // An entry tag's name ends in its number.
            if (name.back() >= '0' && name.back() <= '9') [[unlikely]]
                At(i);
        }
        next_ = std::max(next_, i + 2);
    }
    // Tag i closes an entry whose opening tag the walk told of before.
    void Closing(std::size_t i) {
        if (i >= next_) {
            Upto(i);
            next_ = i + 1;
        }
    }
    // Every tag before tag i.
    void Upto(std::size_t i) {
        for (; next_ < i; ++next_)
            At(next_);
    }

private:
    void Count(std::string_view block, std::size_t number, bool closing) {
        if (number > kMaxDocumentFields) {
            if (out_.pastNumber == 0) {
                out_.pastBlock = block;
                out_.pastNumber = number;
            }
        } else {
            out_.opening += !closing;
        }
    }
    // Tag i read from the text.
    void At(std::size_t i) {
        const std::size_t size = text_.size();
        std::size_t at = tags_[i] + 1;
        const bool closing = at < size && text_[at] == '/';
        at += closing;
        for (const AskedProperties& asked : asked_) {
            const std::string_view block = asked.block;
            if (size - at <= block.size() || text_[at + block.size()] != '_' ||
                text_.compare(at, block.size(), block) != 0)
                continue;
            if (const std::size_t n = EntryNumber(text_, at + block.size() + 1))
                Count(block, n, closing);
            return;
        }
    }

    std::string_view text_;
    const Tags& tags_;
    std::span<const AskedProperties> asked_;
    ControlScan::EntryTags& out_;
    std::size_t next_ = 0; // the tags before it are counted
};

// True when the `size` characters at a and at b, both in the text, are the same.
bool SameAt(const char* s, std::size_t n, std::size_t a, std::size_t b, std::size_t size) {
#if defined(__SSE2__)
    if (size <= 16 && a + 16 <= n && b + 16 <= n) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + b));
        const unsigned want = (1u << size) - 1;
        return (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & want) == want;
    }
#endif
    return Same(std::string_view(s + a, size), std::string_view(s + b, size));
}

// Where the first ">" in [p, end) stands, or end.
std::size_t FirstGt(const char* s, std::size_t p, std::size_t end, std::size_t n) {
#if defined(__SSE2__)
    // A name is mostly shorter than sixteen characters, so one look finds its end.
    if (p + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('>'))));
        if (bits)
            return std::min(end, p + static_cast<std::size_t>(std::countr_zero(bits)));
        if (p + 16 >= end)
            return end;
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (s[p] == '>')
            return p;
    return end;
}

// Reads the entry named `entry` (a view into the text) whose properties start at `from` as a plain run
// of properties, keeping the first value of each asked name in `values` (when given). Gives where
// "</entry>" stands, or npos when the entry is not such a run.
std::size_t PlainEntry(std::string_view text, Tags& tags, EntryTally& tally, std::size_t from,
                       std::string_view entry, const AskedProperties* asked, std::string_view* values) {
    const char* s = text.data();
    const std::size_t n = text.size();
    const char* const end = s + n;
    unsigned seen = 0;
    for (std::size_t i = tags.Seek(from);; i += 2) {
        const std::size_t lt = tags[i];
        if (lt + 1 >= n)
            return npos;
        if (s[lt + 1] == '/') {
            const std::size_t gt = lt + 2 + entry.size();
            if (gt < n && s[gt] == '>' && Same(std::string_view(s + lt + 2, entry.size()), entry)) {
                tags.Passed(i);
                tally.Closing(i);
                return lt;
            }
            return npos;
        }
        // The name ends at a ">" before the next "<", which must start its closing tag.
        const std::size_t close = tags[i + 1];
        if (close >= n)
            return npos;
        const std::size_t gt = FirstGt(s, lt + 1, std::min(close, lt + 2 + kLongestName), n);
        if (gt >= close || gt == lt + 1 || gt - lt - 1 > kLongestName)
            return npos;
        const std::string_view name(s + lt + 1, gt - lt - 1);
        const std::size_t closeEnd = close + name.size() + 2;
        if (closeEnd >= n || s[close + 1] != '/' || s[closeEnd] != '>')
            return npos;
        // The closing tag names the property; a property named as the entry, or as the page's
        // controls, would end them early.
        if (!SameAt(s, n, close + 2, lt + 1, name.size()) ||
            (name.size() == entry.size() &&
             SameAt(s, n, lt + 1, static_cast<std::size_t>(entry.data() - s), name.size())) ||
            Same(name, kControls))
            return npos;
        tally.Property(i, name);
        if (asked) {
            // Whether the name is asked, and asked for the first time, is no pattern a branch could
            // learn: an unwanted value goes to the scratch place after the asked ones.
            const int k = name.size() <= PackedName::kMost ? asked->Index(PackedName(name.data(), name.size(), end))
                                                           : asked->Index(name);
            const std::size_t place = k < 0 ? kMostAsked : static_cast<std::size_t>(k);
            const unsigned bit = 1u << place;
            values[(seen & bit) ? kMostAsked : place] = std::string_view(s + gt + 1, close - gt - 1);
            seen |= bit;
        }
        // The closing tag holds no "<" but its own: the next tag follows it.
    }
}

} // namespace

AskedProperties::AskedProperties(Kind kind, std::vector<std::string_view> names)
    : kind(kind), block(Facts(kind).block), names(std::move(names)) {
    if (this->names.size() > kMostAsked)
        this->names.resize(kMostAsked);
    for (std::size_t k = 0; k < this->names.size(); ++k) {
        const std::string_view name = this->names[k];
        if (name.size() <= PackedName::kMost)
            packed_[k] = PackedName(name.data(), name.size(), name.data() + name.size());
    }
    // Factors that give every short asked name a slot of its own; should none, the names that share a
    // slot are searched for in turn.
    constexpr std::uint64_t kFactors[] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                                          0x27D4EB2F165667C5ull, 0x85EBCA77C2B2AE63ull, 0xFF51AFD7ED558CCDull,
                                          0xC4CEB9FE1A85EC53ull};
    constexpr std::size_t kCount = std::size(kFactors);
    for (std::size_t f = 0; f < kCount; ++f) {
        low_ = kFactors[f];
        high_ = kFactors[(f + 3) % kCount];
        byKey_.fill(kNone);
        bool apart = true;
        for (std::size_t k = 0; k < this->names.size(); ++k) {
            if (this->names[k].size() > PackedName::kMost)
                continue;
            std::uint8_t& at = byKey_[packed_[k].Key(low_, high_)];
            apart = apart && at == kNone;
            at = at == kNone ? static_cast<std::uint8_t>(k) : kSeveral;
        }
        if (apart)
            break;
    }
}

int AskedProperties::Search(const PackedName& name) const {
    for (std::size_t k = 0; k < names.size(); ++k)
        if (packed_[k] == name)
            return static_cast<int>(k);
    return -1;
}

int AskedProperties::Index(std::string_view name) const {
    if (name.size() <= PackedName::kMost)
        return Index(PackedName(name.data(), name.size(), name.data() + name.size()));
    for (std::size_t k = 0; k < names.size(); ++k)
        if (Same(names[k], name))
            return static_cast<int>(k);
    return -1;
}

ControlScan::Store* ControlScan::TakeStore() {
    thread_local Store thread;
    if (thread.busy)
        return new Store;
    thread.shared = thread.busy = true;
    return &thread;
}

void ControlScan::GiveBack::operator()(Store* store) const {
    if (store->shared)
        store->busy = false;
    else
        delete store;
}

void ControlScan::Store::Clear(std::size_t kinds) {
    kindSlots.resize(kinds);
    for (std::vector<Slot>& s : kindSlots)
        s.clear();
    values.clear();
    reads.clear();
    entries.clear();
    kindEntries.clear();
}

ControlScan::ControlScan(std::string_view text, std::span<const AskedProperties> asked, Text what,
                         std::size_t room)
    : asked_(asked), room_(room), store_(TakeStore()) {
    store_->Clear(asked.size());
    if (what == Text::Page && !ScanPage(text)) {
        // Read as the index reads it, on the controls it finds.
        pageInOnePass_ = false;
        store_->Clear(asked.size());
        entryTags_ = {};
        const TagIndex page(text, TagIndex::Scan::Runs);
        walked_ = controls_ = owned_.emplace_back(page.Value(kControls));
        ScanRun(controls_, 0, false);
    } else if (what == Text::Controls) {
        controls_ = walked_ = text;
        ScanRun(text, 0, false);
    }
    Resolve();
}

ControlScan::~ControlScan() = default;

bool ControlScan::ScanPage(std::string_view page) {
    walked_ = page;
    // The page's own run, as the index walks it, up to the opening of its controls.
    for (std::size_t lt = page.find('<'); lt != npos; lt = page.find('<', lt + 1)) {
        const TagAt at = ReadTagAt(page, lt);
        if (at.gt == npos)
            return false;
        if (at.name.empty() || at.name.size() > kLongestName)
            continue;
        if (Same(at.name, kControls)) {
            if (at.closing)
                return false; // closed before it opens: a damaged page
            const std::size_t end = ScanRun(page, at.gt + 1, true);
            if (end == npos)
                return false;
            controls_ = page.substr(at.gt + 1, end - at.gt - 1);
            return true;
        }
        if (at.closing)
            continue;
        const std::size_t end = FindClosingTag(page, at.name, at.gt + 1);
        if (end != npos)
            lt = end + at.name.size() + 2;
    }
    return false;
}

std::size_t ControlScan::ScanRun(std::string_view text, std::size_t from, bool inPage) {
    constexpr std::string_view closingControls = "</CONTROLS>";
    std::vector<std::string_view>& placed = store_->values;
    Tags tags(text, from);
    EntryTally tally(text, tags, asked_, entryTags_);
    // The walk steps from tag to tag by the places found at the start; tag i is the one it reads.
    std::size_t i = 0;
    auto next = [&](std::size_t p) {
        const std::size_t at = tags.First(p);
        i = tags.Cursor();
        return at < text.size() ? at : npos;
    };
    for (std::size_t lt = next(from); lt != npos; lt = next(lt + 1)) {
        const TagAt at = ReadTagAt(text, lt);
        if (at.gt == npos)
            break;
        const std::string_view name = at.name;
        // In a page the controls end at the first "</CONTROLS>"; a tag read across it, or a
        // CONTROLS inside them, would make the run read here differ from the one the index reads.
        if (inPage && (name.find('<') != npos || (!at.closing && Same(name, kControls))))
            return npos;
        if (name.empty() || name.size() > kLongestName)
            continue;
        const EntryName entry = EntryOf(name);
        tally.Entry(i, entry.kind, entry.number, at.closing);
        // Past its room, or numbered past the cap on fields, the page is refused by the reader that
        // gave the room: its tags are counted to the end, and no more entries are read.
        if (room_ != npos && (entryTags_.opening > room_ || entryTags_.pastNumber != 0)) [[unlikely]]
            break;
        if (at.closing) {
            if (inPage && Same(name, kControls))
                return lt;
            if (Slot* slot = SlotOf(entry).slot; slot && slot->close == npos)
                slot->close = lt;
            continue;
        }
        const Found found = SlotOf(entry);
        Slot* slot = found.slot;
        const bool first = slot && slot->open == npos;
        if (first) {
            slot->open = lt;
            slot->start = at.gt + 1;
        }
        // Only the entry's first opening, closed by no earlier tag, gives its text.
        const bool keep = first && slot->close == npos;
        const std::size_t values = placed.size();
        if (keep)
            placed.resize(values + kValuePlaces);
        std::size_t end = PlainEntry(text, tags, tally, at.gt + 1, name, keep ? &asked_[found.kind] : nullptr,
                                     keep ? placed.data() + values : nullptr);
        if (end != npos) {
            if (keep)
                slot->values = values;
        } else {
            if (keep)
                placed.resize(values);
            end = FindClosingTag(text, name, at.gt + 1);
            if (end == npos)
                continue; // never closed: the walk goes on from here
            if (inPage && std::string_view(text.data() + at.gt + 1, end - at.gt - 1).find(closingControls) != npos)
                return npos;
        }
        if (slot && slot->close == npos)
            slot->close = end;
        lt = end + name.size() + 2;
    }
    tally.Upto(tags.Count());
    return npos;
}

ControlScan::EntryName ControlScan::EntryOf(std::string_view name) const {
    std::size_t bar = name.size();
    std::size_t n = 0, scale = 1;
    while (bar > 0 && name[bar - 1] >= '0' && name[bar - 1] <= '9' && name.size() - bar < 9) {
        --bar;
        n += static_cast<std::size_t>(name[bar] - '0') * scale;
        scale *= 10;
    }
    if (bar == name.size() || bar == 0 || name[bar - 1] != '_' || name[bar] == '0')
        return {};
    const std::string_view block = name.substr(0, bar - 1);
    for (std::size_t k = 0; k < asked_.size(); ++k)
        if (Same(asked_[k].block, block))
            return {k, n};
    return {};
}

ControlScan::Found ControlScan::SlotOf(EntryName entry) {
    const std::size_t n = entry.number;
    // Entry n is only read after entries 1 to n - 1, each at least ten characters long: a larger
    // number is never reached.
    if (entry.kind == npos || n > walked_.size() / 8 + 1)
        return {};
    std::vector<Slot>& ofKind = store_->kindSlots[entry.kind];
    // Slots past the entries read stay empty, and the first empty one ends the kind.
    if (ofKind.size() < n)
        ofKind.resize(std::max(n, 2 * ofKind.size()));
    return {&ofKind[n - 1], entry.kind};
}

void ControlScan::Resolve() {
    // The values of the entries read by the index join those read in the pass first, so that the
    // entries can point at them once they no longer move.
    Store& store = *store_;
    std::vector<Read>& reads = store.reads;
    store.kindEntries.assign(1, 0);
    for (std::size_t k = 0; k < asked_.size(); ++k) {
        const std::vector<std::string_view>& names = asked_[k].names;
        const std::vector<Slot>& ofKind = store.kindSlots[k];
        for (std::size_t n = 1; n <= ofKind.size(); ++n) {
            const Slot& slot = ofKind[n - 1];
            if (slot.close == npos)
                break;
            Read read{{}, slot.values, slot.values != npos};
            if (read.onePass) {
                read.text = walked_.substr(slot.start, slot.close - slot.start);
            } else {
                if (slot.open != npos && slot.open < slot.close)
                    read.text = walked_.substr(slot.start, slot.close - slot.start);
                else
                    read.text = owned_.emplace_back(
                        common::GetValue(std::string(asked_[k].block) + "_" + std::to_string(n), controls_));
                const TagIndex index(read.text, TagIndex::Scan::Runs);
                read.values = store.values.size();
                store.values.resize(store.values.size() + kValuePlaces);
                for (std::size_t i = 0; i < names.size(); ++i)
                    store.values[read.values + i] = owned_.emplace_back(index.Value(names[i]));
            }
            if (read.text.empty())
                break;
            reads.push_back(read);
        }
        store.kindEntries.push_back(reads.size());
    }
    store.entries.reserve(reads.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        while (store.kindEntries[k + 1] <= i)
            ++k;
        store.entries.push_back(Entry{reads[i].text, store.values.data() + reads[i].values, &asked_[k], reads[i].onePass});
    }
}

std::string_view ControlScan::Entry::Value(std::string_view name) const {
    const int k = asked ? asked->Index(name) : -1;
    return k < 0 ? std::string_view() : values[k];
}

std::span<const ControlScan::Entry> ControlScan::Entries(Kind kind) const {
    for (std::size_t k = 0; k < asked_.size(); ++k)
        if (asked_[k].kind == kind)
            return std::span<const Entry>(store_->entries)
                .subspan(store_->kindEntries[k], store_->kindEntries[k + 1] - store_->kindEntries[k]);
    return {};
}

} // namespace common::page
