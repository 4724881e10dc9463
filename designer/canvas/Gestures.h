#pragma once
// The ways the mouse acts on the page while a button is held, one class each. The surface hands the
// gesture in progress every move; a gesture changes the drag record, the page's controls or the
// selection, and tells the figure it shows on the screen so that only the old and the new figure
// are repainted.
#include "designer/canvas/CanvasContext.h"
#include "designer/selection/ControlGeometry.h"

#include <QRect>
#include <optional>

class QPainter;

namespace designer {

class AXGridBox;
class SelectionLink;

class CanvasGesture {
public:
    virtual ~CanvasGesture() = default;
    virtual void Move(int button, int shift, float x, float y) = 0;
    // The drag feedback, drawn onto the screen only; nothing by default.
    virtual void Paint(QPainter&) const {}
    // The screen area that the feedback covers now; empty when there is none.
    virtual QRect Figure() const { return {}; }
};

// What a drawing drag shows from the press point to the pointer.
enum class DragFigure { None, Box, Line };

// The drag that draws a new element: a rectangle, or for a straight line the line itself, from the
// press point to the pointer. Without a figure (the pointer while the tools are disabled at the press)
// it only follows the pointer.
class DrawingDrag : public CanvasGesture {
public:
    DrawingDrag(CanvasDrag& drag, DragFigure figure) : drag_(drag), figure_(figure) {}
    void Move(int button, int shift, float x, float y) override;
    void Paint(QPainter& p) const override;
    QRect Figure() const override;

protected:
    virtual bool Dotted() const { return false; }
    CanvasDrag& drag_;
    DragFigure figure_;
};

// The rubber band of the multiple selection: a dotted rectangle; its release selects what lies inside.
class RubberBand : public DrawingDrag {
public:
    explicit RubberBand(CanvasDrag& drag) : DrawingDrag(drag, DragFigure::Box) {}
    // The band as left, top, right, bottom; std::nullopt for a band without width or height.
    static std::optional<QRectF> Band(const CanvasDrag& drag);

protected:
    bool Dotted() const override { return true; }
};

// The free-hand stroke: every move adds one black segment from the last point to the new one.
class FreehandStroke : public CanvasGesture {
public:
    FreehandStroke(CanvasDrag& drag, frmDesign& surface) : drag_(drag), surface_(surface) {}
    void Move(int button, int shift, float x, float y) override;
    QRect Figure() const override { return last_; }

private:
    CanvasDrag& drag_;
    frmDesign& surface_;
    QRect last_;
};

// The left-button drag that began on the bare page or on a shape, line or free line: one windowless
// element follows the pointer by its recorded offsets, anything else moves through the selection.
class WindowlessDrag : public CanvasGesture {
public:
    explicit WindowlessDrag(CanvasContext& context) : context_(context) {}
    void Move(int button, int shift, float x, float y) override;

private:
    CanvasContext& context_;
};

// The drag of an element control: the selection moves the element, or the group it belongs to.
class ElementDrag : public CanvasGesture {
public:
    ElementDrag(CanvasContext& context, CanvasControl control) : context_(context), control_(std::move(control)) {}
    // x and y in twips inside the control.
    void Move(int button, int shift, float x, float y) override;

private:
    CanvasContext& context_;
    CanvasControl control_;
};

// The drag of a sizing handle: the element it belongs to is resized by the handle's position.
class HandleDrag : public CanvasGesture {
public:
    HandleDrag(CanvasContext& context, int handle) : context_(context), handle_(handle) {}
    // x and y in twips from the handle's top-left corner.
    void Move(int button, int shift, float x, float y) override;
    int Handle() const { return handle_; }

private:
    CanvasContext& context_;
    int handle_;
};

// The drag of a grid's row or column border: the adjustment bar follows the pointer, and the release
// on the grid sets the row's height or the column's width. x and y in twips inside the grid control.
class GridBorderDrag : public CanvasGesture {
public:
    explicit GridBorderDrag(AXGridBox& grid) : grid_(grid) {}
    void Move(int button, int shift, float x, float y) override;
    AXGridBox& Grid() const { return grid_; }

private:
    AXGridBox& grid_;
};

} // namespace designer
