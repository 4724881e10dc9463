#pragma once
// The read-aloud reference list of a field, a grid or a page: labels and pictures of the page and free
// texts, handed back as one text "KIND^reference|KIND^reference".
#include "designer/properties/PickerDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace designer {

class frmSec508Refs : public PickerDialog {
public:
    explicit frmSec508Refs(QWidget* owner);
    QComboBox* cboLabels;
    QLabel* Label1;
    QTableWidget* lstLabels;
    QPushButton *cmdAdd, *cmdMoveUp, *cmdMoveDown, *cmdDelete, *cmdCancel, *cmdSave, *bttnHelp;

    // The list's rows as one reference list value.
    static std::string BuildValue(const std::vector<std::string>& rows);

protected:
    // No control box: the window closes only through CANCEL and SAVE, so Esc does nothing.
    void reject() override {}

private:
    std::vector<std::string> Rows() const;
    void SetRows(const std::vector<std::string>& rows, int current);
    void AlterList(const std::string& direction);
};

// The new reference list; empty when the editor was cancelled.
std::string PickSec508Refs(QWidget* owner);

} // namespace designer
