/*
 * Adjusts the locale's own date and time patterns before formatting, so the order and separators
 * stay the user's.
 */
#include "common/text/GeneralDate.h"

#include "common/text/Text.h"

namespace common {

namespace {

// The locale's format with a two-digit year widened to four and the time-zone name left out, quoted
// literal text kept as it is.
QString Widened(const QString& format) {
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == '\'') {
            // An unclosed quote takes the rest of the format; a doubled quote is copied as an
            // empty quoted piece.
            const qsizetype close = format.indexOf('\'', i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            out += format.mid(i, end - i);
            i = end;
            continue;
        }
        // Whole runs are measured so that "yy" is widened while "yyyy" passes unchanged:
        // "dd.MM.yy" becomes "dd.MM.yyyy".
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        // Drops the blank before the zone too: "HH:mm:ss t" becomes "HH:mm:ss".
        if (c == 't')
            out = out.trimmed();
        else if (c == 'y' && run == 2)
            out += QStringLiteral("yyyy");
        else
            out += format.mid(i, run);
        i += run;
    }
    return out.trimmed();
}

} // namespace

QString GeneralDateText(const QDateTime& when, const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return QLocale::c().toString(when, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    // Both halves come back trimmed, so exactly one blank separates them.
    const QString format =
        Widened(locale.dateFormat(QLocale::ShortFormat)) + ' ' + Widened(locale.timeFormat(QLocale::LongFormat));
    return locale.toString(when, format);
}

std::string GeneralDate(const QDateTime& when) {
    return ToAnsi(GeneralDateText(when));
}

} // namespace common
