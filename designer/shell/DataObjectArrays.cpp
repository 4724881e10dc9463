#include "designer/shell/DataObjectArrays.h"

#include "designer/elements/ActivePage.h"
#include "designer/support/Catalogues.h"
#include "designer/support/KeptPages.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace designer {

namespace {

std::string Label(const char* array, int n) {
    return std::string(array) + " (" + std::to_string(n) + ")";
}

std::string Trimmed(std::string_view value) {
    std::string v(value);
    return common::TrimWhiteSpace(v);
}

} // namespace

void DataObjectArrays::LoadArrays(ActiveDocument& document) {
    static KeptPages<std::vector<Entry>> kept;
    StoredPages& pages = document.Pages();
    for (int p = 1; p <= pages.Count(); ++p) {
        if (p == document.CurrentPageNumber()) {
            LoadCurrentPage(document);
            continue;
        }
        const StoredPage& page = pages.Item(p);
        const std::vector<Entry>& entries = kept.Of(p, page.CompressedText(), page.DecompressedSize(), [&] {
            return ReadStoredPage(page.CompressedText(), page.DecompressedSize());
        });
        entries_.insert(entries_.end(), entries.begin(), entries.end());
    }
}

void DataObjectArrays::LoadCurrentPage(ActiveDocument& document) {
    auto& page = static_cast<ActivePage&>(document.Page());
    PageControls& pc = page.PageControls();
    frmDesign& s = page.Surface();
    const auto box = [this](const char* array, int n, const std::string& field, const std::string& table, int row) {
        if (!field.empty())
            entries_.push_back({Label(array, n), field, table, std::to_string(row)});
    };
    int n = 0;
    for (DropDownBox& e : pc.DropDownBoxes()) {
        const AXCombo& c = s.cbo()(e.vbIndex());
        box("cbo", ++n, c.FieldName(), c.TableName, c.RowNumber);
    }
    n = 0;
    for (TextBox& e : pc.TextBoxes()) {
        const AXTextBox& c = s.txt()(e.vbIndex());
        box("txt", ++n, c.FieldName(), c.TableName, c.RowNumber);
    }
    n = 0;
    for (CheckBox& e : pc.CheckBoxes()) {
        const AXCheckBox& c = s.chk()(e.vbIndex());
        box("chk", ++n, c.FieldName(), c.TableName, c.RowNumber);
    }
    n = 0;
    for (GridBox& g : pc.GridBoxes()) {
        const AXGridBox& grid = s.grd()(g.vbIndex());
        const std::vector<std::string> fields = common::SplitBars(grid.GetArrayString("FieldName"));
        const std::vector<std::string> rows = common::SplitBars(grid.GetArrayString("RowNum"));
        ++n;
        for (std::size_t k = 1; k < fields.size(); ++k)
            entries_.push_back({Label("grd", n), fields[k], grid.GridName, k < rows.size() ? rows[k] : std::string()});
    }
    const int labels = pc.LabelBoxes().Count();
    for (int i = 1; i <= labels; ++i)
        entries_.push_back({Label("lab", i), {}, {}, {}});
}

std::vector<DataObjectArrays::Entry> DataObjectArrays::ReadStoredPage(const std::string& compressedText,
                                                                      long decompressedSize) {
    std::vector<Entry> entries;
    // The same reading of the page serves the field and table readings of the same compile.
    const std::shared_ptr<const StoredPageElements> page = StoredElements(compressedText, decompressedSize);
    const auto box = [&](StoredKind kind, const char* array) {
        int n = 0;
        for (const StoredPageElements::Values& v : page->Of(kind))
            entries.push_back({Label(array, ++n), Trimmed(v[0]), Trimmed(v[3]), common::Trim(v[1])});
    };
    box(StoredKind::CheckBox, "chk");
    box(StoredKind::DropDownBox, "cbo");
    int n = 0;
    for (const StoredPageElements::Values& v : page->Of(StoredKind::GridBox)) {
        ++n;
        const std::vector<std::string> fields = common::SplitBars(std::string(v[0]));
        const std::vector<std::string> tables = common::SplitBars(std::string(v[3]));
        const std::vector<std::string> rows = common::SplitBars(std::string(v[1]));
        for (std::size_t k = 1; k < fields.size(); ++k)
            entries.push_back({Label("grd", n), fields[k], k < tables.size() ? tables[k] : std::string(),
                               k < rows.size() ? rows[k] : std::string()});
    }
    const int labels = static_cast<int>(page->Of(StoredKind::LabelBox).size());
    for (int i = 1; i <= labels; ++i)
        entries.push_back({Label("lab", i), {}, {}, {}});
    box(StoredKind::TextBox, "txt");
    return entries;
}

bool DataObjectArrays::IsThereARow0(const std::string& table) const {
    for (const Entry& e : entries_)
        if (e.table == table && e.row == "0")
            return true;
    return false;
}

std::string DataObjectArrays::FieldsThatAre0and1() const {
    // The parent tables once, so that a design of many child rows costs one pass, not one per row.
    std::unordered_set<std::string> parents;
    for (const Entry& e : entries_)
        if (e.row == "0")
            parents.insert(e.table);
    std::string result;
    std::vector<std::string> listed;
    for (const Entry& e : entries_) {
        if (e.field.empty() || common::Val(e.row) <= 0 || !parents.count(e.table))
            continue;
        // Whole names: ORD is its own table even when XORD is listed already.
        if (std::find(listed.begin(), listed.end(), e.table) != listed.end())
            continue;
        listed.push_back(e.table);
        result += e.table + "\r\n";
    }
    return result;
}

} // namespace designer
