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
    // forBackup true: keeps an undo snapshot. A failure is reported, never thrown; only a store that
    // worked makes the page clean.
    virtual void PageSave(bool forBackup) = 0;
    // Stores the page when it is dirty; false when it still is, the store having failed and said so.
    bool StoreIfDirty() {
        if (IsDirty())
            PageSave(false);
        return !IsDirty();
    }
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

// A page that is never shown, for work on the stored pages alone (compiling a document without a
// window): it holds nothing and reports a white page of 768 by 1024 pixels.
class StoredPageView : public PageView {
public:
    bool IsDirty() const override { return false; }
    void SetIsDirty(bool) override {}
    void PageSave(bool) override {}
    void Retrieve(int, const std::string&, const std::string&) override {}
    bool IsAddPage() const override { return false; }
    long Width() const override { return 768; }
    long Height() const override { return 1024; }
    long BackColor() const override { return 16777215; }
    void ClearPage() override {}
    void SetLastUndo(int) override {}
};

} // namespace designer
