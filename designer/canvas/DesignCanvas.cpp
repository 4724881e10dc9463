/*
 * Turns Qt input on the design surface into presses, drags, insertions, selections and deletions
 * of page elements. An event filter on the application finds the sizing handle, bare surface or
 * element control that a mouse or key event belongs to and calls the matching handler. The
 * handlers share the drag points, the active control record and the selection link through
 * CanvasContext. One gesture at a time is held: a press sets it, the release clears it, and the
 * overlay paints its figure above the controls. Deletions wait until the current event has
 * returned. The layout dots and lines are kept in an image painted as the surface's background.
 */
#include "designer/canvas/DesignCanvas.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/CanvasShell.h"
#include "designer/canvas/CtlPropsWindow.h"
#include "designer/canvas/InsertTool.h"
#include "designer/canvas/NewElementValues.h"
#include "designer/canvas/SelectionLink.h"
#include "designer/canvas/TabOrder.h"
#include "designer/document/LoggedStep.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/KindTraits.h"
#include "designer/elements/TakeBack.h"
#include "designer/grid/AXGridBox.h"
#include "designer/wizards/ActiveWizard.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace designer {
namespace {

// Points inside a control or a handle are multiplied by this before they reach the handlers: 10
// pixels in arrives as 150. Points on the bare surface are passed in plain pixels.
constexpr float kTwips = 15;

using common::page::Kind;

// Buttons take a double click as a second press; so do the fake boxes, which are no kind. Only
// widgets are routed here, so the drawings never come.
bool TakesDblClick(const CanvasControl& control) {
    return control.KindShown() && !control.Is(Kind::PushButton);
}

// The element control that a widget of the surface belongs to, and which control it is.
struct Owner {
    // Null, with no control beside it, when the widget belongs to no element.
    DesignControl* widget = nullptr;
    CanvasControl control;
};

// Climbs from the widget that got the event, which may be an inner one such as a text editor, to
// the element control placed directly on the surface. Reaching the surface itself, or a control
// that the surface does not know, gives an empty owner.
Owner OwnerOf(frmDesign& surface, QObject* watched) {
    for (QObject* o = watched; o && o != &surface; o = o->parent()) {
        auto* widget = qobject_cast<DesignControl*>(o);
        if (!widget || widget->parent() != &surface)
            continue;
        if (const std::optional<CanvasControl> control = surface.ControlOf(widget))
            return {widget, *control};
        return {};
    }
    return {};
}

} // namespace

int KeyCodeOf(int key) {
    switch (key) {
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    default: break;
    }
    // Function keys run on from 112: F1 gives 112 and F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    // Qt's values for digits and capital letters are their character codes, so 0 stays 48 and A
    // stays 65.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    return key & 0xFF;
}

// The drag feedback and the sizing handles, above every element control; the mouse passes through.
class DesignCanvas::OverlayWidget : public QWidget {
public:
    // As a child of the surface the overlay shares its coordinates, so handle positions and
    // gesture figures are painted without conversion. Having no system background keeps the
    // controls beneath it visible.
    OverlayWidget(DesignCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
        setObjectName("canvasOverlay");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (const auto& [index, handle] : canvas_.lbl_.Members()) {
            // Member 0 is passed over here as in HandleAt, where 0 means that no handle was found.
            if (index == 0 || !handle->Visible)
                continue;
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(common::ColorFromOle(handle->BackColor));
            // The outline adds a pixel to the rectangle's width and height, so one is taken off
            // first: a handle 6 wide is drawn as a rectangle 5 wide and covers 6 pixels.
            p.drawRect(QRectF(handle->Left, handle->Top, handle->Width - 1, handle->Height - 1));
        }
        if (canvas_.gesture_)
            canvas_.gesture_->Paint(p);
    }

private:
    DesignCanvas& canvas_;
};

// Hooks the canvas into the surface's callbacks and the application's events. These callbacks hold
// a pointer to this object, so whatever is hooked up here must be undone in the destructor.
DesignCanvas::DesignCanvas(CanvasContext& context)
    : context_(context), lbl_("lbl", NewHandleLabel) {
    frmDesign& surface = context_.Surface();
    tmrBttn.setObjectName("tmrBttn");
    tmrBttn.setInterval(0);
    QObject::connect(&tmrBttn, &QTimer::timeout, this, [this] { tmrBttn_Timer(); });
    overlay_ = new OverlayWidget(*this, &surface);
    overlay_->setGeometry(surface.rect());
    overlay_->show();
    overlay_->raise();
    surface.paintBackground = [this](QPainter& p) {
        if (!drawing_.isNull())
            p.drawImage(QPoint(0, 0), drawing_);
    };
    surface.onControlLoaded = [this](const CanvasControl& control, QWidget* widget) {
        // A control loaded later can be stacked above the overlay and would hide the handles and
        // the drag figure, so the overlay is raised again after each load.
        overlay_->raise();
        // The box's index is captured rather than the widget, and rtb_SelChange looks the box up
        // by it.
        if (control.Is(Kind::RichTextBox))
            QObject::connect(static_cast<RichTextControl*>(widget)->editor, &QTextEdit::selectionChanged,
                             this, [this, index = control.Index] { rtb_SelChange(index); });
    };
    // The default way to run a wizard, held in a replaceable function. Having no document yields
    // no answers, which Insert treats like a cancelled wizard.
    runWizard = [this](WizardKind kind) -> std::optional<ActiveWizard> {
        const CanvasDrag& d = context_.Drag();
        if (!context_.Document())
            return std::nullopt;
        return RunCreationWizard(kind, QPoint(int(d.StartX), int(d.StartY)), QPoint(int(d.LastX), int(d.LastY)),
                                 context_.Shell().MainWindow(), *context_.Document());
    };
    // Installed on the application so that events for any widget inside the surface are seen
    // before that widget handles them. eventFilter lets everything outside the surface pass.
    qApp->installEventFilter(this);
    appFilter_ = true;
}

