#pragma once
// The reader's start procedure: the working folders and their seeding, the session log, the suite
// keys, the one-time screen-reader question, and the main window with the command line.
#include <memory>
#include <string>
#include <vector>

namespace reader {

class frmMain;

// Makes the folders and the main window; the window is opened with the command line when there is
// one. Empty when the start is refused (what was wrong has been shown); exitCode says how to end.
std::unique_ptr<frmMain> Start(const std::string& commandLine, int& exitCode);
// The arguments as one command line, joined by blanks.
std::string JoinArguments(const std::vector<std::string>& arguments);
// Takes one trailing "-p" or "-t" word off the text (trimmed) and gives "print", "test" or "".
std::string SplitSwitchWord(std::string& text);
// The word that starts the reader with its window minimised; it stands last, after the document
// and its "-p" or "-t": "form.kwf -p -m".
inline constexpr const char* kMinimisedWord = "-m";
// Takes one trailing "-m" word off the text (trimmed); true when it was there.
bool SplitMinimisedWord(std::string& text);

} // namespace reader
