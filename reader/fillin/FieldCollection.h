#pragma once
// Every data field of the open document with its value, table and row: text boxes, drop-down boxes
// and check boxes, every page but the shown one read from its stored text.
#include <QString>

#include <string_view>
#include <vector>

namespace reader {

class ActiveDocument;
class ActivePage;

struct DocumentField {
    QString name{}, value{}, table{}, row{};
};

// How the shown page gives its fields. The commands that fill a web address or check the fields read
// its live controls as they stand: their texts untrimmed and their bare row numbers, a control without
// a field name included, in control index order. A return reads the page text its elements write
// now, as every stored page is read.
enum class ShownPage { Controls, Written };

// The fields whose repeating flag is `repeating`, page by page. A page text gives the entries with a
// field name, drop-down boxes, then check boxes, then text boxes; its names, values and tables trimmed
// of spaces, a check box's value as stored ("-1" or "0"), rows as " (n)". The flag is a truth: "1",
// "-1", "True" and any other number but 0 say yes, "0" and "False" no; a flag that is no truth value
// at all (missing included) belongs to neither kind. Throws common::PageDataError for a stored page
// that cannot be inflated.
std::vector<DocumentField> CollectDocumentFields(ActiveDocument& document, bool repeating, ShownPage shown);
void CollectCurrentPageFields(ActivePage& page, bool repeating, std::vector<DocumentField>& out);
void CollectStoredPageFields(std::string_view pageText, bool repeating, std::vector<DocumentField>& out);

} // namespace reader
