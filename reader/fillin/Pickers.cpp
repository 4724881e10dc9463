/*
 * Lets the user choose a date or a time and leaves the choice as text in one shared string,
 * PickerResult. The calendar reads its start date from that string through PickerDate while it is
 * being built, and overwrites it when a date is picked. The time dialog takes no start value: it
 * presets the present time and empties the string. Since both dialogs share the string, set it
 * before building the calendar and read it before another picker is built.
 */
#include "reader/fillin/Pickers.h"

#include "common/dialogs/Dialogs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

namespace reader {

// The string is a function-local static handed out by reference, so a caller assigns to the call
// itself and the text outlives the dialogs.
QString& PickerResult() {
    static QString result;
    return result;
}

// Tries the fixed formats in order and then the locale's own forms; the first valid reading wins.
// The order matters: "3/4/2024" matches M/d/yyyy and is March 4 even where the locale writes the
// day first. Month names are those of the default locale, which Pick also writes with, so a picked
// date can be read back. Empty text fits no format and gives none.
std::optional<QDate> PickerDate(const QString& text) {
    const QString t = text.trimmed();
    const QLocale locale;
    for (const QString& format : {QStringLiteral("MMM-dd-yyyy"), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("yyyy-MM-dd hh:mm:ss"), QStringLiteral("M/d/yyyy"),
                                  QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm:ss")}) {
        const QDate d = locale.toDate(t, format);
        if (d.isValid())
            return d;
        // A text with a time part fails as a pure date: "2024-03-05 14:30:00" is read here by the
        // third format and yields March 5, the time being dropped.
        const QDateTime dt = locale.toDateTime(t, format);
        if (dt.isValid())
            return dt.date();
    }
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
        const QDate d = locale.toDate(t, type);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

frmCalendar::frmCalendar(QWidget* parent) : QDialog(parent) {
    setObjectName("frmCalendar");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    cboMonths = new QComboBox(this);
    cboMonths->setObjectName("cboMonths");
    cboYears = new QComboBox(this);
    cboYears->setObjectName("cboYears");
    mv = new QCalendarWidget(this);
    mv->setObjectName("mv");
    auto* lists = new QHBoxLayout;
    lists->addWidget(cboMonths, 3);
    lists->addWidget(cboYears, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(mv);

    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        cboMonths->addItem(locale.monthName(m, QLocale::LongFormat), m);
    const int thisYear = QDate::currentDate().year();
    for (int y = thisYear - 100; y <= thisYear + 100; ++y)
        cboYears->addItem(QString::number(y), y);

    const std::optional<QDate> start = PickerDate(PickerResult());
    // With no readable start text the calendar opens on today. The year list spans 100 years
    // either side of this year, so for a date outside it GetListItem falls back to the first
    // entry.
    const QDate shown = start.value_or(QDate::currentDate());
    cboMonths->setCurrentIndex(GetListItem(shown.month(), *cboMonths));
    cboYears->setCurrentIndex(GetListItem(shown.year(), *cboYears));
    // Setting an index from code does not emit activated, so the month view has to be turned by
    // hand here.
    ListChanged();
    mv->setSelectedDate(shown); // also a date the year list cannot show
    connect(cboMonths, &QComboBox::activated, this, &frmCalendar::ListChanged);
    connect(cboYears, &QComboBox::activated, this, &frmCalendar::ListChanged);
    connect(mv, &QCalendarWidget::activated, this, [this](QDate) { Pick(); }); // double-click or Enter
}

int frmCalendar::GetListItem(int value, const QComboBox& combo) {
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i).toInt() == value)
            return i;
    return 0;
}

// Turns the page without changing the selected date, which is what Pick stores. The month list
// holds January to December in order, so index 2 is month 3.
void frmCalendar::ListChanged() {
    mv->setCurrentPage(cboYears->currentData().toInt(), cboMonths->currentIndex() + 1);
}

// DatePicked must be set before accept, because accept runs done, which otherwise empties the
// result.
void frmCalendar::Pick() {
    DatePicked = true;
    PickerResult() = QLocale().toString(mv->selectedDate(), "MMM-dd-yyyy");
    accept();
}

void frmCalendar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Pick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Both accept and reject end here. Without a pick the start text is still in PickerResult, and the
// command would take it for a choice, so it is cleared.
void frmCalendar::done(int result) {
    if (!DatePicked)
        PickerResult().clear();
    QDialog::done(result);
}

frmTime::frmTime(QWidget* parent) : QDialog(parent) {
    setObjectName("frmTime");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle("Time Selection");
    Label1 = new QLabel("Please select the hour, minute, and AM or PM. Then press OK.", this);
    Label1->setObjectName("Label1");
    Label1->setFont(QFont("Arial", 9));
    auto box = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        c->setFont(QFont("Arial", 12));
        return c;
    };
    cboHours = box("cboHours");
    cboMinutes = box("cboMinutes");
    cboAmPm = box("cboAmPm");
    for (int h = 1; h <= 12; ++h)
        cboHours->addItem(QString("%1").arg(h, 2, 10, QChar('0')));
    for (int m = 0; m <= 59; ++m)
        cboMinutes->addItem(QString("%1").arg(m, 2, 10, QChar('0')));
    cboAmPm->addItems({"AM", "PM"});
    auto* colon = new QLabel(":", this);
    colon->setObjectName("Label5");
    QFont bold = colon->font();
    bold.setBold(true);
    colon->setFont(bold);
    bttnCancel = new QPushButton("Cancel", this);
    bttnCancel->setObjectName("bttnCancel");
    // Dialog buttons are auto-default in Qt, so a focused Cancel would take Enter; with this off,
    // Enter goes to OK.
    bttnCancel->setAutoDefault(false);
    bttnSelect = new QPushButton("OK", this);
    bttnSelect->setObjectName("bttnSelect");
    bttnSelect->setFont(bold);
    bttnSelect->setDefault(true);
    bttnSelect->setToolTip("Set current time");
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cboHours);
    boxes->addWidget(colon);
    boxes->addWidget(cboMinutes);
    boxes->addWidget(cboAmPm);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bttnCancel);
    buttons->addWidget(bttnSelect);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    // The presets are the time now, on a 12-hour clock whatever the locale's own.
    const QTime now = QTime::currentTime();
    // The AP in the format is what switches hh to the 12-hour clock: 15:07 gives "03 PM", of which
    // the first two characters are kept.
    cboHours->setEditText(now.toString("hh AP").left(2));
    cboMinutes->setEditText(now.toString("mm"));
    cboAmPm->setEditText(now.toString("AP"));
    // Emptied on opening, so Cancel and the close button need no clearing of their own.
    PickerResult().clear();
    connect(bttnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bttnSelect, &QPushButton::clicked, this, &frmTime::bttnSelect_Click);
}

// Joins the three texts as they stand, for instance "03", "07" and "PM" to "03:07 PM". If one is
// blank the message appears, the dialog stays open and the result stays empty.
void frmTime::bttnSelect_Click() {
    const QString h = cboHours->currentText(), m = cboMinutes->currentText(), ap = cboAmPm->currentText();
    if (h.trimmed().isEmpty() || m.trimmed().isEmpty() || ap.trimmed().isEmpty()) {
        common::MsgBox("Please make all selections or press the ''Cancel'' button.", common::MsgButtons::OK,
                       common::MsgIcon::None, {}, 1, this);
        return;
    }
    PickerResult() = h + ":" + m + " " + ap;
    accept();
}

} // namespace reader
