#include "designer/selection/ActiveControlView.h"

namespace designer {

bool RunElementTest(ActiveControlView& r, const std::string& kind, int index) {
    if (kind == "Bitmap")
        return r.BitmapTest(index);
    if (kind == "CheckBox")
        return r.CheckBoxTest(index);
    if (kind == "DropDownBox")
        return r.DropDownBoxTest(index);
    if (kind == "AudioSignBox")
        return r.AudioSignBoxTest(index);
    if (kind == "GridBox")
        return r.GridBoxTest(index, 0, 0);
    if (kind == "LabelBox")
        return r.LabelBoxTest(index);
    if (kind == "PushButton")
        return r.PushButtonTest(index);
    if (kind == "RichTextBox")
        return r.RichTextBoxTest(index);
    if (kind == "TextBox")
        return r.TextBoxTest(index, 0, 0);
    return false;
}

} // namespace designer
