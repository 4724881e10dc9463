/*
 * Turns a canvas set's name and an index into the live control, and reads, moves or raises that
 * control. The geometry functions try a windowed control first and then a shape, and throw when
 * neither is found; stacking also tries lines and throws nothing. Two lookups translate between
 * kind words and set names, with the fake boxes handled apart from the page's kinds. Nothing is
 * cached here: each call resolves the reference again.
 */
#include "designer/selection/CanvasControl.h"

#include "designer/elements/frmDesign.h"
#include "designer/selection/SelectionSeams.h"

#include "common/page/Kinds.h"

#include <optional>
#include <stdexcept>
#include <string_view>

namespace designer {
namespace {

// Fake boxes stand on the canvas for rich text boxes while these are edited; they are no kind of the
// page, and the selection names them as it names the kinds.
constexpr std::string_view kFakeBoxWord = "FakeBox", kFakeBoxArray = "rtx";

// Being noreturn, it lets BoxOf end in this call without a return value.
[[noreturn]] void NoProperty(const CanvasControl& c) {
    throw std::out_of_range("Object doesn't support this property or method: " + c.Name + "(" +
                            std::to_string(c.Index) + ")");
}

} // namespace

// The fake box is answered before the kind table is asked, as it is no kind of the page. An
// unknown word gives an empty string.
std::string ArrayOfKind(const std::string& kindWord) {
    if (kindWord == kFakeBoxWord)
        return std::string(kFakeBoxArray);
    const std::optional<common::page::Kind> kind = common::page::KindOfBlock(kindWord);
    return kind ? std::string(common::page::Facts(*kind).array) : std::string();
}

// The reverse of ArrayOfKind: "FakeBox" gives "rtx", and "rtx" gives "FakeBox" again.
std::string KindOfArray(const std::string& array) {
    if (array == kFakeBoxArray)
        return std::string(kFakeBoxWord);
    const std::optional<common::page::Kind> kind = common::page::KindOfArray(array);
    return kind ? std::string(common::page::Facts(*kind).block) : std::string();
}

namespace {
// The three letters of a canvas set's name as one number, so that a set is found by one switch.
constexpr unsigned Code(const char* n) {
    // One byte per letter, the first one highest: "txt" becomes 0x747874. Two sets with the same
    // letters would give equal case labels, which the compiler rejects.
    return static_cast<unsigned char>(n[0]) << 16 | static_cast<unsigned char>(n[1]) << 8 |
           static_cast<unsigned char>(n[2]);
}
unsigned CodeOf(const std::string& name) {
    // The length test keeps Code from reading past a shorter name. The 0 given for other lengths
    // matches no case label, so such a name resolves to nullptr.
    return name.size() == 3 ? Code(name.c_str()) : 0;
}
} // namespace

DesignControl* WindowedControl(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    const int i = c.Index;
    switch (CodeOf(c.Name)) {
    case Code("txt"): return s.txt().Find(i);
    case Code("lab"): return s.lab().Find(i);
    case Code("cbo"): return s.cbo().Find(i);
    case Code("chk"): return s.chk().Find(i);
    case Code("cmd"): return s.cmd().Find(i);
    case Code("sgn"): return s.sgn().Find(i);
    case Code("grd"): return s.grd().Find(i);
    case Code("rtb"): return s.rtb().Find(i);
    case Code("pic"): return s.pic().Find(i);
    // Fake boxes come from the canvas, while the other sets belong to the surface. The names of
    // shapes and lines fall to the default and give nullptr.
    case Code("rtx"): return canvas.FakeBox(i);
    default: return nullptr;
    }
}

ShapeControl* ShapeOf(frmDesign& s, const CanvasControl& c) {
    return c.Name == "shp" ? s.shp().Find(c.Index) : nullptr;
}

// Straight lines and the segments of free lines sit in two sets but share one control type, so
// both names are tried.
LineControl* LineOf(frmDesign& s, const CanvasControl& c) {
    if (c.Name == "lin")
        return s.lin().Find(c.Index);
    if (c.Name == "fln")
        return s.fln().Find(c.Index);
    return nullptr;
}

ControlBox BoxOf(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    if (DesignControl* w = WindowedControl(s, canvas, c))
        return {w->Left(), w->Top(), w->Width(), w->Height()};
    if (ShapeControl* shape = ShapeOf(s, c))
        return {shape->Left, shape->Top, shape->Width, shape->Height};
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
        shape->Left = box.Left;
        shape->Top = box.Top;
        shape->Width = box.Width;
        shape->Height = box.Height;
        // A shape is plain data on the surface, so new values show only after a repaint is asked
        // for.
        s.update();
        return;
    }
    NoProperty(c);
}

void SetLeft(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float left) {
    // Reads the whole box, changes one edge and writes all four back. A line already throws in
    // BoxOf, before anything is written.
    ControlBox box = BoxOf(s, canvas, c);
    box.Left = left;
    SetBox(s, canvas, c, box);
}

void SetTop(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float top) {
    ControlBox box = BoxOf(s, canvas, c);
    box.Top = top;
    SetBox(s, canvas, c, box);
}

// A zero step leaves that edge alone: dx 5 with dy 0 calls SetLeft only. A shape takes both steps,
// and no repaint is asked for here, unlike in SetBox.
void MoveBy(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float dx, float dy) {
    if (DesignControl* w = WindowedControl(s, canvas, c)) {
        if (dx != 0)
            w->SetLeft(w->Left() + dx);
        if (dy != 0)
            w->SetTop(w->Top() + dy);
        return;
    }
    if (ShapeControl* shape = ShapeOf(s, c)) {
        shape->Left += dx;
        shape->Top += dy;
        return;
    }
    NoProperty(c);
}

void MoveTo(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float left, float top) {
    if (DesignControl* w = WindowedControl(s, canvas, c)) {
        // The comparison is exact, so even a tiny fraction of a pixel counts as a change.
        if (w->Left() != left)
            w->SetLeft(left);
        if (w->Top() != top)
            w->SetTop(top);
        return;
    }
    if (ShapeControl* shape = ShapeOf(s, c)) {
        shape->Left = left;
        shape->Top = top;
        return;
    }
    NoProperty(c);
}

// Windowed controls are raised as widgets, while shapes and lines are reordered by the surface
// that holds them.
void BringToFront(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    if (DesignControl* w = WindowedControl(s, canvas, c))
        w->raise();
    else if (ShapeControl* shape = ShapeOf(s, c))
        s.BringToFront(*shape);
    else if (LineControl* line = LineOf(s, c))
        s.BringToFront(*line);
}

} // namespace designer
