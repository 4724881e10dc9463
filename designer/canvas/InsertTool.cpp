#include "designer/canvas/InsertTool.h"

#include "designer/canvas/Gestures.h"
#include "designer/elements/frmDesign.h"

namespace designer {

using common::page::Kind;

const std::array<InsertTool, 15>& InsertTool::Tools() {
    // The pointer and the band, then the kinds in writing order (For indexes them), then the signature.
    static const std::array<InsertTool, 15> tools{
        InsertTool("Pointer", std::nullopt, std::nullopt),
        InsertTool("MultiSelect", std::nullopt, std::nullopt),
        InsertTool("Bitmap", Kind::Bitmap, std::nullopt),
        InsertTool("AudioSignBox", Kind::AudioSignBox, WizardKind::AudioSignBox),
        InsertTool("DropDownBox", Kind::DropDownBox, WizardKind::DropDownBox),
        InsertTool("TextBox", Kind::TextBox, WizardKind::TextBox),
        InsertTool("LabelBox", Kind::LabelBox, std::nullopt),
        InsertTool("PushButton", Kind::PushButton, WizardKind::Button),
        InsertTool("CheckBox", Kind::CheckBox, WizardKind::CheckBox),
        InsertTool("RichTextBox", Kind::RichTextBox, std::nullopt),
        InsertTool("GridBox", Kind::GridBox, WizardKind::GridBox),
        InsertTool("ArtShape", Kind::ArtShape, std::nullopt),
        InsertTool("StraightLine", Kind::StraightLine, std::nullopt),
        InsertTool("FreeLine", Kind::FreeLine, std::nullopt),
        InsertTool("GraphicSignature", Kind::Bitmap, std::nullopt),
    };
    return tools;
}

const InsertTool& InsertTool::Pointer() {
    return Tools().front();
}
const InsertTool& InsertTool::MultiSelect() {
    return Tools()[1];
}
const InsertTool& InsertTool::For(Kind kind) {
    return Tools()[2 + static_cast<std::size_t>(kind)];
}
const InsertTool& InsertTool::Signature() {
    return Tools().back();
}
std::span<const InsertTool> InsertTool::All() {
    return Tools();
}

DragFigure InsertTool::Figure() const {
    if (IsPointer() || kind_ == Kind::FreeLine)
        return DragFigure::None; // the stroke draws its own segments
    return kind_ == Kind::StraightLine ? DragFigure::Line : DragFigure::Box;
}

std::unique_ptr<CanvasGesture> InsertTool::Press(CanvasDrag& drag, frmDesign& surface) const {
    if (SelectsByBand())
        return std::make_unique<RubberBand>(drag);
    if (kind_ == Kind::FreeLine)
        return std::make_unique<FreehandStroke>(drag, surface);
    return std::make_unique<DrawingDrag>(drag, Figure());
}

NewElement InsertTool::NewValues(const CanvasDrag& drag, const InsertionFacts& facts,
                                 const ActiveWizard* wizard) const {
    if (!kind_)
        return std::monostate{};
    return NewElementValues(*kind_, drag, facts, wizard);
}

int InsertTool::UBound(frmDesign& surface) const {
    int n = 0;
    if (kind_)
        surface.WithArray(*kind_, [&](auto& set) { n = set.UBound(); });
    return n;
}

} // namespace designer
