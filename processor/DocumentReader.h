#pragma once
// Reads one returned form document: the head and body (GetWholeDocument), the header
// (LoadDocHeaderData) and every page's input elements (SplitPages, ParsePageControls).
#include "processor/ReturnedDocument.h"

#include <string>
#include <string_view>

namespace processor {

class PasswordList;

// The whole reading of a document: GetWholeDocument, then the header and the pages while the verdict
// is still "processed". Touches nothing but the document, so it may run on a helper thread.
void ReadReturnedDocument(ReturnedDocument& doc, const std::string& path, const PasswordList& passwords);
// Reads and decrypts the file; sets status, text and configuration name. Clears the document first.
void GetWholeDocument(ReturnedDocument& doc, const std::string& path, const PasswordList& passwords);
// Returner id, form id, database name, page sizes; protection level 2 is checked here.
void LoadDocHeaderData(ReturnedDocument& doc, const PasswordList& passwords);
// Empties the fields and reads every page that the size list covers.
void SplitPages(ReturnedDocument& doc);
// Appends the fields of one page (its compressed text and uncompressed size).
void ParsePageControls(ReturnedDocument& doc, int pageNumber, std::string_view compressedText, long pageSize);
// The parent table: the first non-empty table whose row reads as 0; else the database name.
std::string GetPrimaryTable(const std::string& tables, const std::string& rows,
                            const std::string& databaseName);

// Removes CR, LF, TAB and blanks from both ends.
std::string TrimPlus(std::string_view text);

} // namespace processor
