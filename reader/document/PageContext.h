#pragma once
// What the shown page and everything working on it share: the session (zoom, lock, changed flags, the
// status line), the selection set and the active-control record. A document and its pages are handed
// one, and the page surface its session: the running reader makes its own, and a command interpreter or
// a test works on a context of its own.
#include "reader/document/SelectedObjects.h"
#include "reader/elements/Session.h"

#include <memory>

namespace reader {

class ActiveControl;
class SelectedObjects;

class PageContext {
public:
    explicit PageContext(Session& session);
    ~PageContext();
    PageContext(const PageContext&) = delete;
    PageContext& operator=(const PageContext&) = delete;

    Session& session() const { return session_; }
    // The selection set, made when first asked for.
    SelectedObjects& Selection();
    bool HasSelection() const { return selection_ != nullptr; }
    void DiscardSelection();
    // Sets made from now on draw their entries' handles with `maker` (empty: no handles).
    void SetHandleMaker(SelectionHandleMaker maker) { handleMaker_ = std::move(maker); }
    // The active-control record, made when first asked for.
    ActiveControl& Active();
    void ClearActive();

private:
    Session& session_;
    SelectionHandleMaker handleMaker_;
    std::unique_ptr<SelectedObjects> selection_;
    std::unique_ptr<ActiveControl> active_;
};

} // namespace reader
