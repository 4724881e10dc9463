#pragma once
// Where one program of the suite finds another: the build keeps each program in a folder of its own
// below one top folder (designer, reader, helpers/startwright), an installation puts them side by side
// or on the PATH.
#include <string>
#include <string_view>

namespace common {

// programFolder with its last run of folders spelt `own` ("designer", "helpers/startwright", exact case,
// whole folder names only) replaced by `sibling`; unchanged when it has none.
std::string SiblingProgramFolder(const std::string& programFolder, std::string_view own, std::string_view sibling);

// The reader for the program in programFolder whose build folder is `own`: in the build's sibling folder
// "reader", beside the program, or on the PATH, in that order, an executable file only; empty when none.
std::string FindReader(const std::string& programFolder, std::string_view own);

} // namespace common
