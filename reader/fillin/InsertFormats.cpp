/*
 * Turns a picker's answer into the text to show and a fixed form to keep. FormatInserted reads the
 * answer as a time for codes 1 to 4 and as a date for every other code.
 */
#include "reader/fillin/InsertFormats.h"

#include "reader/fillin/Pickers.h"

#include <QDateTime>
#include <QLocale>

namespace reader {

namespace {

// The first format that fits wins. The C locale makes AM and PM readable whatever locale the user
// has.
std::optional<QTime> AnswerTime(const QString& answer) {
    const QLocale c = QLocale::c();
    for (const char* format : {"hh:mm AP", "h:mm AP", "hh:mm:ss AP", "h:mm:ss AP", "HH:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = c.toTime(answer.trimmed(), format);
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

// A QTime has no time zone, so "h:mm:ss AP t" is cut to "h:mm:ss AP".
QString LongTimeFormat() {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove('t');
    return format.trimmed();
}

} // namespace

// "dd.MM.yy" gives "."; a format parted by spaces gives "/".
QString DateSeparator() {
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    for (const QChar c : format)
        if (!c.isLetter() && c != '\'')
            return c.isSpace() ? QString("/") : QString(c);
    return "/";
}

InsertedValue FormatInserted(const QString& answer, QChar code) {
    // The kept value is an empty text here, not nullopt, so it replaces the earlier one.
    if (answer.isEmpty())
        return {QString(), QString()};
    const QLocale locale;
    const bool timeCode = code >= '1' && code <= '4';
    if (timeCode) {
        std::optional<QTime> time = AnswerTime(answer);
        // A date without a time counts as midnight: code 3 then shows "00:00" and keeps
        // "00:00:00".
        if (!time && PickerDate(answer))
            time = QTime(0, 0);
        if (!time)
            return {answer, std::nullopt};
        const QString calendar = time->toString("HH:mm:ss");
        switch (code.unicode()) {
        case '1': return {locale.toString(*time, "hh:mm AP"), calendar};
        case '2': return {locale.toString(*time, LongTimeFormat()), calendar};
        case '3': return {time->toString("HH:mm"), calendar};
        default: return {time->toString("HH:mm:ss"), calendar};
        }
    }
    const std::optional<QDate> date = PickerDate(answer);
    if (!date)
        return {answer, std::nullopt};
    const QString calendar = date->toString("yyyy-MM-dd");
    const QString sep = DateSeparator();
    switch (code.unicode()) {
    case 'A': return {locale.toString(*date, "MM" + sep + "dd" + sep + "yyyy"), calendar};
    case 'E': return {locale.toString(*date, "dd" + sep + "MM" + sep + "yyyy"), calendar};
    case 'F': return {locale.toString(*date, "MMMM dd, yyyy"), calendar};
    case 'L': return {locale.toString(*date, "dddd, MMMM dd, yyyy"), calendar};
    case 'S': return {date->toString("yyyy-MM-dd"), calendar};
    // An unknown code still keeps the date it could read.
    default: return {answer, calendar};
    }
}

} // namespace reader
