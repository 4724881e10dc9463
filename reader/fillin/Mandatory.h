#pragma once
// The check that every mandatory field of the document holds a value before it is saved or returned.
#include <QString>
#include <string>

namespace reader {

class ActiveDocument;
class ActivePage;

// The missing entries of one page, each "Name (row)|": drop-down boxes, then text boxes, then audio
// signatures (whose entries have an empty row).
QString MandatoryOnCurrentPage(ActivePage& page);
QString MandatoryOnStoredPage(const std::string& pageText);
// "|" and the page's entries for every page of the document, in page order.
QString MandatoryCheck(ActiveDocument& document);
// True when every collected entry has a value somewhere in the document; otherwise shows the
// "Cannot send" warning listing the entries and answers false. A failure while collecting or looking up
// is logged and also answers false, so nothing incomplete is saved or sent on an error.
bool EnforceAllMandatoryFields(ActiveDocument& document);

} // namespace reader