// Takes the filter and the surface's callbacks away first, since each would otherwise still call
// into this object after its end.
DesignCanvas::~DesignCanvas() {
    if (appFilter_)
        qApp->removeEventFilter(this);
    frmDesign& surface = context_.Surface();
    surface.paintBackground = nullptr;
    surface.onControlLoaded = nullptr;
    gesture_.reset();
    delete tools_.data();
}

// This object is the timer's context, so a step still waiting when the canvas is destroyed is
// dropped instead of run.
void DesignCanvas::Later(std::function<void()> step) {
    // A control is never destroyed inside its own event: the step runs once the event has returned.
    QTimer::singleShot(0, this, std::move(step));
}

// Takes ownership of the new gesture; null ends the current one. The old figure's rectangle has to
// be read before the old gesture is destroyed, or its outline would stay on the overlay.
void DesignCanvas::SetGesture(std::unique_ptr<CanvasGesture> gesture) {
    const QRect before = gesture_ ? gesture_->Figure() : QRect();
    gesture_ = std::move(gesture);
    UpdateFigure(before);
}

// Repaints the place the figure left and the place it has now. The caller reads `before` ahead of
// the change; an empty rectangle on either side asks for no repaint.
void DesignCanvas::UpdateFigure(const QRect& before) {
    const QRect after = gesture_ ? gesture_->Figure() : QRect();
    if (!before.isEmpty())
        overlay_->update(before);
    if (!after.isEmpty())
        overlay_->update(after);
}

// Show comes first because it loads the window when needed; only then is there something to fill.
void DesignCanvas::ShowProperties() {
    context_.Properties().Show();
    context_.Properties().SetProperties();
}

// --- The form's own events --------------------------------------------------------------------------

void DesignCanvas::Form_Load() {
    frmDesign& surface = context_.Surface();
    surface.SetTemplatesTimeToDie(false);
    Logged("Form_Load", [&] { context_.Shell().SetBar(-1); });
    // The position is relative to the parent, so the surface is moved only when the main window is
    // its parent. With a main window 1000 wide and a surface 600 wide, x is 200; y is 500 / 15,
    // cut to 33.
    if (QWidget* main = context_.Shell().MainWindow(); main && surface.parentWidget() == main)
        surface.move((main->width() - surface.width()) / 2, static_cast<int>(500 / kTwips));
    context_.Shell().EnableDocumentTools(true);
}

// The layout aids are drawn for one size of the surface, so a resize has the shell draw the chosen
// one again, with its density or line kind read from the settings. The surface is then centred
// across the main window with its top kept. That move changes no size, so it brings no further
// resize.
void DesignCanvas::Form_Resize() {
    common::Guarded("Form_Resize", [&] {
        if (common::ReadIniValue("GENERAL", "LayoutGrid") == "dots") {
            const double density = common::Val(common::ReadIniValue("GENERAL", "DotDensity"));
            context_.Shell().DrawGridDots(common::CInt(density));
        }
        if (common::ReadIniValue("GENERAL", "LayoutGrid") == "lines")
            context_.Shell().DrawRuleLines(common::ReadIniValue("GENERAL", "RuleLines"));
        frmDesign& surface = context_.Surface();
        if (QWidget* main = context_.Shell().MainWindow(); main && surface.parentWidget() == main)
            surface.move((main->width() - surface.width()) / 2, surface.y());
    });
}

// The steps share one guarded block: an exception in one of them leaves the later ones undone. The
// last step sets the flag that Form_Load clears.
void DesignCanvas::Form_Unload() {
    common::Guarded("Form_Unload", [&] {
        if (context_.Properties().IsLoaded())
            context_.Properties().Unload();
        context_.Shell().UnloadFieldWindows();
        context_.Shell().SetPageIndicator("");
        context_.Shell().EnableDocumentTools(false);
        context_.Surface().SetTemplatesTimeToDie(true);
    });
}

// SurfaceMouse calls this straight after Form_MouseUp, so the release has already used the armed
// tool by the time the pointer tool replaces it here.
void DesignCanvas::Form_Click() {
    common::Guarded("Form_Click", [&] {
        context_.Shell().SetPropertyWindowKind("Form");
        if (context_.Properties().IsLoaded())
            context_.Properties().SetProperties();
        context_.Shell().SetInsertTool(InsertTool::Pointer());
    });
}

// The focus goes back to the surface after the Properties window is shown, so that further keys
// reach the canvas.
void DesignCanvas::Form_DblClick() {
    common::Guarded("Form_DblClick", [&] {
        ShowProperties();
        context_.Surface().setFocus();
    });
}

