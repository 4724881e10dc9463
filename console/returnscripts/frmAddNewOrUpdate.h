#pragma once
// "Database Loading Options": what the service does with a form's data when the form comes back a
// second time. Starts from DialogResult; SAVE AND CLOSE leaves the choice there.
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

namespace console::scripts {

class frmAddNewOrUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmAddNewOrUpdate(QWidget* parent = nullptr);
    QRadioButton *optAdd, *optUpdate;
    QPushButton* cmdSaveAndClose;
};

} // namespace console::scripts
