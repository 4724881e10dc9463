/*
 * Reads and extends the file of saved lists by plain text search, without an XML parser. Every
 * call reads the file afresh, so nothing is cached between a save and the next read. The closing
 * root tag is the fixed point: reading names stops at it and saving inserts in front of it, so
 * both fail when it is missing.
 */
#include "designer/wizards/SavedLists.h"

#include "common/Errors.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QComboBox>
#include <QSaveFile>
#include <stdexcept>

namespace designer {

namespace {
const std::string kRootEnd = "</Lists.xml>";

std::string ListsPath() {
    return common::FindFileIgnoringCase(common::WorkingFolder(), "Lists.xml");
}
} // namespace

void ReadListNames(std::vector<std::string>& names) {
    const std::string text = common::GetFileData(ListsPath());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t s = text.find('<', pos);
        const std::size_t e = s == std::string::npos ? s : text.find('>', s + 1);
        // Also reached when a "<" has no ">" after it. Names found so far stay in the caller's
        // vector.
        if (e == std::string::npos)
            throw std::runtime_error("Lists.xml has no closing " + kRootEnd + " tag; the saved lists after the "
                                     "last one read cannot be offered.");
        const std::string tag = text.substr(s, e - s + 1);
        pos = e + 1;
        if (tag == kRootEnd || tag == "</>")
            return;
        // Names are taken from closing tags only, so each list counts once: "</Colors>" has 9
        // characters, and the 6 from position 2 are "Colors". Opening tags are passed over.
        if (tag.size() > 3 && tag.compare(0, 2, "</") == 0)
            names.push_back(tag.substr(2, tag.size() - 3));
    }
}

void GetFieldList(QComboBox& box) {
    // Declared outside the guarded call so that the names read before a failure still reach the
    // box.
    std::vector<std::string> names;
    common::Guarded("GetFieldList", [&] { ReadListNames(names); });
    for (const std::string& n : names)
        box.addItem(common::FromAnsi(n));
}

std::string ReadSavedList(const std::string& name) {
    return common::GetValue(name, common::GetFileData(ListsPath()));
}

bool IsUsableListName(const std::string& name) {
    // A list named like the root would close with the root's own tag, and reading would stop
    // there.
    return !name.empty() && name != "Lists.xml" && name.find_first_of("<>") == std::string::npos;
}

void SaveList(const std::string& name, const std::string& listText) {
    const std::string path = ListsPath();
    std::string text = common::GetFileData(path);
    if (text.find(kRootEnd) == std::string::npos)
        throw std::runtime_error("Lists.xml has no closing " + kRootEnd + " tag, so the list was not saved.");
    // The element ends with the root tag because it replaces that tag in the text.
    const std::string element = "\r\n<" + name + ">" + listText + "</" + name + ">\r\n" + kRootEnd;
    // The search resumes behind the inserted element; starting at its beginning would find the tag
    // just written and never end.
    for (std::size_t at = text.find(kRootEnd); at != std::string::npos; at = text.find(kRootEnd, at + element.size()))
        text.replace(at, kRootEnd.size(), element);
    text += "\r\n";
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the old lists in place.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit())
        throw std::runtime_error("Lists.xml could not be written: " + file.errorString().toStdString());
}

} // namespace designer
