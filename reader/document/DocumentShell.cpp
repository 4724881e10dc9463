#include "reader/document/DocumentShell.h"

#include "common/system/Adapter.h"
#include "common/text/WorkingFolder.h"

#include <QDesktopServices>

namespace reader {

std::string DocumentShell::macAddress() {
    return common::GetMACAddress();
}

std::string DocumentShell::documentsFolder() {
    return common::WorkingFolder() + "Documents/";
}

// Read at the first ask and held from then on, as the main window holds the setting from its start:
// a page switch writes a score of log lines, and each would read config.ini again.
bool DocumentShell::sessionLogOn() {
    if (!sessionLog_)
        sessionLog_ = common::ReadIniValue("GENERAL", "SessionLog") == "-1";
    return *sessionLog_;
}

bool DocumentShell::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace reader
