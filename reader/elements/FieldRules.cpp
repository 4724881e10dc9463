/*
 * Decides what a field accepts while a person types and how its text reads once finished. The
 * typing checks look at one key or character at a time; the Format functions all parse the whole
 * text through ReadNumber and return nullopt when it is no number, leaving the caller to decide
 * what then happens. Nothing here keeps state between calls.
 */
#include "reader/elements/FieldRules.h"

#include "common/text/Text.h"
#include "common/text/ValueRules.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <cmath>
#include <limits>

namespace reader {

namespace {

// A number as a person types it: optional blanks, optional sign, digits with at most one ".", blanks.
std::optional<double> ReadNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

bool EditsWithoutTyping(const QKeyEvent& key) {
    static const QKeySequence::StandardKey kEdits[] = {
        QKeySequence::Delete,          QKeySequence::Paste,          QKeySequence::Cut,
        QKeySequence::Undo,            QKeySequence::Redo,           QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine};
    // Tested by key code because matches() also compares modifiers: Delete held with some other
    // modifier would slip past the list.
    if (key.key() == Qt::Key_Delete)
        return true;
    for (QKeySequence::StandardKey edit : kEdits)
        if (key.matches(edit))
            return true;
    return false;
}

QString ReservedCharacterMessage(QChar c) {
    return common::FromAnsi(common::ReservedCharacterMessage(c.toLatin1()));
}

// Sees only the new character, not the text around it, so a second "." passes here and "1.2.3" is
// turned down later by FormatDecimal or FormatCurrency.
const char* RefusingNumberType(const QString& fieldType, QChar typed, bool backspace) {
    const int code = typed.unicode();
    const bool digit = (code >= '0' && code <= '9') || (backspace && code == 8);
    if (fieldType == "I")
        return digit ? nullptr : "Integer";
    if (fieldType == "D" || fieldType == "C")
        return digit || code == '.' ? nullptr : fieldType == "D" ? "Decimal" : "Currency";
    return nullptr;
}

// Builds the neighbourhood as it would be after typing: in "a<1c" with "1" selected (caret 2,
// length 1), typing "b" tests "<bc". The clamps keep both indexes inside the text, whatever caret
// or selection comes in.
bool WouldOpenTag(const QString& text, int caret, int selLength, QChar typed) {
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    selLength = std::clamp(selLength, 0, static_cast<int>(text.size()) - caret);
    // Only the typed character and its two neighbours can make a new opening.
    QString around;
    if (caret > 0)
        around += text[caret - 1];
    around += typed;
    if (caret + selLength < text.size())
        around += text[caret + selLength];
    return HoldsTagOpening(around);
}

bool HoldsTagOpening(const QString& text) {
    return common::BreaksTagText(common::ToAnsi(text));
}

std::optional<QString> FormatInteger(const QString& text) {
    auto v = ReadNumber(text);
    if (!v)
        return std::nullopt;
    // The range is checked after rounding, so 2147483647.4 still passes as 2147483647.
    long long r = common::RoundEven(*v);
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max())
        return std::nullopt;
    return QString::number(r);
}

std::optional<QString> FormatDecimal(const QString& text, int places) {
    if (places < 0)
        return std::nullopt;
    auto v = ReadNumber(text);
    if (!v)
        return std::nullopt;
    QString out = QString::number(*v, 'f', places);
    // Judged on the rounded digits: -0.004 at two places gives "-0.00" and loses its sign, while
    // -0.01 keeps it.
    if (out.startsWith("-") && QLocale::c().toDouble(out) == 0)
        out.remove(0, 1); // no "-0.00"
    if (places == 0)
        out += '.';
    return out;
}

// The result can't be fed back in: the "$" makes ReadNumber fail, so text already formatted gives
// nullopt.
std::optional<QString> FormatCurrency(const QString& text) {
    auto v = ReadNumber(text);
    if (!v)
        return std::nullopt;
    QLocale money(QLocale::English, QLocale::UnitedStates);
    // Formatted without its sign so that parentheses can carry it: -1234.5 becomes "($1,234.50)".
    // Comparing the digits with "0.00" keeps -0.004 from showing as "($0.00)".
    QString digits = money.toString(std::fabs(*v), 'f', 2);
    bool negative = *v < 0 && digits != "0.00";
    return negative ? "($" + digits + ")" : "$" + digits;
}

// Unlike trimmed() in ReadNumber, this leaves tabs and line breaks in place. Text of spaces only
// comes back empty, as b stops at e.
QString TrimBlanks(const QString& text) {
    int b = 0, e = static_cast<int>(text.size());
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace reader
