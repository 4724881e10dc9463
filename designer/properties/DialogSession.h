#pragma once
// What the dialogs of this folder take from the rest of the designer: the open document (and with it
// the page being edited) and the canvas's selection tests. The shell fills it in once;
// until the canvas is there the selection tests are callbacks.
#include "designer/document/ActiveDocument.h"

#include <functional>
#include <string>

namespace designer {

class ActivePage;

// The canvas's press-like selection of one element by its control index; each returns false on failure.
struct FieldSelection {
    std::function<bool(int index)> DropDownBoxTest;
    std::function<bool(int index, float x, float y)> TextBoxTest;
    std::function<bool(int index)> CheckBoxTest;
    std::function<bool(int index)> GridBoxTest;
};

struct DialogSession {
    ActiveDocument* document = nullptr;
    FieldSelection select;
};

void SetDialogSession(DialogSession session);
DialogSession& CurrentDialogSession();
// The page being edited; throws std::runtime_error when no document is open.
ActivePage& DialogPage();
ActiveDocument& DialogDocument();

} // namespace designer
