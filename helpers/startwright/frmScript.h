#pragma once
// The window the installer leaves on screen: start the reader now, or learn how to start it later.
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>

namespace helpers {

class frmScript : public QDialog {
    Q_OBJECT
public:
    // programFolder: Startwright's own folder, with a trailing "/"; the reader is looked for from there.
    explicit frmScript(QString programFolder, QWidget* parent = nullptr);

    QTextEdit* txtMsg;
    QPushButton *cmdYes, *cmdNo, *cmdOK;
    // YES was pressed and the reader was not started.
    bool failed() const { return failed_; }

private:
    void cmdYes_Click();
    void cmdNo_Click();
    QString folder_;
    bool failed_ = false;
};

} // namespace helpers
