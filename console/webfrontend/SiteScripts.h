#pragma once
// The server scripts of a generated site, built as text from the configuration's mapping in the
// workflow database and from the fields that the data pages really carry.
#include <string>
#include <vector>

namespace console {
struct MatchRow;
}

namespace console::webfront {

// DataRetrieve.asp: declares a server variable per mapped field and loads the record named by the
// request value "item" (taken as a whole number) and its child rows.
std::string BuildDataRetrieve();
// The same from the configuration's mapping rows, read by the caller (MatchRows).
std::string BuildDataRetrieve(const std::vector<MatchRow>& mapping);

// The templates the update script is made of.
struct UpdateTemplates {
    std::string firstOpening; // opens the first parent table's row
    std::string otherOpening; // opens a new row of any other table
    std::string afterParent;  // stores the first parent table's row
};
// DataUpdate.asp. A field gets an assignment only when an entry of `fieldList` names exactly it; the
// entries of `checkBoxList` are check boxes. `deleteStar` goes between DELETE and FROM.
std::string BuildDataUpdate(const std::string& fieldList, const std::string& checkBoxList,
                            const std::string& deleteStar, const UpdateTemplates& templates);
std::string BuildDataUpdate(const std::string& fieldList, const std::string& checkBoxList,
                            const std::string& deleteStar, const UpdateTemplates& templates,
                            const std::vector<MatchRow>& mapping);

// The record label of the list page from the five label boxes (field, separator, field, separator,
// field) and the parent table.
std::string NavIndexExpression(const std::string& f0, const std::string& s0, const std::string& f1,
                               const std::string& s1, const std::string& f2, const std::string& parentTable);

// A field entry "table_xqx_field_xqx_row" split into its three parts; false when it has fewer.
struct FieldEntry {
    std::string table, field, row;
};
std::vector<FieldEntry> SplitFieldList(const std::string& list);

// A field name of the form's own system columns.
bool IsSystemField(const std::string& name);

} // namespace console::webfront
