#pragma once
// The tools that the toolbar and the insert menus arm for the next drag on the bare page: the pointer,
// the multiple selection band, one tool for each kind of element, and the graphic signature, a picture
// tool that places the signature picture. A tool knows the kind it inserts, the wizard that is asked
// for the new element's values, those values, the set of the surface it fills and the gesture its drag
// makes. There is one object of each tool; it is named by reference.
#include "designer/canvas/Gestures.h"
#include "designer/canvas/NewElementValues.h"
#include "designer/wizards/CreationWizard.h"

#include "common/page/Kinds.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace designer {

class frmDesign;

class InsertTool {
public:
    // Presses select and move elements; a drag on the bare page inserts nothing.
    static const InsertTool& Pointer();
    // The dotted band: its release selects every element inside.
    static const InsertTool& MultiSelect();
    // The tool that draws an element of the kind.
    static const InsertTool& For(common::page::Kind kind);
    // A picture drawn with the signature picture in it.
    static const InsertTool& Signature();
    // Every tool: the pointer, the band, the kinds in writing order, the signature.
    static std::span<const InsertTool> All();

    InsertTool(const InsertTool&) = delete;
    InsertTool& operator=(const InsertTool&) = delete;

    // "Pointer", "MultiSelect", the kind's block name, or "GraphicSignature".
    std::string_view Name() const { return name_; }
    // The kind a release inserts; none for the pointer and the band.
    std::optional<common::page::Kind> ElementKind() const { return kind_; }
    // The wizard that may fill the new element's values; none where the kind has no wizard.
    std::optional<WizardKind> Wizard() const { return wizard_; }
    bool IsPointer() const { return this == &Pointer(); }
    bool SelectsByBand() const { return this == &MultiSelect(); }
    bool PlacesSignature() const { return this == &Signature(); }

    DragFigure Figure() const;
    // The gesture that a press on the bare page starts with the tool armed (for the pointer: only
    // while the document tools are disabled, and it inserts nothing).
    std::unique_ptr<CanvasGesture> Press(CanvasDrag& drag, frmDesign& surface) const;
    // The values of the element a release inserts; `wizard` holds the answers when the wizard was
    // shown. std::monostate for the pointer and the band, and for a grid without answers.
    NewElement NewValues(const CanvasDrag& drag, const InsertionFacts& facts,
                         const ActiveWizard* wizard = nullptr) const;
    // The highest index of the surface's set that the tool fills; 0 for the pointer and the band.
    int UBound(frmDesign& surface) const;

private:
    constexpr InsertTool(std::string_view name, std::optional<common::page::Kind> kind,
                         std::optional<WizardKind> wizard)
        : name_(name), kind_(kind), wizard_(wizard) {}
    static constexpr std::size_t kToolCount = common::page::kKindCount + 3;
    static const std::array<InsertTool, kToolCount>& Tools();

    std::string_view name_;
    std::optional<common::page::Kind> kind_;
    std::optional<WizardKind> wizard_;
};

} // namespace designer
