// The Edit menu over a stand-in selection: alignment counts as a change of the page, and embedded
// control groups are named, refused and appended to the document's footer.
#include "designer/elements/TakeBack.h"
#include "tests/designer/shell/ShellFixture.h"

#include "designer/support/ShellLists.h"

#include <QToolButton>

namespace {

using shelltest::Field;
using shelltest::ReadAll;

// Collects the group names in memory, so the test can compare what the list filler reads out of
// the footer without showing a list.
struct Names : designer::ItemList {
    std::vector<std::string> items;
    void Clear() override { items.clear(); }
    void AddItem(const std::string& item) override { items.push_back(item); }
};

class EditCommands : public shelltest::ShellTest {
protected:
    // The commands are held outside the fixture, and their lambdas refer to local variables of the
    // test body, which are gone by now. They are cleared before the shell is taken down, so that
    // closing the window can't call them.
    void TearDown() override {
        designer::SetSelectionCommands({});
        ShellTest::TearDown();
    }
    const std::string kCopy = "<copy.xml>\r\n<TextBox_1><Top>25</Top><FieldName>A</FieldName></TextBox_1>\r\n</copy.xml>\r\n";
};

TEST_F(EditCommands, AnAlignmentIsAChangeThatAPageSwitchKeepsAndUndoCanTakeBack) {
    OpenDesign({{Field("TextBox", "A", "T", 0), Field("TextBox", "B", "T", 0)}, {Field("TextBox", "C", "T", 0)}});
    int released = 0;
    designer::SelectionCommands selection;
    // As the selection's alignment does: the controls move and their elements take the new place back.
    selection.alignHorizontal = [this] {
        for (designer::TextBox& e : page().PageControls().TextBoxes()) {
            page().Surface().txt()(e.vbIndex()).SetTop(5);
            designer::TakeBack(page().PageControls(), common::page::Kind::TextBox, e.vbIndex());
        }
    };
    selection.release = [&] { ++released; };
    designer::SetSelectionCommands(selection);
    window->mnuAlignHorizontal->setEnabled(true);

    Trigger("mnuAlignHorizontal");
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_TRUE(shelltest::Exists(Undo(1, 1)));
    // Taken before leaving the page. Going to page 2 and back stores and reloads page 1, so equal
    // text means the new Top of 5 survived.
    const std::string aligned = page().PageText();
    window->cmdNext->click();
    window->cmdPrevious->click();
    EXPECT_EQ(page().PageText(), aligned);
}

TEST_F(EditCommands, ControlGroupsAreNamedWithoutReservedCharactersAndAppendedOnce) {
    OpenDesign({{Field("TextBox", "A", "T", 0)}});
    dialogs.answer(common::MsgAnswer::OK);
    Trigger("mnuEditGroupMake");
    EXPECT_EQ(dialogs.asked().back().text, QStringLiteral("First, you must select one or more controls."));

    int copies = 0;
    designer::SelectionCommands selection;
    // One control is enough to get past the refusal seen above.
    selection.count = [] { return 1; };
    selection.copy = [&] {
        ++copies;
        shelltest::WriteAll(working + "copy.xml", kCopy);
    };
    designer::SetSelectionCommands(selection);
    // Prompt, refusal of the < character, prompt again, confirmation: hence the offsets before + 1
    // and before + 3 below.
    dialogs.answer(std::optional<QString>(QStringLiteral("Add<ress")))
        .answer(common::MsgAnswer::OK)
        .answer(std::optional<QString>(QStringLiteral("Address")))
        .answer(common::MsgAnswer::OK);
    const std::size_t before = dialogs.asked().size();
    Trigger("mnuEditGroupMake");
    ASSERT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(dialogs.asked()[before + 1].title, QStringLiteral("Reserved Character."));
    EXPECT_EQ(dialogs.asked()[before + 3].title,
              QStringLiteral("Done! The control group, Address, has just been embedded into the document."));
    // The name was asked for twice, but the selection is copied once.
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(doc().FooterText(), "<@#$%Address>\r\n<TextBox_1><Top>25</Top><FieldName>A</FieldName></TextBox_1>\r\n"
                                  "</@#$%Address>\r\n");
    EXPECT_TRUE(doc().IsDirty());

    // The same name again is refused as not unique; "Add", inside "Address", is a name of its own.
    dialogs.answer(std::optional<QString>(QStringLiteral("Address")))
        .answer(std::optional<QString>(QStringLiteral("Add")))
        .answer(common::MsgAnswer::OK);
    const std::size_t again = dialogs.asked().size();
    Trigger("mnuEditGroupMake");
    // The refusal is part of the repeated prompt, not a message of its own, so three answers cover
    // this run.
    EXPECT_NE(dialogs.asked()[again + 1].text.indexOf(QStringLiteral("was not unique")), -1);
    Names names;
    designer::FillControlGroupList(names, doc().FooterText());
    // Names come in the order their blocks were appended.
    EXPECT_EQ(names.items, (std::vector<std::string>{"Address", "Add"}));

    // Saved and opened again, the blocks come back with the design.
    Trigger("mnuFileSave");
    // Read before closing, while the document still exists, for comparison with the reopened one.
    const std::string footer = doc().FooterText();
    window->mnuFileClose_Click();
    window->InvokeFile(working + "Documents/Order.dsgn");
    EXPECT_EQ(doc().FooterText(), footer);
}

} // namespace
