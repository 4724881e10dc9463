#include "designer/selection/PageKinds.h"

#include "designer/elements/PageControls.h"

#include <stdexcept>

namespace designer {

const std::vector<PageKind>& BoxAndLineKinds() {
    static const std::vector<PageKind> kinds{
        {"pic", "Bitmap"},       {"shp", "ArtShape"},    {"lin", "StraightLine"}, {"txt", "TextBox"},
        {"lab", "LabelBox"},     {"cbo", "DropDownBox"}, {"sgn", "AudioSignBox"}, {"cmd", "PushButton"},
        {"chk", "CheckBox"},     {"rtb", "RichTextBox"}, {"grd", "GridBox"},
    };
    return kinds;
}

namespace {

template <class F> auto WithCollection(PageControls& pc, const std::string& kind, F&& f) {
    if (kind == "Bitmap")
        return f(pc.Bitmaps());
    if (kind == "ArtShape")
        return f(pc.ArtShapes());
    if (kind == "StraightLine")
        return f(pc.StraightLines());
    if (kind == "TextBox")
        return f(pc.TextBoxes());
    if (kind == "LabelBox")
        return f(pc.LabelBoxes());
    if (kind == "DropDownBox")
        return f(pc.DropDownBoxes());
    if (kind == "AudioSignBox")
        return f(pc.AudioSignBoxes());
    if (kind == "PushButton")
        return f(pc.PushButtons());
    if (kind == "CheckBox")
        return f(pc.CheckBoxes());
    if (kind == "RichTextBox")
        return f(pc.RichTextBoxes());
    if (kind == "GridBox")
        return f(pc.GridBoxes());
    throw std::invalid_argument("No collection of kind " + kind);
}

} // namespace

int KindCount(PageControls& pc, const std::string& kind) {
    if (kind == "FreeLine")
        return pc.FreeLines().Count();
    return WithCollection(pc, kind, [](auto& c) { return c.Count(); });
}

int KindVbIndex(PageControls& pc, const std::string& kind, int position) {
    if (kind == "FreeLine") {
        const FreeLine* f = pc.FreeLines().Item(position);
        if (!f)
            throw std::out_of_range("Invalid procedure call or argument");
        return f->FirstSegment;
    }
    return WithCollection(pc, kind, [&](auto& c) {
        const auto* e = c.Item(position);
        if (!e)
            throw std::out_of_range("Invalid procedure call or argument");
        return e->vbIndex();
    });
}

int KindPosition(PageControls& pc, const std::string& kind, int vbIndex) {
    const int n = KindCount(pc, kind);
    for (int p = 1; p <= n; ++p)
        if (KindVbIndex(pc, kind, p) == vbIndex)
            return p;
    return 0;
}

} // namespace designer
