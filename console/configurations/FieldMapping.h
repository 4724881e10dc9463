#pragma once
// The form side and the target side of a configuration's FormDatabaseMatch rows: the field catalogue
// read from the form document, its comparison with the stored rows and their rebuild, and the links of
// Page 3. Every value is bound; the multi-row writes are one transaction each.
#include <string>
#include <vector>

namespace console {

struct CatalogueEntry {
    std::string name, table, row, type, width;
};
// The fields of a form document in the reader's order, then the four system fields of each table.
using Catalogue = std::vector<CatalogueEntry>;

// The document's fields; an empty catalogue when the path does not end in "kwf".
// `formPassword` opens a form saved protected.
Catalogue ReadFormFields(const std::string& path, const std::string& formPassword = {});
// The four system fields of a form table, as the catalogue lists them.
std::vector<CatalogueEntry> SystemFields(const std::string& table);
// The row and the parent flag a catalogue entry is stored with: a child table's rows keep their row
// numbers, and its system fields (names beginning "sw_") belong to its row 1.
struct StoredRow {
    int formRow;
    bool isParent;
};
std::vector<StoredRow> StoredRows(const Catalogue& catalogue);

// True when the stored rows of the configuration differ from the catalogue in any field, type, table or row.
bool HasMappingChanged(long configId, const Catalogue& catalogue);
// Replaces the configuration's rows with the catalogue's, in catalogue order (so ID order is catalogue order).
void MapFields(long configId, const Catalogue& catalogue);
// Removes a configuration with its field rows and its return scripts (the returns, their steps,
// conditions and actions); its template, target tables and merge maps stay. One transaction.
void DeleteConfiguration(long configId);

struct MatchRow {
    long id = 0;
    std::string formTable, formField, formType, formWidth;
    int formRow = 0;
    bool isParent = false;
    std::string dbTable, dbField, dbType;
    bool isMatched = false;
};
// Every row of the configuration in ID order.
std::vector<MatchRow> MatchRows(long configId);
// The sections (form tables) of the configuration, each once, by name.
std::vector<std::string> FormSections(long configId);
// The rows Page 3 shows for a section: FormRow 0 or 1, by field name.
std::vector<MatchRow> SectionRows(long configId, const std::string& section);
// The linked rows of a section whose target table is `dbTable`, in ID order.
std::vector<MatchRow> LinkedRows(long configId, const std::string& section, const std::string& dbTable);
// Links the section's field (row 0 or 1) to the column of its name in the table of the section's name;
// false when the section holds no such field.
bool LinkField(long configId, const std::string& section, const std::string& field);
// Links every field of the section (rows 0 and 1) in one transaction.
void AutoLink(long configId, const std::string& section);
// Links rows already read (a section's, as SectionRows gives them), to the table `dbTable` where one is
// named, else to the table of each row's section name.
void AutoLink(const std::vector<MatchRow>& rows, const std::string& dbTable = {});
void UnlinkField(long id);
// The width of a text column for the row: "150" when none (null or 0) is stored, "" when there is no row.
std::string GetFieldWidth(long id);
// The same for a row already read.
std::string ColumnWidth(const MatchRow& row);

} // namespace console
