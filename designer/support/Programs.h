#pragma once
// The suite's own programs as the designer finds them: the reader is installed beside the designer,
// in the sibling folder "reader" of the designer's folder "designer".
#include <string>

namespace designer {

// The folder of the running program, without a trailing "/"; tests may name another.
std::string RunningProgramFolder();
void SetRunningProgramFolder(const std::string& folder);
// The folder of the running program with its last folder named "designer" (exact case) named
// "reader" instead; unchanged when it has none.
std::string ReaderFolder(const std::string& programFolder);
// The program that opens the file: for a .kwf the reader beside this program, for a .dsgn the
// designer in this program's folder; empty when there is none.
std::string FindExecutablePath(const std::string& path);

} // namespace designer
