/*
 * Builds the fixed table of insert tools and answers what each one draws, which gesture it starts
 * and which values its element gets. Tools are told apart by their address in that table, so
 * callers hold references to its entries. Most answers follow from the placing of the tool's kind;
 * the pointer and the band have no kind and are handled first.
 */
#include "designer/canvas/InsertTool.h"

#include "designer/canvas/Gestures.h"
#include "designer/elements/KindTraits.h"
#include "designer/elements/frmDesign.h"

#include <utility>

namespace designer {

using common::page::Kind;

// The order is relied on by the accessors below: front, index 1, 2 plus the kind's number, and
// back. A kind numbered 3 is therefore found at index 5. A tool added elsewhere in the list would
// shift these positions.
const std::array<InsertTool, InsertTool::kToolCount>& InsertTool::Tools() {
    // The pointer and the band, then the kinds in writing order (For indexes them), then the signature.
    static const std::array<InsertTool, kToolCount> tools = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<InsertTool, kToolCount>{
            InsertTool("Pointer", std::nullopt, std::nullopt),
            InsertTool("MultiSelect", std::nullopt, std::nullopt),
            InsertTool(common::page::Facts(Kind(I)).block, Kind(I), Traits(Kind(I)).wizard)...,
            InsertTool("GraphicSignature", Kind::Bitmap, std::nullopt),
        };
    }(std::make_index_sequence<common::page::kKindCount>());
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
// Shares Kind::Bitmap with the ordinary picture tool, so ElementKind cannot tell the two apart;
// PlacesSignature compares addresses instead.
const InsertTool& InsertTool::Signature() {
    return Tools().back();
}
std::span<const InsertTool> InsertTool::All() {
    return Tools();
}

DragFigure InsertTool::Figure() const {
    if (IsPointer())
        return DragFigure::None;
    if (!kind_)
        return DragFigure::Box; // the band
    switch (common::page::Facts(*kind_).placing) {
    case common::page::Placing::Segments:
        return DragFigure::None; // the stroke draws its own segments
    case common::page::Placing::Ends:
        return DragFigure::Line;
    case common::page::Placing::Box:
        break;
    }
    return DragFigure::Box;
}

// The band is tested first because it has no kind and needs its own dotted gesture. The pointer
// falls through to a DrawingDrag whose figure is None, which tracks the mouse without drawing.
std::unique_ptr<CanvasGesture> InsertTool::Press(CanvasDrag& drag, frmDesign& surface) const {
    if (SelectsByBand())
        return std::make_unique<RubberBand>(drag);
    if (kind_ && common::page::Facts(*kind_).placing == common::page::Placing::Segments)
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
