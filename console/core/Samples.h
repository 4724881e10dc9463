#pragma once
// Sample values for the test rows of a generated web front end, and whether a front end was built.
#include <string>

namespace console {

// Lowest + the whole part of r * count, r uniform in [0, 1).
long RandomNumber(long lowest, long count);
// A sample value for a column of that name from the Sampledata table; empty when none is found.
std::string GetSampleValue(const std::string& fieldName);
// The same with the sample column chosen by the caller (1 to 12).
std::string GetSampleValue(const std::string& fieldName, int sampleColumn);
bool HasWebFrontEnd();

} // namespace console
