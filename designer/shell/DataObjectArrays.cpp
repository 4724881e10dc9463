#include "designer/shell/DataObjectArrays.h"

#include "designer/elements/ActivePage.h"
#include "designer/support/Catalogues.h"
#include "designer/support/KeptPages.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_set>

namespace designer {

namespace {

// "<array> (<n>)", made in one string: a design has one per data item.
std::string Label(const char* array, int n) {
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    std::string label(array);
    label.append(" (").append(digits, static_cast<std::size_t>(end - digits)).append(1, ')');
    return label;
}

std::string Trimmed(std::string_view value) {
    std::string v(value);
    return common::TrimWhiteSpace(v);
}

} // namespace

void DataObjectArrays::LoadArrays(ActiveDocument& document) {
    static KeptPages<std::shared_ptr<const PageEntries>> kept;
    StoredPages& pages = document.Pages();
    for (int p = 1; p <= pages.Count(); ++p) {
        if (p == document.CurrentPageNumber()) {
            LoadCurrentPage(document);
            continue;
        }
        const StoredPage& page = pages.Item(p);
        pages_.push_back(kept.Of(p, page.CompressedText(), page.DecompressedSize(), [&] {
            return ReadStoredPage(page.CompressedText(), page.DecompressedSize());
        }));
    }
}

void DataObjectArrays::LoadCurrentPage(ActiveDocument& document) {
    auto& page = static_cast<ActivePage&>(document.Page());
    PageControls& pc = page.PageControls();
    frmDesign& s = page.Surface();
    auto entries = std::make_shared<PageEntries>();
    const auto box = [&entries](const char* array, int n, const std::string& field, const std::string& table,
                                int row) {
        if (!field.empty())
            entries->push_back({Label(array, n), field, table, std::to_string(row)});
    };
    int n = 0;
    for (DropDownBox& e : pc.DropDownBoxes())
        box("cbo", ++n, e.Values().FieldName, e.Values().TableName, static_cast<int>(e.Values().RowNumber));
    n = 0;
    for (TextBox& e : pc.TextBoxes())
        box("txt", ++n, e.Values().FieldName, e.Values().TableName, static_cast<int>(e.Values().RowNumber));
    n = 0;
    for (CheckBox& e : pc.CheckBoxes())
        box("chk", ++n, e.Values().FieldName, e.Values().TableName, static_cast<int>(e.Values().RowNumber));
    n = 0;
    for (GridBox& g : pc.GridBoxes()) {
        const AXGridBox& grid = s.grd()(g.vbIndex());
        const std::vector<std::string> fields = common::SplitBars(grid.GetArrayString("FieldName"));
        const std::vector<std::string> rows = common::SplitBars(grid.GetArrayString("RowNum"));
        ++n;
        for (std::size_t k = 1; k < fields.size(); ++k)
            entries->push_back({Label("grd", n), fields[k], grid.GridName, k < rows.size() ? rows[k] : std::string()});
    }
    const int labels = pc.LabelBoxes().Count();
    for (int i = 1; i <= labels; ++i)
        entries->push_back({Label("lab", i), {}, {}, {}});
    pages_.push_back(std::move(entries));
}

std::shared_ptr<const DataObjectArrays::PageEntries> DataObjectArrays::ReadStoredPage(const std::string& compressedText,
                                                                                     long decompressedSize) {
    auto made = std::make_shared<PageEntries>();
    PageEntries& entries = *made;
    // The same reading of the page serves the field and table readings of the same compile.
    const std::shared_ptr<const StoredPageElements> page = StoredElements(compressedText, decompressedSize);
    std::size_t count = 0;
    for (int k = 0; k < kStoredKinds; ++k)
        count += page->elements[k].size();
    entries.reserve(count);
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
    return made;
}

std::vector<DataObjectArrays::Entry> DataObjectArrays::Entries() const {
    std::vector<Entry> all;
    ForEachEntry([&all](const Entry& e) { all.push_back(e); });
    return all;
}

bool DataObjectArrays::IsThereARow0(const std::string& table) const {
    bool found = false;
    ForEachEntry([&](const Entry& e) { found = found || (e.table == table && e.row == "0"); });
    return found;
}

std::string DataObjectArrays::FieldsThatAre0and1() const {
    // The parent tables once, so that a design of many child rows costs one pass, not one per row.
    std::unordered_set<std::string> parents;
    ForEachEntry([&parents](const Entry& e) {
        if (e.row == "0")
            parents.insert(e.table);
    });
    std::string result;
    std::vector<std::string> listed;
    ForEachEntry([&](const Entry& e) {
        if (e.field.empty() || common::Val(e.row) <= 0 || !parents.count(e.table))
            return;
        // Whole names: ORD is its own table even when XORD is listed already.
        if (std::find(listed.begin(), listed.end(), e.table) != listed.end())
            return;
        listed.push_back(e.table);
        result += e.table + "\r\n";
    });
    return result;
}

} // namespace designer
