#pragma once
// The current element: the one page element the recipient last pressed, focused or reached with the
// keyboard. Push buttons run the command list it holds, the keypad types into the field it names, and
// the pen and voice tools act on its control. One record for the whole reader, made on first use;
// clearing it resets the current element.
#include "reader/document/SelectedObjects.h"

#include "common/page/Kinds.h"

#include <optional>
#include <string>

namespace reader {

class ActivePage;
struct KindTraits;
class PageContext;

class ActiveControl {
public:
    // The record of a context: it selects into that context's selection set.
    explicit ActiveControl(PageContext& context) : context_(context) {}
    ~ActiveControl();
    ActiveControl(const ActiveControl&) = delete;
    ActiveControl& operator=(const ActiveControl&) = delete;

    std::string Caption;
    int IsMandatory = 0;
    std::string Formula, Purpose;
    int LayerLevel = 0;
    SurfaceControl ControlObject;
    long long Color = 0;
    int CollectionIndex = 0;
    int FirstIndex = 0, LastIndex = 0;
    std::string ControlName, ControlType;
    // The kind whose control array ControlName names; none for the page or nothing. It changes where
    // the name does: a line found at a point leaves both as they were.
    std::optional<common::page::Kind> NamedKind;

    // Makes the element of a windowed kind whose control has this index in its family current; always
    // true. False for a windowless kind, which only a hit test at a point finds.
    bool ElementTest(ActivePage& page, common::page::Kind kind, int index, float x = 0, float y = 0);
    bool BitmapTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::Bitmap, index);
    }
    bool CheckBoxTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::CheckBox, index);
    }
    bool DropDownBoxTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::DropDownBox, index);
    }
    bool AudioSignBoxTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::AudioSignBox, index);
    }
    bool GridBoxTest(ActivePage& page, int index, float x, float y) {
        return ElementTest(page, common::page::Kind::GridBox, index, x, y);
    }
    bool LabelBoxTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::LabelBox, index);
    }
    bool PushButtonTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::PushButton, index);
    }
    bool RichTextBoxTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::RichTextBox, index);
    }
    bool TextBoxTest(ActivePage& page, int index) {
        return ElementTest(page, common::page::Kind::TextBox, index);
    }

    // Hit tests at a point of the shown (zoomed) page; true when an element lies under it. The element
    // added last wins where elements overlap.
    bool FreeLineTest(ActivePage& page, float x, float y);
    bool ArtShapeTest(ActivePage& page, float x, float y);
    bool StraightLineTest(ActivePage& page, float x, float y);

private:
    void MakeCurrent(ActivePage& page, const KindTraits& kind, int index, const SurfaceControl& control,
                     int tabOrder);
    void SelectHit(ActivePage& page, int position, const SurfaceControl& control, int first, int last, float x,
                   float y);
    // True when the point lies on the shape's rectangle, edges included; then the shape is ControlObject.
    bool RectangleTest(const SurfaceControl& shape, float x, float y);
    void SyncStaging();

    PageContext& context_;
};

// Distance from (x, y) to the segment (x1, y1)-(x2, y2), in single precision.
float SegmentDistance(float x, float y, float x1, float y1, float x2, float y2);

} // namespace reader