// Gets every key pressed on the surface or in one of its controls, ahead of the element's own key
// handler. Of the codes, 46 removes the selection and 112 (F1) opens help on the active element.
void DesignCanvas::Form_KeyDown(int keyCode, int) {
    try {
        if (keyCode == 46) {
            // A focused grid asks its own question and a focused rich text box has its own rule; each
            // deletes for itself, so the key deletes once.
            if (!focused_.Is(Kind::GridBox) && !focused_.Is(Kind::RichTextBox))
                Later([this] { common::Guarded("Form_KeyDown", [&] { context_.Link().DeleteSelection(); }); });
        } else if (keyCode == 112) {
            ActiveControl& a = context_.ActiveControlRecord();
            std::string key;
            // The page's help key is its bare word, while an element's is the kind word followed
            // by " Control", as in "TextBox Control".
            if (common::Lower(a.ControlType()) == "form") {
                key = a.ControlType();
            } else if (a.NamedKind() == Kind::Bitmap) {
                // The file name chooses between two topics: "Signature1.bmp" contains "signa" in
                // any letter case and opens the signature topic, "logo.bmp" the bitmap one.
                // Without a page or a picture the name stays empty and the bitmap topic is used.
                std::string file;
                if (context_.Page())
                    if (Bitmap* b = context_.Page()->PageControls().Bitmaps().Item(a.CollectionIndex()))
                        file = b->PictureFile();
                key = common::Lower(file).find("signa") != std::string::npos ? "Graphic Signature Control"
                                                                              : "Bitmap Control";
            } else {
                key = a.ControlType() + " Control";
            }
            context_.Shell().ShowHelpTopic(key);
        }
        if (context_.Page())
            context_.Page()->SetIsDirty(true);
    } catch (const std::exception& e) {
        common::MsgBox(QString::fromStdString(e.what()));
    }
}

// The HandleDrag made here lives for this one move, so nothing kept inside it reaches the next.
// The one in gesture_ tells eventFilter which handle is being dragged.
void DesignCanvas::lbl_MouseMove(int index, int button, int shift, float x, float y) {
    common::Guarded("lbl_MouseMove", [&] { HandleDrag(context_, index).Move(button, shift, x, y); });
}

// A press on the bare surface either starts a drawing with the armed tool or, with the pointer
// tool, looks for a windowless drawing under the point. Those drawings have no widget of their
// own, so their presses arrive here.
void DesignCanvas::Form_MouseDown(int /*button*/, int shift, float x, float y) {
    CanvasShell& shell = context_.Shell();
    CanvasDrag& drag = context_.Drag();
    // Both points start at the press, so a release without a move leaves a drag of no size, which
    // Form_MouseUp passes to SizeAClick before it inserts.
    drag = {x, y, x, y};
    Logged("Form_MouseDown", [&] { context_.Page()->SetShift(shift); });
    // A plain press drops the record and, outside multi-select mode, the selection with it. With a
    // modifier key held the record stays for the tests below to work from.
    if (shift == 0)
        Logged("Form_MouseDown", [&] { context_.ReleaseActiveControl(); });
    const InsertTool& tool = shell.GetInsertTool();
    if (!tool.IsPointer() || !shell.GetToolsEnabled()) {
        // Marks where a free-hand stroke begins. If the highest segment loaded is 7, the stroke
        // starts at 8, and Insert reads the highest index again after the drag to find its end.
        StrokeFirstSegment = context_.Surface().fln().UBound() + 1;
        shell.SetMouseIsDown(true);
        SetGesture(tool.Press(drag, context_.Surface()));
    } else {
        SetGesture(std::make_unique<WindowlessDrag>(context_));
        bool hit = false;
        try {
            ActiveControl& a = context_.ActiveControlRecord();
            // The first test that hits stops the rest, so where drawings overlap a free line wins
            // over an art shape, and an art shape over a straight line.
            hit = a.FreeLineTest(x, y) || a.ArtShapeTest(x, y) || a.StraightLineTest(x, y);
        } catch (...) {
            // A test that throws counts as a hit, so an error does not drop the selection and make
            // the page the active element.
            hit = true;
        }
        if (!hit) {
            Logged("Form_MouseDown", [&] { context_.Link().Release(); });
            Logged("Form_MouseDown", [&] { context_.ActiveControlRecord().SetToForm(); });
        }
    }
    // Done last, once the record names what was pressed. An empty kind word means that the window
    // has not shown anything yet, so it is left alone.
    Logged("Form_MouseDown", [&] {
        if (context_.Properties().IsLoaded() && !shell.PropertyWindowKind().empty())
            context_.Properties().SetProperties();
    });
}

// While a drawing is under way the gesture takes the move, and its old figure is read first so
// that it can be wiped. Otherwise a move with button 1 held drags the selected drawing through a
// WindowlessDrag made for that move.
void DesignCanvas::Form_MouseMove(int button, int shift, float x, float y) {
    Logged("Form_MouseMove", [&] {
        if (context_.Shell().GetMouseIsDown()) {
            // The tool's press may have given no gesture; the first move then starts one from the
            // stored press point, with the tool's figure.
            if (!gesture_)
                SetGesture(std::make_unique<DrawingDrag>(context_.Drag(),
                                                         context_.Shell().GetInsertTool().Figure()));
            const QRect before = gesture_->Figure();
            gesture_->Move(button, shift, x, y);
            UpdateFigure(before);
        } else if (button == 1) {
            WindowlessDrag(context_).Move(button, shift, x, y);
        }
    });
}

// With the pointer tool this ends a drag and lets the handles show again. With another tool it
// selects by band or inserts an element, and then arms the pointer tool again.
void DesignCanvas::Form_MouseUp(int, int, float x, float y) {
    CanvasShell& shell = context_.Shell();
    const InsertTool& tool = shell.GetInsertTool();
    if (tool.IsPointer()) {
        SetGesture(nullptr);
        Logged("Form_MouseUp", [&] {
            shell.SetMenuEnabled(ShellMenuItem::AlignHorizontal, false);
            shell.SetMenuEnabled(ShellMenuItem::AlignVertical, false);
            shell.SetMenuEnabled(ShellMenuItem::SetTabs, false);
            shell.SetMenuEnabled(ShellMenuItem::EditGroupMake, true);
        });
        Logged("Form_MouseUp", [&] { context_.Link().SetShouldHide(false); });
        return;
    }
    if (tool.SelectsByBand()) {
        // A drag that yields no band leaves the selection as it is.
        if (const auto band = RubberBand::Band(context_.Drag()))
            common::Guarded("Form_MouseUp", [&] { context_.Link().MultiSelect(band->left(), band->top(), band->right(), band->bottom()); });
        SetGesture(nullptr);
    } else if (tool.ElementKind()) {
        // Has to come before Insert, which works out the new element's place from the same drag
        // points.
        SizeAClick(context_.Drag(), *tool.ElementKind());
        common::Guarded("Form_MouseUp", [&] { Insert(tool, x, y); });
    }
    SetGesture(nullptr);
    Logged("Form_MouseUp", [&] { shell.SetMouseIsDown(false); });
    // `tool` is a reference obtained from the shell, so the shell's tool is replaced only after
    // its last use above.
    Logged("Form_MouseUp", [&] { shell.SetInsertTool(InsertTool::Pointer()); });
    Logged("Form_MouseUp", [&] { shell.SetMousePointer(ShellPointer::Default); });
}

