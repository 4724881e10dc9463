#include "designer/support/Catalogues.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/TagIndex.h"
#include "common/page/TagScan.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"
#include "designer/support/KeptPages.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace designer {

namespace {

// The raw "table(row)|" entries of the table reading in progress; DocumentTableList is built from them.
std::string& RawTableEntries() {
    static std::string raw;
    return raw;
}

using common::SplitBars;

// Equal bytes of two short names, compared a word at a time.
inline bool SameBytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        std::uint64_t x, y;
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y;
    }
    if (n >= 4) {
        std::uint32_t x, y, u, v;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        std::memcpy(&u, a + n - 4, 4);
        std::memcpy(&v, b + n - 4, 4);
        return x == y && u == v;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// A stored page's controls block, and whether a text holds a part.
constexpr std::string_view kControlsOpen = "<CONTROLS>", kControlsClose = "</CONTROLS>";

bool Holds(std::string_view text, std::string_view part) {
    return memmem(text.data(), text.size(), part.data(), part.size()) != nullptr;
}

struct ReadingCache {
    int depth = 0;
    StoredReadingWay way = StoredReadingWay::Straight;
    // compressed bytes and size -> the page's index
    std::unordered_map<std::string, std::shared_ptr<const StoredPageElements>> pages;
};
ReadingCache& Cache() {
    static ReadingCache cache;
    return cache;
}

std::string Page(int n) {
    return " on page " + std::to_string(n) + "\r\n";
}

// What one page adds to the document's readings: its lists and the notes it leaves.
struct PageReading {
    std::string fields, missingFields, sec508;
    std::string tables, missingTables, rawTables;
    // Names already found in `tables`: a page names a handful of tables over and over, and a name once
    // listed stays listed, so a repeat is known without searching the list.
    std::vector<std::string> listed;
};

// Copies a part to `to` and gives the end of the copy; the few characters of a name or a row are
// moved without a call.
[[gnu::always_inline]] inline char* Put(char* to, std::string_view part) {
    const std::size_t n = part.size();
    const char* const from = part.data();
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = from[i];
    }
    return to + n;
}

// Adds the parts to `out` in one step: a reading appends a few short parts per element, tens of
// thousands of times.
template <class... Parts> inline void Join(std::string& out, const Parts&... parts) {
    const std::size_t size = (std::string_view(parts).size() + ...);
    char joined[256];
    if (size > sizeof joined) {
        (out.append(std::string_view(parts)), ...);
        return;
    }
    char* p = joined;
    ((p = Put(p, std::string_view(parts))), ...);
    out.append(joined, size);
}

// A list written in place while a page is read: the string is grown ahead in large steps and cut to
// what was written when the list goes, so that no entry costs a library call.
class ListInPlace {
public:
    explicit ListInPlace(std::string& out) : out_(out), used_(out.size()) {}
    ~ListInPlace() { out_.resize(used_); }
    ListInPlace(const ListInPlace&) = delete;
    ListInPlace& operator=(const ListInPlace&) = delete;

    template <class... Parts> void Join(const Parts&... parts) {
        const std::size_t size = (std::string_view(parts).size() + ...);
        if (out_.size() - used_ < size)
            out_.resize(std::max(out_.size() * 2, used_ + size + 1024));
        char* p = out_.data() + used_;
        ((p = Put(p, std::string_view(parts))), ...);
        used_ += size;
    }

private:
    std::string& out_;
    std::size_t used_;
};

template <class... Parts> inline void Join(ListInPlace& out, const Parts&... parts) {
    out.Join(parts...);
}

template <class List>
void NoteFieldIn(List& fields, List& sec508, std::string& missing, std::string_view label, int n, int page,
                 std::string_view name, std::string_view row, std::string_view refs) {
    if (name.empty()) {
        Join(missing, "Field name missing in ", label, std::to_string(n), Page(page));
        return;
    }
    Join(fields, name, " (", row, ")|");
    std::string swapped;
    if (refs.find('|') != std::string_view::npos) {
        swapped = refs;
        std::replace(swapped.begin(), swapped.end(), '|', '~');
        refs = swapped;
    }
    Join(sec508, name, " (", row, "):", refs, "|");
}

void NoteField(PageReading& r, std::string_view label, int n, int page, std::string_view name,
               std::string_view row, std::string_view refs) {
    NoteFieldIn(r.fields, r.sec508, r.missingFields, label, n, page, name, row, refs);
}

void GridCells(std::string& list, const std::string& names, const std::string& rows) {
    const std::vector<std::string> n = SplitBars(names), r = SplitBars(rows);
    for (std::size_t k = 1; k < n.size(); ++k)
        list += n[k] + " (" + (k < r.size() ? r[k] : std::string()) + ")|";
}

