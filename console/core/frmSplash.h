#pragma once
// The window of the start: it names the program and its version, and its one-shot timer connects the
// workflow database. Page 1 shows it again, timer off, as "Console Info.".
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace console {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    QLabel* imgLogo; // the suite's mark, drawn here rather than kept as a file
    QLabel *lblCompanyProduct, *lblProductName, *Label2, *lblPlatform, *lblVersion, *lblDate;
    QPushButton* bttnClose;
    QTimer* tmr;
    void tmr_Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ConnectWorkflowDatabase();
    // False when no file was chosen (the program then ends).
    bool SelectFile();
    int runCounter_ = 0;
};

// The splash timer's interval; tests shorten it.
void SetSplashInterval(int ms);

} // namespace console
