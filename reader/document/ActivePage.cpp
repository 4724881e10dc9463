/*
 * Ties one page object to the surface for as long as the page lives, and sizes, colours and zooms
 * what is shown there. The constructor hooks two lookups over this page's check boxes into the
 * surface; the destructor takes them off through ClosePage, which then clears the surface. Size
 * and colour go into the header values and on to the surface in the same step. Zooming sets each
 * control from its element's stored values, not from what it shows now, so successive factors do
 * not multiply; only edited rich text is read back first.
 */
#include "reader/document/ActivePage.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/Conversions.h"
#include "reader/elements/RtfScale.h"
#include "reader/elements/Session.h"

#include "common/text/Text.h"

#include <algorithm>

namespace reader {

ActivePage::ActivePage(ActiveDocument& document, frmDesign& surface)
    : document_(document), surface_(surface), controls_(surface) {
    Log("acPage_Class_Initialize begins");
    // Copied once, here: the document's current page number must already be set when the page
    // object is made.
    PageNumber = document_.CurrentPageNumber();
    // The surface runs a check box's option group through the page's elements, main window or not.
    surface_.optionGroupOf = [this](AXCheckBox* box) {
        for (auto& e : controls_.CheckBoxes())
            if (e->vbControl == box)
                return common::FromAnsi(e->values.OptionGroup);
        return QString();
    };
    surface_.checkBoxesOfGroup = [this](const QString& group) {
        std::vector<AXCheckBox*> boxes;
        for (auto& e : controls_.CheckBoxes())
            if (common::FromAnsi(e->values.OptionGroup) == group)
                boxes.push_back(e->vbControl);
        return boxes;
    };
    Log("acPage_Class_Initialize ends");
}

ActivePage::~ActivePage() {
    Log("Class_Terminate begins");
    ClosePage();
    Log("Class_Terminate ends");
}

frmDesign& ActivePage::Surface() {
    surface_.later.SetUpAll();
    return surface_;
}

void ActivePage::Log(const std::string& line) {
    document_.WriteSysLog(line);
}

void ActivePage::SetIsDirty(bool value) {
    isDirty_ = value;
    // Clearing the page's flag leaves the document's as it is, since the document may hold other
    // changes not yet written to its file.
    if (value)
        document_.SetIsDirty(true);
}

void ActivePage::SetHeight(long value) {
    // Limited before the cast so that the value fits an int: 5000000 becomes 1000000.
    header_.Height = std::clamp<long>(value, -convert::kPageExtent, convert::kPageExtent);
    surface_.resize(surface_.width(), static_cast<int>(header_.Height));
}

void ActivePage::SetWidth(long value) {
    header_.Width = std::clamp<long>(value, -convert::kPageExtent, convert::kPageExtent);
    surface_.resize(static_cast<int>(header_.Width), surface_.height());
}

void ActivePage::SetBackColor(long value) {
    header_.BackColor = value;
    surface_.SetBackColor(value);
}

void ActivePage::ClosePage() {
    Log("acdoc_close_page begins");
    // Both lambdas hold this page's address and read controls_, so they come off before the
    // controls go; left in place, they would let the surface call into a destroyed page.
    surface_.optionGroupOf = nullptr;
    surface_.checkBoxesOfGroup = nullptr;
    surface_.ClearPage();
    document_.Context().ClearActive();
    Log("acdoc_close_page ends");
}

void ActivePage::ApplyZoom(float f) {
    auto rect = [f](const auto& e) { return ScaledBox(e.values, f); };
    for (auto& e : controls_.TextBoxes()) {
        e->vbControl->setGeometry(rect(*e));
        e->vbControl->SetFontSize(FontPoints(e->values) * f);
    }
    for (auto& e : controls_.DropDownBoxes()) {
        e->vbControl->setGeometry(rect(*e));
        e->vbControl->SetFontSize(FontPoints(e->values) * f);
    }
    for (auto& e : controls_.CheckBoxes())
        e->vbControl->setGeometry(rect(*e));
    for (auto& e : controls_.AudioSignBoxes())
        e->vbControl->setGeometry(rect(*e));
    for (auto& e : controls_.LabelBoxes()) {
        e->vbControl->setGeometry(rect(*e));
        QFont font = e->vbControl->font();
        // QFont takes only sizes above 0, so an element without one keeps the control's present
        // size.
        if (FontPoints(e->values) > 0)
            font.setPointSizeF(FontPoints(e->values) * f);
        e->vbControl->setFont(font);
    }
    for (auto& e : controls_.PushButtons()) {
        e->vbControl->setGeometry(rect(*e));
        QFont font = e->vbControl->font();
        if (FontPoints(e->values) > 0)
            font.setPointSizeF(FontPoints(e->values) * f);
        e->vbControl->setFont(font);
    }
    for (auto& e : controls_.Bitmaps())
        e->vbControl->setGeometry(rect(*e));
    for (auto& e : controls_.RichTextBoxes()) {
        e->vbControl->setGeometry(rect(*e));
        // The edited text is divided by the factor it was shown at, not by the new one: 18 points
        // at factor 1.5 are stored as 12, then shown at 2.0 as 24.
        RichTextControl& c = *e->vbControl;
        // An edit made at the old zoom is kept at 100 % before the box is shown at the new one.
        if (c.IsEdited())
            e->values.TextRTF = ScaleRtfFontSizes(c.TextRTF(), 1.0 / c.ShownFactor());
        c.ShowRtf(ScaleRtfFontSizes(e->values.TextRTF, f), f);
    }
    for (auto& e : controls_.GridBoxes()) {
        e->vbControl->setGeometry(rect(*e));
        e->vbControl->ApplyZoom(f);
    }
    surface_.update(); // shapes and lines are painted from their 100 % values times the factor
}

} // namespace reader
