#include "designer/selection/CanvasControl.h"

#include "designer/elements/frmDesign.h"
#include "designer/selection/SelectionSeams.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace designer {
namespace {

constexpr std::array<std::pair<const char*, const char*>, 13> kKinds{{
    {"TextBox", "txt"},
    {"LabelBox", "lab"},
    {"DropDownBox", "cbo"},
    {"CheckBox", "chk"},
    {"PushButton", "cmd"},
    {"AudioSignBox", "sgn"},
    {"GridBox", "grd"},
    {"RichTextBox", "rtb"},
    {"FakeBox", "rtx"},
    {"Bitmap", "pic"},
    {"ArtShape", "shp"},
    {"StraightLine", "lin"},
    {"FreeLine", "fln"},
}};

[[noreturn]] void NoProperty(const CanvasControl& c) {
    throw std::out_of_range("Object doesn't support this property or method: " + c.Name + "(" +
                            std::to_string(c.Index) + ")");
}

} // namespace

std::string ArrayOfKind(const std::string& kindWord) {
    for (const auto& [kind, array] : kKinds)
        if (kindWord == kind)
            return array;
    return {};
}

std::string KindOfArray(const std::string& array) {
    for (const auto& [kind, name] : kKinds)
        if (array == name)
            return kind;
    return {};
}

DesignControl* WindowedControl(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    const std::string& n = c.Name;
    const int i = c.Index;
    if (n == "txt")
        return s.txt().Find(i);
    if (n == "lab")
        return s.lab().Find(i);
    if (n == "cbo")
        return s.cbo().Find(i);
    if (n == "chk")
        return s.chk().Find(i);
    if (n == "cmd")
        return s.cmd().Find(i);
    if (n == "sgn")
        return s.sgn().Find(i);
    if (n == "grd")
        return s.grd().Find(i);
    if (n == "rtb")
        return s.rtb().Find(i);
    if (n == "pic")
        return s.pic().Find(i);
    if (n == "rtx")
        return canvas.FakeBox(i);
    return nullptr;
}

ShapeControl* ShapeOf(frmDesign& s, const CanvasControl& c) {
    return c.Name == "shp" ? s.shp().Find(c.Index) : nullptr;
}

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
        s.update();
        return;
    }
    NoProperty(c);
}

void SetLeft(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float left) {
    ControlBox box = BoxOf(s, canvas, c);
    box.Left = left;
    SetBox(s, canvas, c, box);
}

void SetTop(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c, float top) {
    ControlBox box = BoxOf(s, canvas, c);
    box.Top = top;
    SetBox(s, canvas, c, box);
}

void BringToFront(frmDesign& s, SelectionSurface& canvas, const CanvasControl& c) {
    if (DesignControl* w = WindowedControl(s, canvas, c))
        w->raise();
    else if (ShapeControl* shape = ShapeOf(s, c))
        s.BringToFront(*shape);
    else if (LineControl* line = LineOf(s, c))
        s.BringToFront(*line);
}

} // namespace designer
