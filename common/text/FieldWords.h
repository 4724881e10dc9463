#pragma once
// The readable form of a field name, for what a person sees or hears of a field.
#include <string>

namespace common {

// "homePhoneNumber" and "home_phone_number" -> "Home Phone Number"; three characters or fewer stay as
// they are.
std::string FieldNameToWords(const std::string& fieldName);

} // namespace common
