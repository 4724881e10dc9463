#pragma once
// Writing a whole file that holds a person's work: through a temporary file renamed into place, so a
// failed write leaves the file that was there whole.
#include <string>
#include <string_view>

namespace common {

// Throws std::runtime_error with a message for the user when the file cannot be written.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same, reporting through the result: false and the message in `error`.
bool TryWriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

} // namespace common
