#pragma once
// The choice of the scanner that scans take pages from: the sources in their order, OK storing the
// chosen one's index as Scanner in config.ini, the close box storing nothing.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

namespace designer {

class frmTwain : public QDialog {
public:
    explicit frmTwain(QWidget* owner);
    QComboBox* cboTwain;
    QPushButton* cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The File menu's "Scanner Setup": the choice shown modally.
void ChooseScanner(QWidget* owner);

} // namespace designer
