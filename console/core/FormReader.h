#pragma once
// Reads a form document only to learn its fields: the body under the suite's form-document key, the
// page sizes of its header, and one entry per field of every page, kept in a structure; the "|"-lists
// that the pages use are made from it.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct DocumentField {
    std::string name, table, row, type, width;
};

struct FormReaderState {
    std::string DocumentText;
    std::string PageSizeList;
    // The form password handed to the last GetWholeDocument; the header's check of that read uses it.
    std::string FormPassword;
    // Appended by every read; a caller that wants one document's fields alone clears them first.
    std::vector<DocumentField> Fields;
};
extern FormReaderState Reader;

// `formPassword` is the password of a form saved protected (the configuration's form password); without
// it such a form is refused.
void GetWholeDocument(const std::string& pathAndFile, const std::string& formPassword = {});
// A form of protection level 2 that the password given to GetWholeDocument does not open; the box that
// says so has been shown, and the reader holds nothing of the form.
struct FormRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws std::runtime_error when the protection level is no number (as after a refused read). A form
// of protection level 2 is read only when the password given to GetWholeDocument matches its own:
// without a password it says "You need a password.", with another one that the password does not open
// it, and throws FormRefused.
void LoadDocHeaderData();
// Throws std::runtime_error when a page's size entry is missing or no number.
void ReadDocumentPages();
void ReadPageControls(int pageNumber, std::string_view compressedText, long pageSize);
void ClearFieldLists();

// The five lists: every entry followed by "|". A field whose entries hold a "|" is left out of all five,
// so entry k of every list still belongs to the same field.
std::string FieldNameList();
std::string TableNameList();
std::string RowNumberList();
std::string FieldTypeList();
std::string FieldWidthList();

} // namespace console
