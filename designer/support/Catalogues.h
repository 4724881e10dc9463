#pragma once
// The document's field and table catalogues: every page's data fields ("NAME (row)") and tables, the
// page being edited read from its live controls, the other pages from their stored text. The readings
// leave notes on missing names behind for the compile checks and the validation report.
#include "common/page/TagIndex.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace designer {

class ActiveDocument;

// What the last document-wide readings found missing, and the field and table lists they gathered.
struct CatalogueNotes {
    std::string MissingFieldNotes;
    std::string FieldSec508List;
    std::string MissingTableNotes;
    std::string DocumentTableList;
};
CatalogueNotes& Catalogue();

// A stored page's CONTROLS text with its tags and its elements' tags found. While a
// StoredPageReading lives, each stored page is inflated and indexed once and kept for every later
// reading (a compile reads every page several times).
struct StoredPageIndex {
    std::string text; // the page text that `controls` reads from
    std::unique_ptr<common::page::TagIndex> controls;
    // The texts of the elements "<prefix>1", "<prefix>2", ... up to the first that is missing or empty.
    std::vector<std::string_view> ElementTexts(const std::string& prefix) const;
    // The values of `names` (at most four) in each of the same elements, as ReadElementValues reads
    // them; read once for every reading that asks for the same names.
    using Values = std::array<std::string_view, 4>;
    const std::vector<Values>& ElementValues(const std::string& prefix, std::span<const std::string_view> names);

private:
    std::unordered_map<std::string, std::vector<Values>> values_;
};
// The values the readings of a compile take from a data box and from a grid, in this order, so that
// the element values they share are read once.
inline constexpr std::string_view kBoxValues[] = {"FieldName", "RowNumber", "Sec508Refs", "TableName"};
inline constexpr std::string_view kGridValues[] = {"CellFieldNames", "CellRowNums", "GridName", "CellTableNames"};
// Reads `names.size()` values of an element's text into `values`, each as an index of the element
// would read it, without building one unless the element is of an odd shape.
void ReadElementValues(std::string_view element, std::span<const std::string_view> names, std::string_view* values);
// Throws common::PageDataError for a page that does not inflate.
std::shared_ptr<StoredPageIndex> StoredIndex(const std::string& compressedText, long decompressedSize);
class StoredPageReading {
public:
    StoredPageReading();
    ~StoredPageReading();
    StoredPageReading(const StoredPageReading&) = delete;
    StoredPageReading& operator=(const StoredPageReading&) = delete;
};

// "|" + page list for every page; with a non-empty report flag, the report form: a heading per page
// and every "|" turned into TAB CR LF. Empties MissingFieldNotes and FieldSec508List first.
std::string GetDocumentFields(ActiveDocument& document, const std::string& report = {});
// One stored page's entries "NAME (row)|". Throws common::PageDataError for a damaged page.
std::string GetStoredPageFields(int pageNumber, const std::string& compressedText, long decompressedSize);
// The page being edited, read from its controls.
std::string GetCurrentPageFields(ActiveDocument& document);

// "|" + each page's distinct tables, each followed by "|". Empties and rebuilds MissingTableNotes and
// DocumentTableList.
std::string GetDocumentTables(ActiveDocument& document);
std::string GetStoredPageTables(int pageNumber, const std::string& compressedText, long decompressedSize);

// The fields and tables of a stored page are kept while its bytes stay the same; this lets them go, as
// when the document closes.
void ForgetStoredReadings();
// How many stored pages have a reading kept.
std::size_t StoredReadingsKept();
std::string GetCurrentPageTables(ActiveDocument& document);

// Label texts: each "text|", empty texts left out; with a non-empty report flag the report form.
std::string GetDocumentLabels(ActiveDocument& document, const std::string& report = {});
std::string GetStoredPageLabels(const std::string& compressedText, long decompressedSize);
std::string GetCurrentPageLabels(ActiveDocument& document);

// Label references: "LabelBox (n)|" for every label, whatever its text.
std::string GetDocumentLabelRefs(ActiveDocument& document);
std::string GetStoredPageLabelRefs(const std::string& compressedText, long decompressedSize);
std::string GetCurrentPageLabelRefs(ActiveDocument& document);

// Push-button formulas: "PushButton (n)~" + formula + "|"; on the page being edited only buttons
// that have a formula.
std::string GetDocumentFormulas(ActiveDocument& document);
std::string GetStoredPageFormulas(const std::string& compressedText, long decompressedSize);
std::string GetCurrentPageFormulas(ActiveDocument& document);

} // namespace designer
