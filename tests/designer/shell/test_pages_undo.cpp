// The pager and Edit > Undo over real pages: every page reached starts a fresh undo history, an
// undone change survives a page switch, and inserting a page drops the snapshots whose numbers moved;
// the Page menu's HTML import adds to the page shown as one change that Undo takes back.
#include "tests/designer/shell/ShellFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

using shelltest::Exists;
using shelltest::Field;
using shelltest::ReadAll;

class PagesAndUndo : public shelltest::ShellTest {
protected:
    int TextBoxes() { return page().PageControls().TextBoxes().Count(); }
    // A change on the page shown, as the canvas makes one: an element, the changed mark, a snapshot.
    void Change(const std::string& field) {
        shelltest::Place(page(), {Field("TextBox", field, "MAIN", 0)});
        page().SetIsDirty(true);
        page().PageSave(true);
    }
    QString UndoMessage() {
        dialogs.answer(common::MsgAnswer::OK);
        Trigger("mnuEditUndo");
        return dialogs.asked().back().text;
    }
};

TEST_F(PagesAndUndo, UndoStepsBackThroughSnapshotsUntilTheOpenedState) {
    OpenDesign({{Field("TextBox", "A", "MAIN", 0)}});
    ASSERT_TRUE(Exists(Undo(1, 0)));
    Change("B");
    Change("C");
    ASSERT_TRUE(Exists(Undo(1, 2)));

    Trigger("mnuEditUndo");
    EXPECT_EQ(TextBoxes(), 2);
    EXPECT_FALSE(Exists(Undo(1, 2)));
    Trigger("mnuEditUndo");
    EXPECT_EQ(TextBoxes(), 1);
    EXPECT_FALSE(Exists(Undo(1, 1)));
    EXPECT_EQ(UndoMessage(), QStringLiteral("Undo Not Available."));
    EXPECT_EQ(window->mnuEditUndo->text(), QStringLiteral("&Undo"));
    EXPECT_TRUE(window->mnuEditUndo->isEnabled());
}

TEST_F(PagesAndUndo, AnUndoneChangeSurvivesAPageSwitchAndEachPageReachedStartsAfresh) {
    OpenDesign({{Field("TextBox", "A", "MAIN", 0)}, {Field("TextBox", "X", "MAIN", 0)}});
    Change("B");
    Trigger("mnuFileSave");
    ASSERT_FALSE(doc().IsDirty());

    Trigger("mnuEditUndo");
    ASSERT_EQ(TextBoxes(), 1);
    EXPECT_EQ(window->txtIsDirty->text(), QStringLiteral("*"));
    window->cmdNext->click();
    ASSERT_EQ(doc().CurrentPageNumber(), 2);
    window->cmdPrevious->click();
    EXPECT_EQ(TextBoxes(), 1);

    // The page as reached is the first state of its history: nothing of the earlier visit comes back.
    EXPECT_EQ(ReadAll(Undo(1, 0)), page().PageText());
    EXPECT_EQ(UndoMessage(), QStringLiteral("Undo Not Available."));
}

TEST_F(PagesAndUndo, InsertingAPageDropsTheSnapshotsWhoseNumbersMoved) {
    OpenDesign({{Field("TextBox", "A", "MAIN", 0)}, {Field("TextBox", "X", "MAIN", 0)}});
    Change("B");
    ASSERT_TRUE(Exists(Undo(1, 1)));
    Trigger("mnuNewPage");
    ASSERT_EQ(doc().CurrentPageNumber(), 2);
    ASSERT_EQ(doc().Pages().Count(), 3);
    EXPECT_TRUE(doc().IsDirty());
    EXPECT_FALSE(Exists(Undo(1, 1)));
    EXPECT_TRUE(Exists(Undo(2, 0)));
    EXPECT_EQ(TextBoxes(), 0);
    EXPECT_EQ(UndoMessage(), QStringLiteral("Undo Not Available."));
}