// Builds one element from the finished drag: wizard answers if the tool has a wizard, then the
// starting values, then the entry in the kind's collection, and last the selection and the save.
// It needs an open page and a tool that names a kind. The point x, y is where the button was
// released and serves only to find a free-hand stroke again.
void DesignCanvas::Insert(const InsertTool& tool, float x, float y) {
    frmDesign& surface = context_.Surface();
    ActivePage& page = *context_.Page();
    PageControls& pc = page.PageControls();
    const Kind kind = *tool.ElementKind();
    const std::optional<WizardKind> wizardKind = tool.Wizard();
    std::optional<ActiveWizard> answers;
    if (wizardKind) {
        if (!Traits(kind).wizardKeepsPointer)
            context_.Shell().SetMousePointer(ShellPointer::Default);
        // When the wizard is neither wanted nor compulsory for the kind, the answers stay empty
        // and NewValues gets a null pointer. When it does run and returns nothing, the insert
        // stops before any element is added.
        if (WizardWanted(*wizardKind) || Traits(kind).wizardAlways) {
            answers = runWizard ? runWizard(*wizardKind) : std::nullopt;
            SetGesture(nullptr); // the figure stays while the wizard is open
            // The answers are held by value at this point, so the current wizard can be dropped
            // whether it was finished or cancelled.
            CurrentWizard().reset();
            if (!answers)
                return;
        }
    }
    SetGesture(nullptr);
    if (common::page::Facts(kind).placing == common::page::Placing::Segments)
        StrokeLastSegment = surface.fln().UBound();
    InsertionFacts facts;
    // Read before the element exists: with the highest index at 4, the new one gets 5. After
    // creation UBound is asked again, and then it leads SelectNew to the new element.
    facts.nextIndex = tool.UBound(surface) + 1;
    facts.nextTabOrder = GetNextTabOrder(surface);
    facts.defaultTable = context_.Document() ? context_.Document()->DatabaseTableName() : std::string();
    facts.pageColour = surface.BackColor();
    facts.strokeFirst = StrokeFirstSegment;
    facts.strokeLast = StrokeLastSegment;
    const NewElement values = tool.NewValues(context_.Drag(), facts, answers ? &*answers : nullptr);
    const DrawnRect r = DrawnRectangle(context_.Drag());
    bool created = false;
    // The type of the values decides what is added. A free line is a span of segments already on
    // the surface, an empty value adds nothing, and any other type goes to the collection of its
    // kind.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, FreeLineSpan>) {
                created = pc.FreeLines().Add(v.FirstSegment, v.LastSegment, v.LineColor, v.Thickness) != nullptr;
            } else if constexpr (!std::is_same_v<V, std::monostate>) {
                pc.WithCollection(kind, [&](auto& coll) {
                    // The lambda is compiled for collections of different types, and this test
                    // leaves out those whose Add does not accept the values. For such a pair
                    // nothing is added and `created` stays false.
                    if constexpr (requires { coll.Add(0, v); }) {
                        auto* element = coll.Add(0, v);
                        created = element != nullptr;
                        // A picture takes the rectangle drawn for it.
                        if constexpr (std::is_same_v<V, BitmapValues>) {
                            if (element) {
                                ImageControl& c = surface.pic()(element->vbIndex());
                                c.SetLeft(r.Left);
                                c.SetTop(r.Top);
                                c.SetWidth(r.Width);
                                c.SetHeight(r.Height);
                                TakeBack(pc, Kind::Bitmap, element->vbIndex());
                            }
                        }
                    }
                });
            }
        },
        values);
    // Without a new element there is nothing to select, and the page is neither marked as changed
    // nor saved.
    if (!created)
        return;
    Logged("Insert", [&] { SelectNew(kind, tool.UBound(surface), x, y); });
    Logged("Insert", [&] { page.SetIsDirty(true); });
    Logged("Insert", [&] { page.PageSave(true); });
    // Typing right after placing a box that shows a text goes into it, as after a click on the box.
    if (Traits(kind).takesTyping)
        if (DesignControl* placed = surface.WindowedMember(kind, tool.UBound(surface)))
            placed->setFocus(Qt::OtherFocusReason);
}

// Makes the new element the active one through the same tests that a press uses. The index n
// serves the kinds that have a control; x and y serve the free-hand stroke.
void DesignCanvas::SelectNew(Kind kind, int n, float x, float y) {
    ActiveControl& a = context_.ActiveControlRecord();
    const CanvasDrag& d = context_.Drag();
    // A drag from (10, 20) to (110, 60) is tested at (60, 40).
    const float cx = (d.StartX + d.LastX) / 2, cy = (d.StartY + d.LastY) / 2;
    // A drawing is found by a point on it (a free-hand stroke by the point where it ended, the others by
    // the middle of the drag), every other kind by its control.
    if (!Traits(kind).drawn)
        RunElementTest(a, kind, n);
    else if (common::page::Facts(kind).placing == common::page::Placing::Segments)
        a.HitTest(kind, x, y);
    else
        a.HitTest(kind, cx, cy);
}

