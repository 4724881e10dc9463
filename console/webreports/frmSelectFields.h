#pragma once
// "Pick Fields": one tick per column of a report table; saving numbers the ticked columns in list order.
#include "console/webreports/ReportTableStore.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

namespace console::reports {

// The report table the Table panel showed last since the console started; 0 before any. The picker
// works on it, and makes the panel's table first when there is none.
inline long SelectedReportTable = 0;

class frmSelectFields : public QDialog {
    Q_OBJECT
public:
    // The columns of the panel's table as the target database lists them; throws when it cannot say.
    using ColumnSource = std::function<std::vector<std::string>()>;
    frmSelectFields(long reportId, TableEntry panel, ColumnSource columns, QWidget* parent = nullptr);

    // Makes the table when none is selected, then fills the list; false when the list cannot be read.
    bool Form_Load();
    void LoadFieldList();
    void cmdSelectAll_Click();
    void cmdSelectNone_Click();
    void cmdSave_Click();

    QLabel* lblFields;
    QListWidget* lstFields;
    QPushButton *cmdSelectAll, *cmdSelectNone, *cmdSave;

private:
    void TickAll(bool ticked);
    long reportId_;
    TableEntry panel_;
    ColumnSource columns_;
};

} // namespace console::reports