TEST_F(PagesAndUndo, ThePagerMovesOnlyWhereThereIsAPageAndShowsWhereItIs) {
    OpenDesign({{Field("TextBox", "A", "T", 0)}, {Field("TextBox", "B", "T", 0)}, {Field("TextBox", "C", "T", 0)}});
    const std::string stored = doc().Pages().Item(1).CompressedText();
    window->cmdFirst->click();
    window->cmdPrevious->click();
    EXPECT_EQ(doc().CurrentPageNumber(), 1);
    EXPECT_EQ(doc().Pages().Item(1).CompressedText(), stored); // an unchanged page is not stored again

    window->cmdLast->click();
    EXPECT_EQ(doc().CurrentPageNumber(), 3);
    EXPECT_EQ(window->lblWhichPage->text(), QStringLiteral("3 of 3"));
    EXPECT_EQ(window->cmbPage->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(window->cmdNext->isEnabled());
    window->cmdNext->click();
    EXPECT_EQ(doc().CurrentPageNumber(), 3);

    window->cmbPage->setCurrentIndex(1);
    emit window->cmbPage->activated(1);
    EXPECT_EQ(doc().CurrentPageNumber(), 2);
    EXPECT_EQ(window->cmbPage->currentText(), QStringLiteral("2"));
    EXPECT_EQ(page().PageControls().TextBoxes().Count(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Order.dsgn -- Page 2"));
}

TEST_F(PagesAndUndo, TheHtmlImportAddsToThePageShownAndUndoTakesItBack) {
    // A converted page: a label with a rule just below it (the rule's text box lies over the label) and
    // a field line whose text box lies free.
    const std::string html = working + "Documents/conv/htm/page.htm";
    std::string body;
    for (const char* line : {"<STYLE>", ".wordfont1{font-size:12px;fontfamily:Arial;}", ".ps1{left:50px;top:100px;}",
                             ".ps2{left:50px;top:200px;}", "</STYLE>", "<SPAN CLASS=\"ps1\"><NOBR>Over</NOBR></SPAN>",
                             "<DIV STYLE=\"left:40px;top:110px;width:300px;height:2px;color:0;\"></DIV>",
                             "<SPAN CLASS=\"ps2\"><NOBR>Name: ______</NOBR></SPAN>"})
        body += std::string(line) + "\r\n";
    shelltest::WriteAll(html, body);
    OpenDesign({{Field("TextBox", "A", "MAIN", 0)}});
    const std::string opened = page().PageText();

    struct Case {
        const char* what;
        std::optional<QString> file;
        std::optional<common::MsgAnswer> cleanUp; // the clean-up question's answer, when it is asked
        int labels, textBoxes;
    };
    const Case cases[] = {
        {"file dialog cancelled", std::nullopt, std::nullopt, 0, 1},
        {"question cancelled", QString::fromStdString(html), common::MsgAnswer::Cancel, 0, 1},
        {"kept as converted", QString::fromStdString(html), common::MsgAnswer::No, 2, 3},
        {"text boxes over labels removed", QString::fromStdString(html), common::MsgAnswer::Yes, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = dialogs.asked().size();
        dialogs.answer(c.file);
        if (c.cleanUp)
            dialogs.answer(*c.cleanUp);
        Trigger("mnuImportHtmlPage");
        ASSERT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(dialogs.asked()[before].kind, common::DialogKind::OpenFile);
        EXPECT_EQ(dialogs.asked()[before].title, QStringLiteral("Import HTML Page"));
        if (c.cleanUp) {
            EXPECT_EQ(dialogs.asked()[before + 1].text,
                      QStringLiteral("Remove the imported text boxes that lie over labels?"));
        }
        EXPECT_EQ(page().PageControls().LabelBoxes().Count(), c.labels);
        EXPECT_EQ(TextBoxes(), c.textBoxes);
        if (c.labels > 0) {
            EXPECT_TRUE(page().IsDirty());
            Trigger("mnuEditUndo");
            EXPECT_EQ(page().PageControls().LabelBoxes().Count(), 0);
            EXPECT_EQ(page().PageText(), opened);
        }
    }
}

} // namespace

namespace {

// A page with fields is deleted only on Yes to a question, and Undo brings it back, fields and all, where
// it was; an empty page goes without a question.
TEST_F(PagesAndUndo, DeletingAPageWithFieldsAsksAndUndoBringsItBack) {
    OpenDesign({{Field("TextBox", "A", "MAIN", 0)}, {Field("TextBox", "X", "MAIN", 0), Field("TextBox", "Y", "MAIN", 0)}, {}});
    window->cmdNext->click();
    ASSERT_EQ(doc().CurrentPageNumber(), 2);
    const auto del = [&](std::optional<common::MsgAnswer> answer) {
        const std::size_t before = dialogs.asked().size();
        if (answer)
            dialogs.answer(*answer);
        Trigger("mnuPageDelete");
        return dialogs.asked().size() - before;
    };
    EXPECT_EQ(del(common::MsgAnswer::No), 1u);
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Delete This Page"));
    EXPECT_EQ(dialogs.asked().back().defaultButton, 2);
    EXPECT_EQ(doc().Pages().Count(), 3);
    EXPECT_EQ(TextBoxes(), 2);

    EXPECT_EQ(del(common::MsgAnswer::Yes), 1u);
    ASSERT_EQ(doc().Pages().Count(), 2);
    EXPECT_EQ(doc().CurrentPageNumber(), 2);
    EXPECT_EQ(TextBoxes(), 0) << "the empty third page takes its place";

    Trigger("mnuEditUndo");
    ASSERT_EQ(doc().Pages().Count(), 3);
    EXPECT_EQ(doc().CurrentPageNumber(), 2);
    EXPECT_EQ(TextBoxes(), 2);
    EXPECT_EQ(window->lblWhichPage->text(), QStringLiteral("2 of 3"));
    EXPECT_EQ(UndoMessage(), QStringLiteral("Undo Not Available.")) << "it comes back once";

    // The empty last page goes without a word, and the save keeps the page brought back.
    window->cmdLast->click();
    EXPECT_EQ(del(std::nullopt), 0u);
    EXPECT_EQ(doc().Pages().Count(), 2);
    Trigger("mnuFileSave");
    window->cmdPrevious->click();
    ASSERT_EQ(doc().CurrentPageNumber(), 1);
    window->cmdNext->click();
    EXPECT_EQ(TextBoxes(), 2);
}

} // namespace
