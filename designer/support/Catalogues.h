#pragma once
// The document's field and table catalogues: every page's data fields ("NAME (row)") and tables, the
// page being edited read from its live controls, the other pages from their stored text. The readings
// leave notes on missing names behind for the compile checks and the validation report.
#include "common/page/Kinds.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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

// What the readings take from a stored page's CONTROLS block: of each kind they read, the entries
// from 1 up to the first that is missing or empty, each with its values in this order: a drop-down,
// check or text box its FieldName, RowNumber, Sec508Refs and TableName; a grid its CellFieldNames,
// CellRowNums, GridName and CellTableNames; a label its Text; a push button its Formula.
struct StoredPageElements {
    using Values = std::array<std::string_view, 4>;
    StoredPageElements() = default;
    StoredPageElements(const StoredPageElements&) = delete;
    StoredPageElements& operator=(const StoredPageElements&) = delete;

    const std::vector<Values>& Of(common::page::Kind kind) const { return elements[static_cast<std::size_t>(kind)]; }

    std::array<std::vector<Values>, common::page::kKindCount> elements;
    // What the values point into: a copy of the values alone, so that no page text is kept.
    std::string kept;
};
// A stored page's elements. While a StoredPageReading lives, each stored page is inflated and read
// once and kept for every later reading (a compile reads every page several times). Throws common::PageDataError for a page that
// does not inflate.
std::shared_ptr<const StoredPageElements> StoredElements(const std::string& compressedText, long decompressedSize);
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
