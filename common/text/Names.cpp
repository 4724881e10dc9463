/*
 * Turns a typed name into one fit for a database field or table. Both public cleaners hand their
 * rule to CleanName, which tidies the caller's string in place, strips a copy of it, tests that
 * copy for a reserved word and a leading digit, and returns it in upper case. The words come from
 * the thread's innermost ReservedWordsHeld, or are read afresh when there is none.
 */
#include "common/text/Names.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <algorithm>

namespace common {

namespace {

struct NameRule {
    const char* suffix;
    const char* prefix;
    const char* digitTitle;
};

constexpr NameRule FieldRule{"_FLD", "FLD_", "Field/Table names cannot begin with numbers."};
constexpr NameRule TableRule{"_TBL", "TBL_", "Field and table names cannot begin with numbers."};

// Plain ASCII ranges, so the locale has no say and a byte above 127 is dropped.
bool Kept(unsigned char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

// The reserved words between bars, in lower case, as a name is looked up among them.
std::string ReadReservedWords() {
    // The outer bars let the first and last word match like the others; an empty list gives "||",
    // which no cleaned name matches.
    return "|" + Lower(GetCommandsValue("ReservedWords")) + "|";
}

// The innermost ReservedWordsHeld of this thread; none outside one.
thread_local ReservedWordsHeld* held = nullptr;

void Explain(const std::string& text, const std::string& title) {
    MsgBox(FromAnsi(text), MsgButtons::OK, MsgIcon::Information, FromAnsi(title));
}

// With the field rule "order-date" leaves name as "order_date" and returns "ORDER_DATE"; "#1st"
// returns "FLD_1ST". An empty or all-blank name returns empty and stays unchanged.
std::string CleanName(std::string& name, bool showMessages, const NameRule& rule) {
    if (name.find_first_not_of(' ') == std::string::npos)
        return {};
    std::replace(name.begin(), name.end(), ' ', '_');
    std::replace(name.begin(), name.end(), '-', '_');
    std::erase(name, '"');
    // Punctuation goes before the tests, so that "select;" counts as reserved and "#1st" as a leading digit.
    const std::string shown = StripPunctuation(name);
    if (shown.empty())
        return {};

    std::string result = shown;
    const std::string read = held ? std::string() : ReadReservedWords();
    // Both branches are lvalues, so the list is bound without a copy.
    const std::string& reserved = held ? held->Words() : read;
    if (reserved.find("|" + Lower(shown) + "|") != std::string::npos) {
        result = shown + rule.suffix;
        if (showMessages)
            Explain("It will be changed to " + shown + rule.suffix +
                        " to keep it from having database problems.",
                    shown + " is a reserved word.");
    }
    if (shown.front() >= '0' && shown.front() <= '9') {
        result = rule.prefix + shown;
        if (showMessages)
            Explain(std::string("It will be changed to ") + rule.prefix + shown +
                        " to keep it from having database problems.",
                    rule.digitTitle);
    }
    return Upper(result);
}

} // namespace

std::string CleanFieldName(std::string& name, bool showMessages) {
    return CleanName(name, showMessages, FieldRule);
}

std::string CleanTableName(std::string& name, bool showMessages) {
    return CleanName(name, showMessages, TableRule);
}

ReservedWordsHeld::ReservedWordsHeld() : outer_(held) {
    // Objects on one thread must end in the reverse order of their creation, or held would point
    // to a dead one.
    held = this;
}

ReservedWordsHeld::~ReservedWordsHeld() {
    held = outer_;
}

const std::string& ReservedWordsHeld::Words() {
    // The optional, not the text, tells whether the read took place, so an empty list is not read
    // again.
    if (!words_)
        words_ = ReadReservedWords();
    return *words_;
}

std::string StripPunctuation(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text)
        if (Kept(static_cast<unsigned char>(ch)))
            out.push_back(ch);
    return out;
}

bool HasInsertKeyword(std::string_view text) {
    const std::string lower = Lower(text);
    return lower.find("insertdate") != std::string::npos || lower.find("inserttime") != std::string::npos ||
           lower.find("inserttext") != std::string::npos;
}

} // namespace common
