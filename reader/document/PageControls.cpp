#include "reader/document/PageControls.h"

namespace reader {

namespace {

template <class C> int Find(C& collection, int index) {
    int found = 0;
    for (int i = 1; i <= collection.Count(); ++i)
        if (collection.Item(i)->vbIndex == index)
            found = i;
    return found;
}

} // namespace

int PageControls::GetNewCollNum(const std::string& kind, int index) {
    if (kind == "GridBox")
        return Find(GridBoxes(), index);
    if (kind == "StraightLine")
        return Find(StraightLines(), index);
    if (kind == "ArtShape")
        return Find(ArtShapes(), index);
    if (kind == "TextBox")
        return Find(TextBoxes(), index);
    if (kind == "LabelBox")
        return Find(LabelBoxes(), index);
    if (kind == "PushButton")
        return Find(PushButtons(), index);
    if (kind == "CheckBox")
        return Find(CheckBoxes(), index);
    if (kind == "DropDownBox")
        return Find(DropDownBoxes(), index);
    if (kind == "AudioSignBox")
        return Find(AudioSignBoxes(), index);
    if (kind == "RichTextBox")
        return Find(RichTextBoxes(), index);
    if (kind == "Bitmap")
        return Find(Bitmaps(), index);
    if (kind == "FreeLine") {
        int found = 0;
        for (int i = 1; i <= FreeLines().Count(); ++i)
            if (FreeLines().Item(i)->FirstSegment == index)
                found = i;
        return found;
    }
    return 0;
}

} // namespace reader
