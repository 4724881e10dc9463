#pragma once
// Help for a window of the reader: the topic that [HELP_CONTEXT] of config.ini names under the name of
// the window that holds the control. The main window shows it; a window outside it opens the topic's
// page in the desktop's browser.
class QWidget;

namespace reader {

void GetHelpContext(const QWidget* control);

} // namespace reader
