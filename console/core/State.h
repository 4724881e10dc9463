#pragma once
// What the console's windows share for the life of the program: the page recorded as current, the
// current configuration, the server data root and the texts that dialogs hand to their callers.
#include <QPointer>
#include <QWidget>
#include <string>

namespace console {

// The page window recorded as current (the page shown last, or Page 1 after its load).
extern QPointer<QWidget> CurrentPage;
// ConfigID of the configuration chosen on Page 2; 0 while none is chosen.
extern long CurrentConfigID;
// The folder that holds the workflow database's folder, without a trailing "/".
extern std::string ServerDataRoot;
// Where a folder picker starts, and what Cancel gives back.
extern std::string PickerStartPath;
// The FTP parameter text the FTP dialog starts from.
extern std::string FtpDialogSeed;
// What a dialog leaves for its caller.
extern std::string DialogResult;
// Set once Page 2 has been loaded in this run; Page 1 enables LAST PAGE by it.
extern bool ConfigPageVisited;

// Back to the state of a fresh start (tests start the program more than once).
void ResetState();

} // namespace console
