#pragma once
// Field references such as Amount(2): a field name and a row (0 the parent row, 1 and above child rows).
// They are read on the shown page from its live controls and on every other page from its stored page
// text, and they find the live control that a command writes into.
#include <QString>
#include <string>

class QWidget;

namespace reader {

class ActiveDocument;
class ActivePage;

// The row between the first "(" and the first ")"; -1 when there is none or it is no number.
int GetRowNumber(const QString& reference);
// The name before the first "(", trimmed.
QString ReferenceName(const QString& reference);

// The value on the shown page: drop-down and text boxes by their trimmed text (an empty one does not
// end the search), check boxes as -1 or 0, then grid cells; empty when nothing matches.
QString GetCurrentPageFieldValue(ActivePage& page, const QString& reference);
// The value inside one stored page's text; empty when the page holds no such field.
QString GetStoredPageFieldValue(const std::string& pageText, const QString& reference);
// The first non-empty value that any page of the document holds for the reference; the shown page is
// read from its controls.
QString GetFieldValue(ActiveDocument& document, const QString& reference);

// The live control a reference names on the shown page: sgn(n) and lab(n) by control index, fields by
// name (any case) and row, a grid by one of its column names; null when none.
QWidget* GetControlObject(ActivePage& page, const QString& reference);
// The first drop-down, text or check box, then grid column, whose name is exactly `fieldName`, in any
// row. A name with a readable row is refused with the "Row number detected." message; null then and
// when nothing matches.
QWidget* GetControlObjectWithoutRow(ActiveDocument& document, const QString& fieldName);

} // namespace reader
