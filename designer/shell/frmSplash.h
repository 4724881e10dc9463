#pragma once
// The window shown while the designer starts (and by Help > About): the product's name, version and
// build date. At start its timer checks that the reader is installed.
#include <QDialog>

class QLabel;
class QTimer;
class QToolButton;

namespace designer {

class frmSplash : public QDialog {
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* lblProductName = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblPlatform = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* Image1 = nullptr;
    QToolButton* bttnClose = nullptr;
    QTimer* tmr = nullptr;

    // What the first start says to do when the reader is missing and no download of it is set up.
    static QString NoDownloadAdvice();

    void Form_Load();
    void tmr_Timer();
    void bttnClose_Click();

private:
    // Moves the box that opens next over the splash once it is shown.
    void CentreNextBox();
};

} // namespace designer
