#pragma once
// The saved drop-down lists of Lists.xml in the working folder: one element per list, "<name>" + the
// list's lines joined by CR LF + "</name>", all in front of the closing root tag "</Lists.xml>".
#include <string>
#include <vector>

class QComboBox;

namespace designer {

// The names of the saved lists, in file order. Throws std::runtime_error when the file (or its
// closing root tag) is missing; the names read before that are in `names`.
void ReadListNames(std::vector<std::string>& names);
// Adds the saved names to the box; a damaged file is reported under GetFieldList.
void GetFieldList(QComboBox& box);
// The list saved under the name; empty when there is none.
std::string ReadSavedList(const std::string& name);
// True when a name can stand as a list's tags: not empty, not the root's, no "<" or ">".
bool IsUsableListName(const std::string& name);
// Inserts the list in front of the closing root tag and writes the file anew. Throws
// std::runtime_error when the file has no closing root tag or cannot be written; the file is then
// left as it was.
void SaveList(const std::string& name, const std::string& listText);

} // namespace designer
