#pragma once
// A flat catalogue of every data item of the design over all pages: one entry per drop-down, text and
// check box, grid cell and label, with its control label, field, table and row in parallel lists.
// The page being edited is read from its live controls, the others from the page store.
#include <memory>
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

    // Every entry, page after page.
    std::vector<Entry> Entries() const;

private:
    using PageEntries = std::vector<Entry>;
    void LoadCurrentPage(ActiveDocument& document);
    // A stored page's entries, numbered within the page, so that they hold while its bytes do.
    static std::shared_ptr<const PageEntries> ReadStoredPage(const std::string& compressedText, long decompressedSize);
    template <class Each> void ForEachEntry(Each each) const {
        for (const std::shared_ptr<const PageEntries>& page : pages_)
            for (const Entry& e : *page)
                each(e);
    }

    // The entries of each page loaded, in page order: a stored page's are shared with the readings kept
    // for it rather than copied, as a long design holds tens of thousands.
    std::vector<std::shared_ptr<const PageEntries>> pages_;
};

} // namespace designer
