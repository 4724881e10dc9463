#include "designer/support/Catalogues.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/TagIndex.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"

#include <map>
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

struct ReadingCache {
    int depth = 0;
    // compressed bytes and size -> the page's index
    std::unordered_map<std::string, std::shared_ptr<StoredPageIndex>> pages;
};
ReadingCache& Cache() {
    static ReadingCache cache;
    return cache;
}

std::string Prop(const common::page::TagIndex& element, const char* name) {
    return common::Trim(element.Value(name));
}

// Calls `each` with every element "<prefix>n" of the page, n = 1, 2, ... up to the first number that
// is missing or empty.
template <class F> void ForEachStored(StoredPageIndex& page, const std::string& prefix, F each) {
    int n = 0;
    for (const common::page::TagIndex& element : page.Elements(prefix))
        each(++n, element);
}

std::string Page(int n) {
    return " on page " + std::to_string(n) + "\r\n";
}

// What one page adds to the document's readings: its lists and the notes it leaves.
struct PageReading {
    std::string fields, missingFields, sec508;
    std::string tables, missingTables, rawTables;
};

void NoteField(PageReading& r, const std::string& label, int n, int page, const std::string& name,
               const std::string& row, const std::string& refs) {
    if (name.empty()) {
        r.missingFields += "Field name missing in " + label + std::to_string(n) + Page(page);
        return;
    }
    r.fields.append(name).append(" (").append(row).append(")|");
    r.sec508.append(name).append(" (").append(row).append("):");
    for (const char c : refs)
        r.sec508 += c == '|' ? '~' : c;
    r.sec508 += '|';
}

void GridCells(std::string& list, const std::string& names, const std::string& rows) {
    const std::vector<std::string> n = SplitBars(names), r = SplitBars(rows);
    for (std::size_t k = 1; k < n.size(); ++k)
        list += n[k] + " (" + (k < r.size() ? r[k] : std::string()) + ")|";
}

// Adds a table once per page, and its first row to the document's raw entries.
void NoteTable(PageReading& r, const std::string& label, int n, int page, const std::string& table,
               const std::string& row) {
    if (table.empty()) {
        r.missingTables += "Table name missing in " + label + std::to_string(n) + Page(page);
        return;
    }
    const bool first = r.tables.compare(0, table.size() + 1, table + "|") == 0;
    if (first || r.tables.find("|" + table + "|") != std::string::npos)
        return;
    r.tables.append(table).append("|");
    r.rawTables.append(table).append("(").append(row).append(")|");
}

ActivePage& Current(ActiveDocument& document) {
    return static_cast<ActivePage&>(document.Page());
}

template <class PageList> std::string EveryPage(ActiveDocument& document, bool report, PageList pageList) {
    std::string out;
    StoredPages& pages = document.Pages();
    for (int i = 1; i <= pages.Count(); ++i) {
        const std::string list = pageList(i, pages.Item(i));
        if (report)
            out += "     Page " + std::to_string(i) + ": \r\n" + list + "\r\n";
        else
            out += "|" + list;
    }
    if (report) {
        std::string replaced;
        for (char c : out)
            replaced += c == '|' ? std::string("\t\r\n") : std::string(1, c);
        out = replaced;
    }
    return out;
}

} // namespace

StoredPageReading::StoredPageReading() {
    ++Cache().depth;
}

StoredPageReading::~StoredPageReading() {
    if (--Cache().depth == 0)
        Cache().pages.clear();
}

const std::vector<common::page::TagIndex>& StoredPageIndex::Elements(const std::string& prefix) {
    auto [at, made] = elements_.try_emplace(prefix);
    if (made) {
        // The elements are found first, so that their indexes are built in place and never moved.
        std::vector<std::string_view> found;
        for (int n = 1;; ++n) {
            const std::string_view element = controls->Value(prefix + std::to_string(n));
            if (element.empty())
                break;
            found.push_back(element);
        }
        at->second.reserve(found.size());
        for (const std::string_view element : found)
            at->second.emplace_back(element, common::page::TagIndex::Scan::Runs);
    }
    return at->second;
}

std::shared_ptr<StoredPageIndex> StoredIndex(const std::string& compressedText, long decompressedSize) {
    ReadingCache& cache = Cache();
    std::string key;
    if (cache.depth > 0) {
        key = compressedText;
        key += '\0';
        key += std::to_string(decompressedSize);
        if (const auto found = cache.pages.find(key); found != cache.pages.end())
            return found->second;
    }
    auto page = std::make_shared<StoredPageIndex>();
    // The page text is kept whole and its CONTROLS read in place; only a damaged or missing block goes
    // through the tag routine, which reports it.
    page->text = common::DecompressPage(compressedText, decompressedSize);
    std::string_view controls = page->text;
    const std::size_t open = controls.find("<CONTROLS>"), close = controls.find("</CONTROLS>");
    if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
        controls = controls.substr(open + 10, close - open - 10);
    } else {
        page->text = common::GetValue("CONTROLS", page->text);
        controls = page->text;
    }
    page->controls = std::make_unique<common::page::TagIndex>(controls, common::page::TagIndex::Scan::Runs);
    if (cache.depth > 0)
        cache.pages.emplace(std::move(key), page);
    return page;
}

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

