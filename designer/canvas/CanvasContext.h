#pragma once
// The canvas's designer-wide objects in one place: the active control record, the selection set, the
// program-wide handle group, the drawing gesture's points and the copy state. Each accessor makes its
// object on first use; releasing one runs its termination (the active control record closes a grid's
// cell editor and clears the selection, the selection removes every handle) and the next use makes a
// fresh one. The context refers to the shell, the Properties window, the surface and the page; it owns
// none of them.
#include <memory>

namespace designer {

class ActiveControl;
class ActiveDocument;
class ActivePage;
class CanvasShell;
class CtlPropsWindow;
class Handles;
class SelectedObjects;
class SelectionContext;
class SelectionLink;
class frmDesign;
struct CopyState;

// The drawing gesture, in canvas pixels: the press point, and the last point of a drawing drag.
struct CanvasDrag {
    float StartX = 0, StartY = 0;
    float LastX = 0, LastY = 0;
};

class CanvasContext {
public:
    CanvasContext(CanvasShell& shell, CtlPropsWindow& properties, frmDesign& surface);
    ~CanvasContext();
    CanvasContext(const CanvasContext&) = delete;
    CanvasContext& operator=(const CanvasContext&) = delete;

    CanvasShell& Shell() { return shell_; }
    CtlPropsWindow& Properties() { return properties_; }
    frmDesign& Surface() { return surface_; }

    // The page and document shown on the surface; nullptr while no document is open.
    ActivePage* Page() { return page_; }
    ActiveDocument* Document() { return document_; }
    void SetPage(ActivePage* page, ActiveDocument* document);

    ActiveControl& ActiveControlRecord();
    void ReleaseActiveControl();

    // The selection's designer-wide objects: the selection set, the program-wide handle group and the
    // copy state live in the selection context (SelectionContextLink.cpp); the canvas itself speaks to
    // them through Link(). A test of the canvas alone sets a stand-in link and no context.
    void SetSelection(SelectionContext& selection);
    // Forgets the selection context (it is about to end); the canvas has no selection until the next.
    void ClearSelection();
    void SetSelectionLink(SelectionLink& link);
    SelectionLink& Link();
    SelectedObjects& Selection();
    void ReleaseSelection();
    bool HasSelection() const;
    Handles& HandleGroup();
    void ReleaseHandles();
    CopyState& Copy();

    CanvasDrag& Drag() { return drag_; }

private:
    CanvasShell& shell_;
    CtlPropsWindow& properties_;
    frmDesign& surface_;
    ActivePage* page_ = nullptr;
    ActiveDocument* document_ = nullptr;
    std::unique_ptr<ActiveControl> activeControl_;
    SelectionContext* selection_ = nullptr;
    std::unique_ptr<SelectionLink> ownLink_;
    SelectionLink* link_ = nullptr;
    CanvasDrag drag_;
};

} // namespace designer
