/*
 * Holds the program's folders and session log flag, and offers path and text helpers that mostly
 * work on their arguments alone. The folders and the flag share one static record, so SetFolders
 * and SetSessionLogFlag must both have run before WriteSysLog writes anything. Folder texts are
 * stored as given and file names are appended directly, so the caller supplies the trailing
 * separator.
 */
#include "reader/shell/modMain.h"

#include "common/text/FieldWords.h"
#include "common/Log.h"
#include "common/text/TagText.h"

#include <QDateTime>
#include <QUuid>
#include <cctype>
#include <cstdlib>

namespace reader::modMain {

namespace {

struct Folders {
    std::string data, documents;
    int sessionLog = 0;
};

Folders& State() {
    static Folders folders;
    return folders;
}

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

} // namespace

std::string DataFolder() {
    return State().data;
}

std::string DocumentsFolder() {
    return State().documents;
}

void SetFolders(const std::string& dataFolder, const std::string& documentsFolder) {
    State().data = dataFolder;
    State().documents = documentsFolder;
}

int SessionLogFlag() {
    return State().sessionLog;
}

void SetSessionLogFlag(int flag) {
    State().sessionLog = flag;
}

void WriteSysLog(const std::string& text) {
    // Only -1 turns the log on; 1 does not. Without a data folder the line is dropped, as the bare
    // file name would land in the current directory.
    if (State().sessionLog != -1 || State().data.empty())
        return;
    common::AppendSessionLog(State().data + "SysLog.log", text);
}

std::string GetFolder(const std::string& path) {
    const std::size_t cut = LastSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string GetLastPathElement(const std::string& path) {
    const std::size_t cut = LastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string GetFileTitle(const std::string& path) {
    const std::size_t cut = LastSeparator(path);
    // For "docs/" the cut is 4 and the size 5, so the whole text comes back instead of an empty
    // title.
    return cut == std::string::npos || cut + 1 == path.size() ? path : path.substr(cut + 1);
}

std::string GetUrlFileName(const std::string& path) {
    return GetLastPathElement(path);
}

std::string GetGUID() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

std::string GetUserDomain() {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* v = std::getenv("USERDOMAIN");
    return v ? v : "";
}

std::string FieldNameToWords(const std::string& fieldName) {
    return common::FieldNameToWords(fieldName);
}

std::string ReplaceRowNumber(const std::string& text, int oldRow, int newRow) {
    // The old row loses its sign, so -3 looks for "(3)", while the new row keeps its own. The
    // brackets stop row 1 from matching inside "(12)".
    const std::string from = "(" + std::to_string(oldRow < 0 ? -oldRow : oldRow) + ")";
    const std::string to = "(" + std::to_string(newRow) + ")";
    std::string s = text;
    // The search resumes behind the inserted text, so replacing a row by itself still ends and no
    // replacement is matched again.
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
        s.replace(p, from.size(), to);
    return s;
}

std::string StripTipText(const std::string& text, const std::string& tipText) {
    // Strips spaces only, not tabs or line breaks; a text of nothing but spaces becomes empty.
    auto trimmed = [](const std::string& t) {
        const std::size_t a = t.find_first_not_of(' ');
        return a == std::string::npos ? std::string() : t.substr(a, t.find_last_not_of(' ') - a + 1);
    };
    const std::string tip = trimmed(tipText);
    // A blank tip returns the text untouched, outer white space included. With the tip "Name", the
    // text " Name " counts as the placeholder and gives "".
    if (tip.empty())
        return text;
    if (trimmed(text) == tip)
        return {};
    std::string s = text;
    common::TrimWhiteSpace(s);
    return s;
}

std::string GetWorkstationTime() {
    WriteSysLog("GetWorkstationTime Begins");
    // MM is the month and mm the minute; the result is 14 digits of fixed width.
    const std::string t = QDateTime::currentDateTime().toString("yyyyMMddHHmmss").toStdString();
    WriteSysLog("GetWorkstationTime ends");
    return t;
}

} // namespace reader::modMain
