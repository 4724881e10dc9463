#pragma once
// What the selection needs of the active control record: which element it names, and its tests, which
// make an element the active one and add it to the selection by the Shift rules. The canvas's record
// implements it.
#include "designer/selection/ControlGeometry.h"

#include <string>

namespace designer {

class ActiveControlView {
public:
    virtual ~ActiveControlView() = default;

    virtual std::string ControlType() const = 0; // kind word, "Form", or empty
    virtual std::string ControlName() const = 0; // canvas set of the element
    virtual int FirstIndex() const = 0;
    virtual int CollectionIndex() const = 0;

    // The test of a windowed kind or a picture, by the control's index in its kind's array: it makes the
    // element the active one and selects it by the Shift rules. False when a step failed. RunElementTest
    // asks it only of the kinds that have widgets.
    virtual bool KindTest(common::page::Kind kind, int index) = 0;
    // The hit tests of the windowless drawings at a canvas point.
    virtual bool ArtShapeTest(float x, float y) = 0;
    virtual bool StraightLineTest(float x, float y) = 0;
};

// The test of a kind by index (windowed kinds and pictures); False for the drawings, which are hit by a
// point.
bool RunElementTest(ActiveControlView& record, common::page::Kind kind, int index);

} // namespace designer
