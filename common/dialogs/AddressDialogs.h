#pragma once
// The three dialogs that edit the source address: a folder, the FTP parameters, a mailbox account.
// Each starts from the address it is given and leaves its result in address() (the start value when
// cancelled).
#include "common/dialogs/FolderPicker.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace common {

class frmSetFTP : public QDialog {
    Q_OBJECT
public:
    explicit frmSetFTP(const std::string& address, QWidget* parent = nullptr);
    const std::string& address() const { return address_; }
    QLineEdit *txtAddress, *txtDirectory, *txtLogon, *txtPassword, *txtPortNum, *txtTimeout;
    QPushButton *bttnOK, *bttnCancel, *bttnHelp;

private:
    std::string address_;
};

class frmEmail : public QDialog {
    Q_OBJECT
public:
    // stored: the main window's stored address, which the dialog starts from and Cancel gives back.
    explicit frmEmail(const std::string& stored, QWidget* parent = nullptr);
    const std::string& address() const { return address_; }
    QLineEdit *txtPOP_Server, *txtAccount, *txtPassword;
    QPushButton *cmdOK, *cmdCancel;

private:
    std::string address_;
};

class frmDirectory : public common::FolderPicker {
    Q_OBJECT
public:
    frmDirectory(const std::string& address, const std::string& workingFolder, QWidget* parent = nullptr);
    const std::string& address() const { return address_; }

private:
    std::string address_;
};

// Opens a help page of the program folder.
void ShowHelp(const QString& page);

} // namespace common
