#pragma once
// The page object as the document drives it: the one page shown on the design surface. Its page
// text and element handling live with the page model; the document only stores, rebuilds, clears and
// asks it these few things.
#include <string>

namespace designer {

class PageView {
public:
    virtual ~PageView() = default;

    virtual bool IsDirty() const = 0;
    // Marks the page modified (and with it the document) or clean.
    virtual void SetIsDirty(bool dirty) = 0;
    // forBackup false: stores the page text, compressed, into the page store at the current page;
    // forBackup true: keeps an undo snapshot.
    virtual void PageSave(bool forBackup) = 0;
    // Rebuilds the page from the page store (or from `filePath` when given).
    virtual void Retrieve(int pageNumber, const std::string& filePath, const std::string& pasteFlag) = 0;
    virtual bool IsAddPage() const = 0;
    virtual long Width() const = 0;
    virtual long Height() const = 0;
    virtual long BackColor() const = 0;
    // Selects and deletes every element, empties the background image and its file, removes the
    // surface's picture. Size, colour, title, references and add-page flag stay.
    virtual void ClearPage() = 0;
    virtual void SetLastUndo(int value) = 0;
};

} // namespace designer