// --- Element events ---------------------------------------------------------------------------------

void DesignCanvas::ElementMouseDown(const CanvasControl& control, int button, int shift, float x, float y) {
    const int index = control.Index;
    // Remembered for Form_KeyDown, which leaves the Delete key to a grid or a rich text box that
    // has the focus.
    focused_ = control;
    common::Guarded(control.ArrayName() + "_MouseDown", [&] {
        context_.Page()->SetShift(shift);
        float px = x, py = y;
        context_.Link().SingleMouseDown(control, index, button, shift, px, py);
        ActiveControl& a = context_.ActiveControlRecord();
        const std::optional<Kind> kind = control.KindShown();
        // A fake box shows no kind, so a press on one leaves the active control record as it was.
        if (kind)
            RunElementTest(a, *kind, index);
        // The press on a rich text box makes no fake box here: that picture stands in for a box that
        // the platform could not draw under a drag, which Qt draws itself.
        if (kind == Kind::RichTextBox)
            context_.Surface().rtb()(index).lower();
    });
    SetGesture(std::make_unique<ElementDrag>(context_, control));
}

void DesignCanvas::ElementMouseMove(const CanvasControl& control, int button, int shift, float x, float y) {
    common::Guarded(control.ArrayName() + "_MouseMove",
                    [&] { ElementDrag(context_, control).Move(button, shift, x, y); });
}

// Ends the drag figure first, then lets the handles show again.
void DesignCanvas::ElementMouseUp(const CanvasControl& control, int, int, float, float) {
    SetGesture(nullptr);
    common::Guarded(control.ArrayName() + "_MouseUp", [&] {
        context_.Link().SetShouldHide(false);
        if (control.Is(Kind::RichTextBox))
            context_.Surface().rtb()(control.Index).lower();
        // The release may still be on its way through the fake box, so it is unloaded afterwards.
        // Whether box 1 is loaded is asked inside the delayed step, because it may have gone by
        // then.
        if (control.IsFakeBox())
            Later([this] {
                if (context_.Surface().rtx().IsLoaded(1))
                    context_.Surface().rtx().Unload(1);
            });
    });
}

void DesignCanvas::ElementDblClick(const CanvasControl& control) {
    common::Guarded(control.ArrayName() + "_DblClick", [&] {
        ShowProperties();
        if (control.Is(Kind::RichTextBox))
            RichTextTools().show();
    });
}

// Treats two clicks on a push button within half a second as a double click. The first sets the
// pending flag and starts the timer; a second at 300 ms finds the flag set and opens the
// Properties window. Each click starts the 500 ms again, so that second click keeps the flag up
// until 800 ms.
void DesignCanvas::cmd_Click(int) {
    common::Guarded("cmd_Click", [&] {
        if (ButtonClickPending)
            ShowProperties();
        ButtonClickPending = true;
        tmrBttn.start(500);
    });
}

// The half second has passed without another click, so the next one counts as a first click again.
// A QTimer repeats by default, hence the stop.
void DesignCanvas::tmrBttn_Timer() {
    common::Guarded("tmrBttn_Timer", [&] {
        ButtonClickPending = false;
        tmrBttn.stop();
        tmrBttn.setInterval(0);
    });
}

void DesignCanvas::grd_Click(int) {
    common::Guarded("grd_Click", [&] {
        if (context_.Properties().IsLoaded())
            context_.Properties().SetProperties();
    });
}

// Form_KeyDown holds back while a grid has the focus, so the deletion is decided here by the
// answer. eventFilter swallows code 46 after this call even when the answer is No, so the cell
// does not act on it.
void DesignCanvas::grd_KeyDown(int, int keyCode, int) {
    if (keyCode != 46)
        return;
    common::Guarded("grd_KeyDown", [&] {
        const QString question = "You just hit the DELETE button.This will delete the ENTIRE grid.Do you want to "
                                 "do this?\r\n\r\nIf not, then use the BACKSPACE button.";
        if (common::MsgBox(question, common::MsgButtons::YesNo) == common::MsgAnswer::Yes)
            Later([this] { common::Guarded("grd_KeyDown", [&] { context_.Link().DeleteSelection(); }); });
    });
}

void DesignCanvas::sgn_KeyDown(int, int keyCode, int) {
    common::Guarded("sgn_KeyDown", [&] {
        if (keyCode == 112)
            context_.Shell().ShowHelpTopic(context_.ActiveControlRecord().ControlType() + " Control");
    });
}

// Decides whether the key removes the box or edits its text. With no text marked the box goes.
// With text marked it goes only if the active element is a rich text box holding a different text;
// if the active box is this one the texts are equal, and the editor deletes the marked part
// itself.
void DesignCanvas::rtb_KeyDown(int index, int keyCode, int) {
    if (keyCode != 46)
        return;
    Logged("rtb_KeyDown", [&] {
        frmDesign& surface = context_.Surface();
        RichTextControl& box = surface.rtb()(index);
        bool remove = box.editor->textCursor().selectedText().isEmpty();
        ActiveControl& a = context_.ActiveControlRecord();
        if (!remove && a.ControlObject.Is(Kind::RichTextBox))
            if (RichTextControl* active = surface.rtb().Find(a.ControlObject.Index))
                remove = active->Text() != box.Text();
        if (remove)
            Later([this] { common::Guarded("rtb_KeyDown", [&] { context_.Link().DeleteSelection(); }); });
    });
}

