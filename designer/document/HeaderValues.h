#pragma once
// Conversions of the texts that a document header and its lists hold.
#include <optional>
#include <string>
#include <string_view>

namespace designer {

// A whole value that must convert: a decimal number (rounded half to even) within 32 bits.
// Throws std::invalid_argument naming `tag` otherwise, an empty text included.
long StrictLong(std::string_view text, std::string_view tag);
// Throws std::invalid_argument: the value `text` of `tag` in the document header is damaged.
[[noreturn]] void RefuseHeaderValue(std::string_view text, std::string_view tag);
// An add-page flag: "True"/"False" in any case or a number; std::nullopt when it is neither.
std::optional<bool> FlagValue(std::string_view text);

// The workflow name that header and marker carry: `workflow`, or when it is empty the document's
// file name in lower case with every ".dsgn" removed.
std::string WorkflowFieldValue(const std::string& workflow, const std::string& nameOfDocument);

} // namespace designer
