#pragma once
// The per-user working folder of a program (Documents/VelmoraVeruz/<program folder>, or the
// WorkingDirectory named by the program folder's config.ini), its seeding from the program folder,
// and the settings routines that read and write its config.ini.
#include <string>
#include <vector>

namespace common {

// The folder that holds the program's seed files (data/ beside the executable); tests may set it.
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// The current working folder, with a trailing "/". Set once at start (or by a test).
std::string WorkingFolder();
void SetWorkingFolder(const std::string& folder);

// Documents + "/VelmoraVeruz/" + programFolderName + "/", unless the program folder's config.ini names
// a WorkingDirectory. Does not create anything.
std::string DefaultWorkingFolder(const std::string& programFolderName);
// Creates the folder and the given sub-folders (relative names) when missing; false on failure.
bool CreateFolderTree(const std::string& folder, const std::vector<std::string>& subFolders = {});
// Copies every file of the program folder that the working folder lacks (names compared without case);
// returns the names copied.
std::vector<std::string> SeedMissingFiles(const std::string& programFolder, const std::string& workingFolder);

// config.ini of the working folder.
std::string ReadIniValue(const std::string& section, const std::string& key);
bool WriteIniValue(const std::string& section, const std::string& key, const std::string& value);
// GetValue of a tag over the whole text of Commands.xml in the working folder, read at every call.
std::string GetCommandsValue(const std::string& tag);

} // namespace common
