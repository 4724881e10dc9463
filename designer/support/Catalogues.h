#pragma once
// The document's field and table catalogues: every page's data fields ("NAME (row)") and tables, the
// page being edited read from its live controls, the other pages from their stored text. The readings
// leave notes on missing names behind for the compile checks and the validation report.
#include <string>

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

// Stored pages are read once while their bytes stay the same; this lets the readings go, as when the
// document closes.
void ForgetStoredReadings();
std::string GetCurrentPageTables(ActiveDocument& document);

} // namespace designer
