#pragma once
// Filling the shown page from field values that come from elsewhere: another form document, another
// page of the open document, or a web service's reply. Every source first becomes the import lists
// (five parallel columns); the fill step then copies the matching values into the shown page.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace reader {

class ActiveDocument;

// The five columns of collected values. While they are built each column is a "|"-terminated text;
// Split() turns them into entries and the lookup tables. Lookups take the first matching entry.
class ImportLists {
public:
    std::string FieldList, TableList, RowList, TypeList, ValueList;

    // Appends one entry to each column text.
    void Append(const std::string& field, const std::string& table, const std::string& row,
                const std::string& type, const std::string& value);
    // Splits the column texts into entries and indexes them; a shorter column reads as empty there.
    void Split();
    void Clear();
    bool Empty() const { return FieldList.empty() && ValueList.empty(); }

    // Field and table compared ignoring case, the row as a number.
    bool IsInImport(const std::string& field, const std::string& table, int row) const;
    std::string GetImportValue(const std::string& field, const std::string& table, int row) const;
    // The field compared exactly, tables ignored; nullopt when no entry matches.
    std::optional<std::string> ValueByFieldAndRow(const std::string& field, int row) const;
    // True when `name` is one whole entry of the table column (exact case).
    bool IsImportTable(const std::string& name) const;

    // The entries by position (after Split).
    const std::vector<std::string>& Fields() const { return fields_; }
    const std::vector<std::string>& Values() const { return values_; }

private:
    std::vector<std::string> fields_, tables_, rows_, types_, values_;
    std::unordered_map<std::string, std::size_t> byFieldTableRow_, byFieldRow_, tables_index_;
};

// Appends the entries of one page text (plain, not compressed) of page `pageNumber`: drop-down boxes,
// check boxes, text boxes, then grid cells, each kind by block number until the first missing one.
void CollectPageText(int pageNumber, const std::string& pageText, ImportLists& lists);

// A value from outside with every "<" that would open a tag or a group marker turned into "(".
std::string DefuseTagStarts(const std::string& value, bool* changed = nullptr);

class modImport {
public:
    // `dialogFile` is the Open dialog's file name, kept by its owner from one import to the next; without
    // one the dialog proposes the file of its last use by this object only.
    explicit modImport(ActiveDocument& doc, std::string* dialogFile = nullptr)
        : doc_(doc), dialogFile_(dialogFile ? dialogFile : &ownDialogFile_) {}
    modImport(const modImport&) = delete;
    modImport& operator=(const modImport&) = delete;

    ImportLists& Lists() { return lists_; }

    // Edit > Import Another Form's Data: asks for the file, proposing the one chosen last; false on
    // Cancel or failure.
    bool OpenImportDocument();
    // Resolves `path` ([SysPath] is the data folder, a bare name lies beside the open document) and reads
    // that document into the lists. With `confined` (a button's import) the file must lie in the data
    // folder, the documents folder or the open document's folder, and be a copy of the open form: the
    // same GUID or the same workflow. False, after "File Not Found", when there is no such file, and
    // after its own message when the file is another form's.
    bool ExtractFormData(const std::string& path, bool confined = false);
    // The path ExtractFormData would read; empty when it does not lie where `confined` allows.
    std::string ResolveImportPath(const std::string& path, bool confined);
    // Copies matching values into the shown page, clears the lists and marks the page changed.
    void FillPageFromImport();

    // The commands around the steps: each ends with the fill step, whatever its reading step found.
    // Edit > Import Another Form's Data; nothing is filled when the Open dialog is cancelled.
    void MenuPopulate();
    // A button naming the document to import: what it read, for the question before a later send.
    struct ButtonImport {
        std::string file;     // the file whose values were read; empty when none was
        bool refused = false; // the file is another form's
    };
    ButtonImport ImportSpecificFormData(const std::string& parameter);
    // A button naming a web service; `fetch` gets the address with the system tokens replaced and
    // gives the reply's text.
    void FillPageFromWebService(const std::string& parameter,
                                const std::function<std::string(const std::string&)>& fetch);

    // Page exchange: "page^source~target^..." with references Name(row).
    void ExportToPage(const std::string& parameter);
    void ImportFromPage(const std::string& parameter);
    // Reads a web-service reply into the lists; false (after its message) when the reply is empty or has
    // no "|". The fill step follows separately.
    bool ImportWebReply(const std::string& reply);

private:
    std::string ReadImportDocument(const std::string& path);
    bool IsCopyOfThisForm(const std::string& header) const;
    bool ReadImportHeader(std::string& text, std::string& pageSizes);
    void ExportPairToPage(const std::string& pair, std::string& pageText);
    void ImportPairFromPage(const std::string& pair);
    int StoredPageNumber(const std::string& parameter) const;
    void Log(const std::string& line);

    ActiveDocument& doc_;
    ImportLists lists_;
    std::string ownDialogFile_;
    std::string* dialogFile_; // the Open dialog proposes the file of its last use
    bool refused_ = false;    // the last ExtractFormData met another form's file
    std::string lastRead_;    // the file the last ExtractFormData read
};

// A reference Name(row): the name part and the row, -1 when there is none or it is not a number.
struct FieldReference {
    std::string name;
    int row = -1;
};
FieldReference ParseReference(const std::string& reference);

} // namespace reader
