#pragma once
// Builds an ODBC connection string from a data source of this machine, or from a driver and a
// server, with the logon and the database.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <string>

namespace resume {

class frmODBCLogon : public QDialog {
    Q_OBJECT
public:
    explicit frmODBCLogon(QWidget* parent = nullptr);
    // The string OK built; empty when cancelled.
    const std::string& connectString() const { return result_; }

    QComboBox *cboDSNList, *cboDrivers;
    QLineEdit *txtUID, *txtPWD, *txtDatabase, *txtServer;
    QPushButton *cmdOK, *cmdCancel;

private:
    void DSNChosen();
    void OK();
    std::string result_;
};

} // namespace resume
