#pragma once
// The splash window: version and build date while the start-up finds the adapter address. As the
// About window it stays until its Close button is pressed.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace reader {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QTimer* Timer1 = nullptr;
    QPushButton* bttnClose = nullptr;
    QLabel *lblInternet = nullptr, *lblVersion = nullptr, *lblDate = nullptr, *lblProductName = nullptr;

    // Shown modally until the first tick has done its work.
    void RunModal();
    // Shown modeless without the timer, with its Close button.
    void ShowAsAbout();
    void Timer1_Timer();

    // The pause of the first tick when the adapter address is already known (3000 ms).
    static int& WaitMs();
};

} // namespace reader
