/*
 * Turns header and list texts into numbers, flags and a workflow name. Numbers and flags share one
 * trimming and parsing path but differ on bad input: StrictLong throws through RefuseHeaderValue,
 * while FlagValue returns no value and leaves the decision to its caller.
 */
#include "designer/document/HeaderValues.h"

#include "common/text/Text.h"

#include <QByteArray>
#include <cmath>
#include <stdexcept>

namespace designer {

namespace {

std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    // The result points into the caller's text and lives no longer than it.
    return t;
}

// The whole text as a decimal number, in the C locale.
std::optional<double> WholeNumber(std::string_view text) {
    const std::string_view t = Trimmed(text);
    if (t.empty())
        return std::nullopt;
    bool ok = false;
    const double value = QByteArray(t.data(), static_cast<qsizetype>(t.size())).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The word must be given in lower case, as only the text is lowered.
bool IsWord(std::string_view t, std::string_view word) {
    if (t.size() != word.size())
        return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(t[i])) != word[i])
            return false;
    return true;
}

} // namespace

void RefuseHeaderValue(std::string_view text, std::string_view tag) {
    throw std::invalid_argument("The document header is damaged: " + std::string(tag) + " holds \"" +
                                std::string(text) + "\", which is not a valid value.");
}

long StrictLong(std::string_view text, std::string_view tag) {
    const auto value = WholeNumber(text);
    if (!value)
        RefuseHeaderValue(text, tag);
    const long long whole = common::RoundEven(*value);
    // Checked after rounding: 2147483647.4 still fits, 2147483647.5 becomes 2147483648 and is
    // refused.
    if (whole < -2147483648LL || whole > 2147483647LL)
        RefuseHeaderValue(text, tag);
    return static_cast<long>(whole);
}

std::optional<bool> FlagValue(std::string_view text) {
    const std::string_view t = Trimmed(text);
    if (IsWord(t, "true"))
        return true;
    if (IsWord(t, "false"))
        return false;
    // Any number but zero is true, so "-1" sets the flag and "0" clears it.
    if (const auto value = WholeNumber(t))
        return *value != 0.0;
    return std::nullopt;
}

std::string WorkflowFieldValue(const std::string& workflow, const std::string& nameOfDocument) {
    if (!workflow.empty())
        return workflow;
    std::string lower = common::Lower(nameOfDocument);
    // Each search restarts at the front, so a ".dsgn" formed by a removal goes too; "Order.DSGN"
    // gives "order".
    for (std::size_t p; (p = lower.find(".dsgn")) != std::string::npos;)
        lower.erase(p, 5);
    return lower;
}

} // namespace designer
