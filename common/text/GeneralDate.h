#pragma once
// The date and time as the programs stamp them for a person to read (document histories, return notes,
// session logs, splash windows): the user's short date, a blank, and the user's long time.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <string>

namespace common {

// "12/16/2026 9:12:50 PM" with United States settings, "16.12.2026 21:12:50" with German ones. The
// year always has four digits, and no time zone is named. Where no regional settings are chosen (the C
// locale) the text takes the United States form.
QString GeneralDateText(const QDateTime& when, const QLocale& locale = QLocale());
// The same as document bytes (Windows-1252), of now unless told otherwise.
std::string GeneralDate(const QDateTime& when = QDateTime::currentDateTime());

} // namespace common
