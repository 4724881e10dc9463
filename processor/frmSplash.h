#pragma once
// The window shown at every start, for two seconds or until its close button is pressed.
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace processor {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    QPushButton* bttnClose;
    QTimer* tmr;
};

} // namespace processor