// Adds a table once per page, and its first row to the document's raw entries.
void NoteTable(PageReading& r, std::string_view label, int n, int page, std::string_view table,
               std::string_view row) {
    if (table.empty()) {
        Join(r.missingTables, "Table name missing in ", label, std::to_string(n), Page(page));
        return;
    }
    for (const std::string& name : r.listed)
        if (SameName(name, table))
            return;
    // Already listed: first in the list, or between two bars.
    const std::string_view tables(r.tables);
    const std::size_t length = table.size();
    const auto known = [&r, table] { r.listed.emplace_back(table); };
    if (tables.size() > length && tables.compare(0, length, table) == 0 && tables[length] == '|')
        return known();
    for (std::size_t at = tables.find(table); at != std::string_view::npos; at = tables.find(table, at + 1))
        if (at > 0 && tables[at - 1] == '|' && at + length < tables.size() && tables[at + length] == '|')
            return known();
    known();
    Join(r.tables, table, "|");
    Join(r.rawTables, table, "(", row, ")|");
}

ActivePage& Current(ActiveDocument& document) {
    return static_cast<ActivePage&>(document.Page());
}

namespace pg = common::page;

// How a note on a missing name calls an element of the page being edited: by the name of its entries,
// but a check box's note on its field name leaves out the "_".
std::string NoteWord(pg::Kind kind, bool onFieldName) {
    std::string word(pg::Facts(kind).block);
    if (!(onFieldName && kind == pg::Kind::CheckBox))
        word += '_';
    return word;
}

template <class PageList> std::string EveryPage(ActiveDocument& document, bool report, PageList pageList) {
    std::string out;
    StoredPages& pages = document.Pages();
    if (!report) {
        // The lists of a long document run to megabytes: joined once, into a string made to size.
        std::vector<std::string> lists;
        lists.reserve(static_cast<std::size_t>(std::max(pages.Count(), 0)));
        std::size_t size = 0;
        for (int i = 1; i <= pages.Count(); ++i) {
            lists.push_back(pageList(i, pages.Item(i)));
            size += lists.back().size() + 1;
        }
        out.reserve(size);
        for (const std::string& list : lists)
            out.append(1, '|').append(list);
        return out;
    }
    for (int i = 1; i <= pages.Count(); ++i) {
        const std::string list = pageList(i, pages.Item(i));
        out += "     Page " + std::to_string(i) + ": \r\n" + list + "\r\n";
    }
    if (report) {
        std::string replaced;
        replaced.reserve(out.size() + 2 * static_cast<std::size_t>(std::count(out.begin(), out.end(), '|')));
        for (const char c : out)
            if (c == '|')
                replaced.append("\t\r\n");
            else
                replaced.push_back(c);
        out = std::move(replaced);
    }
    return out;
}

} // namespace

namespace {

// The fields and tables of the stored pages as last read, each with the bytes it was read from: a page
// read again is looked up while its bytes are unchanged, so a wizard that reads the document's fields
// and then its tables, or reads them again as the author types, inflates each page once.
struct KeptReading {
    std::string compressed;
    long size = 0;
    PageReading reading;
};
std::map<int, KeptReading>& KeptReadings() {
    static std::map<int, KeptReading> readings;
    return readings;
}

// One entry of a run: a name and the text between its tags.
struct RunEntry {
    std::string_view name, value;
};

// The name of the opening tag at `lt` of a run that splits cleanly, and where its ">" stands; empty
// for anything the tag index reads in its own way (no ">", a closing tag, an empty or over-long name,
// a "<" inside the name).
std::string_view CleanOpeningTag(std::string_view text, std::size_t lt, std::size_t& gt) {
    const common::page::TagAt at = common::page::ReadTagAt(text, lt);
    if (at.gt == std::string_view::npos || at.closing || at.name.size() > 64 ||
        at.name.find('<') != std::string_view::npos)
        return {};
    gt = at.gt;
    return at.name;
}

// Splits a run of entries ("<name>value</name>", anything but tags between them) the way the tag
// index reads a run: each entry ends at the first closing tag of its name. False for a run the index
// reads in its own way (a stray closing tag, an entry never closed, an odd name), which is then left
// to it.
bool SplitRun(std::string_view text, std::vector<RunEntry>& entries) {
    entries.clear();
    constexpr std::size_t npos = std::string_view::npos;
    for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
        std::size_t gt = npos;
        const std::string_view name = CleanOpeningTag(text, lt, gt);
        if (name.empty())
            return false;
        const std::size_t end = common::page::FindClosingTag(text, name, gt + 1);
        if (end == npos)
            return false;
        entries.push_back({name, text.substr(gt + 1, end - gt - 1)});
        lt = end + name.size() + 2;
    }
    return true;
}

// Defined with the straight page reading, whose character steps it shares.
bool ReadPlainRun(std::string_view text, std::span<const std::string_view> names, std::string_view* values);

} // namespace

