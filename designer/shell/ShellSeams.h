#pragma once
// Where the shell reaches outside itself: other programs it starts, files and web pages it hands to
// the desktop, and the Document Properties dialog. Each has a working default; tests replace them.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace designer {

class ActiveDocument;

// Starts a program by path with an argument list, detached; false when it could not be started.
using ProcessStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetProcessStarter(ProcessStarter starter);
bool StartProgram(const QString& program, const QStringList& arguments);

// Hands a file or web address to the desktop (the program registered for it).
using UrlOpener = std::function<void(const QString& fileOrUrl)>;
void SetUrlOpener(UrlOpener opener);
void OpenWithDesktop(const QString& fileOrUrl);

// The Document Properties dialog. For a new document (`isNew`) it fills in the header fields, sets
// PathOfDocument and inserts the first page, and returns true on OK; for an open one it edits its
// header fields.
using DocumentPropertiesDialog = std::function<bool(ActiveDocument& document, bool isNew)>;
bool ShowDocumentProperties(ActiveDocument& document, bool isNew);

// What the Edit menu asks of the selection set. The main window calls its own document's selection;
// commands installed here take its place (tests), and installing commands with no entry gives the
// window's own back. Unset entries of installed commands do nothing.
struct SelectionCommands {
    std::function<int()> count;
    // Clears every copy mark, then writes the selected elements to copy.xml.
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> selectAll;
    std::function<void(const std::string& array)> selectSome;
    std::function<void()> alignHorizontal, alignVertical;
    std::function<void()> setTabs, setRowsNumbersInColumn, labelFieldName;
    // Releases the selection: handles go, the path box shows the document again.
    std::function<void()> release;
};
void SetSelectionCommands(SelectionCommands commands);
SelectionCommands& Selection();
bool SelectionCommandsInstalled();

} // namespace designer
