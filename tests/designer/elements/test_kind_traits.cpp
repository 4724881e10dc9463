// The designer's row of facts for each kind, checked against what the kinds do: every order of the
// lists and commands goes through each kind once, the drawings are the kinds without widgets, and a
// key press edits the text of the kinds that take typing and of no other.
#include "designer/elements/KindTraits.h"
#include "tests/designer/elements/PagePopulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using common::page::Kind;

namespace {

std::vector<Kind> Sorted(std::span<const Kind> kinds) {
    std::vector<Kind> v(kinds.begin(), kinds.end());
    std::sort(v.begin(), v.end());
    return v;
}

// The kinds in writing order whose row says so.
template <class Pred> std::vector<Kind> KindsWhere(Pred pred) {
    std::vector<Kind> v;
    for (const Kind kind : common::page::AllKinds())
        if (pred(designer::Traits(kind)))
            v.push_back(kind);
    return v;
}

} // namespace

TEST(KindTraits, EveryOrderGoesThroughEachKindOnceAndTheMenusAndButtonsThroughTheirKinds) {
    const std::vector<Kind> every(common::page::AllKinds().begin(), common::page::AllKinds().end());
    const struct {
        const char* name;
        std::span<const Kind> order;
        std::vector<Kind> kinds;
    } cases[] = {
        {"list", designer::ListOrder(), every},
        {"selection", designer::SelectionOrder(), every},
        {"paste", designer::PasteOrder(), every},
        {"menus", designer::MenuOrder(), KindsWhere([](const designer::KindTraits& t) { return t.menu.has_value(); })},
        {"toolbar", designer::ToolbarOrder(),
         KindsWhere([](const designer::KindTraits& t) { return t.toolbarTip != nullptr; })},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sorted(c.order), c.kinds) << c.name;
    EXPECT_EQ(designer::SelectionOrder().back(), Kind::FreeLine); // a band catches a free line last

    std::set<std::string> names;
    for (const Kind kind : common::page::AllKinds()) {
        const designer::KindTraits& t = designer::Traits(kind);
        EXPECT_EQ(t.kind, kind);
        EXPECT_EQ(t.menu.has_value(), t.menuName != nullptr && t.menuCaption != nullptr) << int(kind);
        if (t.menuName)
            EXPECT_TRUE(names.insert(t.menuName).second) << t.menuName;
        // Only a kind with a wizard can always want it or keep the pointer through it.
        EXPECT_TRUE(t.wizard || (!t.wizardAlways && !t.wizardKeepsPointer)) << int(kind);
    }
}

class KindTraitsOnThePage : public pagetest::PageFixture {};

TEST_F(KindTraitsOnThePage, DrawnKindsHaveNoWidgetsAndTypingEditsOnlyTheKindsThatTakeIt) {
    // The surface paints shapes and lines itself; typing edits a text box's text and a label's or a
    // button's caption.
    const std::set<Kind> drawings{Kind::ArtShape, Kind::StraightLine, Kind::FreeLine};
    const std::set<Kind> typed{Kind::TextBox, Kind::LabelBox, Kind::PushButton};
    pagetest::Populate(page());
    std::vector<designer::CanvasControl> edited;
    surface.onTextChanged = [&](const designer::CanvasControl& c) { edited.push_back(c); };
    for (const Kind kind : common::page::AllKinds()) {
        SCOPED_TRACE(std::string(common::page::Facts(kind).block));
        const designer::KindTraits& t = designer::Traits(kind);
        int vb = 0;
        pc().WithCollection(kind, [&](auto& coll) { vb = designer::ShownBy(*coll.Item(1)); });
        designer::DesignControl* widget = surface.WindowedMember(kind, vb);
        EXPECT_EQ(widget == nullptr, drawings.count(kind) != 0);
        EXPECT_EQ(t.drawn, drawings.count(kind) != 0);
        EXPECT_EQ(t.takesTyping, typed.count(kind) != 0);
        if (!widget)
            continue;
        edited.clear();
        emit widget->KeyPress('x');
        EXPECT_EQ(edited.size(), typed.count(kind));
        if (!edited.empty())
            EXPECT_EQ(edited.front(), designer::CanvasControl::Of(kind, vb));
    }
    surface.onTextChanged = nullptr;
}
