#pragma once
// What the text-reader window asks of the main window: the open document, whether page navigation is
// on, the page moves, the five File commands and the session log. Push buttons and signature fields
// are pressed on the page surface itself, as a press of their own control would.
#include <QString>
#include <string>

namespace reader {

class ActiveDocument;

class TextReaderHost {
public:
    virtual ~TextReaderHost() = default;
    // The open document; none while no document is open.
    virtual ActiveDocument* Document() = 0;
    // False while no document is open and while a page loads (the First-page button is disabled).
    virtual bool NavigationOn() = 0;
    // "first", "previous", "next" or "last"; does nothing at the ends or while a page loads.
    virtual void PageNavigate(const QString& direction) = 0;
    virtual void FileOpen() = 0;
    virtual void FileSave() = 0;
    virtual void FileSaveAs() = 0;
    virtual void FileClose() = 0;
    virtual void FilePrint() = 0;
    // One line of the session log, written only while the log is switched on.
    virtual void WriteSysLog(const std::string& text) = 0;
};

} // namespace reader
