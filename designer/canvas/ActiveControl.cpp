#include "designer/canvas/ActiveControl.h"

#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/CtlPropsWindow.h"
#include "designer/canvas/HitGeometry.h"
#include "designer/canvas/SelectionLink.h"
#include "designer/document/LoggedStep.h"
#include "designer/elements/ActivePage.h"
#include "designer/selection/SegmentTag.h"

#include <optional>
#include <stdexcept>

namespace designer {
namespace {

using common::page::Kind;

ActivePage& PageOf(CanvasContext& context) {
    if (!context.Page())
        throw std::runtime_error("No page is open");
    return *context.Page();
}

template <class E> E& ElementAt(E* element) {
    if (!element)
        throw std::out_of_range("Invalid procedure call or argument");
    return *element;
}

} // namespace

DesignControl* DesignControlOf(frmDesign& s, const CanvasControl& c) {
    if (c.IsFakeBox())
        return s.rtx().Find(c.Index);
    const std::optional<Kind> kind = c.KindShown();
    return kind ? s.WindowedMember(*kind, c.Index) : nullptr;
}

ActiveControl::~ActiveControl() {
    Logged("ActiveControl.Terminate", [&] {
        if (namedKind_ == Kind::GridBox)
            if (AXGridBox* grid = context_.Surface().grd().Find(firstIndex_))
                grid->CloseDataWindow();
    });
    ControlObject = {};
    Logged("ActiveControl.Terminate", [&] {
        if (!context_.Link().MultiSelectMode())
            context_.Link().Release();
    });
}

void ActiveControl::SetToForm() {
    ControlObject = CanvasControl::Page();
    collectionIndex_ = 0;
    controlName_ = "Form";
    namedKind_.reset();
    controlType_ = "Form";
    firstIndex_ = 0;
    LastIndex = 0;
}

bool ActiveControl::ShiftDown() {
    return PageOf(context_).ShiftDown;
}

void ActiveControl::RefreshPropertyWindow() {
    CtlPropsWindow& window = context_.Properties();
    if (window.IsLoaded()) {
        window.SetProperties();
        window.GetBackToItem();
    }
}

// --- Tests of windowed kinds and pictures ---------------------------------------------------------

bool ActiveControl::WindowedTest(Kind kind, int index, bool shiftDeselects) {
    const common::page::KindFacts& facts = common::page::Facts(kind);
    return WindowedTest(std::string(facts.block), CanvasControl::Of(kind, index), shiftDeselects);
}

bool ActiveControl::WindowedTest(const std::string& kindWord, const CanvasControl& id, bool shiftDeselects) {
    const int index = id.Index;
    try {
        controlType_ = kindWord;
        controlName_ = id.ArrayName();
        namedKind_ = id.KindShown();
        firstIndex_ = LastIndex = index;
        collectionIndex_ = PageOf(context_).PageControls().GetNewCollNum(kindWord, index);
        DesignControl* control = DesignControlOf(context_.Surface(), id);
        if (!control)
            throw std::out_of_range("Control array element doesn't exist");
        ControlObject = id;
        SelectionLink& selection = context_.Link();
        if (!selection.IsAlreadyAdded(ControlObject)) {
            if (!ShiftDown())
                selection.Release();
            selection.Add(kindWord, collectionIndex_, ControlObject, index, 0);
            selection.SetDiffs(control->Left(), control->Top(), 0);
        } else if (shiftDeselects && ShiftDown()) {
            selection.Remove(ControlObject);
        }
        RefreshPropertyWindow();
        return true;
    } catch (...) {
        return false;
    }
}

bool ActiveControl::BitmapTest(int index) {
    return WindowedTest(Kind::Bitmap, index, false);
}
bool ActiveControl::CheckBoxTest(int index) {
    return WindowedTest(Kind::CheckBox, index, true);
}
bool ActiveControl::DropDownBoxTest(int index) {
    return WindowedTest(Kind::DropDownBox, index, true);
}
bool ActiveControl::AudioSignBoxTest(int index) {
    return WindowedTest(Kind::AudioSignBox, index, true);
}
bool ActiveControl::FakeBoxTest(int index) {
    return WindowedTest("FakeBox", CanvasControl::FakeBox(index), true);
}
bool ActiveControl::GridBoxTest(int index, float, float) {
    return WindowedTest(Kind::GridBox, index, true);
}
bool ActiveControl::LabelBoxTest(int index) {
    return WindowedTest(Kind::LabelBox, index, true);
}
bool ActiveControl::PushButtonTest(int index) {
    return WindowedTest(Kind::PushButton, index, true);
}
bool ActiveControl::RichTextBoxTest(int index) {
    return WindowedTest(Kind::RichTextBox, index, false);
}
bool ActiveControl::TextBoxTest(int index, float, float) {
    return WindowedTest(Kind::TextBox, index, true);
}

// --- Hit tests ------------------------------------------------------------------------------------

bool ActiveControl::ArtShapeTest(float x, float y) {
    try {
        frmDesign& surface = context_.Surface();
        ArtShapes& shapes = PageOf(context_).PageControls().ArtShapes();
        for (int c = shapes.Count(); c >= 1; --c) {
            const int vb = ElementAt(shapes.Item(c)).vbIndex();
            const ArtShapeValues& s = surface.shp()(vb).Values();
            if (!IsPointInRect(s.Left, s.Top, s.Width, s.Height, x, y))
                continue;
            SetToDrawn(common::page::Kind::ArtShape, c, vb, vb);
            SelectionLink& selection = context_.Link();
            if (!selection.IsAlreadyAdded(ControlObject)) {
                if (!ShiftDown())
                    selection.Release();
                selection.Add(controlType_, c, ControlObject, vb, 0);
            }
            selection.SetDiffs(x, y, 0);
            RefreshPropertyWindow();
            return true;
        }
        return false;
    } catch (...) {
        return false;
    }
}

// Lines whose control is missing are passed over; reaching the bottom that way starts once more from
// the highest member of `lin`, and only once, so a page whose lines all name missing controls ends.
bool ActiveControl::StraightLineTest(float x, float y) {
    bool result = false;
    try {
        frmDesign& surface = context_.Surface();
        StraightLines& lines = PageOf(context_).PageControls().StraightLines();
        bool restarted = false;
        int i = surface.lin().Count() - 1;
        while (i >= 1) {
            const int vb = ElementAt(lines.Item(i)).vbIndex();
            const LineControl* line = surface.lin().Find(vb);
            if (!line) {
                if (i - 1 > 0) {
                    --i;
                } else if (!restarted) {
                    restarted = true;
                    i = surface.lin().UBound();
                } else {
                    break;
                }
                continue;
            }
            const StraightLineValues& l = line->Values();
            if (GetSegmentDistance(x, y, l.X1, l.Y1, l.X2, l.Y2) >= kHitDistance) {
                --i;
                continue;
            }
            SetToDrawn(common::page::Kind::StraightLine, i, vb, vb);
            SelectionLink& selection = context_.Link();
            if (!selection.IsAlreadyAdded(ControlObject)) {
                if (!ShiftDown())
                    selection.Release();
                selection.Add(controlType_, i, ControlObject, vb, 0);
            }
            selection.SetDiffs(x, y, 0);
            result = true;
            RefreshPropertyWindow();
            return result;
        }
    } catch (const std::exception& e) {
        LogFailure("StraightLineTest", e);
    }
    return result;
}

bool ActiveControl::FreeLineTest(float x, float y) {
    try {
        frmDesign& surface = context_.Surface();
        FreeLines& freeLines = PageOf(context_).PageControls().FreeLines();
        for (int c = freeLines.Count(); c >= 1; --c) {
            const FreeLine& line = ElementAt(freeLines.Item(c));
            for (int s = line.FirstSegment; s <= line.LastSegment; ++s) {
                const StraightLineValues& segment = surface.fln()(s).Values();
                if (GetSegmentDistance(x, y, segment.X1, segment.Y1, segment.X2, segment.Y2) >= kHitDistance)
                    continue;
                SetToDrawn(common::page::Kind::FreeLine, c, line.FirstSegment, line.LastSegment);
                Color = segment.BorderColor;
                SelectionLink& selection = context_.Link();
                const CanvasControl hit = CanvasControl::Of(common::page::Kind::FreeLine, s);
                if (!selection.IsAlreadyAdded(hit)) {
                    if (!ShiftDown())
                        selection.Release();
                    selection.Add(controlType_, c, hit, line.FirstSegment, line.LastSegment);
                }
                SetSegmentDiffs(x, y, line.FirstSegment, line.LastSegment, c);
                RefreshPropertyWindow();
                return true;
            }
        }
        return false;
    } catch (...) {
        return false;
    }
}

void ActiveControl::SetSegmentDiffs(float x, float y, int first, int last, int group) {
    frmDesign& surface = context_.Surface();
    for (int s = first; s <= last; ++s) {
        LineControl& segment = surface.fln()(s);
        const StraightLineValues& v = segment.Values();
        segment.Tag = SegmentTag(v.X1 - x, v.Y1 - y, v.X2 - x, v.Y2 - y, group);
    }
}

// --- Set-to routines ------------------------------------------------------------------------------

void ActiveControl::SetToDrawn(common::page::Kind kind, int n, int first, int last) {
    const common::page::KindFacts& facts = common::page::Facts(kind);
    controlType_ = facts.block;
    controlName_ = facts.array;
    namedKind_ = kind;
    firstIndex_ = first;
    LastIndex = last;
    collectionIndex_ = n;
    ControlObject = CanvasControl::Of(kind, first);
}

// The chooser names an element by its position; its control is the one that element shows, so a
// chooser entry still acts on the element it names after a delete has renumbered the controls.
void ActiveControl::SetToWindowed(Kind kind, int n, int vbIndex) {
    const common::page::KindFacts& facts = common::page::Facts(kind);
    controlType_ = facts.block;
    controlName_ = facts.array;
    namedKind_ = kind;
    firstIndex_ = LastIndex = vbIndex;
    collectionIndex_ = n;
    DesignControl* control = context_.Surface().WindowedMember(kind, vbIndex);
    if (!control)
        throw std::out_of_range("Control array element '" + std::to_string(vbIndex) + "' doesn't exist");
    ControlObject = CanvasControl::Of(kind, vbIndex);
    SelectionLink& selection = context_.Link();
    if (selection.IsAlreadyAdded(ControlObject))
        return;
    if (kind == Kind::PushButton && !ShiftDown())
        selection.Release();
    selection.Add(controlType_, n, ControlObject, vbIndex, 0);
    selection.SetDiffs(control->Left(), control->Top(), 0);
}

void ActiveControl::SetToBitmap(int n) {
    const Bitmap& e = ElementAt(PageOf(context_).PageControls().Bitmaps().Item(n));
    Caption = e.Caption();
    SetToWindowed(Kind::Bitmap, n, e.vbIndex());
}
void ActiveControl::SetToDropDownBox(int n) {
    const DropDownBox& e = ElementAt(PageOf(context_).PageControls().DropDownBoxes().Item(n));
    IsMandatory = e.Values().IsMandatory != 0;
    SetToWindowed(Kind::DropDownBox, n, e.vbIndex());
}
void ActiveControl::SetToAudioSignBox(int n) {
    const AudioSignBox& e = ElementAt(PageOf(context_).PageControls().AudioSignBoxes().Item(n));
    IsMandatory = e.Values().IsMandatory != 0;
    SetToWindowed(Kind::AudioSignBox, n, e.vbIndex());
}
void ActiveControl::SetToLabelBox(int n) {
    const LabelBox& e = ElementAt(PageOf(context_).PageControls().LabelBoxes().Item(n));
    SetToWindowed(Kind::LabelBox, n, e.vbIndex());
}
void ActiveControl::SetToPushButton(int n) {
    const PushButton& e = ElementAt(PageOf(context_).PageControls().PushButtons().Item(n));
    Formula = context_.Surface().cmd()(e.vbIndex()).Formula();
    SetToWindowed(Kind::PushButton, n, e.vbIndex());
}
void ActiveControl::SetToCheckBox(int n) {
    const CheckBox& e = ElementAt(PageOf(context_).PageControls().CheckBoxes().Item(n));
    IsMandatory = e.Values().IsMandatory != 0;
    SetToWindowed(Kind::CheckBox, n, e.vbIndex());
}
void ActiveControl::SetToGridBox(int n) {
    const GridBox& e = ElementAt(PageOf(context_).PageControls().GridBoxes().Item(n));
    SetToWindowed(Kind::GridBox, n, e.vbIndex());
}
void ActiveControl::SetToTextBox(int n) {
    const TextBox& e = ElementAt(PageOf(context_).PageControls().TextBoxes().Item(n));
    IsMandatory = e.Values().IsMandatory != 0;
    SetToWindowed(Kind::TextBox, n, e.vbIndex());
}
void ActiveControl::SetToRichTextBox(int n) {
    const RichTextBox& e = ElementAt(PageOf(context_).PageControls().RichTextBoxes().Item(n));
    SetToWindowed(Kind::RichTextBox, n, e.vbIndex());
}

void ActiveControl::SetToArtShape(int n) {
    const int vb = ElementAt(PageOf(context_).PageControls().ArtShapes().Item(n)).vbIndex();
    context_.Surface().BringToFront(context_.Surface().shp()(vb));
    SetToDrawn(common::page::Kind::ArtShape, n, vb, vb);
    if (!context_.Link().IsAlreadyAdded(ControlObject))
        context_.Link().Add(controlType_, n, ControlObject, vb, 0);
}

void ActiveControl::SetToStraightLine(int n) {
    const int vb = ElementAt(PageOf(context_).PageControls().StraightLines().Item(n)).vbIndex();
    context_.Surface().BringToFront(context_.Surface().lin()(vb));
    SetToDrawn(common::page::Kind::StraightLine, n, vb, vb);
    if (!context_.Link().IsAlreadyAdded(ControlObject))
        context_.Link().Add(controlType_, n, ControlObject, vb, 0);
}

void ActiveControl::SetToFreeLine(int n) {
    const FreeLine& line = ElementAt(PageOf(context_).PageControls().FreeLines().Item(n));
    SetToDrawn(common::page::Kind::FreeLine, n, line.FirstSegment, line.LastSegment);
    Color = context_.Surface().fln()(firstIndex_).Values().BorderColor;
    if (!context_.Link().IsAlreadyAdded(ControlObject))
        context_.Link().Add(controlType_, n, ControlObject, line.FirstSegment, line.LastSegment);
}

} // namespace designer
