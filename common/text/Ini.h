#pragma once
// config.ini with the profile functions' semantics: sections and keys match without regard to case,
// a missing file, section or key reads as empty, a write creates what is missing and keeps every other
// line of the file (tag-text blocks sharing the file included) as it was.
#include <string>

namespace common {

// Reads a value; at most `limit` characters are returned (the profile reader's 254), 0 = no limit.
std::string ReadProfileString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& def = {}, std::size_t limit = 254);
// Writes a value; returns false when the file could not be written.
bool WriteProfileString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);
// Removes a key's line; true when the key is gone afterwards (also when it was never there).
bool DeleteProfileKey(const std::string& file, const std::string& section, const std::string& key);

} // namespace common
