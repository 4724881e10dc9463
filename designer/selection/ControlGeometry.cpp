/*
 * Resolves a control reference by its kind and works on the control found, whatever its sort. One
 * template looks into the surface's array for the kind, and its result is null when that array
 * holds another sort of control. The box functions build on this lookup: windowed controls go
 * through their setters, shapes through their stored values, and anything else throws. Fake boxes
 * belong to the canvas and bypass the template.
 */
#include "designer/selection/ControlGeometry.h"

#include "designer/elements/frmDesign.h"
#include "designer/selection/SelectionSeams.h"

#include "common/page/Kinds.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace designer {
namespace {

[[noreturn]] void NoProperty(const CanvasControl& c) {
    throw std::out_of_range("Object doesn't support this property or method: " + c.ArrayName() + "(" +
                            std::to_string(c.Index) + ")");
}

} // namespace

// Fake boxes are named first, because their word does not come from the kind table.
std::string KindWordOf(const CanvasControl& c) {
    if (c.IsFakeBox())
        return "FakeBox";
    const std::optional<common::page::Kind> kind = c.KindShown();
    return kind ? std::string(common::page::Facts(*kind).block) : std::string();
}

namespace {
// The member of the surface's array for the set's kind, when that array holds controls of sort T.
template <class T> T* MemberOf(frmDesign& s, const CanvasControl& c) {
    T* found = nullptr;
    // Without a kind the array is never visited and the result stays null.
    if (const std::optional<common::page::Kind> kind = c.KindShown())
        s.WithArray(*kind, [&](auto& array) {
            using Member = std::remove_pointer_t<decltype(array.Find(0))>;
            // The test is made at compile time for each array type: one whose members do not
            // convert to T gets an empty body. Asking for a line with a text box reference thus
            // gives null instead of a wrong cast.
            if constexpr (std::is_convertible_v<Member*, T*>)
                found = array.Find(c.Index);
        });
    return found;
}
} // namespace

// The fake box must be caught before MemberOf, which searches only the surface's arrays.
DesignControl* WindowedControl(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    if (c.IsFakeBox())
        return canvas.FakeBox(c.Index);
    return MemberOf<DesignControl>(s, c);
}

ShapeControl* ShapeOf(frmDesign& s, const CanvasControl& c) {
    return MemberOf<ShapeControl>(s, c);
}

LineControl* LineOf(frmDesign& s, const CanvasControl& c) {
    return MemberOf<LineControl>(s, c);
}

// For a shape the numbers are copied out of its values, so changing the returned box moves nothing
// until SetBox writes it back.
ControlBox BoxOf(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    if (DesignControl* w = WindowedControl(s, canvas, c))
        return {w->Left(), w->Top(), w->Width(), w->Height()};
    if (ShapeControl* shape = ShapeOf(s, c)) {
        const common::page::ArtShapeValues& v = shape->Values();
        return {v.Left, v.Top, v.Width, v.Height};
    }
    NoProperty(c);
}

void SetBox(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, const ControlBox& box) {
    if (DesignControl* w = WindowedControl(s, canvas, c)) {
        w->SetLeft(box.Left);
        w->SetTop(box.Top);
        w->SetWidth(box.Width);
        w->SetHeight(box.Height);
        return;
    }
    if (ShapeControl* shape = ShapeOf(s, c)) {
        // The reference matters: the assignments below write into the shape itself, and a copy
        // would lose them.
        common::page::ArtShapeValues& v = shape->Values();
        v.Left = box.Left;
        v.Top = box.Top;
        v.Width = box.Width;
        v.Height = box.Height;
        s.update();
        return;
    }
    NoProperty(c);
}

void SetLeft(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float left) {
    // The other three edges are written back as read. With a box at 10, 20 sized 100 by 30, a new
    // left of 50 gives 50, 20 and the same size.
    ControlBox box = BoxOf(s, canvas, c);
    box.Left = left;
    SetBox(s, canvas, c, box);
}

void SetTop(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float top) {
    ControlBox box = BoxOf(s, canvas, c);
    box.Top = top;
    SetBox(s, canvas, c, box);
}

// The steps are added to the present place, so calling this twice with dx 5 moves the control by
// 10. A negative step moves it left or up.
void MoveBy(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float dx, float dy) {
    if (DesignControl* w = WindowedControl(s, canvas, c)) {
        if (dx != 0)
            w->SetLeft(w->Left() + dx);
        if (dy != 0)
            w->SetTop(w->Top() + dy);
        return;
    }
    if (ShapeControl* shape = ShapeOf(s, c)) {
        shape->Values().Left += dx;
        shape->Values().Top += dy;
        return;
    }
    NoProperty(c);
}

void MoveTo(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float left, float top) {
    if (DesignControl* w = WindowedControl(s, canvas, c)) {
        // Moving a widget from 40, 80 to 40, 120 skips SetLeft and calls SetTop alone. A shape has
        // both values assigned without a test.
        if (w->Left() != left)
            w->SetLeft(left);
        if (w->Top() != top)
            w->SetTop(top);
        return;
    }
    if (ShapeControl* shape = ShapeOf(s, c)) {
        shape->Values().Left = left;
        shape->Values().Top = top;
        return;
    }
    NoProperty(c);
}

// The sorts are tried in turn and the first match ends the search. Lines are accepted here
// although the box functions throw for them, since stacking needs no box.
void BringToFront(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    if (DesignControl* w = WindowedControl(s, canvas, c))
        w->raise();
    else if (ShapeControl* shape = ShapeOf(s, c))
        s.BringToFront(*shape);
    else if (LineControl* line = LineOf(s, c))
        s.BringToFront(*line);
}

} // namespace designer
