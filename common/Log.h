#pragma once
// The programs' logs. Session logs: lines of date and time, " -- " and the text (reader, processor,
// console, upload helper). The designer's Errors.log: the bare text followed by three CR LF pairs.
#include <string>

namespace common {

// Appends "<date> <time> -- text" and CR LF to the file; never throws; false when it could not write.
bool AppendSessionLog(const std::string& path, const std::string& text);
// Appends text + "\r\n\r\n\r\n" to Errors.log in the working folder; never throws (it is called from
// error handlers), and writes nothing while no working folder is set.
void WriteErrorLog(const std::string& text);

} // namespace common