void ReadElementValues(std::string_view element, std::span<const std::string_view> names,
                       std::string_view* values) {
    std::fill(values, values + names.size(), std::string_view());
    if (ReadPlainRun(element, names, values))
        return;
    thread_local std::vector<RunEntry> entries;
    if (!SplitRun(element, entries)) {
        const common::page::TagIndex index(element, common::page::TagIndex::Scan::Runs);
        for (std::size_t i = 0; i < names.size(); ++i)
            values[i] = index.Value(names[i]);
        return;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        values[i] = {};
        for (const RunEntry& e : entries)
            if (e.name == names[i]) {
                values[i] = e.value;
                break;
            }
    }
}

namespace {

// The kind of an element name "<prefix>n" as the readings spell it (no sign, no leading zero) and its
// number, or -1.
constexpr std::string_view kKinds[kStoredKinds] = {"DropDownBox_", "CheckBox_", "TextBox_",
                                                   "GridBox_",     "LabelBox_", "PushButton_"};
constexpr int kGridKind = static_cast<int>(StoredKind::GridBox);
static_assert(static_cast<int>(StoredKind::PushButton) == kStoredKinds - 1);
int ElementKind(std::string_view name, std::size_t& number) {
    for (int k = 0; k < kStoredKinds; ++k) {
        const std::string_view prefix = kKinds[k];
        if (name.size() <= prefix.size() || name.size() > prefix.size() + 9 ||
            name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] == '0')
            continue;
        std::size_t n = 0;
        for (const char c : name.substr(prefix.size())) {
            if (c < '0' || c > '9')
                return -1;
            n = n * 10 + static_cast<std::size_t>(c - '0');
        }
        number = n;
        return k;
    }
    return -1;
}

// The properties a reading takes from an element, by kind; a kind that takes fewer than four leaves
// the rest empty.
constexpr std::string_view kBoxProperties[] = {"FieldName", "RowNumber", "Sec508Refs", "TableName"};
constexpr std::string_view kKindProperties[kStoredKinds][4] = {
    {kBoxProperties[0], kBoxProperties[1], kBoxProperties[2], kBoxProperties[3]},
    {kBoxProperties[0], kBoxProperties[1], kBoxProperties[2], kBoxProperties[3]},
    {kBoxProperties[0], kBoxProperties[1], kBoxProperties[2], kBoxProperties[3]},
    {"CellFieldNames", "CellRowNums", "GridName", "CellTableNames"},
    {"Text"},
    {"Formula"},
};
// How many properties a kind takes.
std::size_t PropertyCount(int kind) {
    std::size_t n = 0;
    while (n < 4 && !kKindProperties[kind][n].empty())
        ++n;
    return n;
}

struct FoundElement {
    int kind;
    std::size_t number;
    bool empty;
    std::string_view values[4]; // the kind's properties, first entry of each name
};

// The text without the spaces at either end, as common::Trim gives it.
std::string_view Trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.substr(first, last - first);
}

// Takes the first value of each property the element's kind reads, as its entries come.
class ValueTaker {
public:
    explicit ValueTaker(int kind) : names_(kKindProperties[std::max(kind, 0)]) {
        for (int i = 0; i < 4; ++i) {
            taken_[i] = names_[i].empty();
            if (!taken_[i]) {
                shortest_ = std::min(shortest_, names_[i].size());
                longest_ = std::max(longest_, names_[i].size());
            }
        }
    }
    void Take(std::string_view name, std::string_view value) {
        // Most properties are of no interest to a reading, and most of those are told by their length.
        if (name.size() < shortest_ || name.size() > longest_)
            return;
        for (int i = 0; i < 4; ++i)
            if (!taken_[i] && SameName(name, names_[i])) {
                values_[i] = value;
                taken_[i] = true;
                return;
            }
    }
    void Into(FoundElement& e) const { std::copy(std::begin(values_), std::end(values_), e.values); }

private:
    const std::string_view* names_;
    std::size_t shortest_ = 64, longest_ = 0;
    bool taken_[4] = {};
    std::string_view values_[4];
};

void TakeValues(const std::vector<RunEntry>& entries, FoundElement& e) {
    ValueTaker taker(e.kind);
    for (const RunEntry& entry : entries)
        taker.Take(entry.name, entry.value);
    taker.Into(e);
}

// Flags the bytes of `word` that are zero; the lowest flag is exact, those above it may not be.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
inline std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - kOnes) & ~word & kHighs;
}

// The first `c` at or after `p`, or `end`: sixteen characters at a time where the processor compares
// them at once, else eight, as names and values run to a few dozen.
inline const char* FindChar(const char* p, const char* const end, char c) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted))))
            return p + std::countr_zero(found);
    }
#endif
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    if constexpr (std::endian::native == std::endian::little)
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (const std::uint64_t flagged = ZeroBytes(word ^ pattern))
                return p + (std::countr_zero(flagged) >> 3);
        }
    while (p < end && *p != c)
        ++p;
    return p;
}

// The first "<" or ">" at or after `p`, or `end`, in the same way.
inline const char* FindAngle(const char* p, const char* const end) {
#if defined(__SSE2__)
    const __m128i opening = _mm_set1_epi8('<'), closing = _mm_set1_epi8('>');
    for (; end - p >= 16; p += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i either = _mm_or_si128(_mm_cmpeq_epi8(chunk, opening), _mm_cmpeq_epi8(chunk, closing));
        if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(either)))
            return p + std::countr_zero(found);
    }
