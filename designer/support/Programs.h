#pragma once
// The suite's own programs as the designer finds them: the reader is installed beside the designer,
// in the folder whose "/designer" reads "/reader".
#include <string>

namespace designer {

// The folder of the running program, without a trailing "/"; tests may name another.
std::string RunningProgramFolder();
void SetRunningProgramFolder(const std::string& folder);
// The folder of the running program with every "/designer" (exact case) replaced by "/reader".
std::string ReaderFolder(const std::string& programFolder);
// The program that opens the file: for a .kwf the reader beside this program, for a .dsgn the
// designer in this program's folder; empty when there is none.
std::string FindExecutablePath(const std::string& path);

} // namespace designer
