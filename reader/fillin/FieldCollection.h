#pragma once
// Every data field of the open document with its value, table and row: the shown page from its live
// controls, every other page from its stored text. Text boxes, drop-down boxes and check boxes only.
#include <QString>
#include <QStringList>
#include <string>

namespace reader {

class ActiveDocument;
class ActivePage;

// Parallel lists; entry i of each belongs to the same control.
struct CollectedFields {
    QStringList FieldNames, FieldValues, TableNames, RowNumbers;
    void Append(const QString& name, const QString& value, const QString& table, const QString& row);
};

// True when the page-text block's IsRepeatingField is a truth equal to `repeating`: "1", "-1", "True" and
// any other number but 0 say yes, "0" and "False" no. A flag that is no truth value at all (missing
// included) belongs to neither kind.
bool IsRepeatingFieldBlock(const std::string& block, bool repeating);

// The fields whose repeating flag is `repeating`, page by page. Live controls give their texts as they
// stand and bare row numbers, a control without a field name included; stored pages give trimmed
// texts and rows as " (n)", and skip blocks without a field name. Throws common::PageDataError for a
// stored page that cannot be inflated.
void CollectDocumentFields(ActiveDocument& document, bool repeating, CollectedFields& out);
void CollectCurrentPageFields(ActivePage& page, bool repeating, CollectedFields& out);
void CollectStoredPageFields(const std::string& pageText, bool repeating, CollectedFields& out);

} // namespace reader
