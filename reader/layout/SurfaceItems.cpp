/*
 * Gives widgets, shapes and lines one common geometry in shown pixels, so that layout code need
 * not tell them apart. SurfaceItems() fills one of the three pointers of each item, and the
 * accessors test them in the order widget, shape, line. Zoom is copied into the item, so a list
 * built before a zoom change still converts with the old factor. The items hold plain pointers and
 * must not outlive the controls.
 */
#include "reader/layout/SurfaceItems.h"

#include "reader/document/ActivePage.h"

#include "common/text/Text.h"

#include <cmath>
#include <type_traits>

namespace reader {

// A line may run upwards, so its top is the smaller of the two Y values. An item without a control
// gives 0.
double SurfaceItem::Top() const {
    if (Widget)
        return Widget->y();
    if (Shape)
        return Shape->Values().Top * Zoom;
    return Line ? std::min(Line->Values().Y1, Line->Values().Y2) * Zoom : 0;
}

double SurfaceItem::Left() const {
    if (Widget)
        return Widget->x();
    if (Shape)
        return Shape->Values().Left * Zoom;
    return Line ? std::min(Line->Values().X1, Line->Values().X2) * Zoom : 0;
}

double SurfaceItem::Width() const {
    if (Widget)
        return Widget->width();
    if (Shape)
        return Shape->Values().Width * Zoom;
    return Line ? std::fabs(Line->Values().X2 - Line->Values().X1) * Zoom : 0;
}

double SurfaceItem::Height() const {
    if (Widget)
        return Widget->height();
    if (Shape)
        return Shape->Values().Height * Zoom;
    return Line ? std::fabs(Line->Values().Y2 - Line->Values().Y1) * Zoom : 0;
}

// Widgets move to the nearest whole pixel, while shapes and lines keep the fraction in their 100 %
// values. Zoom must not be 0 for those two.
void SurfaceItem::SetTop(double shown) {
    if (Widget) {
        Widget->move(Widget->x(), static_cast<int>(std::lround(shown)));
        if (Kind == common::page::Kind::GridBox)
            Widget->setProperty(kMovedByLayout, true);
    } else if (Shape) {
        Shape->Values().Top = static_cast<float>(shown / Zoom);
    } else if (Line) {
        auto& l = Line->Values();
        // Both ends move by the same amount, so length and slope stay. With Y1 30, Y2 10, zoom 2
        // and a shown top of 40, the new top is 20, dy is 10 and the ends become 40 and 20.
        const float dy = static_cast<float>(shown / Zoom) - std::min(l.Y1, l.Y2);
        l.Y1 += dy;
        l.Y2 += dy;
    }
}

std::string SurfaceItem::Caption() const {
    // The test of Kind is what makes the cast below valid.
    if (Kind != common::page::Kind::LabelBox || !Widget)
        return {};
    return static_cast<LabelControl*>(Widget)->Values().Text;
}

bool SurfaceItem::IsFixedButton() const {
    return Kind == common::page::Kind::PushButton && Widget &&
           static_cast<ButtonControl*>(Widget)->FixedPosition() != 0;
}

namespace {

template <class Array> void AddItems(std::vector<SurfaceItem>& out, const Array& family, float zoom) {
    using T = std::remove_pointer_t<decltype(family[0])>;
    for (auto& [index, member] : family) {
        if (index <= 0)
            continue;
        // The array's element type decides which pointer slot is filled; the other two stay null.
        if constexpr (std::is_same_v<T, ShapeControl>)
            out.push_back({*family.Kind(), index, nullptr, member, nullptr, zoom});
        else if constexpr (std::is_same_v<T, LineControl>)
            out.push_back({*family.Kind(), index, nullptr, nullptr, member, zoom});
        else
            out.push_back({*family.Kind(), index, member, nullptr, nullptr, zoom});
    }
}

} // namespace

std::vector<SurfaceItem> SurfaceItems(frmDesign& surface, float zoom) {
    std::vector<SurfaceItem> out;
    surface.ForEachArray([&](const auto& family) { AddItems(out, family, zoom); });
    return out;
}

// With equal captions, the first label in the array's order wins.
LabelControl* FindLabel(frmDesign& surface, const std::string& caption) {
    for (auto& [index, label] : surface.lab)
        if (index > 0 && label->Values().Text == caption)
            return label;
    return nullptr;
}

} // namespace reader

namespace reader {

// A line counts by either end point, any other control by its top-left or bottom-right corner. For
// bounds from 0 to 100, a box starting at exactly 100,100 still counts, as the edges belong to the
// area.
bool IsInLoop(const SurfaceItem& item, double x1, double y1, double x2, double y2) {
    auto inside = [&](double x, double y) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; };
    if (item.Line) {
        const double z = item.Zoom;
        const auto& l = item.Line->Values();
        return inside(l.X1 * z, l.Y1 * z) || inside(l.X2 * z, l.Y2 * z);
    }
    return inside(item.Left(), item.Top()) || inside(item.Left() + item.Width(), item.Top() + item.Height());
}

} // namespace reader
