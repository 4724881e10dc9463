#include "reader/layout/ReviseCtlSettings.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/PageContext.h"
#include "reader/document/SelectedObjects.h"

#include "common/Dialogs.h"
#include "common/Text.h"

#include <QRectF>
#include <cmath>
#include <stdexcept>

namespace reader {

namespace {

int Divided(double shown, float z) {
    if (z == 0.0f)
        throw std::domain_error("Division by zero");
    return static_cast<int>(common::CLng(shown / z));
}

// The rectangle the zoom lays out for an element, as ApplyZoom and the collections' Add make it.
QRect LaidOut(const Element& e, float z) {
    return QRectF(e.Left * z, e.Top * z, e.Width * z, e.Height * z).toRect();
}

void TakeRect(Element& e, const QRect& shown, float z) {
    const QRect laid = LaidOut(e, z);
    if (shown.x() != laid.x())
        e.Left = Divided(shown.x(), z);
    if (shown.width() != laid.width())
        e.Width = Divided(shown.width(), z);
    if (shown.y() != laid.y())
        e.Top = Divided(shown.y(), z);
    if (shown.height() != laid.height())
        e.Height = Divided(shown.height(), z);
}

void TakeFont(Element& e, double shownPoints, float z) {
    e.FontSize = WrittenBackFont(e.FontSize, shownPoints, z);
}

QWidget* Control(QWidget* w) {
    if (!w)
        throw std::runtime_error("Object variable not set: the element has no control");
    return w;
}

} // namespace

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
        for (auto& e : pc.AudioSignBoxes()) {
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
            TakeFont(*e, e->vbControl->MessageFont().pointSizeF(), z);
        }
        for (auto& e : pc.Bitmaps())
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
        for (auto& e : pc.DropDownBoxes()) {
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
            TakeFont(*e, e->vbControl->FontSize(), z);
        }
        for (auto& e : pc.TextBoxes()) {
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
            TakeFont(*e, e->vbControl->FontSize(), z);
        }
        for (auto& e : pc.CheckBoxes())
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
        for (auto& e : pc.LabelBoxes()) {
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
            TakeFont(*e, e->vbControl->font().pointSizeF(), z);
        }
        for (auto& e : pc.PushButtons()) {
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
            TakeFont(*e, e->vbControl->font().pointSizeF(), z);
        }
        // Shapes and lines are moved at 100 % in their values.
        for (auto& e : pc.ArtShapes()) {
            if (!e->vbControl)
                throw std::runtime_error("Object variable not set: the shape has no control");
            const auto& c = e->vbControl->Values();
            e->Left = common::CLng(c.Left);
            e->Width = common::CLng(c.Width);
            e->Top = common::CLng(c.Top);
            e->Height = common::CLng(c.Height);
        }
        for (auto& e : pc.RichTextBoxes())
            TakeRect(*e, Control(e->vbControl)->geometry(), z);
        for (auto& e : pc.StraightLines()) {
            if (!e->vbControl)
                throw std::runtime_error("Object variable not set: the line has no control");
            const auto& c = e->vbControl->Values();
            e->x1 = common::CLng(c.X1);
            e->Y1 = common::CLng(c.Y1);
            e->X2 = common::CLng(c.X2);
            e->Y2 = common::CLng(c.Y2);
            e->BorderWidth = static_cast<int>(c.BorderWidth);
        }
    } catch (const std::exception& ex) {
        common::MsgBox(QString::fromStdString(ex.what()), common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Error in ReviseCtlSettings Procedure");
        return;
    }
    document.Context().DiscardSelection();
    page.SelectFirstControl();
}

} // namespace reader
