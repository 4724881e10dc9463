#pragma once
// Pages 2 to 6 of the wizard, as far as the console's core needs them: their frame, the configuration
// choice and the target-database boxes of Page 2.
#include "console/core/PageFrame.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace console {

class frmPage02 : public WizardPage {
    Q_OBJECT
public:
    frmPage02();
    void Form_Load() override;
    QListWidget* LstConfiguration;
    QComboBox *cboDSNList, *cboDatabaseBrand;
    QLineEdit *txtUID, *txtPWD;
    // Opens the target connection from the boxes; false (nothing open) without a data source.
    bool SetODBCConnection();

protected:
    // The boxes alone, for a page that lays them out and handles them itself.
    struct ControlsOnly {};
    explicit frmPage02(ControlsOnly);
};

class frmPage03 : public WizardPage {
    Q_OBJECT
public:
    frmPage03();
};

class frmPage04 : public WizardPage {
    Q_OBJECT
public:
    frmPage04();
};

class frmPage05 : public WizardPage {
    Q_OBJECT
public:
    frmPage05();
};

class frmPage06 : public WizardPage {
    Q_OBJECT
public:
    frmPage06();
};

} // namespace console
