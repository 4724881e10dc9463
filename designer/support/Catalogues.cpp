#include "designer/support/Catalogues.h"

#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Fields.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"
#include "designer/support/KeptPages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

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

struct ReadingCache {
    int depth = 0;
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


// The values each catalogue kind gives, by the parts of the catalogue's reading: a box its field name,
// row, accessibility references and table; a grid its cell names, cell rows, own name and cell
// tables; a label and a push button the one thing they show.
StoredPageElements::Values ValuesOf(const pg::PageField& f) {
    if (pg::Facts(f.kind).HoldsField())
        return {f[pg::Part::Name], f[pg::Part::Row], f.kind == pg::Kind::GridBox ? f.More("GridName") : f.More("Sec508Refs"),
                f[pg::Part::Table]};
    return {f.kind == pg::Kind::PushButton ? f.More("Formula") : f.More("Text"), {}, {}, {}};
}

// A page's elements read from its text, their values copied out of it into `page.kept`, so that the
// text need not be kept.
void ReadElements(std::string_view text, StoredPageElements& page) {
    const pg::PageFields fields(text, pg::ReadingOf(pg::FieldUse::Catalogue), pg::ControlScan::Text::Page);
    std::size_t size = 0;
    fields.Each([&](const pg::PageField& f) {
        for (const std::string_view value : ValuesOf(f))
            size += value.size();
    });
    // Made to size first: the copies point into it.
    page.kept.reserve(size);
    fields.Each([&](const pg::PageField& f) {
        StoredPageElements::Values& copy = page.elements[static_cast<std::size_t>(f.kind)].emplace_back();
        const StoredPageElements::Values values = ValuesOf(f);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::size_t at = page.kept.size();
            page.kept.append(values[i]);
            copy[i] = std::string_view(page.kept.data() + at, values[i].size());
        }
    });
}

// Pages are inflated one after another into one buffer, which a reading does not point into once
// the page is read. An unusually long page does not leave its memory held once it has been read.
constexpr std::size_t kKeptBufferSize = 8u * 1024u * 1024u;
std::string& PageBuffer() {
    thread_local std::string text;
    return text;
}
struct ReleasePageBuffer {
    ~ReleasePageBuffer() {
        if (PageBuffer().capacity() > kKeptBufferSize)
            std::string().swap(PageBuffer());
    }
};

// The fields and tables of a page's elements: the boxes first, their entries written in place, the
// grids' cells after them.
void NotePage(int pageNumber, const StoredPageElements& page, PageReading& r) {
    constexpr pg::Kind kBoxes[] = {pg::Kind::DropDownBox, pg::Kind::CheckBox, pg::Kind::TextBox};
    {
        ListInPlace fields(r.fields), sec508(r.sec508);
        for (const pg::Kind kind : kBoxes) {
            const std::string label = NoteWord(kind, false);
            int n = 0;
            for (const StoredPageElements::Values& v : page.Of(kind)) {
                const std::string_view row = pg::Cut(v[1], pg::NameCut::Spaces);
                NoteFieldIn(fields, sec508, r.missingFields, label, ++n, pageNumber,
                            pg::Cut(v[0], pg::NameCut::Spaces), row, pg::Cut(v[2], pg::NameCut::Spaces));
                NoteTable(r, label, n, pageNumber, pg::Cut(v[3], pg::NameCut::Spaces), row);
            }
        }
    }
    const std::string label = NoteWord(pg::Kind::GridBox, false);
    int n = 0;
    for (const StoredPageElements::Values& v : page.Of(pg::Kind::GridBox)) {
        GridCells(r.fields, std::string(v[0]), std::string(v[1]));
        NoteTable(r, label, ++n, pageNumber, pg::Cut(v[2], pg::NameCut::Spaces), "1");
    }
}

} // namespace

StoredPageReading::StoredPageReading() {
    ++Cache().depth;
}

StoredPageReading::~StoredPageReading() {
    if (--Cache().depth == 0)
        Cache().pages.clear();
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
    auto page = std::make_shared<StoredPageElements>();
    {
        const ReleasePageBuffer release;
        std::string& text = PageBuffer();
        common::InflatePageInto(text, compressedText, decompressedSize);
        ReadElements(text, *page);
    }
    if (cache.depth > 0)
        cache.pages.emplace(std::move(key), page);
    return page;
}

namespace {

PageReading ReadStoredPage(int pageNumber, const std::string& compressedText, long decompressedSize) {
    PageReading r;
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
template <class Each> std::string StoredList(const std::string& compressed, long size, pg::Kind kind, Each each) {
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
    return StoredList(compressedText, decompressedSize, pg::Kind::LabelBox, [](int, std::string_view value) {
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
    const std::size_t labels = StoredElements(compressedText, decompressedSize)->Of(pg::Kind::LabelBox).size();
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
    return StoredList(compressedText, decompressedSize, pg::Kind::PushButton, [](int n, std::string_view value) {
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
