#pragma once
// What the document model asks of the reader's main window: captions, the page displays, the backup
// timer, the recent-file list, the address history, the import menu and the machine's adapter
// address. The main window implements it; the defaults do nothing, so a test overrides what it checks.
#include <QString>
#include <QUrl>
#include <optional>
#include <string>

class QWidget;

namespace reader {

class DocumentShell {
public:
    virtual ~DocumentShell() = default;
    virtual void setCaption(const QString&) {}
    // The status line along the window's foot: what an act ended in, or a field's hint, until the next.
    virtual void showStatus(const QString&) {}
    virtual void setPageLabel(const QString&) {}                // lblWhichPage: "n of m"
    virtual void setPageList(int /*count*/, int /*current*/) {} // cmbPage
    virtual void setBackupInterval(int /*milliseconds*/) {}
    virtual void setImportMenuVisible(bool) {} // mnuPopulate
    virtual void addToAddressHistory(const std::string&) {}
    virtual void addToMRUList(const std::string& /*title*/, const std::string& /*file*/, bool /*killTop*/) {}
    virtual void setBar(int /*value*/) {}
    // A page's controls are being built (true), and the event loop is served meanwhile; or they stand.
    virtual void buildingPage(bool) {}
    virtual std::string macAddress();
    // The folder that documents moved out of a browser cache go to, with a trailing "/".
    virtual std::string documentsFolder();
    // Whether the session log is written: the setting SessionLog of config.ini.
    virtual bool sessionLogOn();

    // What the return dialog and the sending commands ask of the reader around them.
    virtual void animateBusyIcon(bool) {}
    // The command interpreter's token replacement; URL mode encodes the values it puts in.
    virtual std::string substituteVariables(const std::string& text, bool /*urlMode*/) { return text; }
    virtual void setUploadCopyText(const std::string&) {} // [SysUploadCopyPathAndFile]
    virtual void setSessionValue(const std::string&) {}   // [SysVarSession]
    // The value of "SysVarSession", "SysVarCalDate" or "SysUploadCopyPathAndFile".
    virtual std::string systemVariable(const std::string& /*name*/) { return {}; }
    virtual void stopCommands() {}                        // the button's remaining tasks are not run
    virtual void showHelp(const std::string& /*window*/) {}
    // Opens a web address in the user's browser; true when one was started.
    virtual bool openUrl(const QUrl& url);
    // The main window, whose menu entries and buttons a document blocks by their objectNames (arrays
    // such as mnuFileMMRU: several objects of one name, each with its "Index"); none without a window.
    virtual QWidget* mainWindow() { return nullptr; }

private:
    std::optional<bool> sessionLog_;
};

} // namespace reader
