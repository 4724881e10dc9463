#pragma once
// What the document model asks of the reader's main window: captions, the page displays, the backup
// timer, the recent-file list, the address history, the import menu and the machine's adapter
// address. The main window implements it; the defaults do nothing, so a test overrides what it checks.
#include <QString>
#include <string>

namespace reader {

class DocumentShell {
public:
    virtual ~DocumentShell() = default;
    virtual void setCaption(const QString&) {}
    virtual void setPageLabel(const QString&) {}                // lblWhichPage: "n of m"
    virtual void setPageList(int /*count*/, int /*current*/) {} // cmbPage
    virtual void setBackupInterval(int /*milliseconds*/) {}
    virtual void setImportMenuVisible(bool) {} // mnuPopulate
    virtual void addToAddressHistory(const std::string&) {}
    virtual void addToMRUList(const std::string& /*title*/, const std::string& /*file*/, bool /*killTop*/) {}
    virtual void setBar(int /*value*/) {}
    virtual std::string macAddress();
    // The folder that documents moved out of a browser cache go to, with a trailing "/".
    virtual std::string documentsFolder();
    virtual bool sessionLogOn();
};

} // namespace reader
