/*
 * Walks the elements of the shown page and turns what their controls show back into 100 % values.
 * The traits of each kind decide at compile time whether a box is read from the control, a stored
 * box is rounded, or the control is merely required to exist, and which font size is read. Numbers
 * are first compared with what the zoom would lay out from the stored value, and only a difference
 * is divided back. An exception ends the walk: elements already handled keep their new values, and
 * the selection is left as it was.
 */
#include "reader/layout/ReviseCtlSettings.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/PageContext.h"
#include "reader/document/SelectedObjects.h"
#include "reader/elements/KindTraits.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QRectF>
#include <cmath>
#include <stdexcept>

namespace reader {

namespace {

// A zoom of 0 has to be caught by hand, because a floating-point division would give infinity
// instead of raising an error. Shown 150 at zoom 1.5 gives 100.
int Divided(double shown, float z) {
    if (z == 0.0f)
        throw std::domain_error("Division by zero");
    return static_cast<int>(common::CLng(shown / z));
}

// Each side whose control no longer shows what the zoom laid out from it is taken back at 100 %.
template <class E> void TakeRect(E& e, const QRect& shown, float z) {
    // The stored box is laid out again so that each side can be judged alone: a control that was
    // only moved down gets a new Top, while its other sides keep their fractions. A side that is
    // taken back becomes a whole number.
    const QRect laid = ScaledBox(e.values, z);
    const common::page::BoxRef box = common::page::BoxOf(e.values);
    auto take = [z](float& side, int now, int before) {
        if (now != before)
            side = static_cast<float>(Divided(now, z));
    };
    take(box.Left, shown.x(), laid.x());
    take(box.Width, shown.width(), laid.width());
    take(box.Top, shown.y(), laid.y());
    take(box.Height, shown.height(), laid.height());
}

template <class E> void TakeFont(E& e, double shownPoints, float z) {
    e.values.FontSize = WrittenBackFont(FontPoints(e.values), shownPoints, z);
}

// The exception is caught in ReviseCtlSettings, which shows its text and stops.
QWidget* Control(QWidget* w) {
    if (!w)
        throw std::runtime_error("Object variable not set: the element has no control");
    return w;
}

// What a layout change moved or resized in the element's control goes back into its values. Shapes
// and lines are moved at 100 % in their values, which their controls show: a shape's place comes back
// in whole pixels; a line keeps its ends as they are.
template <class E> void TakeBackFromControl(E& e, float z) {
    constexpr const KindTraits& traits = Traits(common::page::kKindOf<decltype(e.values)>);
    if constexpr (traits.takenBack == TakenBack::Box) {
        // This comes before the font because Control() throws on a null control, so the font
        // branches below can use the pointer unchecked.
        TakeRect(e, Control(e.vbControl)->geometry(), z);
        if constexpr (traits.fontSource == FontSource::MessageFont)
            TakeFont(e, e.vbControl->MessageFont().pointSizeF(), z);
        else if constexpr (traits.fontSource == FontSource::FontSize)
            TakeFont(e, e.vbControl->FontSize(), z);
        else if constexpr (traits.fontSource == FontSource::WidgetFont)
            TakeFont(e, e.vbControl->font().pointSizeF(), z);
    } else if constexpr (traits.takenBack == TakenBack::WholeBox) {
        // Nothing is read from the control here, but a shape without one still stops the walk.
        if (!e.vbControl)
            throw std::runtime_error("Object variable not set: the shape has no control");
        const common::page::BoxRef box = common::page::BoxOf(e.values);
        for (float* side : {&box.Left, &box.Width, &box.Top, &box.Height})
            *side = static_cast<float>(common::CLng(*side));
    } else if constexpr (traits.takenBack == TakenBack::Checked) {
        if (!e.vbControl)
            throw std::runtime_error("Object variable not set: the line has no control");
    }
}

} // namespace

// The comparison prevents drift: 33 at zoom 0.5 is 16.5, and dividing the rounded pixel back would
// give 32 or 34 instead of 33.
int WrittenBack(int stored, int shown, float z) {
    if (common::RoundEven(stored * static_cast<double>(z)) == shown)
        return stored;
    return Divided(shown, z);
}

int WrittenBackFont(int stored, double shown, float z) {
    if (std::fabs(shown - stored * static_cast<double>(z)) < 0.01)
        return stored;
    return Divided(shown, z);
}

void ReviseCtlSettings(ActiveDocument& document) {
    ActivePage& page = document.Page();
    PageControls& pc = page.PageControls();
    try {
        const float z = document.SizeFactor();
        for (const common::page::Kind kind : common::page::AllKinds())
            pc.WithCollection(kind, [z](auto& collection) {
                for (auto& e : collection)
                    TakeBackFromControl(*e, z);
            });
    } catch (const std::exception& ex) {
        common::MsgBox(QString::fromStdString(ex.what()), common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Error in ReviseCtlSettings Procedure");
        return;
    }
    document.Context().DiscardSelection();
    page.SelectFirstControl();
}

} // namespace reader