#endif
    const std::uint64_t lt = kOnes * static_cast<unsigned char>('<'), gt = kOnes * static_cast<unsigned char>('>');
    if constexpr (std::endian::native == std::endian::little)
        for (; end - p >= 8; p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (const std::uint64_t flagged = ZeroBytes(word ^ lt) | ZeroBytes(word ^ gt))
                return p + (std::countr_zero(flagged) >> 3);
        }
    while (p < end && *p != '<' && *p != '>')
        ++p;
    return p;
}

// Reads `names` from a run of entries that each hold plain text ("<name>value</name>", anything but
// tags between them), the first entry of a name winning, character by character; false for a run of
// any other shape, whose values are then to be read another way.
bool ReadPlainRun(std::string_view text, std::span<const std::string_view> names, std::string_view* values) {
    const char* const end = text.data() + text.size();
    const char* p = text.data();
    std::size_t missing = names.size();
    for (;;) {
        p = FindChar(p, end, '<');
        if (p == end)
            return true;
        if (end - p < 2 || p[1] == '/')
            return false;
        const char* const name = p + 1;
        const char* q = name;
        while (q < end && *q != '>' && *q != '<')
            ++q;
        const auto length = static_cast<std::size_t>(q - name);
        if (q == end || *q == '<' || length == 0 || length > 64)
            return false;
        const std::string_view entry(name, length);
        const char* const value = q + 1;
        const char* const c = FindChar(value, end, '<');
        if (static_cast<std::size_t>(end - c) < length + 3 || c[1] != '/' ||
            !SameName(std::string_view(c + 2, length), entry) || c[2 + length] != '>')
            return false;
        if (missing > 0)
            for (std::size_t i = 0; i < names.size(); ++i)
                if (values[i].data() == nullptr && SameName(entry, names[i])) {
                    // A found value is never null, even when empty: it points into the run.
                    values[i] = std::string_view(value, static_cast<std::size_t>(c - value));
                    --missing;
                    break;
                }
        p = c + length + 3;
    }
}

// Reads an element's properties when each is "<name>value</name>" with no tag in its value, from `at`
// to the element's closing tag, handing each to `taker`; gives where that tag stands, or npos for an
// element of another shape (whatever was taken is then to be dropped).
std::size_t SplitLeafElement(std::string_view text, std::size_t at, std::string_view element,
                             ValueTaker& taker) {
    constexpr std::size_t npos = std::string_view::npos;
    const char* const base = text.data();
    const char* const end = base + text.size();
    const char* p = base + at;
    for (;;) {
        // Properties mostly follow one another with nothing between them.
        if (p == end || *p != '<')
            p = FindChar(p, end, '<');
        if (end - p < 2)
            return npos;
        if (p[1] == '/') {
            return static_cast<std::size_t>(end - p) > element.size() + 2 && p[2 + element.size()] == '>' &&
                           SameBytes(p + 2, element.data(), element.size())
                       ? static_cast<std::size_t>(p - base)
                       : npos;
        }
        const char* const name = p + 1;
        const char* const q = FindAngle(name, end);
        const auto length = static_cast<std::size_t>(q - name);
        if (q == end || *q == '<' || length == 0 || length > 64)
            return npos;
        const std::string_view property(name, length);
        // A property named CONTROLS would close the page's controls block inside the element.
        if (SameName(property, element) || SameName(property, kControlsOpen.substr(1, 8)))
            return npos;
        const char* const value = q + 1;
        const char* const c = FindChar(value, end, '<');
        if (static_cast<std::size_t>(end - c) < length + 3 || c[1] != '/' ||
            c[2 + length] != '>' || !SameBytes(c + 2, name, length))
            return npos;
        taker.Take(property, std::string_view(value, static_cast<std::size_t>(c - value)));
        p = c + length + 3;
    }
}

// Buffers kept from one stored page's reading to the next are let go beyond this size.
constexpr std::size_t kKeptBufferSize = 8u * 1024u * 1024u;

