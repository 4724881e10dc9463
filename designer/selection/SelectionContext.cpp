#include "designer/selection/SelectionContext.h"

#include "designer/elements/ActivePage.h"

#include <stdexcept>

namespace designer {

SelectionContext::SelectionContext(SelectionServices services) : services_(std::move(services)) {}

SelectionContext::~SelectionContext() {
    ReleaseSelection();
    programHandles_.reset();
}

std::shared_ptr<SelectedObjects> SelectionContext::SelectionRef() {
    if (!selection_)
        selection_ = std::make_shared<SelectedObjects>(*this);
    return selection_;
}

void SelectionContext::ReleaseSelection() {
    if (!selection_)
        return;
    // The set may be the one whose member asked for the release: it lives on in its caller's hold.
    std::shared_ptr<SelectedObjects> released = std::move(selection_);
    released->Terminate();
}

Handles& SelectionContext::ProgramHandles() {
    if (!programHandles_)
        programHandles_ = std::make_unique<Handles>(*this);
    return *programHandles_;
}

ActivePage& SelectionContext::Page() const {
    ActivePage* page = services_.page ? services_.page() : nullptr;
    if (!page)
        throw std::runtime_error("Object variable or With block variable not set");
    return *page;
}

void SelectionContext::SelectPasted(const std::string& kind, int index) {
    std::shared_ptr<SelectedObjects> set = SelectionRef();
    set->SetMultiSelectMode(true);
    if (kind == "ArtShape" || kind == "StraightLine") {
        const CanvasControl control{ArrayOfKind(kind), index};
        if (set->IsAlreadyAdded(control))
            return;
        designer::PageControls& pc = Page().PageControls();
        int position = 0;
        if (kind == "ArtShape") {
            for (int p = 1; p <= pc.ArtShapes().Count(); ++p)
                if (pc.ArtShapes().Item(p)->vbIndex() == index)
                    position = p;
        } else {
            for (int p = 1; p <= pc.StraightLines().Count(); ++p)
                if (pc.StraightLines().Item(p)->vbIndex() == index)
                    position = p;
        }
        set->Add(kind, position, control, index, 0);
        return;
    }
    if (ActiveControlView* record = ActiveControl())
        RunElementTest(*record, kind, index);
}

} // namespace designer
