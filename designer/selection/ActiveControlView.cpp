#include "designer/selection/ActiveControlView.h"

#include "common/page/Kinds.h"

#include <optional>

namespace designer {

bool RunElementTest(ActiveControlView& r, const std::string& kindWord, int index) {
    const std::optional<common::page::Kind> kind = common::page::KindOfBlock(kindWord);
    return kind && RunElementTest(r, *kind, index);
}

bool RunElementTest(ActiveControlView& r, common::page::Kind kind, int index) {
    using common::page::Kind;
    switch (kind) {
    case Kind::Bitmap: return r.BitmapTest(index);
    case Kind::CheckBox: return r.CheckBoxTest(index);
    case Kind::DropDownBox: return r.DropDownBoxTest(index);
    case Kind::AudioSignBox: return r.AudioSignBoxTest(index);
    case Kind::GridBox: return r.GridBoxTest(index, 0, 0);
    case Kind::LabelBox: return r.LabelBoxTest(index);
    case Kind::PushButton: return r.PushButtonTest(index);
    case Kind::RichTextBox: return r.RichTextBoxTest(index);
    case Kind::TextBox: return r.TextBoxTest(index, 0, 0);
    // The drawings are hit by a point, not named by an index.
    case Kind::ArtShape:
    case Kind::StraightLine:
    case Kind::FreeLine: return false;
    }
    return false;
}

} // namespace designer
