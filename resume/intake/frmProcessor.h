#pragma once
// The intake window: it reads the source settings when it opens, runs one intake half a second later,
// closes, and writes the settings back with the data folder as "[PROG-PATH]" and every password
// protected.
#include "resume/intake/Intake.h"
#include "resume/intake/IntakeDisplay.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSqlDatabase>
#include <QTimer>

namespace resume {

class frmProcessor : public QDialog, public IntakeDisplay {
    Q_OBJECT
public:
    // dataFolder with a trailing "/", the working folder of the settings routines.
    frmProcessor(const std::string& dataFolder, QSqlDatabase db, QWidget* parent = nullptr);

    void SetCaption(const std::string& caption) override;
    void SetBar(int percent) override;
    void ShowFrame(bool shown) override;
    void ShowTableRow(const std::string& table, int row) override;

    Intake& intake() { return intake_; }

    QTimer* tmrScript;
    QGroupBox* Frame1;
    QLabel *lblTable, *lblRow;
    QFrame* pctMeter;
    QFrame* shpMeter;

protected:
    void done(int result) override;

private:
    void ProcessReturnedVeruz();
    void SaveSettings();

    std::string folder_;
    Intake intake_;
    IntakeSettings settings_;
    std::string needsPassword_;
    bool saved_ = false;
};

// The data folder written as "[PROG-PATH]" and back.
std::string WithPlaceholder(const std::string& value, const std::string& dataFolder);
std::string WithoutPlaceholder(const std::string& value, const std::string& dataFolder);

} // namespace resume
