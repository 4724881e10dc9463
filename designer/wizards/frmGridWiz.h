#pragma once
// The grid wizard: the grid's name, its row count and its columns, turned at Finish into one entry
// per cell of each cell list of the new grid.
#include "designer/wizards/WizardForm.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QTableWidget>
#include <utility>

namespace designer {

class frmGridWiz : public WizardForm {
public:
    // The corners of the rectangle drawn on the page, in pixels.
    frmGridWiz(QPoint corner1, QPoint corner2, QWidget* owner = nullptr);

    QLineEdit *txtName, *txtRows, *txtDBName, *txtMaxChars, *txtDefaultVal;
    QGroupBox* framConfig;
    QComboBox *cboDataType, *cboAlign;
    QTableWidget* grdColumns;
    QPushButton *cmdConfigAdd, *cmdConfigEdit, *cmdConfigSave, *cmdConfigDelete, *bttnCancel, *bttnFinish;
    QLabel* Label7;

    const std::string& ConfigMode() const { return configMode_; }
    void SetConfigMode(const std::string& mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConfigLock(long long colour, bool locked);
    bool ColumnsEmpty() const;
    std::string Cell(int row, int col) const;
    void SetRow(int row, const std::vector<std::string>& fields);
    void cmdConfigAdd_Click();
    void SingleRowOffer();
    void cmdConfigSave_Click();
    // The first column field still empty, in the order the fields stand, with the caption above it;
    // none when all are filled.
    std::pair<QWidget*, const char*> FirstEmptyField() const;
    void cmdConfigDelete_Click();
    void txtDefaultVal_Validate();
    void bttnFinish_Click();

    QPoint corner1_, corner2_;
    std::string configMode_;
};

} // namespace designer
