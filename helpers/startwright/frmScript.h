#pragma once
// The window the installer leaves on screen: start the reader now, or learn how to start it later.
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>

namespace helpers {

class frmScript : public QDialog {
    Q_OBJECT
public:
    // programFolder: where fillwright is looked for, with a trailing "/".
    explicit frmScript(QString programFolder, QWidget* parent = nullptr);

    QTextEdit* txtMsg;
    QPushButton *cmdYes, *cmdNo, *cmdOK;

private:
    void cmdYes_Click();
    void cmdNo_Click();
    QString folder_;
};

} // namespace helpers
