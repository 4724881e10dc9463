/*
 * Turns each mouse move of a held button into its effect on the page. The drawing gestures write
 * the pointer into the drag record they share with their creator, and their figure is worked out
 * from that record, so Paint and Figure agree after a Move. The gestures for existing elements
 * write control values directly or pass the pointer to the selection link, and they move nothing
 * while the document suspends moves. The grid gesture works on its grid alone.
 */
#include "designer/canvas/Gestures.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/SelectionLink.h"
#include "designer/elements/ActivePage.h"
#include "designer/grid/AXGridBox.h"
#include "designer/selection/SegmentTag.h"

#include <QPainter>
#include <cmath>

namespace designer {
namespace {

// Rounds outwards and adds two pixels on each side, so that the pen's width is covered too. From
// (10.4, 20) to (5.2, 30.5) the corners become (5, 20) and (11, 31), and the result reaches from
// (3, 18) to (13, 33).
QRect Around(float x1, float y1, float x2, float y2) {
    const QPoint a(static_cast<int>(std::floor(std::min(x1, x2))), static_cast<int>(std::floor(std::min(y1, y2))));
    const QPoint b(static_cast<int>(std::ceil(std::max(x1, x2))), static_cast<int>(std::ceil(std::max(y1, y2))));
    return QRect(a, b).adjusted(-2, -2, 2, 2);
}

// Without a document nothing is suspended, so moves go ahead.
bool SuspendMoves(CanvasContext& context) {
    return context.Document() && context.Document()->SuspendMoves();
}

void MarkDirty(CanvasContext& context) {
    if (context.Page())
        context.Page()->SetIsDirty(true);
}

} // namespace

void DrawingDrag::Move(int, int, float x, float y) {
    drag_.LastX = x;
    drag_.LastY = y;
}

QRect DrawingDrag::Figure() const {
    if (figure_ == DragFigure::None)
        return {};
    return Around(drag_.StartX, drag_.StartY, drag_.LastX, drag_.LastY);
}

void DrawingDrag::Paint(QPainter& p) const {
    if (figure_ == DragFigure::None)
        return;
    p.setPen(QPen(Qt::black, 1, Dotted() ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    const QPointF a(drag_.StartX, drag_.StartY), b(drag_.LastX, drag_.LastY);
    // A line keeps its direction, but the box must be normalized because the pointer may be left
    // of or above the press point.
    if (figure_ == DragFigure::Line)
        p.drawLine(a, b);
    else
        p.drawRect(QRectF(a, b).normalized());
}

// Sorts the two points so that the drag may run in any direction: from (50, 10) to (20, 40) gives
// left 20, top 10, right 50, bottom 40. Equal coordinates on either axis leave both of its flags
// false, so a purely horizontal drag gives no band.
std::optional<QRectF> RubberBand::Band(const CanvasDrag& d) {
    const bool right = d.StartX < d.LastX, left = d.StartX > d.LastX;
    const bool down = d.StartY < d.LastY, up = d.StartY > d.LastY;
    if (!(right || left) || !(down || up))
        return std::nullopt;
    const float l = right ? d.StartX : d.LastX, r = right ? d.LastX : d.StartX;
    const float t = down ? d.StartY : d.LastY, b = down ? d.LastY : d.StartY;
    return QRectF(QPointF(l, t), QPointF(r, b));
}

void FreehandStroke::Move(int, int, float x, float y) {
    // Each move loads a new array member one past the highest index, so the stroke's segments get
    // ascending indexes.
    LineControl& segment = *surface_.fln().Load(surface_.fln().UBound() + 1);
    StraightLineValues& v = segment.Values();
    v.BorderColor = 0;
    v.X1 = drag_.LastX;
    v.Y1 = drag_.LastY;
    v.X2 = x;
    v.Y2 = y;
    segment.Visible = true;
    surface_.BringToFront(segment);
    // Must be taken before the drag record advances, since it needs the segment's starting point;
    // it covers the newest segment only, as the earlier ones are controls of their own.
    last_ = Around(drag_.LastX, drag_.LastY, x, y);
    drag_.LastX = x;
    drag_.LastY = y;
}

void WindowlessDrag::Move(int button, int, float x, float y) {
    if (button != 1)
        return;
    SelectionLink& selection = context_.Link();
    selection.SetShouldHide(true);
    if (!SuspendMoves(context_)) {
        if (selection.Count() == 1) {
            const SelectionOffsets r = selection.First();
            frmDesign& surface = context_.Surface();
            const common::page::Placing placing = r.control.Placing();
            if (placing == common::page::Placing::Ends) {
                StraightLineValues& line = surface.lin()(r.control.Index).Values();
                int orientation = 0;
                if (context_.Page())
                    if (StraightLine* e = context_.Page()->PageControls().StraightLines().Item(
                            context_.ActiveControlRecord().CollectionIndex()))
                        orientation = e->Orientation();
                line.X1 = x + r.DiffX1;
                line.X2 = x + r.DiffX2;
                // Orientation 2 keeps the line vertical and 1 keeps it horizontal, with the second
                // end deciding. With x = 100, DiffX1 = -3 and DiffX2 = 5, orientation 2 puts both
                // ends at 105.
                if (orientation == 2)
                    line.X1 = line.X2;
                line.Y1 = y + r.DiffY1;
                line.Y2 = y + r.DiffY2;
                if (orientation == 1)
                    line.Y1 = line.Y2;
            } else if (placing == common::page::Placing::Segments) {
                // The segment range includes both ends, and each segment carries its own offsets
                // in its Tag, in the order X1, Y1, X2, Y2.
                for (long s = r.FirstSegment; s <= r.LastSegment; ++s) {
                    LineControl& segment = surface.fln()(static_cast<int>(s));
                    const auto d = SegmentOffsets(segment.Tag);
                    StraightLineValues& v = segment.Values();
                    v.X1 = x + d[0];
                    v.Y1 = y + d[1];
                    v.X2 = x + d[2];
                    v.Y2 = y + d[3];
                }
            } else if (r.control.Is(common::page::Kind::ArtShape)) {
                ArtShapeValues& shape = surface.shp()(r.control.Index).Values();
                shape.Left = x + r.DiffX1;
                shape.Top = y + r.DiffY1;
            }
            surface.update();
        } else {
            selection.MultiMoveFromLightObject(x, y);
        }
    }
    MarkDirty(context_);
}

void ElementDrag::Move(int button, int shift, float x, float y) {
    if (button == 0 || SuspendMoves(context_))
        return;
    context_.Link().MouseMoveEventForHeavyObjects(control_, control_.Index, button, shift, x, y);
}

void HandleDrag::Move(int button, int shift, float x, float y) {
    if (button == 0)
        return;
    if (button == 1 && !SuspendMoves(context_))
        context_.Link().HandleMouseMove(handle_, button, shift, x, y);
    MarkDirty(context_);
}

void GridBorderDrag::Move(int button, int, float x, float y) {
    // The moves belong to the pressed cell, wherever the pointer is.
    const int cell = grid_.PressedCell();
    // Cells count from 1, so this also drops moves made while no valid cell is pressed.
    if (cell < 1 || cell > grid_.CellCount())
        return;
    const GridCell& c = grid_.Cell(cell);
    // Converts from grid to cell coordinates: with the cell's left at 960, an x of 1000 becomes
    // 40. The result may be negative or beyond the cell once the pointer leaves it.
    grid_.CellMouseMove(cell, button, x - static_cast<float>(c.left), y - static_cast<float>(c.top));
}

} // namespace designer