// Made on first use. Both callbacks look up the active element when they are called, so one tool
// window serves whichever box is active; its target is null while the active element is of another
// kind.
frmRtbCtls& DesignCanvas::RichTextTools() {
    if (!tools_) {
        tools_ = new frmRtbCtls(context_.Shell().MainWindow());
        tools_->target = [this]() -> RichTextControl* {
            ActiveControl& a = context_.ActiveControlRecord();
            return a.NamedKind() == Kind::RichTextBox ? context_.Surface().rtb().Find(a.FirstIndex())
                                                      : nullptr;
        };
        tools_->deleteSelection = [this] { Later([this] { common::Guarded("bttnDelete_Click", [&] { context_.Link().DeleteSelection(); }); }); };
    }
    return *tools_;
}

// Marking text in a box also makes the tool window if there is none yet, but does not show it.
void DesignCanvas::rtb_SelChange(int index) {
    common::Guarded("rtb_SelChange", [&] { RichTextTools().ShowSelection(*context_.Surface().rtb()(index).editor); });
}

// The page text carries the box's text: a typed character that would start a tag there is refused
// with the reserved-character message, as the field controls refuse theirs.
bool DesignCanvas::TypingKeepsTagText(int index, const QString& typed) {
    // True lets the key through to the editor. Keys that type no printable character, such as the
    // arrows, put nothing new into the text and are not checked.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return true;
    RichTextControl* box = context_.Surface().rtb().Find(index);
    if (!box)
        return true;
    QTextCursor cursor = box->editor->textCursor();
    QString text = box->editor->toPlainText();
    if (common::BreaksTagText(common::ToAnsi(text)))
        return true; // a text that came that way is the document's; typing does not make it worse
    // Builds the text as it would stand after the key: in "a b" with "b" marked, typing "c" gives
    // "a c" to check. With nothing marked the length is 0, and the typed character is inserted at
    // the cursor.
    const int from = cursor.selectionStart();
    text.replace(from, cursor.selectionEnd() - from, typed);
    const std::string bytes = common::ToAnsi(text);
    if (!common::BreaksTagText(bytes))
        return true;
    common::RefuseReservedValue(bytes);
    return false;
}

// --- Layout aids ------------------------------------------------------------------------------------

void DesignCanvas::ClearDrawing() {
    // A fresh transparent image of the surface's present size, which drops any earlier dots or
    // lines. It is at least 1 by 1, because a QImage without width or height is null and cannot be
    // painted on.
    const QSize size = context_.Surface().size();
    drawing_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    drawing_.fill(Qt::transparent);
    context_.Surface().update();
}

// The density is the gap in pixels: 10 puts dots at 0, 10, 20 and so on, both ways. At 0 or below
// the loops would never advance, so the drawing is just cleared.
void DesignCanvas::PaintGridDots(int density) {
    ClearDrawing();
    if (density <= 0)
        return;
    for (int x = 0; x < drawing_.width(); x += density)
        for (int y = 0; y < drawing_.height(); y += density)
            drawing_.setPixelColor(x, y, Qt::black);
}

// Clears the old drawing first, so a kind word that matches none of the cases leaves the surface
// without lines.
void DesignCanvas::PaintRuleLines(const std::string& kind) {
    ClearDrawing();
    QPainter p(&drawing_);
    p.setPen(QColor(200, 200, 200));
    const int w = drawing_.width(), h = drawing_.height();
    auto every = [&](int step) {
        for (int x = 0; x < w; x += step)
            p.drawLine(x, 0, x, h);
        for (int y = 0; y < h; y += step)
            p.drawLine(0, y, w, y);
    };
    if (kind == "centimeters") {
        every(36);
    } else if (kind == "inches") {
        every(90);
    } else if (kind == "quadrants" && w >= 2 && h >= 2) {
        // Lines at both edges and in the middle: a width of 200 gives x = 0, 100 and 199, the last
        // being the final pixel column. An image under 2 pixels in either direction gets none.
        for (int x : {0, w / 2, w - 1})
            p.drawLine(x, 0, x, h);
        for (int y : {0, h / 2, h - 1})
            p.drawLine(0, y, w, y);
    }
}

// --- SelectionSurface -------------------------------------------------------------------------------

void DesignCanvas::AddFakeBox(RichTextControl& box) {
    context_.Page()->PageControls().FakeBoxes().Add(0, box);
    overlay_->raise();
}

void DesignCanvas::UnloadFakeBoxes() {
    context_.Surface().rtx().UnloadAll();
}

void DesignCanvas::DeleteFakeBox(int index) {
    // The index given is the control's own, not its place in the collection, so the positions are
    // searched from 1. With boxes numbered 2 and 5, index 5 is found at position 2. The loop ends
    // right after the removal, since the positions behind it have changed.
    designer::FakeBoxes& boxes = context_.Page()->PageControls().FakeBoxes();
    for (int position = 1; position <= boxes.Count(); ++position)
        if (boxes.Item(position)->vbIndex() == index) {
            boxes.Remove(position);
            context_.Page()->PageControls().ReorderFakeBoxes();
            return;
        }
}

DesignControl* DesignCanvas::FakeBox(int index) {
    return context_.Surface().rtx().Find(index);
}

void DesignCanvas::Refresh() {
    context_.Surface().update();
    overlay_->update();
}

void DesignCanvas::SetMousePointer(int pointer) {
    context_.Shell().SetMousePointer(pointer == 11 ? ShellPointer::Hourglass : ShellPointer::Default);
}

// --- Event routing ----------------------------------------------------------------------------------

int DesignCanvas::HandleAt(QPointF p) const {
    // Returns 0 when no handle contains the point. Where handles overlap the last match wins,
    // which is also the one painted last and so seen on top.
    int found = 0;
    for (const auto& [index, handle] : lbl_.Members())
        if (index > 0 && handle->Contains(static_cast<float>(p.x()), static_cast<float>(p.y())))
            found = index;
    return found;
}

