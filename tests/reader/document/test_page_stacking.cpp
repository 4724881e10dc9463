// The order in which a page's controls overlap: each kind above the kinds built before it, in the
// order of its elements, and rich text boxes under everything; the same when the page is shown again
// with controls kept from another page.
#include "FormFixture.h"

#include "common/page/Kinds.h"

#include <algorithm>
#include <map>
#include <utility>

using namespace fixture;
using reader::ActiveDocument;

namespace {

// Text boxes, check boxes and labels over one another, with a drop-down, a push button, a picture and
// rich text boxes among them, in the numbers given of the kinds a page keeps for the next.
std::string Page(int boxes, int checks, int labels) {
    std::string controls;
    for (int n = 1; n <= labels; ++n)
        controls += LabelBox({.n = n, .left = 20 + 10 * n, .top = 110});
    controls += DropDown(1, "Red|Green");
    controls += PushButton({.n = 1, .left = 30, .top = 100});
    for (int n = 1; n <= checks; ++n)
        controls += CheckBox(n, "Check" + std::to_string(n), "", 30 + 10 * n);
    for (int n = 1; n <= boxes; ++n)
        controls += TextBox(n, "Field" + std::to_string(n), "L", 50, 25 + 10 * n, 115, n);
    controls += RichText(1) + RichText(2);
    controls += Picture(1, "logo.bmp", "");
    return PageText(controls);
}

using Place = std::pair<std::string, int>; // array and index

// The page's controls as the surface stacks them, lowest first.
std::vector<Place> Stacked(reader::frmDesign& surface) {
    std::vector<Place> order;
    for (const QObject* child : surface.children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        const int index = child->property("Index").toInt();
        if (!w || index <= 0 || !reader::KindOfControl(w))
            continue;
        const std::string array = child->objectName().toStdString();
        // Only loaded members: a control kept for a later page shows no element.
        bool loaded = false;
        if (array == "txt")
            loaded = surface.txt.Find(index) == w;
        else if (array == "chk")
            loaded = surface.chk.Find(index) == w;
        else if (array == "lab")
            loaded = surface.lab.Find(index) == w;
        else
            loaded = true;
        if (loaded)
            order.push_back({array, index});
    }
    return order;
}

// Rich text boxes lowest, the last one built lowest of all; then every other kind in build order, each
// in the order of its elements.
std::vector<Place> Expected(std::vector<Place> places) {
    std::map<std::string, int> rank;
    int r = 0;
    for (common::page::Kind kind : common::page::BuildOrder())
        rank[std::string(common::page::Facts(kind).array)] = ++r;
    auto key = [&](const Place& p) {
        return p.first == "rtb" ? std::make_pair(0, -p.second) : std::make_pair(rank[p.first], p.second);
    };
    std::stable_sort(places.begin(), places.end(),
                     [&](const Place& a, const Place& b) { return key(a) < key(b); });
    return places;
}

class PageStackingTest : public ReaderTest {};

TEST_F(PageStackingTest, ControlsOverlapInBuildOrderWhetherMadeOrKept) {
    struct Shown {
        int page;
        std::size_t controls;
    } shown[] = {{1, 12}, {2, 15}, {1, 12}, {2, 15}};
    ActiveDocument doc{shell, surface};
    ASSERT_TRUE(doc.DocumentSetUp(CompileForm({Page(3, 2, 2), Page(1, 4, 5)})));
    for (const Shown& s : shown) {
        if (doc.Page().PageNumber != s.page)
            doc.GoToPage(s.page);
        const std::vector<Place> order = Stacked(surface);
        EXPECT_EQ(order.size(), s.controls) << "page " << s.page;
        EXPECT_EQ(order, Expected(order)) << "page " << s.page;
    }
}

} // namespace
