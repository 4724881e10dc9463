#include "reader/document/DocumentShell.h"

#include "common/Adapter.h"
#include "common/WorkingFolder.h"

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

} // namespace reader
