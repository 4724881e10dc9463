#pragma once
// The standard field names of Commands.xml, for the FieldName row of the Properties window.
#include "designer/properties/PickerDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace designer {

class frmFieldList : public PickerDialog {
public:
    explicit frmFieldList(QWidget* owner);
    QLabel* Label1;
    QListWidget* LstFields;
    QPushButton* cmdSelect;

protected:
    // A double-click anywhere in the list picks, also where no item is: that hands back nothing.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The picked standard field name; empty when the picker was closed without one.
std::string PickFieldName(QWidget* owner);

} // namespace designer
