#pragma once
// The error convention: a message box titled "Error in " + procedure with the description, and the
// same text appended to the program's log. The resume tool's variant titles the box "Error # " + number
// and copies the text to the clipboard instead of logging.
#include <functional>
#include <string>

namespace common {

enum class ErrorStyle { ErrorsLog, SessionLog, ResumeTool };

struct ErrorSettings {
    ErrorStyle style = ErrorStyle::SessionLog;
    std::string logPath; // full path of the log that error texts are appended to
};
void SetErrorSettings(const ErrorSettings& settings);
const ErrorSettings& GetErrorSettings();

// Shows and logs one failure; never throws.
void ReportError(const std::string& procedure, const std::string& description, int number = 0);

// Runs body; an exception escaping it is reported under the procedure's name. Returns false then.
bool Guarded(const std::string& procedure, const std::function<void()>& body);

} // namespace common