PageReading ReadStoredPage(int pageNumber, const std::string& compressedText, long decompressedSize) {
    const std::shared_ptr<StoredPageIndex> controls = StoredIndex(compressedText, decompressedSize);
    PageReading r;
    // Fields and tables in one pass, kind by kind in the order the separate readings always used.
    for (const char* kind : {"DropDownBox_", "CheckBox_", "TextBox_"})
        ForEachStored(*controls, kind, [&](int n, const common::page::TagIndex& e) {
            const std::string row = Prop(e, "RowNumber");
            NoteField(r, kind, n, pageNumber, Prop(e, "FieldName"), row, Prop(e, "Sec508Refs"));
            NoteTable(r, kind, n, pageNumber, Prop(e, "TableName"), row);
        });
    ForEachStored(*controls, "GridBox_", [&](int n, const common::page::TagIndex& e) {
        GridCells(r.fields, std::string(e.Value("CellFieldNames")), std::string(e.Value("CellRowNums")));
        NoteTable(r, "GridBox_", n, pageNumber, Prop(e, "GridName"), "1");
    });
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
    int n = 0;
    for (DropDownBox& e : pc.DropDownBoxes()) {
        const AXCombo& c = s.cbo()(e.vbIndex());
        NoteField(r, "DropDownBox_", ++n, at, c.FieldName(), std::to_string(c.RowNumber), c.Sec508Refs);
    }
    n = 0;
    for (TextBox& e : pc.TextBoxes()) {
        const AXTextBox& c = s.txt()(e.vbIndex());
        NoteField(r, "TextBox_", ++n, at, c.FieldName(), std::to_string(c.RowNumber), c.Sec508Refs);
    }
    n = 0;
    for (CheckBox& e : pc.CheckBoxes()) {
        const AXCheckBox& c = s.chk()(e.vbIndex());
        NoteField(r, "CheckBox", ++n, at, c.FieldName(), std::to_string(c.RowNumber), c.Sec508Refs);
    }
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
    return EveryPage(document, !report.empty(), [&](int i, const StoredPage& p) {
        return i == document.CurrentPageNumber() ? GetCurrentPageFields(document)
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
    int n = 0;
    for (DropDownBox& e : pc.DropDownBoxes()) {
        const AXCombo& c = s.cbo()(e.vbIndex());
        NoteTable(r, "DropDownBox_", ++n, at, c.TableName, std::to_string(c.RowNumber));
    }
    n = 0;
    for (TextBox& e : pc.TextBoxes()) {
        const AXTextBox& c = s.txt()(e.vbIndex());
        NoteTable(r, "TextBox_", ++n, at, c.TableName, std::to_string(c.RowNumber));
    }
    n = 0;
    for (CheckBox& e : pc.CheckBoxes()) {
        const AXCheckBox& c = s.chk()(e.vbIndex());
        NoteTable(r, "CheckBox_", ++n, at, c.TableName, std::to_string(c.RowNumber));
    }
    n = 0;
    for (GridBox& g : pc.GridBoxes())
        NoteTable(r, "GridBox_", ++n, at, s.grd()(g.vbIndex()).GridName, "1");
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
        return i == document.CurrentPageNumber() ? GetCurrentPageTables(document)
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

template <class Each> std::string StoredKind(const std::string& compressed, long size, const char* kind, Each each) {
    const std::shared_ptr<StoredPageIndex> controls = StoredIndex(compressed, size);
    std::string list;
    ForEachStored(*controls, kind, [&](int n, const common::page::TagIndex& e) { list += each(n, e); });
    return list;
}

template <class Current, class Stored>
std::string EveryPageOf(ActiveDocument& document, bool report, Current current, Stored stored) {
    return EveryPage(document, report, [&](int i, const StoredPage& p) {
        return i == document.CurrentPageNumber() ? current(document) : stored(p.CompressedText(), p.DecompressedSize());
    });
}

} // namespace

std::string GetStoredPageLabels(const std::string& compressedText, long decompressedSize) {
    return StoredKind(compressedText, decompressedSize, "LabelBox_", [](int, const common::page::TagIndex& e) {
        const std::string text = Prop(e, "Text");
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
    return EveryPageOf(document, !report.empty(), GetCurrentPageLabels, GetStoredPageLabels);
}

std::string GetStoredPageLabelRefs(const std::string& compressedText, long decompressedSize) {
    return StoredKind(compressedText, decompressedSize, "LabelBox_", [](int n, const common::page::TagIndex&) {
        return "LabelBox (" + std::to_string(n) + ")|";
    });
}

std::string GetCurrentPageLabelRefs(ActiveDocument& document) {
    std::string list;
    const int count = Current(document).PageControls().LabelBoxes().Count();
    for (int n = 1; n <= count; ++n)
        list += "LabelBox (" + std::to_string(n) + ")|";
    return list;
}

std::string GetDocumentLabelRefs(ActiveDocument& document) {
    return EveryPageOf(document, false, GetCurrentPageLabelRefs, GetStoredPageLabelRefs);
}

std::string GetStoredPageFormulas(const std::string& compressedText, long decompressedSize) {
    return StoredKind(compressedText, decompressedSize, "PushButton_", [](int n, const common::page::TagIndex& e) {
        return "PushButton (" + std::to_string(n) + ")~" + Prop(e, "Formula") + "|";
    });
}

std::string GetCurrentPageFormulas(ActiveDocument& document) {
    ActivePage& page = Current(document);
    std::string list;
    int n = 0;
    for (PushButton& e : page.PageControls().PushButtons()) {
        ++n;
        if (const std::string& formula = page.Surface().cmd()(e.vbIndex()).Formula; !formula.empty())
            list += "PushButton (" + std::to_string(n) + ")~" + formula + "|";
    }
    return list;
}

std::string GetDocumentFormulas(ActiveDocument& document) {
    return EveryPageOf(document, false, GetCurrentPageFormulas, GetStoredPageFormulas);
}

} // namespace designer
