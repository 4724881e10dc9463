#pragma once
// A flat catalogue of every data item of the design over all pages: one entry per drop-down, text and
// check box, grid cell and label, with its control label, field, table and row in parallel lists.
// The page being edited is read from its live controls, the others from the page store.
#include <string>
#include <vector>

namespace designer {

class ActiveDocument;

class DataObjectArrays {
public:
    struct Entry {
        std::string control, field, table, row;
    };

    // Reads every page once; a stored page whose bytes are unchanged since an earlier loading gives the
    // entries read then. A damaged stored page throws common::PageDataError.
    void LoadArrays(ActiveDocument& document);
    // The tables with a named field at a row above 0 and an entry at row 0, each followed by CR LF.
    std::string FieldsThatAre0and1() const;
    // True when some entry has exactly this table and the row text "0".
    bool IsThereARow0(const std::string& table) const;

    const std::vector<Entry>& Entries() const { return entries_; }

private:
    void LoadCurrentPage(ActiveDocument& document);
    // A stored page's entries, numbered within the page, so that they hold while its bytes do.
    static std::vector<Entry> ReadStoredPage(const std::string& compressedText, long decompressedSize);

    std::vector<Entry> entries_;
};

} // namespace designer
