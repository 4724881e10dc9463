#pragma once
// The error convention: a message box titled "Error in " + procedure with the description, and the
// same text appended to the program's log. The resume tool's variant titles the box "Error # " + number
// and copies the text to the clipboard instead of logging.
#include <functional>
#include <string>
#include <vector>

namespace common {

enum class ErrorStyle { ErrorsLog, SessionLog, ResumeTool };

struct ErrorSettings {
    ErrorStyle style = ErrorStyle::SessionLog;
    std::string logPath; // full path of the log that error texts are appended to
};
void SetErrorSettings(const ErrorSettings& settings);
const ErrorSettings& GetErrorSettings();

// Shows and logs one failure; never throws. Texts are Windows-1252 bytes. In the ResumeTool style a
// non-empty procedure names itself in the title: "Error # 5 in cboTables_Click.".
void ReportError(const std::string& procedure, const std::string& description, int number = 0);
// The resume tool's box whatever the style: the clipboard gets the number followed by the description,
// the box (critical icon, OK) is titled "Error # " + number + titleSuffix and says the text was saved.
// Nothing is logged; never throws.
void ReportNumberedError(int number, const std::string& description, const std::string& titleSuffix = {});

// A report held back by a ReportCollector.
struct HeldReport {
    std::string procedure;
    std::string description;
    int number = 0;
};

// While a collector lives, ReportError on its thread keeps the reports in it instead of showing them.
// Work done on a helper thread (which may not show dialogs) collects its reports this way and the main
// thread shows them with Replay when it takes the work up.
class ReportCollector {
public:
    ReportCollector();
    ~ReportCollector();
    ReportCollector(const ReportCollector&) = delete;
    ReportCollector& operator=(const ReportCollector&) = delete;
    std::vector<HeldReport> Take();
    static void Replay(const std::vector<HeldReport>& reports);

private:
    friend void ReportError(const std::string&, const std::string&, int);
    ReportCollector* outer_;
    std::vector<HeldReport> held_;
};

// Runs body; an exception escaping it is reported under the procedure's name. Returns false then.
bool Guarded(const std::string& procedure, const std::function<void()>& body);

} // namespace common
