#pragma once
// Tag text: values kept between "<name>" and "</name>", read as the first occurrence, nested paths
// written as names joined by "|". Plus the small text and path helpers every program carries.
// Texts are bytes (one Windows-1252 character a byte).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// Called with the routine's name and the failure's description when a tag routine fails; the reader
// installs one that writes to its session log. No reporter: failures give the empty text silently.
using FailureReporter = std::function<void(const std::string& routine, const std::string& description)>;
void SetFailureReporter(FailureReporter reporter);
void ReportFailure(const std::string& routine, const std::string& description);

std::string GetValue(std::string_view tag, std::string_view text);
std::string GetDeepValue(std::string_view path, std::string_view text);
void SetValue(std::string& text, std::string_view tag, std::string_view value);
int GetPageCount(std::string_view documentText);
std::string ListControlTags(const std::vector<std::string>& lines);

std::string GetFileData(const std::string& path);
void Delay(double seconds);

std::string StripFileName(std::string& path);
std::string GetFolder(const std::string& path);
std::string GetFileName(const std::string& path);
std::string TrimWhiteSpace(std::string& text);
bool ParseBoolean(std::string_view text);
std::string RepeatText(int count, std::string_view text);
float GetDistance(float x1, float y1, float x2, float y2);

} // namespace common
