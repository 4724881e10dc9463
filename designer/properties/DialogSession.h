#pragma once
// What the dialogs of this folder take from the rest of the designer: the open document (and with it
// the page being edited), the canvas's selection tests, and the help viewer. The shell fills it in once;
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
    // Opens the help topic that [HELP_CONTEXT] of config.ini names under the key.
    std::function<void(const std::string& key)> showHelpTopic;
};

void SetDialogSession(DialogSession session);
DialogSession& CurrentDialogSession();
// The page being edited; throws std::runtime_error when no document is open.
ActivePage& DialogPage();
ActiveDocument& DialogDocument();
// Help for a form's Help button: the key is the form's name.
void ShowDialogHelp(const std::string& key);

} // namespace designer
