#pragma once
// The Properties window's view of the designer, answered from the main window's canvas context and
// selection: the active-control record, the selection set, the page on the surface and the canvas.
#include "designer/properties/PropertiesContext.h"

namespace designer {

class frmMain;

class ShellProperties : public PropertiesContext {
public:
    explicit ShellProperties(frmMain& main) : main_(main) {}

    std::string ActiveControlType() override;
    int ActiveCollectionIndex() override;
    int ActiveFirstIndex() override;
    void DiscardActiveControl() override;
    // Throws std::out_of_range for a kind word that names no element kind, or a position with no element.
    void SetActiveTo(common::page::Kind kind, int position) override;
    int SelectedCount() override;
    SelectedEntry SelectedItem(int position) override;
    ActivePage* Page() override;
    void RepaintCanvas() override;
    void FocusCanvas() override;
    std::string PropertyWindowKind() override;
    void SetPropertyWindowKind(const std::string& kind) override;

private:
    frmMain& main_;
};

} // namespace designer
