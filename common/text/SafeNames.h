#pragma once
// File names that arrive from outside (an FTP listing, a mail) made safe to store, and the test for a
// form document's name.
#include <cstddef>
#include <string>

namespace common {

// The base name reduced to letters, digits, ".", "-" and "_" (others become "_"), never "." or "..";
// "document.kwf" when nothing is left.
std::string SafeBaseName(const std::string& name);
// The longest file name, in bytes, that the file systems the programs write to take.
inline constexpr std::size_t kLongestFileName = 255;
// head + tail, with head shortened (never within a UTF-8 character) so that the whole takes at most
// `longest` bytes: a name the programs make from a name that came from outside keeps its suffix.
std::string FittedName(const std::string& head, const std::string& tail, std::size_t longest = kLongestFileName);
// No more numbered names than this are tried for one file.
inline constexpr int kMostNumberedNames = 10000;
// folder + name when no such file exists, else folder + base + "_" + n + extension for the first free n;
// the base is shortened where the name would pass kLongestFileName.
// Throws std::runtime_error, saying so, when none of the first kMostNumberedNames is free: a name
// that the file system reads short (a NUL in it) would otherwise be tried without end.
std::string UniquePath(const std::string& folder, const std::string& name);
// Last three characters "kwf", without case.
bool HasFormExtension(const std::string& name);

} // namespace common
