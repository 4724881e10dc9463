#pragma once
// The element entries of one page's controls, found by kind and number: entry n of a kind is the
// block named after the kind with "_" + n. The controls text must outlive the index.
#include "common/page/Kinds.h"
#include "common/page/TagIndex.h"

#include <string>
#include <string_view>

namespace common::page {

class ControlEntries {
public:
    explicit ControlEntries(std::string_view controls) : blocks_(controls, TagIndex::Scan::Runs) {}
    // The text of entry n of the kind; empty when there is none. The view lasts while the entries are
    // read in turn: only the next look-up may replace it.
    std::string_view Entry(Kind kind, int n) const;
    // How many entries the controls hold, of every kind.
    // Calls add(entry text, n) for the entries of the kind from 1 up to the first that is missing or empty.
    template <class Add> void EachText(Kind kind, Add&& add) const {
        for (int n = 1;; ++n) {
            const std::string_view block = Entry(kind, n);
            if (block.empty())
                break;
            add(block, n);
        }
    }
    // As EachText, with the entry's own tags indexed.
    template <class Add> void Each(Kind kind, Add&& add) const {
        EachText(kind, [&](std::string_view block, int n) { add(TagIndex(block, TagIndex::Scan::Runs), n); });
    }

private:
    TagIndex blocks_;
};

} // namespace common::page
