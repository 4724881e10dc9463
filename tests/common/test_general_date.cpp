// The date and time the programs stamp for a person to read: the short date and the long time of the
// user's settings, with a four-digit year and no time-zone name.
#include "common/text/GeneralDate.h"

#include <gtest/gtest.h>

namespace {

TEST(GeneralDate, ShortDateAndLongTimeOfTheUsersSettings) {
    const QDateTime evening(QDate(2026, 12, 16), QTime(21, 12, 50));
    const QDateTime morning(QDate(2026, 3, 5), QTime(8, 4, 9));
    struct Case {
        QLocale locale;
        const char* evening;
        const char* morning;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "12/16/2026 9:12:50 PM", "3/5/2026 8:04:09 AM"},
        {QLocale::c(), "12/16/2026 9:12:50 PM", "3/5/2026 8:04:09 AM"}, // no regional settings chosen
        {QLocale(QLocale::German, QLocale::Germany), "16.12.2026 21:12:50", "05.03.2026 08:04:09"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "16/12/2026 21:12:50", "05/03/2026 08:04:09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(common::GeneralDateText(evening, c.locale), c.evening);
        EXPECT_EQ(common::GeneralDateText(morning, c.locale), c.morning);
    }
}

TEST(GeneralDate, FollowsTheProgramsLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string text = common::GeneralDate(QDateTime(QDate(2026, 12, 16), QTime(21, 12, 50)));
    QLocale::setDefault(before);
    EXPECT_EQ(text, "16.12.2026 21:12:50");
}

} // namespace
