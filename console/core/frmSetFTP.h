#pragma once
// The dialog that edits an FTP parameter text: it starts from FtpDialogSeed and leaves its result in
// DialogResult (the seed unchanged on Cancel).
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace console {

class frmSetFTP : public QDialog {
    Q_OBJECT
public:
    explicit frmSetFTP(QWidget* parent = nullptr);
    QGroupBox *fraMandatory, *fraOptional;
    QLineEdit *txtAddress, *txtLogon, *txtPassword, *txtDirectory, *txtTimeout, *txtPortNum;
    QPushButton *cmdSeeOptional, *cmdSeeMandatory, *bttnHelp, *bttnCancel, *bttnOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace console
