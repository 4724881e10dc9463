#pragma once
// The start procedure: working folder, folder tree, seeding, the session log, the suite keys, and the
// command-line batch or the main window.
#include <string>
#include <vector>

namespace processor {

// Returns the program's exit code. showSplash is off in tests.
int Main(const std::vector<std::string>& arguments, bool showSplash = true);
// Appends to the session log of the working folder.
void WriteSysLog(const std::string& text);

} // namespace processor
