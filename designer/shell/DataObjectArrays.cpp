#include "designer/shell/DataObjectArrays.h"

#include "designer/elements/ActivePage.h"
#include "designer/support/Catalogues.h"
#include "designer/support/KeptPages.h"

#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_set>

namespace designer {

namespace {

namespace pg = common::page;

// "<array> (<n>)", made in one string: a design has one per data item.
std::string Label(std::string_view array, int n) {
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

std::string_view ArrayOf(pg::Kind kind) {
    return pg::Facts(kind).array;
}

using Entry = DataObjectArrays::Entry;
using StoredValues = std::vector<StoredPageElements::Values>;

// A stored page's entries of one kind, in the kind's own way: one per box, whatever its field name;
// one per grid cell, with the cell's table and row; one per label, naming nothing.
void StoredBoxes(std::vector<Entry>& entries, pg::Kind kind, const StoredValues& boxes) {
    int n = 0;
    for (const StoredPageElements::Values& v : boxes)
        entries.push_back({Label(ArrayOf(kind), ++n), Trimmed(v[0]), Trimmed(v[3]), common::Trim(v[1])});
}
void StoredCells(std::vector<Entry>& entries, pg::Kind kind, const StoredValues& grids) {
    int n = 0;
    for (const StoredPageElements::Values& v : grids) {
        ++n;
        const std::vector<std::string> fields = common::SplitBars(std::string(v[0]));
        const std::vector<std::string> tables = common::SplitBars(std::string(v[3]));
        const std::vector<std::string> rows = common::SplitBars(std::string(v[1]));
        for (std::size_t k = 1; k < fields.size(); ++k)
            entries.push_back({Label(ArrayOf(kind), n), fields[k],
                               k < tables.size() ? tables[k] : std::string(),
                               k < rows.size() ? rows[k] : std::string()});
    }
}
void StoredLabels(std::vector<Entry>& entries, pg::Kind kind, const StoredValues& labels) {
    for (int i = 1; i <= static_cast<int>(labels.size()); ++i)
        entries.push_back({Label(ArrayOf(kind), i), {}, {}, {}});
}

// A stored page's entries come kind by kind, in the order of the kinds' words.
struct StoredStep {
    pg::Kind kind;
    void (*add)(std::vector<Entry>&, pg::Kind, const StoredValues&);
};
constexpr StoredStep kStoredSteps[] = {
    {pg::Kind::CheckBox, StoredBoxes},
    {pg::Kind::DropDownBox, StoredBoxes},
    {pg::Kind::GridBox, StoredCells},
    {pg::Kind::LabelBox, StoredLabels},
    {pg::Kind::TextBox, StoredBoxes},
};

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
    auto entries = std::make_shared<PageEntries>();
    // The page being edited lists only the boxes that name a field; a grid's cells take its name as table.
    pc.EachOwnField([&entries](pg::Kind kind, int n, const auto& v) {
        if (!v.FieldName.empty())
            entries->push_back({Label(ArrayOf(kind), n), v.FieldName, v.TableName,
                                std::to_string(static_cast<int>(v.RowNumber))});
    });
    int n = 0;
    for (GridBox& g : pc.GridBoxes()) {
        // The grid's cells keep their lists in its values as they change.
        const common::page::GridBoxValues& grid = g.Values();
        const std::vector<std::string> fields = common::SplitBars(grid.CellFieldNames);
        const std::vector<std::string> rows = common::SplitBars(grid.CellRowNums);
        ++n;
        for (std::size_t k = 1; k < fields.size(); ++k)
            entries->push_back({Label(ArrayOf(pg::Kind::GridBox), n), fields[k], grid.GridName,
                                k < rows.size() ? rows[k] : std::string()});
    }
    const int labels = pc.LabelBoxes().Count();
    for (int i = 1; i <= labels; ++i)
        entries->push_back({Label(ArrayOf(pg::Kind::LabelBox), i), {}, {}, {}});
    pages_.push_back(std::move(entries));
}

std::shared_ptr<const DataObjectArrays::PageEntries> DataObjectArrays::ReadStoredPage(const std::string& compressedText,
                                                                                     long decompressedSize) {
    auto made = std::make_shared<PageEntries>();
    PageEntries& entries = *made;
    // The same reading of the page serves the field and table readings of the same compile.
    const std::shared_ptr<const StoredPageElements> page = StoredElements(compressedText, decompressedSize);
    std::size_t count = 0;
    for (const std::vector<StoredPageElements::Values>& elements : page->elements)
        count += elements.size();
    entries.reserve(count);
    for (const StoredStep& step : kStoredSteps)
        step.add(entries, step.kind, page->Of(step.kind));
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
