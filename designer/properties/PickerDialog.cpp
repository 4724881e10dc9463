/*
 * Closes a picker shortly after a pick and returns the focus to its owner, if that still exists.
 */
#include "designer/properties/PickerDialog.h"

#include "common/Errors.h"

namespace designer {

PickerDialog::PickerDialog(QWidget* owner) : QDialog(owner), owner_(owner) {
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] {
        common::Guarded("Timer1_Timer", [this] {
            accept();
            if (owner_) {
                owner_->activateWindow();
                owner_->setFocus();
            }
        });
    });
}

void PickerDialog::Pick(std::string value) {
    picked_ = std::move(value);
    // Starting a running timer restarts it, so a later pick replaces the value and postpones the
    // close.
    Timer1->start(200);
}

} // namespace designer
