#pragma once
// The reader's small shell routines: its folders, the session log, and the path, text and identity
// helpers that the main window and the page commands share.
#include <string>

namespace reader::modMain {

// The data folder (…/VelmoraVeruz/Fillwright/) and the documents folder (…/VelmoraVeruz/Documents/),
// both with a trailing "/". Set by the start procedure or a test.
std::string DataFolder();
std::string DocumentsFolder();
void SetFolders(const std::string& dataFolder, const std::string& documentsFolder);

// -1 while the session log is written; taken from [GENERAL] SessionLog at start.
int SessionLogFlag();
void SetSessionLogFlag(int flag);
// Appends one line to SysLog.log in the data folder while the flag is -1.
void WriteSysLog(const std::string& text);

// The folder part of a path, with its trailing "/" or "\"; empty when there is none.
std::string GetFolder(const std::string& path);
// The part after the last "/" or "\"; the whole text when there is none.
std::string GetLastPathElement(const std::string& path);
// As GetLastPathElement, but the whole text when it ends with a separator.
std::string GetFileTitle(const std::string& path);
// As GetLastPathElement, but empty when the text ends with a separator.
std::string GetUrlFileName(const std::string& path);
// A new GUID: 32 upper-case hexadecimal digits.
std::string GetGUID();
std::string GetUserDomain();
// "homePhoneNumber" -> "Home Phone Number"; three characters or fewer stay as they are.
std::string FieldNameToWords(const std::string& fieldName);
// Every "(|oldRow|)" becomes "(newRow)".
std::string ReplaceRowNumber(const std::string& text, int oldRow, int newRow);
// The field's text without its placeholder: "" when it is the tip text, else trimmed of white space.
std::string StripTipText(const std::string& text, const std::string& tipText);
// "yyyymmddhhnnss" of the local time.
std::string GetWorkstationTime();

} // namespace reader::modMain