// Returning true keeps the event from the widget it was meant for; false lets it go on. Mouse
// events are offered in a fixed order: a handle drag under way, a handle under the pointer, the
// bare surface, and then the element control that owns the widget.
bool DesignCanvas::eventFilter(QObject* watched, QEvent* event) {
    frmDesign& surface = context_.Surface();
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != &surface && !surface.isAncestorOf(widget)))
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        if (widget == &surface) {
            // The overlay has to cover the whole surface, or handles and figures in the newly
            // gained part would be cut off.
            overlay_->setGeometry(surface.rect());
            Form_Resize();
        }
        return false;
    case QEvent::KeyRelease:
        // Events are told apart by address, and a later press may be given the same address, so
        // the memory ends with the key's release.
        lastKey_ = nullptr;
        return false;
    case QEvent::ShortcutOverride: {
        // A rich text box takes Ctrl+C for its own text. With no text marked in it the key is the
        // window's Copy, which copies the box itself, as it copies any other element.
        const CanvasControl owner = OwnerOf(surface, watched).control;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!owner.Is(Kind::RichTextBox) || !key->matches(QKeySequence::Copy))
            return false;
        RichTextControl* box = surface.rtb().Find(owner.Index);
        if (!box || box->editor->textCursor().hasSelection())
            return false;
        // Swallowing the event keeps the editor from claiming Ctrl+C, and leaving it ignored lets
        // Qt carry on with the window's shortcut.
        event->ignore();
        return true;
    }
    case QEvent::KeyPress: {
        // A key that the receiver passes on reaches its parents as the same event: preview it once.
        if (event == lastKey_ && lastKeyReceiver_ && widget != lastKeyReceiver_ && widget->isAncestorOf(lastKeyReceiver_))
            return false;
        lastKey_ = event;
        lastKeyReceiver_ = widget;
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = KeyCodeOf(key->key());
        const int shift = ShiftMask(key->modifiers());
        const CanvasControl owner = OwnerOf(surface, watched).control;
        const int index = owner.Index;
        // Has to be set before Form_KeyDown runs, because that handler reads it to decide who
        // deletes.
        if (!owner.IsNone())
            focused_ = owner;
        Form_KeyDown(code, shift);
        const std::optional<Kind> kind = owner.KindShown();
        if (!kind)
            return false;
        switch (*kind) {
        case Kind::GridBox:
            grd_KeyDown(index, code, shift);
            return code == 46;
        case Kind::AudioSignBox:
            sgn_KeyDown(index, code, shift);
            return false;
        case Kind::RichTextBox:
            rtb_KeyDown(index, code, shift);
            // A refused character is swallowed here, so it never reaches the editor.
            return !TypingKeepsTagText(index, key->text());
        case Kind::Bitmap: // the other kinds take their keys from the form alone
        case Kind::DropDownBox:
        case Kind::TextBox:
        case Kind::LabelBox:
        case Kind::PushButton:
        case Kind::CheckBox:
        case Kind::ArtShape:
        case Kind::StraightLine:
        case Kind::FreeLine:
            return false;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A press that a control lets through reaches its parents as a copy with the same time: route it
    // once.
    if (mouse->timestamp() == lastMouseTime_ && event->type() == lastMouseType_ &&
        lastMouseReceiver_ && widget != lastMouseReceiver_ && widget->isAncestorOf(lastMouseReceiver_))
        return true;
    lastMouseTime_ = mouse->timestamp();
    lastMouseType_ = event->type();
    lastMouseReceiver_ = widget;
    // A sizing handle lies above every control: a press on it starts a handle drag wherever it lies.
    const QPointF at = widget->mapTo(&surface, mouse->position().toPoint());
    // Once a handle is being dragged it takes every mouse event on the surface and its controls,
    // even when the pointer has left it. Without this, a fast drag would lose the handle and act
    // on whatever lies beneath.
    if (auto* drag = dynamic_cast<HandleDrag*>(gesture_.get())) {
        if (event->type() == QEvent::MouseMove) {
            // The point is measured from where the handle stands now: with the handle at 100 and
            // the pointer at 104, x is 4 * 15 = 60.
            const HandleLabel& h = lbl_(drag->Handle());
            lbl_MouseMove(drag->Handle(), ButtonMask(mouse->buttons()), ShiftMask(mouse->modifiers()),
                          static_cast<float>((at.x() - h.Left) * kTwips), static_cast<float>((at.y() - h.Top) * kTwips));
            // Sizing can shift the other handles as well, so the whole overlay is repainted and
            // not just this handle's place.
            overlay_->update();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            SetGesture(nullptr);
            Logged("lbl_MouseUp", [&] { context_.Link().SetShouldHide(false); });
        }
        return true;
    }
    if (const int handle = HandleAt(at)) {
        const HandleLabel& h = lbl_(handle);
        const float hx = static_cast<float>((at.x() - h.Left) * kTwips), hy = static_cast<float>((at.y() - h.Top) * kTwips);
        if (event->type() == QEvent::MouseButtonPress)
            SetGesture(std::make_unique<HandleDrag>(context_, handle));
        else if (event->type() == QEvent::MouseMove)
            lbl_MouseMove(handle, ButtonMask(mouse->buttons()), ShiftMask(mouse->modifiers()), hx, hy);
        return true;
    }
    if (widget == &surface)
        return SurfaceMouse(mouse);
    const Owner owner = OwnerOf(surface, watched);
    // A widget on the surface that belongs to no element keeps its mouse events.
    if (!owner.widget)
        return false;
    return RouteMouse(owner.widget, owner.control, watched, mouse);
}

bool DesignCanvas::SurfaceMouse(QMouseEvent* e) {
    const float x = static_cast<float>(e->position().x()), y = static_cast<float>(e->position().y());
    const int shift = ShiftMask(e->modifiers());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        Form_MouseDown(ButtonMask(e->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        // A move event has no button of its own, so the buttons held down are passed instead.
        Form_MouseMove(ButtonMask(e->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        Form_MouseUp(ButtonMask(e->button()), shift, x, y);
        Form_Click();
        break;
    case QEvent::MouseButtonDblClick:
        Form_DblClick();
        break;
    default:
        break;
    }
    return true;
}

// Shares mouse events between the grid's cells and the page. The cell methods return whether the
// page should hear of the event too, which lets a press on a cell also select and drag the whole
// grid.
bool DesignCanvas::RouteGridMouse(int index, QObject* watched, QMouseEvent* e) {
    AXGridBox& grid = context_.Surface().grd()(index);
    const CanvasControl self = CanvasControl::Of(Kind::GridBox, index);
    // The event may come from a widget inside the grid, so its point is converted to the grid's
    // own coordinates first.
    const QPointF in = static_cast<QWidget*>(watched)->mapTo(&grid, e->position().toPoint());
    const float x = static_cast<float>(in.x() * kTwips), y = static_cast<float>(in.y() * kTwips);
    const int shift = ShiftMask(e->modifiers());
    const int button = ButtonMask(e->button()), buttons = ButtonMask(e->buttons());
    // While a button is down the events belong to the cell that was pressed, wherever the pointer is.
    const int cell = grid.CellMouseIsDown() ? grid.PressedCell() : grid.CellAt(x, y);
    if (e->type() == QEvent::MouseButtonDblClick) {
        ElementDblClick(self);
        return true;
    }
    if (cell == 0) {
        // The grid's own background hands every press, move and release to the page.
        if (e->type() == QEvent::MouseButtonPress)
            ElementMouseDown(self, button, shift, x, y);
        else if (e->type() == QEvent::MouseMove)
            ElementMouseMove(self, buttons, shift, x, y);
        else if (e->type() == QEvent::MouseButtonRelease)
            ElementMouseUp(self, button, shift, x, y);
        return true;
    }
    const GridCell& c = grid.Cell(cell);
    // The same point measured from the cell's corner: with the cell's left at 1500, an x of 1650
    // gives 150.
    const float cx = x - static_cast<float>(c.left), cy = y - static_cast<float>(c.top);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const bool raise = grid.CellMouseDown(cell, button, cx, cy);
        // CellMouseDown has to run before this test, as the press itself decides whether a border
        // is being resized. If so, a border drag starts and the page gets no press, so the grid is
        // not moved at the same time.
        if (!grid.ResizeMode().empty())
            SetGesture(std::make_unique<GridBorderDrag>(grid));
        else if (raise)
            // The page takes the point inside the grid, not the cell: a drag begun on any cell keeps
            // the grid where the pointer holds it.
            ElementMouseDown(self, button, shift, x, y);
        break;
    }
    case QEvent::MouseMove:
        // Only a border drag begun on this very grid takes the move; otherwise the cell decides
        // whether it goes on to the page.
        if (auto* drag = dynamic_cast<GridBorderDrag*>(gesture_.get()); drag && &drag->Grid() == &grid)
            drag->Move(buttons, shift, x, y);
        else if (grid.CellMouseMove(cell, buttons, cx, cy))
            ElementMouseMove(self, buttons, shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        // The release belongs to the pressed cell even when the pointer has left it, so a click
        // counts only if the point still lies inside that cell.
        const bool onCell = cx >= 0 && cy >= 0 && cx < static_cast<float>(c.width) && cy < static_cast<float>(c.height);
        const bool raise = grid.CellMouseUp(cell, button);
        if (dynamic_cast<GridBorderDrag*>(gesture_.get()))
            SetGesture(nullptr);
        // The release of a border drag reaches the page too: the handles show again and the page is saved.
        if (raise)
            ElementMouseUp(self, button, shift, x, y);
        if (onCell && button == 1) {
            grid.CellClick(cell);
            grd_Click(index);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// Passes the mouse events of an element control to the element handlers, with the point converted
// to that control's coordinates. Grids go their own way because of their cells.
bool DesignCanvas::RouteMouse(QWidget* widget, const CanvasControl& control, QObject* watched,
                              QMouseEvent* e) {
    if (control.Is(Kind::GridBox))
        return RouteGridMouse(control.Index, watched, e);
    auto* from = static_cast<QWidget*>(watched);
    const QPointF inControl = from->mapTo(widget, e->position().toPoint());
    const float x = static_cast<float>(inControl.x() * kTwips), y = static_cast<float>(inControl.y() * kTwips);
    const int shift = ShiftMask(e->modifiers());
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        ElementMouseDown(control, ButtonMask(e->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        ElementMouseMove(control, ButtonMask(e->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease: {
        // Dragging off a push button before letting go is no click, so the release must fall
        // inside the button.
        const bool inside = widget->rect().contains(inControl.toPoint());
        ElementMouseUp(control, ButtonMask(e->button()), shift, x, y);
        if (inside && control.Is(Kind::PushButton))
            cmd_Click(control.Index);
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click on a push button goes in as an ordinary press. Its
        // release then calls cmd_Click again, which finds the pending flag set and opens the
        // Properties window.
        if (TakesDblClick(control))
            ElementDblClick(control);
        else
            ElementMouseDown(control, ButtonMask(e->button()), shift, x, y);
        break;
    default:
        break;
    }
    // The rich text box is a live editor: its own text selection follows the mouse too.
    return !control.Is(Kind::RichTextBox);
}

} // namespace designer
