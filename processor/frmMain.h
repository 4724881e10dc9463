#pragma once
// The processor's main window: its three settings, the scan timer, "Run NOW", the counters of filed
// documents and the run display.
#include "processor/Processor.h"
#include "processor/RunDisplay.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

namespace processor {

class frmMain : public QMainWindow, public RunDisplay {
    Q_OBJECT
public:
    explicit frmMain(const std::string& workingFolder, QWidget* parent = nullptr);

    void bttnRun_Click();
    void cboFileDestination_Click(int index);
    void cmdPath_Click();
    void Timer1_Timer();
    // False (and reported) when config.ini could not be written; the file then stays as it was.
    bool SaveSettings();
    void ButtonControls(bool enabled);
    void FinalCalcs();
    static int CountFiles(const std::string& folder);

    // RunDisplay
    void SetCaption(const std::string& caption) override;
    void SetBar(int percent) override;
    void Reporter(int mode) override;
    void ShowTableRow(const std::string& table, int row) override;
    void RunEnded(const RunSummary& summary) override;

    Processor& processor() { return processor_; }
    std::string storedAddress() const { return address_; }
    void ShowAddress(const std::string& address);
    std::string commandArguments;

    QComboBox *cboInterval, *cboFileDestination;
    QPushButton *cmdPath, *cmdPasswordEdit, *cmdProcessedFiles, *cmdRejects, *bttnClose, *bttnHelp,
        *cmdTables, *bttnRun;
    QLineEdit* txtDocument;
    QLabel *lblReport1, *lblReport2, *lblTable, *lblRow;
    QWidget *pctDirs, *pctMeter, *shpMeter;
    QGroupBox* framReport;
    QTimer* Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::string OpenDialogFor(int index, const std::string& address);
    // Once the password list may have changed: offers to put the returns rejected for a password back.
    void OfferRejectsAgain();
    Processor processor_;
    std::string address_; // the full source address; the box shows its short form
    QTimer meterReset_;
};

} // namespace processor
