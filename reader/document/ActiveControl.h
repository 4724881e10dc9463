#pragma once
// The current element: the one page element the recipient last pressed, focused or reached with the
// keyboard. Push buttons run the command list it holds, the keypad types into the field it names, and
// the pen and voice tools act on its control. One record for the whole reader, made on first use;
// clearing it resets the current element.
#include "reader/document/SelectedObjects.h"

#include "common/page/Kinds.h"

#include <string>

namespace reader {

class ActivePage;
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

    // Make the element whose control has this index in its family current; always true.
    bool BitmapTest(ActivePage& page, int index);
    bool CheckBoxTest(ActivePage& page, int index);
    bool DropDownBoxTest(ActivePage& page, int index);
    bool AudioSignBoxTest(ActivePage& page, int index);
    bool GridBoxTest(ActivePage& page, int index, float x, float y);
    bool LabelBoxTest(ActivePage& page, int index);
    bool PushButtonTest(ActivePage& page, int index);
    bool RichTextBoxTest(ActivePage& page, int index);
    bool TextBoxTest(ActivePage& page, int index);
    // The test of the kind above; a grid also takes the press point. False for a windowless kind,
    // which only a hit test at a point finds.
    bool ElementTest(ActivePage& page, common::page::Kind kind, int index, float x = 0, float y = 0);

    // Hit tests at a point of the shown (zoomed) page; true when an element lies under it. The element
    // added last wins where elements overlap.
    bool FreeLineTest(ActivePage& page, float x, float y);
    bool ArtShapeTest(ActivePage& page, float x, float y);
    bool StraightLineTest(ActivePage& page, float x, float y);

private:
    struct Kind;
    void MakeCurrent(ActivePage& page, const Kind& kind, int index, const SurfaceControl& control,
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
