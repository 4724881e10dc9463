#pragma once
// The per-user working folder of a program (Documents/VelmoraVeruz/<program folder>, or the
// WorkingDirectory named by the program folder's config.ini), its seeding from the program folder,
// and the settings routines that read and write its config.ini.
#include <string>
#include <vector>

namespace common {

// The folder that holds the program's seed files (data/ beside the executable); tests may set it.
// Both folders are given with a trailing "/".
std::string ProgramFolder();
void SetProgramFolder(const std::string& folder);

// The current working folder, with a trailing "/". Set once at start (or by a test).
std::string WorkingFolder();
void SetWorkingFolder(const std::string& folder);

// Documents + "/VelmoraVeruz/" + programFolderName + "/", unless the program folder's config.ini names
// a WorkingDirectory. Does not create anything.
std::string DefaultWorkingFolder(const std::string& programFolderName);
// The same with WorkingDirectory read from the given section of the program folder's config.ini.
// Gives the empty text when the setting is not an absolute path: the program then refuses to start.
std::string DefaultWorkingFolder(const std::string& programFolderName, const std::string& section);
// Creates the folder and the given sub-folders (relative names) when missing; false on failure.
bool CreateFolderTree(const std::string& folder, const std::vector<std::string>& subFolders = {});
// Copies every file of the program folder that the working folder lacks (names compared without case);
// returns the names copied.
std::vector<std::string> SeedMissingFiles(const std::string& programFolder, const std::string& workingFolder);
// Copies every ordinary file of source into target, replacing files of the same name; false when a
// copy failed.
bool CopyFolderFiles(const std::string& source, const std::string& target);
// The path of the file of that name in the folder, its name compared without case; folder + name when
// there is none.
std::string FindFileIgnoringCase(const std::string& folder, const std::string& name);

// config.ini of the working folder.
std::string ReadIniValue(const std::string& section, const std::string& key);
bool WriteIniValue(const std::string& section, const std::string& key, const std::string& value);
// When on, every "$PATH$" in a value that ReadIniValue gives is replaced by the working folder
// (without its trailing "/"). Off at start.
void SetIniPathPlaceholder(bool on);
// GetValue of a tag over the whole text of Commands.xml in the working folder, read at every call.
std::string GetCommandsValue(const std::string& tag);

} // namespace common
