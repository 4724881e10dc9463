/*
 * Defines the values the console's windows share; a variable added here needs a line in ResetState
 * too, or it survives a restart.
 */
#include "console/core/State.h"

namespace console {

QPointer<QWidget> CurrentPage;
long CurrentConfigID = 0;
std::string ServerDataRoot;
std::string PickerStartPath;
std::string FtpDialogSeed;
std::string DialogResult;
bool ConfigPageVisited = false;

void ResetState() {
    CurrentPage = nullptr;
    CurrentConfigID = 0;
    ServerDataRoot.clear();
    PickerStartPath.clear();
    FtpDialogSeed.clear();
    DialogResult.clear();
    ConfigPageVisited = false;
}

} // namespace console
