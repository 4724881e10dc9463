#pragma once
// The canvas's handlers of the page surface: its own events (load, resize, unload, click, double
// click, the keys it previews, presses, drags and releases on the bare page), the events of every
// element control, the sizing handles `lbl`, the layout aids in a backing image and the drag
// feedback in an overlay. Every mouse event on the surface goes to the gesture in progress.
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/Gestures.h"
#include "designer/elements/frmRtbCtls.h"
#include "designer/selection/SelectionSeams.h"
#include "designer/wizards/CreationWizard.h"

#include "common/page/Kinds.h"

#include <QImage>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMouseEvent;

namespace designer {

class InsertTool;

class DesignCanvas : public QObject, public SelectionSurface {
public:
    explicit DesignCanvas(CanvasContext& context);
    ~DesignCanvas() override;

    // --- The form's own events ------------------------------------------------------------------------
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void Form_Click();
    void Form_DblClick();
    void Form_KeyDown(int keyCode, int shift);
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseMove(int button, int shift, float x, float y);
    void Form_MouseUp(int button, int shift, float x, float y);
    void lbl_MouseMove(int index, int button, int shift, float x, float y);

    // --- Element events (a windowed control or a fake box; x and y in twips inside the control) -------
    void ElementMouseDown(const CanvasControl& control, int button, int shift, float x, float y);
    void ElementMouseMove(const CanvasControl& control, int button, int shift, float x, float y);
    void ElementMouseUp(const CanvasControl& control, int button, int shift, float x, float y);
    void ElementDblClick(const CanvasControl& control);
    void cmd_Click(int index);
    void tmrBttn_Timer();
    void grd_Click(int index);
    void grd_KeyDown(int index, int keyCode, int shift);
    void sgn_KeyDown(int index, int keyCode, int shift);
    void rtb_KeyDown(int index, int keyCode, int shift);
    void rtb_SelChange(int index);

    // The Rich Text Tools window, loaded hidden on first use; it acts on the active rich text box.
    frmRtbCtls& RichTextTools();

    QTimer tmrBttn;
    bool ButtonClickPending = false;
    int StrokeFirstSegment = 0, StrokeLastSegment = 0;

    // The creation wizard of a kind; RunCreationWizard over the main window unless a test sets another.
    std::function<std::optional<ActiveWizard>(WizardKind)> runWizard;

    // --- Layout aids, in the backing image under the drawings -----------------------------------------
    void ClearDrawing();
    void PaintGridDots(int density);
    void PaintRuleLines(const std::string& kind);
    const QImage& Drawing() const { return drawing_; }

    const CanvasGesture* Gesture() const { return gesture_.get(); }

    // --- SelectionSurface ------------------------------------------------------------------------------
    HandleLabels& lbl() override { return lbl_; }
    void AddFakeBox(RichTextControl& box) override;
    void UnloadFakeBoxes() override;
    void DeleteFakeBox(int index) override;
    DesignControl* FakeBox(int index) override;
    CanvasControl FocusedControl() override { return focused_; }
    void Refresh() override;
    void SetMousePointer(int pointer) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class OverlayWidget;
    bool RouteMouse(QWidget* widget, const CanvasControl& control, QObject* watched, QMouseEvent* e);
    bool RouteGridMouse(int index, QObject* watched, QMouseEvent* e);
    bool SurfaceMouse(QMouseEvent* e);
    int HandleAt(QPointF surfacePoint) const;
    void Insert(const InsertTool& tool, float x, float y);
    void SelectNew(common::page::Kind kind, int newIndex, float x, float y);
    void ShowProperties();
    void Later(std::function<void()> step);
    bool TypingKeepsTagText(int index, const QString& typed);
    void SetGesture(std::unique_ptr<CanvasGesture> gesture);
    void UpdateFigure(const QRect& before);

    CanvasContext& context_;
    HandleLabels lbl_;
    QImage drawing_;
    OverlayWidget* overlay_ = nullptr;
    std::unique_ptr<CanvasGesture> gesture_;
    CanvasControl focused_;
    bool appFilter_ = false;
    QPointer<frmRtbCtls> tools_; // owned by the main window when there is one
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastKeyReceiver_;
    quint64 lastMouseTime_ = 0;
    QEvent::Type lastMouseType_ = QEvent::None;
    QPointer<QWidget> lastMouseReceiver_;
};

// The key code of a key event as the handlers take it (46 Delete, 112 F1, letters upper case).
int KeyCodeOf(int qtKey);

} // namespace designer
