/*
 * Two small dialogs that let the user pick a date or a time and write the result as text into a
 * combo box supplied by the caller. Each keeps only a pointer to that box, so the box must outlive
 * the dialog. Nothing is written until the final pick: a day activated in the calendar, or the AM
 * or PM button. That pick sets the box's text and then accepts the dialog, while closing it in
 * another way leaves the box as it was.
 */
#include "console/returnscripts/frmPickers.h"

#include "console/returnscripts/Boxes.h"

#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>

namespace console::scripts {

frmCalendar::frmCalendar(QComboBox* valueBox, QWidget* parent) : QDialog(parent), valueBox_(valueBox) {
    setObjectName("frmCalendar");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    cboMonths = new QComboBox(this);
    cboMonths->setObjectName("cboMonths");
    cboYears = new QComboBox(this);
    cboYears->setObjectName("cboYears");
    mv = new QCalendarWidget(this);
    mv->setObjectName("mv");
    mv->setNavigationBarVisible(false);
    grid->addWidget(cboMonths, 0, 0);
    grid->addWidget(cboYears, 0, 1);
    grid->addWidget(mv, 1, 0, 1, 2);
    Trap("Form_Load", [&] {
        const QLocale locale;
        // The month number travels as item data because the visible name depends on the locale.
        for (int m = 1; m <= 12; ++m)
            cboMonths->addItem(locale.standaloneMonthName(m, QLocale::LongFormat), m);
        const QDate today = QDate::currentDate();
        // Counting k down lists the years in ascending order, from ten years back to a hundred
        // ahead: in 2024, k = 10 gives 2014 and k = -100 gives 2124.
        for (int k = 10; k >= -100; --k)
            cboYears->addItem(QString::number(today.year() - k), today.year() - k);
        cboMonths->setCurrentIndex(GetListItem(cboMonths, today.month()));
        cboYears->setCurrentIndex(GetListItem(cboYears, today.year()));
        mv->setSelectedDate(today);
        // Needed here because activated fires only on a user's choice, not on setCurrentIndex.
        MoveCalendar();
    });
    connect(cboMonths, qOverload<int>(&QComboBox::activated), this, [this](int) { MoveCalendar(); });
    connect(cboYears, qOverload<int>(&QComboBox::activated), this, [this](int) { MoveCalendar(); });
    // A double click or Enter on a day picks it.
    connect(mv, &QCalendarWidget::activated, this, [this](QDate d) { mv_DateDblClick(d); });
}

// Matches on item data, not on the visible text; -1 when no entry carries the value, which as a
// current index means no selection.
int frmCalendar::GetListItem(QComboBox* list, int value) {
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toInt() == value)
            return i;
    return -1;
}

void frmCalendar::MoveCalendar() {
    const int month = cboMonths->currentData().toInt(), year = cboYears->currentData().toInt();
    // A box without a selection yields 0 here, and the page then stays put. Turning the page does
    // not change the selected date.
    if (month >= 1 && year > 0)
        mv->setCurrentPage(year, month);
}

void frmCalendar::mv_DateDblClick(const QDate& date) {
    Trap("mv_DateDblClick", [&] {
        // Year, month and day without separators, so 5 March 2024 becomes 20240305. setEditText
        // takes effect only on an editable box.
        valueBox_->setEditText(date.toString("yyyyMMdd"));
        accept();
    });
}

frmTime::frmTime(QComboBox* valueBox, QWidget* parent) : QDialog(parent), valueBox_(valueBox) {
    setObjectName("frmTime");
    setWindowTitle("Time Selection");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Please click on the Hour and Minute items, and the AM or PM buttons to indicate the time",
                               this),
                    0, 0, 1, 3);
    grid->addWidget(new QLabel("Hour", this), 1, 0);
    grid->addWidget(new QLabel("Minute", this), 1, 2);
    LstHours = new QListWidget(this);
    LstHours->setObjectName("LstHours");
    LstMinutes = new QListWidget(this);
    LstMinutes->setObjectName("LstMinutes");
    // Two-digit entries on a twelve-hour clock, 01 to 12; the half of the day comes from the
    // button.
    for (int h = 1; h <= 12; ++h)
        LstHours->addItem(QString("%1").arg(h, 2, 10, QChar('0')));
    for (int m = 0; m <= 59; ++m)
        LstMinutes->addItem(QString("%1").arg(m, 2, 10, QChar('0')));
    lblHour = new QLabel(this);
    lblHour->setObjectName("lblHour");
    lblMinute = new QLabel(this);
    lblMinute->setObjectName("lblMinute");
    bttnAM = NamedButton(this, "bttnAM", "AM");
    bttnPM = NamedButton(this, "bttnPM", "PM");
    grid->addWidget(LstHours, 2, 0);
    grid->addWidget(LstMinutes, 2, 2);
    grid->addWidget(lblHour, 3, 0);
    grid->addWidget(new QLabel(":", this), 3, 1);
    grid->addWidget(lblMinute, 3, 2);
    grid->addWidget(bttnAM, 4, 0);
    grid->addWidget(bttnPM, 4, 2);
    // The labels hold the choice that Finish reads, so a click, not the list's current row,
    // decides the time.
    connect(LstHours, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lblHour->setText(i->text()); });
    connect(LstMinutes, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) { lblMinute->setText(i->text()); });
    connect(bttnAM, &QPushButton::clicked, this, [this] { Finish("AM"); });
    connect(bttnPM, &QPushButton::clicked, this, [this] { Finish("PM"); });
}

// Joins the label texts as they stand: 09 and 05 with PM give "09:05 PM".
void frmTime::Finish(const QString& half) {
    valueBox_->setEditText(lblHour->text() + ":" + lblMinute->text() + " " + half);
    accept();
}

void frmTime::keyPressEvent(QKeyEvent* event) {
    // The helper sees the key first, since QDialog would close on Escape; keys it does not take
    // keep their usual handling.
    if (!EscapeOpensHelp(this, event))
        QDialog::keyPressEvent(event);
}

} // namespace console::scripts
