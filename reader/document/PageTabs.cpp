// The shown page's tab pointer and its first control.
#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"

namespace reader {

namespace {

template <class C> QWidget* FindByControlTab(C& collection, int n) {
    for (const auto& [key, e] : collection)
        if (e->vbControl && e->vbControl->TabOrder == n)
            return e->vbControl;
    return nullptr;
}

} // namespace

void ActivePage::SetControlByTab(int n) {
    // The numbers tried are n to n + 8, then 1, 2, 3 ... up to 1000.
    for (int round = 1; n <= 1000; ++round, ++n) {
        if (round == 10)
            n = 1;
        QWidget* found = FindByControlTab(controls_.DropDownBoxes(), n);
        if (!found)
            found = FindByControlTab(controls_.TextBoxes(), n);
        if (!found)
            found = FindByControlTab(controls_.CheckBoxes(), n);
        if (!found)
            found = FindByControlTab(controls_.GridBoxes(), n);
        if (!found)
            for (const auto& [key, b] : controls_.PushButtons())
                if (b->TabOrder == n) {
                    found = b->vbControl;
                    break;
                }
        if (!found)
            found = FindByControlTab(controls_.AudioSignBoxes(), n);
        if (found) {
            controlByTab_ = found;
            return;
        }
    }
}

void ActivePage::SelectFirstControl() {
    if (!DefaultControl)
        return;
    const std::string family = DefaultControl->objectName().toStdString();
    const int index = DefaultControl->property("Index").toInt();
    ActiveControl& current = document_.Context().Active();
    if (family == "txt")
        current.TextBoxTest(*this, index);
    else if (family == "cbo")
        current.DropDownBoxTest(*this, index);
    else if (family == "chk")
        current.CheckBoxTest(*this, index);
    else if (family == "cmd")
        current.PushButtonTest(*this, index);
    else if (family == "grd")
        current.GridBoxTest(*this, index, 0, 0);
    else if (family == "sgn")
        current.AudioSignBoxTest(*this, index);
}

} // namespace reader
