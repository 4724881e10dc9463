/*
 * Turns the fields of a mail action into one target text and back. BuildEmailTarget writes keyed
 * parts in a fixed order, while ReadEmailTarget goes by key and accepts them in any order, passing
 * over keys it does not know.
 */
#include "console/returnscripts/MailTargets.h"

#include "common/text/Text.h"

#include <stdexcept>

namespace console::scripts {

namespace {

std::string TrimBlanks(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Exactly one digit from 0 to 2 is accepted; an empty value, as in "HT=", throws too.
int CheckState(const std::string& value) {
    if (value == "0" || value == "1" || value == "2")
        return value[0] - '0';
    throw std::invalid_argument("Invalid property value");
}

} // namespace

std::string BuildEmailTarget(const EmailTarget& t) {
    return "TO=" + t.to + "|CC=" + t.cc + "|BC=" + t.bc + "|SU=" + t.subject + "|MS=" + t.body +
           "|HT=" + std::to_string(t.html) + "|MD=" + t.moreDocs + "|UF=" + std::to_string(t.useForm);
}

EmailTarget ReadEmailTarget(const std::string& text, EmailTarget* partial) {
    EmailTarget t;
    std::size_t start = 0;
    // For "TO=a|CC=b", nine characters long, start runs 0, 5, 10, and 10 ends the loop.
    while (!text.empty() && start <= text.size()) {
        std::size_t bar = text.find('|', start);
        if (bar == std::string::npos)
            bar = text.size();
        const std::string part = text.substr(start, bar - start);
        start = bar + 1;
        if (part.size() < 2)
            continue;
        const std::string key = part.substr(0, 2);
        // The third character is skipped without being checked. A part such as "TO=" gives an
        // empty value.
        const std::string value = TrimBlanks(part.size() > 3 ? part.substr(3) : std::string());
        try {
            if (key == "TO") t.to = value;
            else if (key == "CC") t.cc = value;
            else if (key == "BC") t.bc = value;
            else if (key == "SU") t.subject = value;
            else if (key == "MS") t.body = value;
            else if (key == "MD") t.moreDocs = value;
            else if (key == "HT") t.html = CheckState(value);
            else if (key == "UF") t.useForm = CheckState(value);
        } catch (...) {
            // Written only on failure: "TO=a|HT=5" throws with "a" already in partial->to.
            if (partial)
                *partial = t;
            throw;
        }
    }
    return t;
}

std::string FormMailTarget(const std::string& toBox) {
    std::string s = toBox;
    while (!s.empty() && (s.back() == ';' || s.back() == ' '))
        s.pop_back();
    return s;
}

} // namespace console::scripts
