/*
 * Splits at case changes, turns underscores into blanks, then sets the case of each word.
 */
#include "common/text/FieldWords.h"

#include <cctype>

namespace common {

std::string FieldNameToWords(const std::string& fieldName) {
    if (fieldName.size() <= 3)
        return fieldName;
    std::string s;
    for (std::size_t i = 0; i < fieldName.size(); ++i) {
        s += fieldName[i];
        // Only a lower-case letter followed by a capital splits, so "homeURL" gives "home URL" and
        // "XMLFile" stays one word.
        if (i + 1 < fieldName.size() && fieldName[i] >= 'a' && fieldName[i] <= 'z' && fieldName[i + 1] >= 'A' &&
            fieldName[i + 1] <= 'Z')
            s += ' ';
    }
    for (char& c : s)
        if (c == '_')
            c = ' ';
    bool start = true;
    for (char& c : s) {
        if (c == ' ') {
            start = true;
            continue;
        }
        // Later letters are lowered, so "home URL" ends as "Home Url".
        c = static_cast<char>(start ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
        start = false;
    }
    return s;
}

} // namespace common
