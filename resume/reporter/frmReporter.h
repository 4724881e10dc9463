#pragma once
// The resume tool's main window: the strip of menu buttons rebuilt from a list of captions, the list
// on the left whose mode says what it holds, and the five pages on the right (the resume and report
// view, the query builder, the chart, the help view and the raw-table grid). Each group of commands
// lives in a file of its own.
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QChartView;

namespace resume {

class ReportPreview;

inline const char* const kMainMenu = "Get Resumes|View Resumes|Queries|Reports|Graphs|Options|Raw Data";
inline const char* const kBrowseMenu =
    "Return to Menu|Print Resume|Print Name List|Delete Resume|Add Note|View the Form|Mark List Items";
inline const char* const kQueryResultMenu =
    "Return to Menu|Print Resume|Print Name List|Delete Resume|Add Note|View the Form|Return to Queries";
inline const char* const kQueriesMenu = "Return to Menu|Run Query|Save Query|Delete Query|Clear Screen";
inline const char* const kReportsMenu = "Return to Menu|Print Report";
inline const char* const kGraphsMenu = "Return to Menu|Print Graph";
inline const char* const kTablesMenu = "Return to Menu|Export to Excel";

// The key and tag of a list entry.
inline constexpr int KeyRole = Qt::UserRole;
inline constexpr int TagRole = Qt::UserRole + 1;

class frmReporter : public QMainWindow {
    Q_OBJECT
public:
    // dataFolder with a trailing "/"; db is the open resume database. databaseType: the brand read at
    // start, which the settings window shows. programFolder (with "/") holds the Help folder; empty
    // means the folder of the running program.
    frmReporter(std::string dataFolder, QSqlDatabase db, std::string databaseType = {},
                std::string programFolder = {}, QWidget* parent = nullptr);
    ~frmReporter() override;

    // One button per non-empty entry of the "|"-separated captions; an empty entry leaves its slot free.
    void BuildMenu(const std::string& captions);
    void cmdMenu_Click(int index);
    void LstMain_Click();
    void SelectFirstItem();

    std::string ListMode() const { return listMode_; }
    void SetListMode(const std::string& mode);

    // Commands, each as its button runs it.
    void GetResumesCommand();
    void OptionsCommand();
    void ReturnToMenuCommand();
    void ClearScreenCommand();
    void AddNoteCommand();
    void PrintCommand();
    void PrintGraphCommand();
    void ViewResumes();
    void ViewReturnedForm();
    std::optional<std::string> GetReturnedFormName();
    void ClearViews();
    void QueryOutput();
    void LoadHelpList();
    void ShowHelpPage();
    void RawDataCommand();
    void ShowRawTable();
    void ExportToExcelCommand();
    void ClearTrashValue(const std::string& table, const std::string& column, const std::string& value);
    void CustomQueryCommand();
    void cboTables_Click();
    void cboField_Click(int line);
    void cboOperator_Click(int line);
    void cboValue_Click(int line);
    void cboLineEnd_Click(int line);
    void FillValueList(const std::string& field, int line);
    void BuildQueryText();
    void RunQuery();
    bool SQL_Validate();
    bool HasData();
    void PermitSelection(bool enabled);
    void cmdStoredQueryList_Click();
    void cboQueries_Click();
    void SaveQuery();
    void DeleteQuery();
    void DeleteResumeCommand();
    void PrintNameListCommand();
    void MarkListItemsCommand();
    void PrintResume();
    void ShowReportList();
    void ShowSelectedReport();
    void PrintSelectedReport();
    void ShowGraphList();
    void ShowSelectedGraph();

    static std::string GetOperator(const std::string& word);
    static std::string GetLiterals(const std::string& word, const std::string& field,
                                   const std::string& value);

    const QSqlDatabase& database() const { return db_; }
    const std::string& dataFolder() const { return folder_; }
    // The path that a browser shows last.
    static QString Location(const QTextBrowser* browser);
    // Shows Report.htm of the data folder in the report browser.
    void ShowReportPage();
    // The preview windows opened so far, by report name.
    ReportPreview* Preview(const std::string& report) const;
    // Opens (or brings up) the preview of a report with its title; the rows are read afresh.
    ReportPreview* ShowReport(const std::string& report, const std::string& title, const std::string& sql);

    QWidget* Picture1;
    std::vector<QPushButton*> cmdMenu; // element 0 is kept; the others are made by BuildMenu
    QTreeWidget* LstMain;
    QTabWidget* SSTab1;
    QWidget* pctWB;
    QTextBrowser* wb;
    QComboBox* cboTables;
    QComboBox* cboQueries;
    std::vector<QComboBox*> cboField, cboOperator, cboValue, cboLineEnd;
    QPlainTextEdit* txtSQL;
    QLabel *LblOR, *lblQuery, *Label2, *lblField, *lblOperator, *lblValue, *lblConj;
    QWidget* pct;
    QChartView* MSChart1;
    QLabel* lblChartDisplay;
    QWidget* pctWB2;
    QTextBrowser* wb_rtb;
    QSqlQueryModel* data1;
    QTableView* DataGrid1;
    QTimer* Timer1;
    // What ends the program when it cannot go on without a database; by default the application quits.
    std::function<void()> onAbort;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void BuildQueryPage(QWidget* page);
    void SetLineOpen(int line, bool open);
    // Gives the boxes of the condition lines their colours, open or locked. The query page is not seen
    // at the start: the colours are given when it is first shown, and from then on as a line opens or
    // locks.
    void ColourConditionLines();
    QTreeWidgetItem* AddItem(const std::string& key, const std::string& text, const QVariant& tag = {});
    QTreeWidgetItem* Selected() const;
    // The resume id of the selected entry (its key from the third character on).
    std::optional<long long> SelectedId() const;
    void ShowPage(QTextBrowser* browser, const std::string& path);
    std::string ReadIniType() const;
    // The tool's error convention for a failure of a command (title suffix as its procedure gives).
    void Report(const std::exception& e, const std::string& suffix = {}) const;

    std::string folder_;
    std::string programFolder_;
    QSqlDatabase db_;
    QSqlDatabase reportDb_;
    QSqlDatabase queryDb_; // typed statements run here, reading only
    std::string databaseType_;
    QString connectionName_;
    QWidget* queryPage_ = nullptr;
    bool linesColoured_ = false;
    std::string menu_;
    std::string listMode_;
    std::string queryBase_;
    // The stored query last chosen, until another view or a refill of the chooser: saving under its
    // own name again writes into its row.
    QVariant chosenQuery_;
    QString chosenQueryName_;
    std::map<std::string, std::unique_ptr<ReportPreview>> previews_;
};

} // namespace resume
