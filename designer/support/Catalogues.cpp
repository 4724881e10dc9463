#include "designer/support/Catalogues.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/TagIndex.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"

#include <map>
#include <vector>

namespace designer {

namespace {

// The raw "table(row)|" entries of the table reading in progress; DocumentTableList is built from them.
std::string& RawTableEntries() {
    static std::string raw;
    return raw;
}

using common::SplitBars;

std::string StoredControls(const std::string& compressed, long size) {
    return common::GetValue("CONTROLS", common::DecompressPage(compressed, size));
}

std::string Prop(const common::page::TagIndex& element, const char* name) {
    return common::Trim(element.Value(name));
}

// Calls `each` with every element "<prefix>n" of the controls text, n = 1, 2, ... up to the first
// number that is missing or empty. The page is indexed once, so a page costs time in proportion to
// its length however many elements it holds.
template <class F>
void ForEachStored(const common::page::TagIndex& controls, const std::string& prefix, F each) {
    for (int n = 1;; ++n) {
        const std::string_view element = controls.Value(prefix + std::to_string(n));
        if (element.empty())
            return;
        each(n, common::page::TagIndex(element, common::page::TagIndex::Scan::Runs));
    }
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

// The stored pages as last read, each with the bytes it was read from: a page read again is looked up
// while its bytes are unchanged, so a wizard that reads the document's fields and then its tables, or
// reads them again as the author types, inflates each page once.
struct StoredReading {
    std::string compressed;
    long size = 0;
    PageReading reading;
};
std::map<int, StoredReading>& StoredReadings() {
    static std::map<int, StoredReading> readings;
    return readings;
}

PageReading ReadStoredPage(int pageNumber, const std::string& compressedText, long decompressedSize) {
    const std::string text = StoredControls(compressedText, decompressedSize);
    const common::page::TagIndex controls(text, common::page::TagIndex::Scan::Runs);
    PageReading r;
    // Fields and tables are gathered kind by kind in the order the separate readings always used.
    for (const char* kind : {"DropDownBox_", "CheckBox_", "TextBox_"})
        ForEachStored(controls, kind, [&](int n, const common::page::TagIndex& e) {
            const std::string row = Prop(e, "RowNumber");
            NoteField(r, kind, n, pageNumber, Prop(e, "FieldName"), row, Prop(e, "Sec508Refs"));
            NoteTable(r, kind, n, pageNumber, Prop(e, "TableName"), row);
        });
    ForEachStored(controls, "GridBox_", [&](int n, const common::page::TagIndex& e) {
        GridCells(r.fields, std::string(e.Value("CellFieldNames")), std::string(e.Value("CellRowNums")));
        NoteTable(r, "GridBox_", n, pageNumber, Prop(e, "GridName"), "1");
    });
    return r;
}

const PageReading& StoredPageReading(int pageNumber, const std::string& compressedText, long decompressedSize) {
    std::map<int, StoredReading>& readings = StoredReadings();
    const auto known = readings.find(pageNumber);
    if (known != readings.end() && known->second.size == decompressedSize &&
        known->second.compressed == compressedText)
        return known->second.reading;
    // A damaged page throws here and leaves nothing behind that a later reading could take for it.
    PageReading fresh = ReadStoredPage(pageNumber, compressedText, decompressedSize);
    StoredReading& entry = readings[pageNumber];
    entry.compressed = compressedText;
    entry.size = decompressedSize;
    entry.reading = std::move(fresh);
    return entry.reading;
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

CatalogueNotes& Catalogue() {
    static CatalogueNotes notes;
    return notes;
}

void ForgetStoredReadings() {
    StoredReadings().clear();
}

std::string GetStoredPageFields(int pageNumber, const std::string& compressedText, long decompressedSize) {
    const PageReading& r = StoredPageReading(pageNumber, compressedText, decompressedSize);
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
    const PageReading& r = StoredPageReading(pageNumber, compressedText, decompressedSize);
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

} // namespace designer
