#pragma once
// The designer's start: the working folder and its seed files, this run's undo folder, the logs,
// the splash window and the command line.
#include <string>
#include <vector>

namespace designer {

// Prepares `folder` (with a trailing "/") as the working folder: each missing seed file
// (config.ini, Commands.xml, Lists.xml) is copied on its own; Documents, Graphics and Templates are
// created and seeded with their sub-folders when missing; Undos/<stamp>/ is made for this run;
// SysLogKD.log goes and "Program Entry Point" is logged. False when a folder cannot be made.
bool PrepareWorkingFolder(const std::string& folder);

// Copies every file of `source` and of its sub-folders into `target`, replacing files of the same
// names; false when a copy failed.
bool CopyFolderTree(const std::string& source, const std::string& target);

// The arguments joined by blanks, as one command line.
std::string JoinArguments(const std::vector<std::string>& arguments);

// The whole start; returns the process's exit code.
int RunDesigner(const std::vector<std::string>& arguments, bool showSplash = true);

} // namespace designer
