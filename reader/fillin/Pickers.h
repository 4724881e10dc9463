#pragma once
// The date and time pickers of the InsertDate and InsertTime commands. The command hands its start
// value in through PickerResult and reads the choice back from it: the empty text when nothing was
// picked.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <optional>

namespace reader {

QString& PickerResult();

// A start value read as a date: the picker's own "mmm-dd-yyyy", ISO dates and date-times, and the
// month/day/year and locale forms; none when it is no date.
std::optional<QDate> PickerDate(const QString& text);

class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* parent = nullptr);

    QComboBox* cboMonths;
    QComboBox* cboYears;
    QCalendarWidget* mv;
    bool DatePicked = false;

    // The index of the first item whose data is `value`, 0 when none is.
    static int GetListItem(int value, const QComboBox& combo);
    // Picks the date the month view shows.
    void Pick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void ListChanged();
};

class frmTime : public QDialog {
    Q_OBJECT
public:
    explicit frmTime(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox *cboHours, *cboMinutes, *cboAmPm;
    QPushButton *bttnCancel, *bttnSelect;

    void bttnSelect_Click();
};

} // namespace reader
