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
// The routine names passed are "modMain_GetValue", "modMain_GetDeepValue" and "GetFileData", so that
// a reporter writing "Error in " + routine + ": " + description gives each program's own log line.
using FailureReporter = std::function<void(const std::string& routine, const std::string& description)>;
void SetFailureReporter(FailureReporter reporter);
void ReportFailure(const std::string& routine, const std::string& description);
// While one stands, the failures of its own thread are not reported, only noted: work done ahead on a
// helper thread, which the program does again itself (and reports then) should the helper have met one.
class QuietFailures {
public:
    QuietFailures();
    ~QuietFailures();
    QuietFailures(const QuietFailures&) = delete;
    QuietFailures& operator=(const QuietFailures&) = delete;
    // A failure met on this thread since it stood.
    bool Met() const;

private:
    bool outer_;
};

// The value between the first "<tag>" and the first "</tag>" of the text, both sought from the start.
// A closing tag that stands before the opening tag is a failure (reported) and gives the empty text.
std::string GetValue(std::string_view tag, std::string_view text);
// The same as a view into the text.
std::string_view GetValueView(std::string_view tag, std::string_view text);
// Each level of the "|"-path is sought after the opening tag of the level before it; the value ends at
// the last level's closing tag found after its opening tag. An empty path is a failure (reported).
std::string GetDeepValue(std::string_view path, std::string_view text);
// Replaces what GetValue would read; the text stays unchanged when there is no such value.
void SetValue(std::string& text, std::string_view tag, std::string_view value);
// Replaces what GetDeepValue would read; true when replaced. An empty path shows a message box.
bool SetDeepValue(std::string_view path, std::string_view value, std::string& text);
// The number of the last "</PAGE_n>" tag of the text (not the largest), 0 when there is none.
// Throws std::runtime_error when a page tag is damaged (no ">", or not a 16-bit whole number).
int GetPageCount(std::string_view documentText);
// The element block names (such as "TextBox_3|") of the lines that open an element other than a free
// line, joined in order, each followed by "|", with the angle brackets removed.
std::string ListControlTags(const std::vector<std::string>& lines);

// Appends one line of tag text: `tabs` tab characters, "<tag>" + value + "</tag>" and CR LF.
void AppendTagLine(std::string& out, std::string_view tag, std::string_view value, int tabs = 2);

// The whole file as bytes; a missing or unreadable file gives the empty text (failures reported).
std::string GetFileData(const std::string& path);
// Waits the given seconds while window events are served.
void Delay(double seconds);

// Cuts the path (changed in place) back to its folder with the last "\" or "/"; empty without either.
std::string StripFileName(std::string& path);
std::string GetFolder(const std::string& path);
// The part after the last "\" or "/"; the whole path when it holds neither.
std::string GetFileName(const std::string& path);
// Removes CR, LF, TAB and blanks from both ends (changed in place) and returns the result.
std::string TrimWhiteSpace(std::string& text);
// False for "false", "f" and "0" in any case; true for everything else, the empty text included.
bool ParseBoolean(std::string_view text);
std::string RepeatText(int count, std::string_view text);
float GetDistance(float x1, float y1, float x2, float y2);

} // namespace common
