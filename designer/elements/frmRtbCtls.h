#pragma once
// The "Rich Text Tools" window: cut, copy and paste of rich text through the clipboard (as RTF text),
// bold, italic and underline of the selection, paragraph alignment, colour, font, and "Delete the
// Control". It works on the rich text box that `target` names (the active element) and keeps its
// toolbar in step with that box's selection.
#include <QWidget>
#include <functional>

class QAction;
class QPushButton;
class QTextEdit;
class QToolBar;

namespace designer {

class RichTextControl;

class frmRtbCtls : public QWidget {
public:
    explicit frmRtbCtls(QWidget* owner = nullptr);

    QToolBar* tbToolbar;
    QPushButton* bttnFonts;
    QPushButton* bttnDelete;

    // The box the commands act on; nullptr when the active element is none.
    std::function<RichTextControl*()> target;
    // Deletes the page's selection (the "Delete the Control" button).
    std::function<void()> deleteSelection;

    // A toolbar button by its key ("Cut", ..., "Bold", ..., "Colors"); nullptr for another key.
    QAction* Button(const QString& key) const;
    // 1 when the button shows pressed, 0 when not.
    int Value(const QString& key) const;

    void tbToolbar_ButtonClick(const QString& key);
    void bttnFonts_Click();
    void bttnDelete_Click();
    // Shows the formatting of the editor's selection: a mixed selection shows its button released.
    void ShowSelection(QTextEdit& editor);
};

} // namespace designer
