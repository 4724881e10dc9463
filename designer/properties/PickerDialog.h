#pragma once
// The modal pickers of the Properties window: each opening starts with an empty picked value; a pick
// stores the value and starts Timer1, whose first tick closes the picker and gives the focus back to
// the window that opened it.
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <string>

namespace designer {

class PickerDialog : public QDialog {
public:
    explicit PickerDialog(QWidget* owner);
    const std::string& Picked() const { return picked_; }
    QTimer* Timer1;

protected:
    void Pick(std::string value);

private:
    std::string picked_;
    QPointer<QWidget> owner_;
};

// Shows the picker modally and hands back its picked value; empty when nothing was picked.
template <class Picker> std::string RunPicker(QWidget* owner) {
    Picker picker(owner);
    picker.exec();
    return picker.Picked();
}

} // namespace designer
