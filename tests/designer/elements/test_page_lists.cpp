// The page's lists of its elements for the wizards and pickers.
#include "tests/designer/elements/PageFixture.h"

#include "common/dialogs/Dialogs.h"

using namespace pagetest;

namespace {

struct Items : designer::ItemList {
    std::vector<std::string> items{"stale"};
    void Clear() override { items.clear(); }
    void AddItem(const std::string& item) override { items.push_back(item); }
};

using PageLists = PageFixture;

// The button wizard's list: the captions as the buttons stand in their collection; a button without a
// caption is left out and the author told once why.
TEST_F(PageLists, TheButtonListTellsOfButtonsWithoutACaption) {
    struct Case {
        const char* what;
        std::vector<std::string> captions;
        std::vector<std::string> listed;
        bool told;
    };
    const Case cases[] = {
        {"every button captioned", {"Save", "Print"}, {"Save", "Print"}, false},
        {"two without", {"", "Save", ""}, {"Save"}, true},
        {"no button", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc.ReplacePage();
        for (const std::string& caption : c.captions)
            pc().PushButtons().Add(0, {.Width = 40, .Height = 20, .Text = caption});
        common::DialogScript script;
        if (c.told)
            script.answer(common::MsgAnswer::OK);
        Items list;
        pc().ListPushButtons(list);
        EXPECT_EQ(list.items, c.listed);
        EXPECT_EQ(script.asked().size(), c.told ? 1u : 0u);
    }
}

} // namespace
