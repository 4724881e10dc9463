/*
 * Converts calendar dates and clock times to date numbers and back, day 0 being 30 December 1899.
 * Both directions pass through a count of days from 1970-01-01: DaysFromCivil builds it,
 * CivilFromDays takes it apart, and kEpoch shifts between the two zero days. DateSerial and
 * DatePartOf check the range, while TimeSerial does not. The two functions for the current moment
 * read the system clock in local time.
 */
#include "reader/gridmath/Calendar.h"

#include "reader/gridmath/Failure.h"

#include <cmath>
#include <ctime>

namespace reader::gridmath {

namespace {

// Days from 1 March of year 0 style civil arithmetic, counted from 1970-01-01 (proleptic Gregorian).
long long DaysFromCivil(long long y, int m, int d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // comes last, where it shifts no other month.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, long long& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March start: mp 10 and 11 are January and February of the next civil year.
    y = yoe + era * 400 + (m <= 2);
}

const long long kEpoch = DaysFromCivil(1899, 12, 30);
constexpr double kFirstDate = -657434.0; // 1 January 100
constexpr double kLastDate = 2958465.0;  // 31 December 9999

void CheckRange(double dateNumber) {
    // Times on the last day pass, such as 2958465.5, and the negated test makes NaN fail too.
    if (!(dateNumber > kFirstDate - 1 && dateNumber < kLastDate + 1))
        Fail(special::kDomain, "date out of range");
}

} // namespace

double CurrentDateNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<double>(DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) -
                               kEpoch);
}

double CurrentTimeNumber() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
}

double DatePartOf(double value, DatePart part) {
    CheckRange(value);
    // The whole part counts days (toward zero); the fraction's size is the time of day whatever the sign.
    long long days = static_cast<long long>(std::trunc(value));
    long long seconds = std::llround(std::fabs(value - std::trunc(value)) * 86400.0);
    if (seconds >= 86400) {
        // A time that rounds up to midnight is the start of the day that follows, before 1900 as after.
        seconds -= 86400;
        days += 1;
        // A value just under 2958466 passes CheckRange yet can round up into the year 10000, so
        // the limit is tested again.
        if (days > kLastDate)
            Fail(special::kDomain, "date out of range");
    }
    long long y = 0;
    int m = 0;
    int d = 0;
    CivilFromDays(days + kEpoch, y, m, d);
    switch (part) {
    case DatePart::Year:
        return static_cast<double>(y);
    case DatePart::Month:
        return m;
    case DatePart::Day:
        return d;
    case DatePart::Hour:
        return static_cast<double>(seconds / 3600);
    case DatePart::Minute:
        return static_cast<double>(seconds / 60 % 60);
    case DatePart::Second:
        return static_cast<double>(seconds % 60);
    }
    return 0;
}

double DateSerial(double year, double month, double day) {
    const long long y = ToInt16(year);
    const long long m = ToInt16(month);
    const long long d = ToInt16(day);
    // Month 13 is January of the next year, month 0 December of the one before; day 0 the month's eve.
    const long long monthIndex = y * 12 + (m - 1);
    // Rounds down, not toward zero, so that carriedMonth stays within 1 to 12: index -1 gives year
    // -1, month 12.
    const long long carriedYear = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const int carriedMonth = static_cast<int>(monthIndex - carriedYear * 12) + 1;
    const double result = static_cast<double>(DaysFromCivil(carriedYear, carriedMonth, 1) - kEpoch + (d - 1));
    // The carried date counts, not the arguments: year 99 with month 13 is 1 January 100 and
    // passes.
    CheckRange(result);
    return result;
}

double TimeSerial(double hour, double minute, double second) {
    // The sum is not wrapped at a day: 24 hours give 1.0.
    const double seconds = ToInt16(hour) * 3600.0 + ToInt16(minute) * 60.0 + ToInt16(second);
    return seconds / 86400.0;
}

} // namespace reader::gridmath