// The elements of a stored page's controls block whose runs split cleanly, straight from its text in
// one pass: the same elements and values as through the page's tag index, without building an index
// for the page and each element. `text` runs from just after "<CONTROLS>" to the end of the page; the
// block ends at the first "</CONTROLS>", found as the elements are read rather than searched for
// beforehand. `closed` tells whether the block has that end at all. False when a run does not split
// or the block's end may lie inside an element; the page is then to be read through the index. The
// values point into `text`.
bool ScanWellFormedBlock(std::string_view text, StoredPageElements& out, bool& closed) {
    constexpr std::size_t npos = std::string_view::npos;
    closed = false;
    // Kept from page to page, as the page buffer is, unless an unusually long page made them large.
    thread_local std::vector<RunEntry> entries;
    thread_local std::vector<FoundElement> found;
    struct Release {
        ~Release() {
            if (found.capacity() > kKeptBufferSize / sizeof(FoundElement))
                std::vector<FoundElement>().swap(found);
            if (entries.capacity() > kKeptBufferSize / sizeof(RunEntry))
                std::vector<RunEntry>().swap(entries);
        }
    } release;
    found.clear();
    // An element takes a hundred characters and more; a rough count spares the list its regrowth.
    found.reserve(text.size() / 128);
    std::size_t count[kStoredKinds] = {};
    for (std::size_t lt = text.find('<'); lt != npos; lt = text.find('<', lt + 1)) {
        if (text.size() - lt >= kControlsClose.size() && text[lt + 1] == '/' &&
            SameBytes(text.data() + lt, kControlsClose.data(), kControlsClose.size())) {
            closed = true;
            text = text.substr(0, lt);
            break;
        }
        std::size_t gt = npos;
        const std::string_view name = CleanOpeningTag(text, lt, gt);
        if (name.empty())
            return false;
        std::size_t number = 0;
        const int kind = ElementKind(name, number);
        ValueTaker taker(kind);
        // Every tag of a leaf element is looked at, so the block's end cannot hide in one unseen;
        // an element read otherwise is searched for it.
        std::size_t end = kind >= 0 ? SplitLeafElement(text, gt + 1, name, taker) : npos;
        const bool leaf = end != npos;
        if (!leaf) {
            end = common::page::FindClosingTag(text, name, gt + 1);
            if (end == npos || Holds(text.substr(gt + 1, end - gt - 1), kControlsClose))
                return false;
        }
        if (kind >= 0) {
            const std::string_view value = text.substr(gt + 1, end - gt - 1);
            if (!leaf && !value.empty() && !SplitRun(value, entries))
                return false;
            FoundElement e{kind, number, value.empty(), {}};
            if (leaf)
                taker.Into(e);
            else if (!e.empty)
                TakeValues(entries, e);
            found.push_back(e);
            ++count[kind];
        }
        lt = end + name.size() + 2;
    }
    // Each kind's elements by number, the first entry of a name winning; reading stops at the first
    // number missing or empty, so none past the kind's count is ever reached.
    thread_local std::vector<const FoundElement*> byNumber[kStoredKinds];
    for (int k = 0; k < kStoredKinds; ++k)
        byNumber[k].assign(count[k], nullptr);
    for (const FoundElement& e : found)
        if (e.number <= count[e.kind] && !byNumber[e.kind][e.number - 1])
            byNumber[e.kind][e.number - 1] = &e;
    for (int k = 0; k < kStoredKinds; ++k) {
        std::vector<StoredPageElements::Values>& elements = out.elements[k];
        elements.clear();
        for (const FoundElement* e : byNumber[k]) {
            if (!e || e->empty)
                break;
            elements.push_back({e->values[0], e->values[1], e->values[2], e->values[3]});
        }
    }
    return true;
}

// A stored page's elements straight from its text; false for a page to be read through its index.
// The controls block runs from the first "<CONTROLS>" to the first "</CONTROLS>"; a page without
// either has no controls. A closing tag before the opening one is left to the index.
bool ScanStoredPage(std::string_view page, StoredPageElements& out) {
    for (std::vector<StoredPageElements::Values>& elements : out.elements)
        elements.clear();
    const void* const at = memmem(page.data(), page.size(), kControlsOpen.data(), kControlsOpen.size());
    if (!at)
        return true;
    const auto p = static_cast<std::size_t>(static_cast<const char*>(at) - page.data());
    if (Holds(page.substr(0, p), kControlsClose))
        return false;
    const std::string_view rest = page.substr(p + kControlsOpen.size());
    bool closed = false;
    const bool read = ScanWellFormedBlock(rest, out, closed);
    if (read && closed)
        return true;
    for (std::vector<StoredPageElements::Values>& elements : out.elements)
        elements.clear();
    // A block never closed holds no controls, however its elements read.
    return read || !Holds(rest, kControlsClose);
}

// The elements of a page read straight, their values copied out of the page text into `page.kept`
// so that the text need not be kept.
void KeepValues(const StoredPageElements& scanned, StoredPageElements& page) {
    std::size_t size = 0;
    for (const std::vector<StoredPageElements::Values>& elements : scanned.elements)
        for (const StoredPageElements::Values& values : elements)
            for (const std::string_view value : values)
                size += value.size();
    // Made to size first: the copies point into it.
    page.kept.reserve(size);
    for (int k = 0; k < kStoredKinds; ++k) {
        page.elements[k].reserve(scanned.elements[k].size());
        for (const StoredPageElements::Values& values : scanned.elements[k]) {
            StoredPageElements::Values& copy = page.elements[k].emplace_back();
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::size_t at = page.kept.size();
                page.kept.append(values[i]);
                copy[i] = std::string_view(page.kept.data() + at, values[i].size());
            }
        }
    }
}

