#include "designer/canvas/NewElementValues.h"

#include "designer/elements/KindTraits.h"
#include "designer/wizards/WizardAnswers.h"

#include <cmath>

namespace designer {
namespace {

DrawnDrag Drawn(const CanvasDrag& d) {
    return {d.StartX, d.StartY, d.LastX, d.LastY};
}

// The size of a new box of each kind, in page pixels: a field one line of text high, a check box a
// tick's size, a grid two rows of two cells.
struct UsualSize {
    float width, height;
};
UsualSize UsualSizeOf(common::page::Kind kind) {
    using K = common::page::Kind;
    switch (kind) {
    case K::TextBox:
    case K::DropDownBox:
    case K::LabelBox: return {121, 21};
    case K::PushButton: return {89, 25};
    case K::CheckBox: return {17, 17};
    case K::RichTextBox: return {241, 73};
    case K::GridBox: return {241, 49};
    case K::AudioSignBox: return {161, 33};
    case K::Bitmap: return {97, 97};
    case K::ArtShape: return {65, 65};
    case K::StraightLine:
    case K::FreeLine: break;
    }
    return {0, 0};
}

// A move of less than this, across and down, is a click.
constexpr float kClickSlack = 3;

} // namespace

void SizeAClick(CanvasDrag& drag, common::page::Kind kind) {
    if (common::page::Facts(kind).placing != common::page::Placing::Box)
        return;
    if (std::fabs(drag.LastX - drag.StartX) >= kClickSlack || std::fabs(drag.LastY - drag.StartY) >= kClickSlack)
        return;
    const UsualSize size = UsualSizeOf(kind);
    drag.LastX = drag.StartX + size.width;
    drag.LastY = drag.StartY + size.height;
}

DrawnRect DrawnRectangle(const CanvasDrag& d) {
    return DrawnRectangle(Drawn(d));
}

NewElement NewElementValues(common::page::Kind kind, const CanvasDrag& drag, const InsertionFacts& f,
                            const ActiveWizard* w) {
    if (!w && Traits(kind).wizardAlways)
        return std::monostate{};
    NewElement values = FreshValues(kind, Drawn(drag), f);
    if (w)
        TakeAnswers(values, *w);
    return values;
}

} // namespace designer
