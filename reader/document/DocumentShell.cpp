#include "reader/document/DocumentShell.h"

#include "common/Adapter.h"
#include "common/WorkingFolder.h"

#include <QDesktopServices>

namespace reader {

std::string DocumentShell::macAddress() {
    return common::GetMACAddress();
}

std::string DocumentShell::documentsFolder() {
    return common::WorkingFolder() + "Documents/";
}

bool DocumentShell::sessionLogOn() {
    return common::ReadIniValue("GENERAL", "SessionLog") == "-1";
}

bool DocumentShell::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

} // namespace reader