// A page's elements through its tag index; `text` is the whole page.
std::shared_ptr<StoredPageElements> IndexedElements(std::string text) {
    auto page = std::make_shared<StoredPageElements>();
    // The page text is kept whole and its CONTROLS read in place; only a damaged or missing block goes
    // through the tag routine, which reports it.
    page->kept = std::move(text);
    std::string_view controls = page->kept;
    const auto find = [controls](std::string_view tag) {
        const void* at = memmem(controls.data(), controls.size(), tag.data(), tag.size());
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - controls.data()) : std::string_view::npos;
    };
    const std::size_t open = find(kControlsOpen), close = find(kControlsClose);
    if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
        controls = controls.substr(open + kControlsOpen.size(), close - open - kControlsOpen.size());
    } else {
        page->kept = common::GetValue("CONTROLS", page->kept);
        controls = page->kept;
    }
    page->controls = std::make_unique<common::page::TagIndex>(controls, common::page::TagIndex::Scan::Runs);
    for (int k = 0; k < kStoredKinds; ++k) {
        const std::span<const std::string_view> names(kKindProperties[k], PropertyCount(k));
        const std::string prefix(kKinds[k]);
        for (int n = 1;; ++n) {
            const std::string_view element = page->controls->Value(prefix + std::to_string(n));
            if (element.empty())
                break;
            ReadElementValues(element, names, page->elements[k].emplace_back().data());
        }
    }
    return page;
}

// Pages are inflated one after another into one buffer, which a reading does not point into once
// the page is read. An unusually long page does not leave its memory held once it has been read.
std::string& PageBuffer() {
    thread_local std::string text;
    return text;
}
// The elements of the page in the buffer, as read straight, pointing into it.
StoredPageElements& ScannedElements() {
    thread_local StoredPageElements scanned;
    return scanned;
}
struct ReleasePageBuffer {
    ~ReleasePageBuffer() {
        if (PageBuffer().capacity() > kKeptBufferSize)
            std::string().swap(PageBuffer());
        for (std::vector<StoredPageElements::Values>& elements : ScannedElements().elements)
            if (elements.capacity() > kKeptBufferSize / sizeof(StoredPageElements::Values))
                std::vector<StoredPageElements::Values>().swap(elements);
    }
};

// The fields and tables of a page's elements: the field kinds first, their entries written in place,
// the grids' cells after them.
void NotePage(int pageNumber, const StoredPageElements& page, PageReading& r) {
    {
        ListInPlace fields(r.fields), sec508(r.sec508);
        for (int k = 0; k < kGridKind; ++k) {
            int n = 0;
            for (const StoredPageElements::Values& v : page.elements[k]) {
                const std::string_view row = Trimmed(v[1]);
                NoteFieldIn(fields, sec508, r.missingFields, kKinds[k], ++n, pageNumber, Trimmed(v[0]), row,
                            Trimmed(v[2]));
                NoteTable(r, kKinds[k], n, pageNumber, Trimmed(v[3]), row);
            }
        }
    }
    int n = 0;
    for (const StoredPageElements::Values& v : page.elements[kGridKind]) {
        GridCells(r.fields, std::string(v[0]), std::string(v[1]));
        NoteTable(r, kKinds[kGridKind], ++n, pageNumber, Trimmed(v[2]), "1");
    }
}

} // namespace

StoredPageReading::StoredPageReading(StoredReadingWay way) {
    if (Cache().depth++ == 0)
        Cache().way = way;
}

StoredPageReading::~StoredPageReading() {
    if (--Cache().depth == 0) {
        Cache().pages.clear();
        Cache().way = StoredReadingWay::Straight;
    }
}

std::shared_ptr<const StoredPageElements> StoredElements(const std::string& compressedText, long decompressedSize) {
    ReadingCache& cache = Cache();
    std::string key;
    if (cache.depth > 0) {
        key = compressedText;
        key += '\0';
        key += std::to_string(decompressedSize);
        if (const auto found = cache.pages.find(key); found != cache.pages.end())
            return found->second;
    }
    std::shared_ptr<StoredPageElements> page;
    if (cache.depth > 0 && cache.way == StoredReadingWay::Indexed) {
        page = IndexedElements(common::DecompressPage(compressedText, decompressedSize));
    } else {
        const ReleasePageBuffer release;
        std::string& text = PageBuffer();
        common::InflatePageInto(text, compressedText, decompressedSize);
        if (StoredPageElements& scanned = ScannedElements(); ScanStoredPage(text, scanned)) {
            page = std::make_shared<StoredPageElements>();
            KeepValues(scanned, *page);
        } else {
            page = IndexedElements(text);
        }
    }
    if (cache.depth > 0)
        cache.pages.emplace(std::move(key), page);
    return page;
}

