#include "reader/elements/FieldRules.h"

#include "common/Text.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace reader {

namespace {

bool OpensTag(QChar next) {
    return (next >= 'A' && next <= 'Z') || (next >= 'a' && next <= 'z') || next == '/' || next == '@';
}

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

QString ReservedCharacterMessage(QChar c) {
    return QString("The character, ''%1'',  is reserved. Please substitute it with another one.").arg(c);
}

bool WouldOpenTag(const QString& text, int caret, int selLength, QChar typed) {
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    selLength = std::clamp(selLength, 0, static_cast<int>(text.size()) - caret);
    QChar before = caret > 0 ? text[caret - 1] : QChar();
    int afterPos = caret + selLength;
    QChar after = afterPos < text.size() ? text[afterPos] : QChar();
    if (typed == '<' && !after.isNull() && OpensTag(after))
        return true;
    return before == '<' && OpensTag(typed);
}

bool HoldsTagOpening(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '<' && OpensTag(text[i + 1]))
            return true;
    return false;
}

std::optional<QString> FormatInteger(const QString& text) {
    auto v = ReadNumber(text);
    if (!v)
        return std::nullopt;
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
    if (out.startsWith("-") && QLocale::c().toDouble(out) == 0)
        out.remove(0, 1); // no "-0.00"
    if (places == 0)
        out += '.';
    return out;
}

std::optional<QString> FormatCurrency(const QString& text) {
    auto v = ReadNumber(text);
    if (!v)
        return std::nullopt;
    QLocale money(QLocale::English, QLocale::UnitedStates);
    QString digits = money.toString(std::fabs(*v), 'f', 2);
    bool negative = *v < 0 && digits != "0.00";
    return negative ? "($" + digits + ")" : "$" + digits;
}

QString TrimBlanks(const QString& text) {
    int b = 0, e = static_cast<int>(text.size());
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    return text.mid(b, e - b);
}

} // namespace reader
