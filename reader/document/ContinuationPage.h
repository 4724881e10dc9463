#pragma once
// What inserting a continuation page asks of the code around the document: the pass that moves the
// new page's rows behind those of the other pages, and the main window's page navigation.
#include <functional>

namespace reader {

class ActiveDocument;

class RowRenumbering {
public:
    virtual ~RowRenumbering() = default;
    // Renumbers the child-table rows of the page now shown and the references to them in its push
    // buttons' command lists.
    virtual void RenumberRows(ActiveDocument& document) = 0;
};

struct ContinuationPageRequest {
    int pressedButton = 0;          // control index of the push button that asked; it leaves its page
    bool returnToStartPage = false; // show the start page again once the copy is renumbered
    RowRenumbering* renumbering = nullptr;
    std::function<void(int page)> navigate; // the main window's navigation, which may refuse
};

} // namespace reader