namespace {

PageReading ReadStoredPage(int pageNumber, const std::string& compressedText, long decompressedSize) {
    PageReading r;
    // Outside a document-wide reading nothing is kept, so a clean page is read from the buffer alone.
    if (Cache().depth == 0) {
        const ReleasePageBuffer release;
        std::string& text = PageBuffer();
        common::InflatePageInto(text, compressedText, decompressedSize);
        if (StoredPageElements& scanned = ScannedElements(); ScanStoredPage(text, scanned))
            NotePage(pageNumber, scanned, r);
        else
            NotePage(pageNumber, *IndexedElements(text), r);
        return r;
    }
    NotePage(pageNumber, *StoredElements(compressedText, decompressedSize), r);
    return r;
}

const PageReading& KeptReadingOf(int pageNumber, const std::string& compressedText, long decompressedSize) {
    std::map<int, KeptReading>& readings = KeptReadings();
    const auto known = readings.find(pageNumber);
    if (known != readings.end() && known->second.size == decompressedSize &&
        known->second.compressed == compressedText)
        return known->second.reading;
    // A damaged page throws here and leaves nothing behind that a later reading could take for it.
    PageReading fresh = ReadStoredPage(pageNumber, compressedText, decompressedSize);
    KeptReading& entry = readings[pageNumber];
    entry.compressed = compressedText;
    entry.size = decompressedSize;
    entry.reading = std::move(fresh);
    return entry.reading;
}

} // namespace

void ForgetStoredReadings() {
    KeptReadings().clear();
    ForgetKeptPages();
}

std::size_t StoredReadingsKept() {
    return KeptReadings().size();
}

CatalogueNotes& Catalogue() {
    static CatalogueNotes notes;
    return notes;
}

std::string GetStoredPageFields(int pageNumber, const std::string& compressedText, long decompressedSize) {
    const PageReading& r = KeptReadingOf(pageNumber, compressedText, decompressedSize);
    Catalogue().MissingFieldNotes += r.missingFields;
    Catalogue().FieldSec508List += r.sec508;
    return r.fields;
}

std::string GetCurrentPageFields(ActiveDocument& document) {
    ActivePage& page = Current(document);
    PageControls& pc = page.PageControls();
    frmDesign& s = page.Surface();
    const int at = document.CurrentPageNumber();
    PageReading r;
    pc.EachOwnField([&](pg::Kind kind, int n, const auto& v) {
        NoteField(r, NoteWord(kind, true), n, at, v.FieldName, std::to_string(v.RowNumber), v.Sec508Refs);
    });
    for (GridBox& g : pc.GridBoxes()) {
        const AXGridBox& grid = s.grd()(g.vbIndex());
        for (int k = 1; k <= grid.CellCount(); ++k)
            r.fields += grid.Cell(k).fieldName + " (" + std::to_string(grid.GetRow(k)) + ")|";
    }
    Catalogue().MissingFieldNotes += r.missingFields;
    Catalogue().FieldSec508List += r.sec508;
    return r.fields;
}

std::string GetDocumentFields(ActiveDocument& document, const std::string& report) {
    Catalogue().MissingFieldNotes.clear();
    Catalogue().FieldSec508List.clear();
    if (report.empty()) {
        // The lists straight from the kept readings, each copied once into a string made to size; the
        // notes still gather page by page.
        StoredPages& pages = document.Pages();
        std::vector<const std::string*> lists;
        std::string current;
        std::size_t size = 0;
        for (int i = 1; i <= pages.Count(); ++i) {
            if (i == document.CurrentPageNumber()) {
                current = GetCurrentPageFields(document);
                lists.push_back(&current);
            } else {
                const StoredPage& p = pages.Item(i);
                const PageReading& r = KeptReadingOf(i, p.CompressedText(), p.DecompressedSize());
                Catalogue().MissingFieldNotes += r.missingFields;
                Catalogue().FieldSec508List += r.sec508;
                lists.push_back(&r.fields);
            }
            size += lists.back()->size() + 1;
        }
        std::string out;
        out.reserve(size);
        for (const std::string* list : lists)
            out.append(1, '|').append(*list);
        return out;
    }
    return EveryPage(document, !report.empty(), [&](int i, const StoredPage& p) {
        return i == document.CurrentPageNumber()
                   ? GetCurrentPageFields(document)
                   : GetStoredPageFields(i, p.CompressedText(), p.DecompressedSize());
    });
}

std::string GetStoredPageTables(int pageNumber, const std::string& compressedText, long decompressedSize) {
    const PageReading& r = KeptReadingOf(pageNumber, compressedText, decompressedSize);
    Catalogue().MissingTableNotes += r.missingTables;
    RawTableEntries() += r.rawTables;
    return r.tables;
}

std::string GetCurrentPageTables(ActiveDocument& document) {
    ActivePage& page = Current(document);
    PageControls& pc = page.PageControls();
    frmDesign& s = page.Surface();
    const int at = document.CurrentPageNumber();
    PageReading r;
    pc.EachOwnField([&](pg::Kind kind, int n, const auto& v) {
        NoteTable(r, NoteWord(kind, false), n, at, v.TableName, std::to_string(v.RowNumber));
    });
    int n = 0;
    for (GridBox& g : pc.GridBoxes())
        NoteTable(r, NoteWord(pg::Kind::GridBox, false), ++n, at, s.grd()(g.vbIndex()).GridName, "1");
    Catalogue().MissingTableNotes += r.missingTables;
    RawTableEntries() += r.rawTables;
    return r.tables;
}

