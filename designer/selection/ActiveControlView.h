#pragma once
// What the selection needs of the active control record: which element it names, and its tests, which
// make an element the active one and add it to the selection by the Shift rules. The canvas's record
// implements it.
#include "designer/selection/CanvasControl.h"

#include <string>

namespace designer {

class ActiveControlView {
public:
    virtual ~ActiveControlView() = default;

    virtual std::string ControlType() const = 0; // kind word, "Form", or empty
    virtual std::string ControlName() const = 0; // canvas set of the element
    virtual int FirstIndex() const = 0;
    virtual int CollectionIndex() const = 0;

    // The tests of the windowed kinds and pictures, by the control's index in its canvas set; False
    // when a step failed.
    virtual bool BitmapTest(int index) = 0;
    virtual bool CheckBoxTest(int index) = 0;
    virtual bool DropDownBoxTest(int index) = 0;
    virtual bool AudioSignBoxTest(int index) = 0;
    virtual bool GridBoxTest(int index, float x, float y) = 0;
    virtual bool LabelBoxTest(int index) = 0;
    virtual bool PushButtonTest(int index) = 0;
    virtual bool RichTextBoxTest(int index) = 0;
    virtual bool TextBoxTest(int index, float x, float y) = 0;
    // The hit tests of the windowless drawings at a canvas point.
    virtual bool ArtShapeTest(float x, float y) = 0;
    virtual bool StraightLineTest(float x, float y) = 0;
};

// The test of a kind by index (windowed kinds and pictures); False for the drawings.
bool RunElementTest(ActiveControlView& record, common::page::Kind kind, int index);
// As above by the kind word; False for any other word.
bool RunElementTest(ActiveControlView& record, const std::string& kindWord, int index);

} // namespace designer
