#include "reader/document/SelectedObjects.h"

#include <memory>
#include <stdexcept>

namespace reader {

bool SelectedObjects::IsAlreadyAdded(const SurfaceControl& control) const {
    for (const auto& e : entries_)
        if (e.ctlObject.SameAs(control))
            return true;
    return false;
}

void SelectedObjects::Add(const std::string& kind, int collectionIndex, const SurfaceControl& control,
                          int firstSegment, int lastSegment) {
    if (control.IsEmpty())
        throw std::invalid_argument("Object variable not set");
    entries_.push_back({kind, collectionIndex, control, firstSegment, lastSegment});
}

void SelectedObjects::Remove(const SurfaceControl& control) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->ctlObject.SameAs(control)) {
            entries_.erase(std::next(it).base());
            return;
        }
}

const SelectedEntry& SelectedObjects::Item(int position) const {
    if (position < 1 || position > Count())
        throw std::out_of_range("Invalid procedure call or argument: no selection entry " +
                                std::to_string(position));
    return entries_[static_cast<std::size_t>(position - 1)];
}

} // namespace reader
