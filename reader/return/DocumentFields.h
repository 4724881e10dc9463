#pragma once
// The field names and values of every page of the open document, as the web commands send them.
#include <string>
#include <vector>

namespace reader {

class ActiveDocument;

struct DocumentField {
    std::string name, value;
};

// Text boxes, drop-down boxes and check boxes with a field name, page by page (drop-down boxes, then
// check boxes, then text boxes of each page), the shown page as it stands now. `repeating` picks the
// repeating fields, otherwise the others. Names and values are trimmed; a check box gives its value
// ("-1" or "0"). Throws common::PageDataError for a page that cannot be inflated.
std::vector<DocumentField> CollectDocumentFields(ActiveDocument& doc, bool repeating);

} // namespace reader
