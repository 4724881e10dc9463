#pragma once
// What the field controls and the element collections need of the open document and the shown page:
// the zoom factor, the lock, the changed flags, the status line (the main window's title) and the
// control that gets the focus first. The page surface is handed one when it is made and hands it to its
// controls and element collections; the document model fills it in; tests set it directly.
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace reader {

struct Session {
    float SizeFactor = 1.0f;
    bool IsLocked = false;
    QString DocumentName; // shown in the title with the page number
    int CurrentPageNumber = 0;
    QString Title; // the status line as last written
    // The main window's hidden staging box for the touch keypad: its text mirrors the current text or
    // drop-down field, its "Tag" property holds that field's index.
    QPointer<QLineEdit> txtStaging;

    std::function<void()> markPageDirty;     // ActivePage.IsDirty = True (sets the document's too)
    std::function<void()> markDocumentDirty; // ActiveDocument.IsDirty = True
    std::function<void(const QString&)> titleChanged;
    std::function<void(const QString&)> hintShown; // the main window's status line
    std::function<void(QWidget*)> defaultControlChanged;
    std::function<int()> returnNumber;                 // ActiveDocument.ReturnNumber
    std::function<void(bool)> lockDocument;            // ActiveDocument.IsLocked = the flag
    std::function<void(const std::string&)> writeLog; // a line of the session log

    void SetTitle(const QString& text);
    void ResetTitleToPage(); // document name, " -- Page " and the page number
    // A field's hint or refusal: in the status line and, given the field, in a tip at it, while the
    // caption keeps the document's name. `Title` holds it as last written.
    void Hint(const QString& text, QWidget* field = nullptr);
    // True, and the lock's reason given as a hint at `field`, when the document takes no change.
    bool RefusedAsLocked(QWidget* field);
    // A key typed: the last hint goes, and the caption names the document (the product without one).
    void ClearHint();
    void PageDirty();
    void DocumentDirty();
    void SetDefaultControl(QWidget* control);
    void Log(const std::string& line);
};

// The title that clears a field's hint: the product caption.
inline const char* kProductCaption = "Velmora Veruz -- Tarvelle";

} // namespace reader