std::string GetDocumentTables(ActiveDocument& document) {
    CatalogueNotes& notes = Catalogue();
    notes.MissingTableNotes.clear();
    notes.DocumentTableList.clear();
    RawTableEntries().clear();
    const std::string out = EveryPage(document, false, [&](int i, const StoredPage& p) {
        return i == document.CurrentPageNumber()
                   ? GetCurrentPageTables(document)
                   : GetStoredPageTables(i, p.CompressedText(), p.DecompressedSize());
    });
    std::string taken = "|";
    for (const std::string& entry : SplitBars(RawTableEntries()))
        if (!entry.empty() && taken.find("|" + entry + "|") == std::string::npos)
            taken += entry + "|";
    notes.DocumentTableList = taken.size() > 1 ? taken.substr(1, taken.size() - 2) : std::string();
    return out;
}

// --- Labels and push buttons ----------------------------------------------------------------------

namespace {

// The list of one kind's elements of a stored page, each giving its entry from its first value.
template <class Each> std::string StoredList(const std::string& compressed, long size, StoredKind kind, Each each) {
    const std::shared_ptr<const StoredPageElements> page = StoredElements(compressed, size);
    std::string list;
    int n = 0;
    for (const StoredPageElements::Values& v : page->Of(kind))
        list += each(++n, v[0]);
    return list;
}

// A stored page's list is kept in `kept` while its bytes stay the same: a compile asks for the label
// references twice, and every compile of a design asks again for the pages it did not change.
template <class Current, class Stored>
std::string EveryPageOf(ActiveDocument& document, bool report, KeptPages<std::string>& kept, Current current,
                        Stored stored) {
    return EveryPage(document, report, [&](int i, const StoredPage& p) {
        if (i == document.CurrentPageNumber())
            return current(document);
        return kept.Of(i, p.CompressedText(), p.DecompressedSize(),
                       [&] { return stored(p.CompressedText(), p.DecompressedSize()); });
    });
}

} // namespace

std::string GetStoredPageLabels(const std::string& compressedText, long decompressedSize) {
    return StoredList(compressedText, decompressedSize, StoredKind::LabelBox, [](int, std::string_view value) {
        const std::string text = common::Trim(value);
        return text.empty() ? text : text + "|";
    });
}

std::string GetCurrentPageLabels(ActiveDocument& document) {
    ActivePage& page = Current(document);
    std::string list;
    for (LabelBox& e : page.PageControls().LabelBoxes())
        if (const std::string& caption = page.Surface().lab()(e.vbIndex()).Caption(); !caption.empty())
            list += caption + "|";
    return list;
}

std::string GetDocumentLabels(ActiveDocument& document, const std::string& report) {
    static KeptPages<std::string> kept;
    return EveryPageOf(document, !report.empty(), kept, GetCurrentPageLabels, GetStoredPageLabels);
}

std::string GetStoredPageLabelRefs(const std::string& compressedText, long decompressedSize) {
    std::string list;
    const std::size_t labels = StoredElements(compressedText, decompressedSize)->Of(StoredKind::LabelBox).size();
    for (std::size_t n = 1; n <= labels; ++n)
        list += "LabelBox (" + std::to_string(n) + ")|";
    return list;
}

std::string GetCurrentPageLabelRefs(ActiveDocument& document) {
    std::string list;
    const int count = Current(document).PageControls().LabelBoxes().Count();
    for (int n = 1; n <= count; ++n)
        list += "LabelBox (" + std::to_string(n) + ")|";
    return list;
}

std::string GetDocumentLabelRefs(ActiveDocument& document) {
    static KeptPages<std::string> kept;
    return EveryPageOf(document, false, kept, GetCurrentPageLabelRefs, GetStoredPageLabelRefs);
}

std::string GetStoredPageFormulas(const std::string& compressedText, long decompressedSize) {
    return StoredList(compressedText, decompressedSize, StoredKind::PushButton, [](int n, std::string_view value) {
        return "PushButton (" + std::to_string(n) + ")~" + common::Trim(value) + "|";
    });
}

std::string GetCurrentPageFormulas(ActiveDocument& document) {
    ActivePage& page = Current(document);
    std::string list;
    int n = 0;
    for (PushButton& e : page.PageControls().PushButtons()) {
        ++n;
        if (const std::string& formula = page.Surface().cmd()(e.vbIndex()).Formula(); !formula.empty())
            list += "PushButton (" + std::to_string(n) + ")~" + formula + "|";
    }
    return list;
}

std::string GetDocumentFormulas(ActiveDocument& document) {
    static KeptPages<std::string> kept;
    return EveryPageOf(document, false, kept, GetCurrentPageFormulas, GetStoredPageFormulas);
}

} // namespace designer
