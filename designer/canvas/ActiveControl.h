#pragma once
// The active control record: the element last pressed, inserted, pasted or chosen in the Properties
// window's list; its kind, canvas set, control index and collection position. Its tests make an
// element the active one and keep the selection in step by the Shift rules; the hit tests find the
// windowless drawings at a canvas point. Releasing the record (destroying it) closes a grid's cell
// editor and clears the selection unless the selection is in multi-select mode.
#include "designer/selection/ActiveControlView.h"
#include "designer/selection/CanvasControl.h"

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

    std::string ControlType() const override { return controlType_; }
    void SetControlType(std::string v) { controlType_ = std::move(v); }
    std::string ControlName() const override { return controlName_; }
    // The kind whose array ControlName names; none for the page, a fake box or nothing.
    std::optional<common::page::Kind> NamedKind() const { return namedKind_; }
    int FirstIndex() const override { return firstIndex_; }
    void SetFirstIndex(int v) { firstIndex_ = v; }
    int CollectionIndex() const override { return collectionIndex_; }
    void SetCollectionIndex(int v) { collectionIndex_ = v; }
    // The page itself, after a press on the bare canvas that hit nothing.
    void SetToForm();

    // --- Tests of windowed kinds and pictures (False when a step failed) -----------------------------
    bool BitmapTest(int index) override;
    bool CheckBoxTest(int index) override;
    bool DropDownBoxTest(int index) override;
    bool AudioSignBoxTest(int index) override;
    bool FakeBoxTest(int index);
    bool GridBoxTest(int index, float x, float y) override;
    bool LabelBoxTest(int index) override;
    bool PushButtonTest(int index) override;
    bool RichTextBoxTest(int index) override;
    bool TextBoxTest(int index, float x, float y) override;

    // --- Hit tests of the windowless drawings ---------------------------------------------------------
    bool ArtShapeTest(float x, float y) override;
    bool StraightLineTest(float x, float y) override;
    bool FreeLineTest(float x, float y);

    // --- Set-to routines of the Properties window's chooser: n is the element's position ------------
    // They throw when no element stands at n; the chooser reports it.
    void SetToBitmap(int n);
    void SetToDropDownBox(int n);
    void SetToAudioSignBox(int n);
    void SetToLabelBox(int n);
    void SetToPushButton(int n);
    void SetToCheckBox(int n);
    void SetToGridBox(int n);
    void SetToTextBox(int n);
    void SetToRichTextBox(int n);
    void SetToArtShape(int n);
    void SetToStraightLine(int n);
    void SetToFreeLine(int n);

private:
    bool WindowedTest(common::page::Kind kind, int index, bool shiftDeselects);
    bool WindowedTest(const std::string& kindWord, const CanvasControl& id, bool shiftDeselects);
    void SetToWindowed(common::page::Kind kind, int n, int vbIndex);
    // The drawn element of a kind at position n, shown by its kind's controls first .. last.
    void SetToDrawn(common::page::Kind kind, int n, int first, int last);
    void SetSegmentDiffs(float x, float y, int first, int last, int group);
    void RefreshPropertyWindow();
    bool ShiftDown();

    CanvasContext& context_;
    std::string controlType_, controlName_;
    std::optional<common::page::Kind> namedKind_;
    int firstIndex_ = 0, collectionIndex_ = 0;
};

// The widget of a control of a windowed kind or a fake box; nullptr when not loaded or a drawing.
DesignControl* DesignControlOf(frmDesign& surface, const CanvasControl& control);

} // namespace designer
