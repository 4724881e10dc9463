#include "designer/canvas/NewElementValues.h"

#include "designer/elements/KindTraits.h"
#include "designer/wizards/WizardAnswers.h"

namespace designer {
namespace {

DrawnDrag Drawn(const CanvasDrag& d) {
    return {d.StartX, d.StartY, d.LastX, d.LastY};
}

} // namespace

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
