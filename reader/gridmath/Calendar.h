#pragma once
// Date numbers as the suite's calculations use them: days since 30 December 1899, the fraction being the
// time of day.

namespace reader::gridmath {

double CurrentDateNumber(); // today, whole days
double CurrentTimeNumber(); // the time of day as a fraction of a day, to the second

enum class DatePart { Year, Month, Day, Hour, Minute, Second };
// That part of the date and time whose number is value; a number outside the years 100 to 9999 fails.
double DatePartOf(double value, DatePart part);

// Year, month and day, each first rounded to a 16-bit integer; months and days beyond their range carry over.
double DateSerial(double year, double month, double day);
// Hour, minute and second, rounded the same way; minutes and seconds beyond their range carry over.
double TimeSerial(double hour, double minute, double second);

} // namespace reader::gridmath
