#pragma once
// The capability reports: the chooser that the reports list opens for a report whose name holds
// "Capabilities", and the pages it writes.
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>
#include <QVariant>
#include <string>
#include <vector>

namespace resume {

class frmReporter;

// A condition over one column with its bound values; an empty text is no condition.
struct Condition {
    std::string sql;
    std::vector<QVariant> values;
};
// The column equals one of the chosen values.
Condition CheckedCondition(const std::string& column, const std::vector<std::string>& chosen);
// The column is LIKE one of the keyword lines (trimmed), or the whole text when it holds only line ends.
Condition KeywordCondition(const std::string& column, const std::string& keywords);
// "##.00": two decimals, no leading zero.
std::string TwoDecimals(double value);
// The page of one of the table reports (whole database or filtered); throws DbFailure.
std::string CapabilityTablePage(const QSqlDatabase& db, const std::string& report, const Condition& condition);
// The page of a work-experience report for the keyword lines; throws DbFailure.
std::string WorkExperiencePage(const QSqlDatabase& db, const std::string& report, const std::string& keywords);

class frmCapabilities : public QDialog {
    Q_OBJECT
public:
    explicit frmCapabilities(frmReporter* owner);

    QTimer* Timer1;
    QListWidget* LstParams;
    QPlainTextEdit* txtParams;
    QPushButton* cmdGO;

    void cmdGO_Click();

private:
    void Timer1_Timer();
    std::string ReportName() const;
    void WriteAndShow(const std::string& page);
    frmReporter* owner_;
};

} // namespace resume
