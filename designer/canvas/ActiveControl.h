#pragma once
// The active control record: the element last pressed, inserted, pasted or chosen in the Properties
// window's list; its kind, canvas set, control index and collection position. Its tests make an
// element the active one and keep the selection in step by the Shift rules; the hit tests find the
// windowless drawings at a canvas point. Releasing the record (destroying it) closes a grid's cell
// editor and clears the selection unless the selection is in multi-select mode.
#include "designer/selection/ActiveControlView.h"
#include "designer/selection/ControlGeometry.h"

#include <optional>
#include <string>

namespace designer {

class CanvasContext;
class DesignControl;

class ActiveControl : public ActiveControlView {
public:
    explicit ActiveControl(CanvasContext& context) : context_(context) {}
    ~ActiveControl() override;
    ActiveControl(const ActiveControl&) = delete;
    ActiveControl& operator=(const ActiveControl&) = delete;

    // --- Fields ---------------------------------------------------------------------------------------
    std::string Caption, Formula;
    bool IsMandatory = false;
    long long Color = 0;
    int LastIndex = 0;
    // The element's control: the first segment for a free line, the page after SetToForm, none by
    // default.
    CanvasControl ControlObject;

    // The kind's word ("TextBox"), "FakeBox", "Form" for the page, or empty; its array's name ("txt"),
    // "rtx", "Form", or empty. Both follow from the set the record names.
    std::string ControlType() const override;
    std::string ControlName() const override;
    // The kind the record names; none for the page, a fake box or nothing.
    std::optional<common::page::Kind> NamedKind() const { return named_.KindShown(); }
    int FirstIndex() const override { return firstIndex_; }
    int CollectionIndex() const override { return collectionIndex_; }
    // The page itself, after a press on the bare canvas that hit nothing.
    void SetToForm();

    // --- Tests of windowed kinds and pictures (False when a step failed) -----------------------------
    bool KindTest(common::page::Kind kind, int index) override;
    bool FakeBoxTest(int index);

    // --- Hit tests of the windowless drawings ---------------------------------------------------------
    bool ArtShapeTest(float x, float y) override;
    bool StraightLineTest(float x, float y) override;
    bool FreeLineTest(float x, float y);
    // The hit test of a drawn kind; False for the others.
    bool HitTest(common::page::Kind kind, float x, float y);

    // --- The Properties window's chooser: the element of a kind at position n -----------------------
    // Throws when no element stands at n; the chooser reports it.
    void SetTo(common::page::Kind kind, int n);

private:
    bool WindowedTest(const CanvasControl& id, bool shiftDeselects);
    void SetToWindowed(common::page::Kind kind, int n, int vbIndex);
    // The drawn element of a kind at position n, shown by its kind's controls first .. last.
    void SetToDrawn(common::page::Kind kind, int n, int first, int last);
    void SetSegmentDiffs(float x, float y, int first, int last, int group);
    void RefreshPropertyWindow();
    bool ShiftDown();

    CanvasContext& context_;
    // The set the record names (a kind's array, the fake boxes, the page or nothing); its index is unused.
    CanvasControl named_;
    int firstIndex_ = 0, collectionIndex_ = 0;
};

// The widget of a control of a windowed kind or a fake box; nullptr when not loaded or a drawing.
DesignControl* DesignControlOf(frmDesign& surface, const CanvasControl& control);

} // namespace designer
