#pragma once
// The window shown while Tallywright connects to its database: two seconds after it appears its timer
// runs the connection, and it closes when that is done or when its close button is pressed first.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace resume {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    QLabel *lblVersion, *lblDate;
    QPushButton* bttnClose;
    QTimer* tmr; // single shot; its timeout runs the connection once
};

} // namespace resume
