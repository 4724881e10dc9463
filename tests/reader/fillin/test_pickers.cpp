// The date and time pickers: the start value, the pick by Enter, closing without a choice, years the
// list cannot show, and the time as typed.
#include "reader/fillin/Pickers.h"

#include "common/dialogs/Dialogs.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace reader;

namespace {

// Sets US English as the default locale for the run of a test, because the dates handed back carry
// month names written through QLocale() and "3/7/2024" has to read as March 7. The system locale
// is restored afterwards.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(PickerTest, TheDatePickerOpensOnTheStartValueAndEnterPicksTheShownDate) {
    struct Case {
        const char* start;
        QDate shown;
        int yearItem; // -1: the start year's own item
    };
    const QDate today = QDate::currentDate();
    const Case cases[] = {
        {"Mar-07-2024", {2024, 3, 7}, -1},
        {"2024-03-07 10:11:12", {2024, 3, 7}, -1},
        {"3/7/2024", {2024, 3, 7}, -1},
        {"no date", today, -1},
        {"1800-05-02", {1800, 5, 2}, 0}, // beyond the list: its first item
    };
    for (const Case& c : cases) {
        // PickerResult() is shared both ways: it holds the start value before the picker is built
        // and the chosen text after it closes.
        PickerResult() = c.start;
        frmCalendar calendar;
        calendar.show();
        EXPECT_EQ(calendar.mv->selectedDate(), c.shown) << c.start;
        EXPECT_EQ(calendar.cboMonths->currentData().toInt(), c.shown.month()) << c.start;
        // The year 1800 has no item of its own, so the list rests on item 0 while the calendar
        // still shows 1800, and Enter hands back "May-02-1800".
        if (c.yearItem >= 0)
            EXPECT_EQ(calendar.cboYears->currentIndex(), c.yearItem);
        else
            EXPECT_EQ(calendar.cboYears->currentData().toInt(), c.shown.year()) << c.start;
        // Key events do not travel down to a child, so Enter goes to the calendar's focused inner
        // widget if it has one.
        QTest::keyClick(calendar.mv->focusWidget() ? calendar.mv->focusWidget() : calendar.mv, Qt::Key_Return);
        EXPECT_TRUE(calendar.DatePicked);
        EXPECT_EQ(PickerResult(), QLocale().toString(c.shown, "MMM-dd-yyyy"));
    }
    PickerResult() = "Mar-07-2024";
    frmCalendar again;
    again.Pick();
    EXPECT_EQ(PickerResult().toStdString(), "Mar-07-2024");
}

TEST_F(PickerTest, ClosingEitherPickerWithoutAChoiceHandsBackNothing) {
    PickerResult() = "Mar-07-2024";
    frmCalendar calendar;
    calendar.show();
    calendar.close();
    EXPECT_TRUE(PickerResult().isEmpty());

    PickerResult() = "10:00 AM";
    frmTime time;
    EXPECT_TRUE(PickerResult().isEmpty()) << "the start value is not used";
    time.show();
    time.bttnCancel->click();
    EXPECT_TRUE(PickerResult().isEmpty());
}

TEST_F(PickerTest, TheTimeComesBackAsTypedAndMissingPartsAreRefused) {
    struct Case {
        const char *hours, *minutes, *ampm;
        const char* result; // none: refused
    };
    const Case cases[] = {
        {"09", "05", "PM", "09:05 PM"},
        {" 9", "5", "am", " 9:5 am"},
        {"09", " ", "PM", nullptr},
        {"", "05", "AM", nullptr},
    };
    // The parts are joined untouched: " 9", "5" and "am" give " 9:5 am". A lone space counts as
    // missing, though.
    for (const Case& c : cases) {
        frmTime time;
        time.show();
        time.cboHours->setEditText(c.hours);
        time.cboMinutes->setEditText(c.minutes);
        time.cboAmPm->setEditText(c.ampm);
        common::DialogScript dialogs;
        // The answer has to be queued before the click, since the refusal's message box opens
        // within it.
        if (!c.result)
            dialogs.answer(common::MsgAnswer::OK);
        time.bttnSelect->click();
        if (c.result) {
            EXPECT_EQ(PickerResult().toStdString(), c.result);
            EXPECT_FALSE(time.isVisible());
        } else {
            // Stops here on a wrong count, because the next line reads the first entry.
            ASSERT_EQ(dialogs.asked().size(), 1u) << c.hours;
            EXPECT_EQ(dialogs.asked()[0].text, "Please make all selections or press the ''Cancel'' button.");
            EXPECT_TRUE(time.isVisible());
            EXPECT_TRUE(PickerResult().isEmpty());
        }
    }
}

TEST_F(PickerTest, TheTimePresetsAreTheTimeNowOnATwelveHourClock) {
    const QTime now = QTime::currentTime();
    frmTime time;
    const int hour = time.cboHours->currentText().toInt();
    EXPECT_GE(hour, 1);
    EXPECT_LE(hour, 12);
    // The remainder folds 12 onto 0, so midnight (0) and noon (12) both match a shown 12, and 15
    // matches 3.
    EXPECT_EQ(hour % 12, now.hour() % 12);
    EXPECT_EQ(time.cboAmPm->currentText(), now.hour() < 12 ? "AM" : "PM");
}

} // namespace
