#pragma once
// The main window's side of the text-reader window: shown whenever the text-reader option is on, after
// a document opened and when the option is switched on; shown again it is only brought forward.
class QWidget;

namespace reader {

class frmMain;
class frm508;

// Called once by the main window it serves.
void InstallTextReader(frmMain& main);
// Shows the window over the main window, making it when there is none.
frm508* ShowTextReader(frmMain& main);

} // namespace reader
