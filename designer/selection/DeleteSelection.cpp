// Deleting the selected elements from the page.
#include "designer/elements/ActivePage.h"
#include "designer/selection/SelectionContext.h"

namespace designer {
namespace {

// Finds the element of the collection whose control index is `vbIndex`, from the last position down,
// and removes it with its handles; the collection is rebuilt at once. False when none matches.
template <class Coll, class Rebuild>
bool RemoveByIndex(Coll& coll, int vbIndex, Handles& handles, Rebuild rebuild) {
    for (int p = coll.Count(); p >= 1; --p) {
        if (coll.Item(p)->vbIndex() != vbIndex)
            continue;
        handles.Remove();
        coll.Remove(p);
        rebuild();
        return true;
    }
    return false;
}

} // namespace

void SelectedObjects::DeleteSelection() {
    auto keep = shared_from_this();
    ForgetDragTargets();
    PageControls& pc = context_.Page().PageControls();
    for (const auto& r : records_) {
        const std::string& t = r->ctlType;
        const int first = static_cast<int>(r->FirstSegment);
        Handles& h = r->Handles();
        if (t == "Bitmap")
            RemoveByIndex(pc.Bitmaps(), first, h, [&] { pc.ReorderBitmaps(); });
        else if (t == "CheckBox")
            RemoveByIndex(pc.CheckBoxes(), first, h, [&] { pc.ReorderCheckBoxes(); });
        else if (t == "DropDownBox")
            RemoveByIndex(pc.DropDownBoxes(), first, h, [&] { pc.ReorderDropDownBoxes(); });
        else if (t == "AudioSignBox")
            RemoveByIndex(pc.AudioSignBoxes(), first, h, [&] { pc.ReorderAudioSignBoxes(); });
        else if (t == "LabelBox")
            RemoveByIndex(pc.LabelBoxes(), first, h, [&] { pc.ReorderLabelBoxes(); });
        else if (t == "PushButton")
            RemoveByIndex(pc.PushButtons(), first, h, [&] { pc.ReorderPushButtons(); });
        else if (t == "RichTextBox")
            RemoveByIndex(pc.RichTextBoxes(), first, h, [&] { pc.ReorderRichTextBoxes(); });
        else if (t == "ArtShape")
            RemoveByIndex(pc.ArtShapes(), first, h, [&] { pc.ReorderArtShapes(); });
        else if (t == "StraightLine")
            RemoveByIndex(pc.StraightLines(), r->ctlObject.Index, h, [&] { pc.ReorderStraightlines(); });
        else if (t == "TextBox")
            RemoveByIndex(pc.TextBoxes(), first, h, [&] { pc.ReorderTextBoxes(); });
        else if (t == "GridBox")
            RemoveByIndex(pc.GridBoxes(), first, h, [&] { pc.ReorderGridBoxes(); });
        else if (t == "FakeBox")
            context_.Canvas().DeleteFakeBox(first);
        else if (t == "FreeLine") {
            FreeLines& lines = pc.FreeLines();
            for (int p = lines.Count(); p >= 1; --p) {
                if (lines.Item(p)->FirstSegment != first)
                    continue;
                h.Remove();
                lines.Remove(p);
                pc.ReorderFreelines();
                break;
            }
        }
    }
    context_.ReleaseSelection();
    context_.Page().PageSave(true);
    context_.Copy().DeletedSinceCopy = true;
}

} // namespace designer
