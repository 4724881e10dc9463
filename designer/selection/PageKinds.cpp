/*
 * Reaches a page's elements one kind at a time, through a generic callback that hands its result
 * out by reference; KindPosition searches with KindCount and KindVbIndex, which itself takes the
 * first control of KindRun.
 */
#include "designer/selection/PageKinds.h"

#include "designer/elements/PageControls.h"

#include <stdexcept>

namespace designer {

int KindCount(PageControls& pc, common::page::Kind kind) {
    int n = 0;
    pc.WithCollection(kind, [&](auto& c) { n = c.Count(); });
    return n;
}

int KindVbIndex(PageControls& pc, common::page::Kind kind, int position) {
    return KindRun(pc, kind, position).first;
}

ShownRun KindRun(PageControls& pc, common::page::Kind kind, int position) {
    ShownRun run;
    pc.WithCollection(kind, [&](auto& c) {
        const auto* e = c.Item(position);
        if (!e)
            throw std::out_of_range("Invalid procedure call or argument");
        run = {ShownBy(*e), LastShownBy(*e)};
    });
    return run;
}

int KindPosition(PageControls& pc, common::page::Kind kind, int vbIndex) {
    const int n = KindCount(pc, kind);
    // Positions are tried upwards, so of several elements with the same index the lowest wins.
    for (int p = 1; p <= n; ++p)
        if (KindVbIndex(pc, kind, p) == vbIndex)
            return p;
    return 0;
}

} // namespace designer
