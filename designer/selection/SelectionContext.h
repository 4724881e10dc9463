#pragma once
// The selection's designer-wide objects in one place: the selection set, the program-wide handle group
// and the copy state, each made on first use; releasing one runs its termination and the next use
// makes a fresh one. The canvas owns one context and hands its events to the entry points of the set
// (SelectedObjects) and of the program-wide group (Handles::MouseMove).
#include "designer/selection/ActiveControlView.h"
#include "designer/selection/SelectedObjects.h"
#include "designer/selection/SelectionSeams.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <string>

namespace designer {

class frmDesign;
class ActiveDocument;
class ActivePage;

// The copy state: which page the last copy was made on, when it finished, whether anything was
// deleted since.
struct CopyState {
    int CopyPageNumber = 0;
    QDateTime CopyTime; // null until the first copy
    bool DeletedSinceCopy = false;
};

struct SelectionServices {
    frmDesign* surface = nullptr;
    ActiveDocument* document = nullptr;
    std::function<ActivePage*()> page;            // the page on the surface; nullptr when none
    SelectionSurface* canvas = nullptr;
    SelectionShell* shell = nullptr;
    std::function<ActiveControlView*()> activeControl; // the active control record, made on first use
    std::string workingFolder;                     // copy.xml lies here; with a trailing "/"
};

// The context refers to the surface, canvas, shell and document that it serves and ends before them;
// the page's release (PageSession.releaseSelection) clears the selection through it.
class SelectionContext {
public:
    explicit SelectionContext(SelectionServices services);
    ~SelectionContext();
    SelectionContext(const SelectionContext&) = delete;
    SelectionContext& operator=(const SelectionContext&) = delete;

    // The selection set, made on first use. Hold the shared pointer across a call that may release it.
    SelectedObjects& Selection() { return *SelectionRef(); }
    std::shared_ptr<SelectedObjects> SelectionRef();
    bool HasSelection() const { return selection_ != nullptr; }
    // Clears the selection: the set's termination runs now; the next use makes an empty set.
    void ReleaseSelection();

    // The program-wide handle group that receives handle drags; it never holds handles of its own.
    Handles& ProgramHandles();
    void ReleaseProgramHandles() { programHandles_.reset(); }

    CopyState& Copy() { return copy_; }
    // The stacking order of the handles, above every drawing placed before them.
    int& HandleZ() { return handleZ_; }
    std::string CopyFilePath() const { return services_.workingFolder + "copy.xml"; }

    // The page loader's hook for each element that a paste from the copy file re-created.
    void SelectPasted(common::page::Kind kind, int index);

    const SelectionServices& Services() const { return services_; }
    frmDesign& Surface() const { return *services_.surface; }
    SelectionSurface& Canvas() const { return *services_.canvas; }
    SelectionShell& Shell() const { return *services_.shell; }
    ActiveDocument& Document() const { return *services_.document; }
    // Throws std::runtime_error when no page is shown.
    ActivePage& Page() const;
    ActiveControlView* ActiveControl() const {
        return services_.activeControl ? services_.activeControl() : nullptr;
    }

private:
    SelectionServices services_;
    std::shared_ptr<SelectedObjects> selection_;
    std::unique_ptr<Handles> programHandles_;
    CopyState copy_;
    int handleZ_ = 1 << 20;
};

} // namespace designer
