#pragma once
// The programs' logs. Session logs: lines of date and time, " -- " and the text (reader, processor,
// console, upload helper). The designer's Errors.log: the bare text followed by three CR LF pairs.
#include <string>

namespace common {

// Appends "<date> <time> -- text" and CR LF to the file; never throws; false when it could not write.
// While a SessionLogHold holds the file, the line goes into its buffer instead.
bool AppendSessionLog(const std::string& path, const std::string& text);

// Keeps one session log open while it lives (a processing run that logs every document it files), so
// that its lines go out in large writes rather than one opening of the file each; the lines keep the
// order they were appended in, lines of other logs too. What is held reaches the file when the buffer
// fills, at Close() and at the end. One file at a time: a second hold while one is open holds nothing.
class SessionLogHold {
public:
    explicit SessionLogHold(const std::string& path);
    ~SessionLogHold();
    SessionLogHold(const SessionLogHold&) = delete;
    SessionLogHold& operator=(const SessionLogHold&) = delete;
    // Writes out what is held and lets the file go; later lines are appended one by one again.
    void Close();

private:
    bool holding_ = false;
};
// Appends text + "\r\n\r\n\r\n" to Errors.log in the working folder; never throws (it is called from
// error handlers), and writes nothing while no working folder is set.
void WriteErrorLog(const std::string& text);

} // namespace common
