#pragma once
// Which program the desktop opens a file with, read straight from the files the desktop keeps in the
// XDG folders (the shared MIME database's globs, the mimeapps lists, the desktop entries), so that the
// answer takes a few file reads instead of a wait on helper programs.
#include <string>

namespace resume {

// The MIME type of the file at `path`: the best glob of the MIME databases that matches its name;
// without one, "text/plain" when its first bytes read as text, "application/octet-stream" otherwise.
std::string MimeTypeOfFile(const std::string& path);

// The desktop entry (its file name, e.g. "velmora-fillwright.desktop") that opens files of
// `mimeType`: the user's and then the system's default, else any installed entry that lists the type.
// An entry counts only when its file exists and the program it starts can be found. Empty when none.
std::string ProgramOpening(const std::string& mimeType);

} // namespace resume
