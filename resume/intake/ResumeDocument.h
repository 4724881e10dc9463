#pragma once
// One returned resume as the intake reads it: the decrypted body, the values of its header and the
// fields of its pages. Cleared before every document, so nothing of one resume reaches the next.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resume {

// One field of a page: column name, table, type code, row number and filled-in value.
struct Field {
    std::string name, table, type, row, value;
};

struct ResumeDocument {
    std::string text; // the file text, then the decrypted body
    std::string returnerId;
    std::string pageSizes;
    std::string databaseName;
    std::vector<Field> fields;
    // Why the resume cannot be taken in; empty while it can.
    std::string failure;

    bool Readable() const { return failure.empty(); }
    // The lists as "|"-terminated texts, entry k of each belonging to field k.
    std::string TableNameList() const;
    std::string RowNumberList() const;
};

// Asks for the document password after a failed decryption; std::nullopt when the user cancels.
using PasswordPrompt = std::function<std::optional<std::string>()>;
// The masked question through the dialog seam.
std::optional<std::string> AskDocumentPassword();

// The whole reading: the body, the header and the pages; the document is cleared first. password is
// the intake's document password; a password typed at the prompt is used for this document only.
void ReadResumeDocument(ResumeDocument& doc, const std::string& path, const std::string& password,
                        const PasswordPrompt& prompt = AskDocumentPassword);
void GetWholeDocument(ResumeDocument& doc, const std::string& path, const std::string& password,
                      const PasswordPrompt& prompt);
void LoadDocHeaderData(ResumeDocument& doc, const std::string& password);
// Empties the fields and reads every page that the size list covers.
void SplitPages(ResumeDocument& doc);
void ParsePageControls(ResumeDocument& doc, int page, std::string_view compressedText, long pageSize);
// The first non-blank table whose row reads as 0; else the database name; empty when a row entry
// before the match is no number.
std::string GetPrimaryTable(const std::string& tables, const std::string& rows,
                            const std::string& databaseName);

} // namespace resume
