#pragma once
// The date and time pickers of the condition editor: each writes its answer into the value box it was
// opened for and closes; closed by its close box it writes nothing.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace console::scripts {

class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QComboBox* valueBox, QWidget* parent = nullptr);
    QComboBox *cboMonths, *cboYears;
    QCalendarWidget* mv;
    // The index of the entry whose item data is the value; -1 when none has it.
    static int GetListItem(QComboBox* list, int value);
    void mv_DateDblClick(const QDate& date);

private:
    void MoveCalendar();
    QComboBox* valueBox_;
};

class frmTime : public QDialog {
    Q_OBJECT
public:
    explicit frmTime(QComboBox* valueBox, QWidget* parent = nullptr);
    QListWidget *LstHours, *LstMinutes;
    QLabel *lblHour, *lblMinute;
    QPushButton *bttnAM, *bttnPM;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish(const QString& half);
    QComboBox* valueBox_;
};

} // namespace console::scripts
