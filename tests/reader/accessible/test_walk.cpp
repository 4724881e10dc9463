// The text-reader window by keyboard alone: its first fill, the walk over every field in tab order and
// its ends, page moves, the function keys, the TAB lesson, the bar and the focus colours.
#include "tests/reader/accessible/TextReaderFixture.h"
#include "tests/reader/fillin/FillInFixture.h"
#include "tests/support/Waits.h"

#include <QCoreApplication>
#include <QTimer>

using namespace readerfixture;

namespace {

// Fields with tab orders 1 to 6: a text box without references, a drop-down, a check box, a signature,
// a text box read through a label and free text, and a grid.
std::string WalkPage() {
    return PageText(TextBox(1, "date_of_birth", "L", 20, 40, 40, 1) + DropDown(1, "Red|Green|Blue|") +
                    CheckBox(1, "Agree", "", 40) + Tagged(Signature(1, "0", false, "0", 100, 160), "TabIndex", "4") +
                    WithRefs(TextBox(2, "Amount", "L", 20, 200, 40, 5), "LBL^LabelBox (1)|OTH^Amount in dollars") +
                    Label(1, "Total", 300) + Grid(1, 40, 400));
}

const QString kGridRow1 = " Grid Box Items, Row 1. Press F2 to navigate through this row. Press ENTER to save a cell "
                          "edit and go to the next column. Press the DOWN Arrow for the next row. Press the UP Arrow "
                          "for the previous row. Press F4 to leave this grid and go to the next field. Press F3 to "
                          "leave this grid and go to the previous field. Press F6 to repeat these instructions.";

TEST_F(TextReaderTest, OpensWithItsCaptionBarAndTheTimersOneFill) {
    OpenAtOnce({WithPageRefs(PageText(TextBox(1, "First", "L", 20, 40, 40, 1) + Label(1, "Welcome aboard", 300)),
                       "LBL^LabelBox (1)|OTH^Please answer every question")});
    EXPECT_EQ(w().windowTitle(), "You are now in the text to speech interpreter. This screen enables the underlying "
                                 "presentation to be coherently articulated.");
    // The fill waits for the first tick and reads the page's own references before the instructions.
    const QString instruction =
        "Label: Welcome aboard. Label: Please answer every question. " + reader::frm508::Instructions();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Instruction() == instruction; }, testsupport::kGuardMs))
        << Instruction().toStdString();
    EXPECT_FALSE(w().tmr->isActive());
    EXPECT_EQ(w().lbx(0).textCursor().selectedText(), Instruction());
    EXPECT_EQ(w().lbx(0).accessibleDescription(), Instruction()) << "what the accessibility bridge gives out";
    EXPECT_EQ(w().lbx(0).pos(), QPoint(33, 20));
    EXPECT_EQ(w().lbx(0).size(), QSize(900 - 80, 80));

    // The bar along the bottom, ten buttons in bar order each a tenth of it wide.
    EXPECT_EQ(w().pctNav->geometry(), QRect(0, 600 - 35, 900, 35));
    const auto bar = w().Bar();
    const QStringList captions = {"P&rior Field", "N&ext Field", "Pr&ior Page", "Ne&xt Page", "File &Open",
                                  "File &Save",   "Save &As",    "File C&lose", "File &Print", "&Close"};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bar[static_cast<std::size_t>(k)]->text(), captions[k]);
        EXPECT_EQ(bar[static_cast<std::size_t>(k)]->x(), k * 90);
        EXPECT_EQ(bar[static_cast<std::size_t>(k)]->width(), 88);
    }
}

TEST_F(TextReaderTest, F4WalksEveryFieldInTabOrderThenTurnsBackAtTheEnd) {
    Open({WalkPage()});
    const QString signature = page().AudioSignBoxes().Item(1)->vbControl->Text();
    struct Expected {
        QString instruction;
        QWidget* shown;
    };
    const std::vector<Expected> walk = {
        {"This text box is Date Of Birth. " + kTextKeys, &w().txt(0)},
        {"This drop down box is Colour. Press F2 to enter it. When you are finished typing, press the down arrow "
         "key to browse the available choices. Save your answer and go to the next question by pressing enter. "
         "Press F4 to skip this question. Press F3 to go back. Press F6 to repeat these instructions.",
         &w().cbo(0)},
        {"This check box is Agree. Press F2 to enter it. When you are finished typing, press down on the space bar "
         "if you want to check it. Save your answer and go to the next question by pressing enter. Press F4 to "
         "skip this question. Press F3 to go back. Press F6 to repeat these instructions.",
         &w().chk(0)},
        {"This audio signature control is . Its caption is: " + signature +
             ". Press the space bar to activate this signing control.",
         &w().cmd(0)},
        {"This text box is Label: Total. Label: Amount in dollars. " + kTextKeys, &w().txt(0)},
        // A bound twelve below the next free tab number would have turned back at tab order 3 here.
        {kGridRow1, nullptr},
        {"End of page. Going back to the top.", nullptr},
        {"This text box is Date Of Birth. " + kTextKeys, &w().txt(0)},
    };
    for (std::size_t i = 0; i < walk.size(); ++i) {
        SCOPED_TRACE(i + 1);
        Press(Qt::Key_F4);
        EXPECT_EQ(Instruction(), walk[i].instruction);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), walk[i].instruction);
        EXPECT_EQ(Focused(), &w().lbx(0));
        if (walk[i].shown)
            EXPECT_TRUE(walk[i].shown->isVisible());
        if (i == 1) {
            const QComboBox& box = w().cbo(0);
            ASSERT_EQ(box.count(), 3);
            EXPECT_EQ(box.itemText(0), "Red");
            EXPECT_EQ(box.itemText(2), "Blue");
        }
        if (i == 5) {
            EXPECT_EQ(w().lbx(1).toPlainText(), "Qty field");
            EXPECT_EQ(w().lbx(2).toPlainText(), "Item field");
            EXPECT_FALSE(w().lbx.IsLoaded(3));
            EXPECT_EQ(w().cmd.UBound(), 4);
        }
        if (i == 6) {
            EXPECT_EQ(w().TabPosition, 0);
            EXPECT_EQ(w().cmd.UBound(), 0);
            EXPECT_FALSE(w().lbx.IsLoaded(1));
        }
    }
    // Back from the first field: the top of the page, then the first field again.
    Press(Qt::Key_F3);
    EXPECT_EQ(Instruction(), "Top of page. This text box is Date Of Birth. " + kTextKeys);
    EXPECT_EQ(w().TabPosition, 0);
    Press(Qt::Key_F4);
    EXPECT_EQ(Instruction(), "This text box is Date Of Birth. " + kTextKeys);
    Press(Qt::Key_F4);
    Press(Qt::Key_F3);
    EXPECT_EQ(Instruction(), "This text box is Date Of Birth. " + kTextKeys);
    EXPECT_EQ(w().TabPosition, 1);
}

TEST_F(TextReaderTest, AGapInTheTabOrdersEndsTheWalkAndAPageWithoutFirstFieldStartsEmpty) {
    Open({PageText(TextBox(1, "second", "L", 20, 40, 40, 2) + TextBox(2, "fourth", "L", 20, 40, 80, 4))});
    // No field has tab order 1: the first step presents nothing.
    Press(Qt::Key_F4);
    EXPECT_EQ(Instruction(), "");
    EXPECT_EQ(w().TabPosition, 1);
    Press(Qt::Key_F4);
    EXPECT_EQ(Instruction(), "This text box is Second. " + kTextKeys);
    Press(Qt::Key_F4);
    EXPECT_EQ(Instruction(), "End of page. Going back to the top.");
    EXPECT_EQ(w().TabPosition, 0);
}

TEST_F(TextReaderTest, PageKeysMoveBetweenPagesAndTheWalkCoversEachPagesFields) {
    Open({PageText(TextBox(1, "first", "L", 20, 40, 40, 1)),
          PageText(TextBox(1, "one", "L", 20, 40, 40, 1) + TextBox(2, "two", "L", 20, 40, 80, 2) +
                   TextBox(3, "three", "L", 20, 40, 120, 3))});
    const QString page2 = "You are now on page 2. " + reader::frm508::Instructions();
    Press(Qt::Key_F4);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(doc.CurrentPageNumber(), 2);
    EXPECT_EQ(Instruction(), page2);
    EXPECT_EQ(Focused(), &w().lbx(0));
    EXPECT_FALSE(w().txt(0).isVisible());
    EXPECT_FALSE(w().tmr->isActive());
    // The second page has more fields than the first: the walk reaches them all.
    for (const char* words : {"One", "Two", "Three"}) {
        Press(Qt::Key_F4);
        EXPECT_EQ(Instruction(), "This text box is " + QString(words) + ". " + kTextKeys);
    }
    Press(Qt::Key_F4);
    EXPECT_EQ(Instruction(), "End of page. Going back to the top.");

    // On the last page the page stays.
    Press(Qt::Key_F4);
    Press(Qt::Key_PageDown);
    EXPECT_EQ(doc.CurrentPageNumber(), 2);
    EXPECT_EQ(Instruction(), page2);
    EXPECT_EQ(w().TabPosition, 0);
    EXPECT_FALSE(w().txt(0).isVisible());

    Press(Qt::Key_PageUp);
    EXPECT_EQ(doc.CurrentPageNumber(), 1);
    EXPECT_EQ(Instruction(), "You are now on page 1. " + reader::frm508::Instructions());
    EXPECT_EQ(Focused(), w().bttnNext);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"PageNavigate next", "PageNavigate next", "PageNavigate previous"}));
}

TEST_F(TextReaderTest, FunctionKeysStepTheFocusRepeatAndOpenHelp) {
    Open({WalkPage()});
    Press(Qt::Key_F4);
    // F2: from the instruction box to the answer box, then on along the bar, and round to the top.
    Press(Qt::Key_F2);
    EXPECT_EQ(Focused(), &w().txt(0));
    Press(Qt::Key_F2);
    EXPECT_EQ(Focused(), w().bttnPrevious);
    w().bttnClose->setFocus();
    Press(Qt::Key_F2);
    EXPECT_EQ(Focused(), &w().lbx(0));

    // F6: the instruction box is left and taken again, so the reader reads it once more.
    heard.clear();
    Press(Qt::Key_F6);
    EXPECT_EQ(Focused(), &w().lbx(0));
    EXPECT_FALSE(w().txtFocus->isVisible());
    EXPECT_EQ(heard.back(), "This text box is Date Of Birth. " + kTextKeys);

    Press(Qt::Key_F1);
    EXPECT_EQ(owner.help, std::vector<std::string>{"frm508"});

    // Up and Down without row buttons: nothing happens here.
    Press(Qt::Key_Down);
    EXPECT_EQ(Instruction(), "This text box is Date Of Birth. " + kTextKeys);
}

TEST_F(TextReaderTest, TheFocusStepNamesAControlWithoutATabIndexAndGoesOn) {
    Open({WalkPage()});
    Press(Qt::Key_F4);
    // The bar is walked before the answer box, so the step meets the damaged button first.
    const struct Case {
        const char* what;
        QVariant tabIndex;
    } cases[] = {{"no number", QVariant(QStringLiteral("first"))}, {"none at all", QVariant()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w().bttnPrint->setProperty("TabIndex", c.tabIndex);
        w().lbx(0).setFocus();
        owner.log.clear();
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        script.answer(common::MsgAnswer::OK);
        Press(Qt::Key_F2);
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].title, "Form_KeyDown Procedure");
        EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Information);
        EXPECT_EQ(script.asked()[1].text, "bttnPrint");
        EXPECT_EQ(script.asked()[1].title, QCoreApplication::applicationName()); // the default title
        EXPECT_EQ(script.asked()[1].icon, common::MsgIcon::None);
        EXPECT_EQ(script.asked()[1].buttons, common::MsgButtons::OK);
        ASSERT_EQ(owner.log.size(), 1u);
        EXPECT_EQ(owner.log[0], "Error in the Form_KeyDown Procedure: " + script.asked()[0].text.toStdString());
        EXPECT_EQ(Focused(), &w().txt(0));
    }
}

TEST_F(TextReaderTest, KeysDoNothingWhileNavigationIsOff) {
    Open({WalkPage()});
    owner.navigation = false;
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_PageDown, Qt::Key_F2, Qt::Key_F1}) {
        Press(key);
        EXPECT_EQ(w().TabPosition, 0);
        EXPECT_EQ(Focused(), &w().lbx(0));
    }
    EXPECT_TRUE(owner.calls.empty());
    EXPECT_TRUE(owner.help.empty());
}

TEST_F(TextReaderTest, TabTakenByThePageSurfaceTeachesTheF2Key) {
    // The page surface listens first and turns a TAB into key code 0.
    reader::KeyboardEvents surfaceKeys;
    surfaceKeys.KeyDown = [](int& keyCode, int&) {
        if (keyCode == 9)
            keyCode = 0;
    };
    Open({WalkPage()});
    Press(Qt::Key_F4);
    w().bttnNext->setFocus();
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Press(Qt::Key_Tab);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "A Teaching Moment...");
    EXPECT_EQ(script.asked()[0].text, "This screen does not use the TAB button. Please use the F2 key instead.");
    EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Information);
    EXPECT_EQ(Focused(), &w().lbx(0));
}

// The page surface's own key handling listens before the window (the window opened over an open
// document) or after it (a document opened under the window); a TAB pressed in the window teaches F2
// either way and the focus stays in the instruction box.
class TabLessonTest : public TextReaderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TabLessonTest, TabInTheWindowTeachesTheF2KeyAndKeepsTheFocusInTheInstructions) {
    const bool surfaceFirst = GetParam();
    RecordingFillInShell pageShell;
    pageShell.document = &doc;
    std::unique_ptr<reader::SurfaceEvents> pageKeys;
    if (surfaceFirst)
        pageKeys = std::make_unique<reader::SurfaceEvents>(surface, pageShell);
    Open({WalkPage()});
    if (!surfaceFirst)
        pageKeys = std::make_unique<reader::SurfaceEvents>(surface, pageShell);
    Press(Qt::Key_F4);
    for (QWidget* from : {static_cast<QWidget*>(&w().lbx(0)), static_cast<QWidget*>(w().bttnNext)}) {
        SCOPED_TRACE(from->objectName().toStdString());
        from->setFocus();
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Press(Qt::Key_Tab);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "A Teaching Moment...");
        EXPECT_EQ(script.asked()[0].text, "This screen does not use the TAB button. Please use the F2 key instead.");
        EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Information);
        EXPECT_EQ(Focused(), &w().lbx(0));
    }
}

INSTANTIATE_TEST_SUITE_P(ListenerOrder, TabLessonTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "SurfaceFirst" : "WindowFirst"); });

TEST_F(TextReaderTest, TheBarRunsTheMainWindowsFileCommands) {
    Open({WalkPage()});
    struct Case {
        QPushButton* button;
        std::string call;
    };
    for (const Case& c : {Case{w().bttnFileSaveAs, "FileSaveAs"}, Case{w().bttnPrint, "FilePrint"},
                          Case{w().bttnFileOpen, "FileOpen"}}) {
        owner.calls.clear();
        c.button->click();
        EXPECT_EQ(owner.calls, std::vector<std::string>{c.call});
    }
    // After File Open the window starts afresh: the fill at once and the focus in the instruction box.
    EXPECT_EQ(Instruction(), reader::frm508::Instructions());
    EXPECT_EQ(Focused(), &w().lbx(0));

    Press(Qt::Key_F4);
    w().bttnFileClose->click();
    EXPECT_EQ(owner.calls.back(), "FileClose");
    EXPECT_FALSE(w().txt(0).isVisible());
    EXPECT_EQ(Instruction(), "");
    EXPECT_TRUE(w().isVisible());

    // Close ends the window and its keyboard listener.
    ASSERT_TRUE(reader::modTabbing::Hooked());
    w().bttnClose->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.isNull(); }, testsupport::kGuardMs));
    EXPECT_FALSE(reader::modTabbing::Hooked());
}

TEST_F(TextReaderTest, TheFocusedControlShowsTheFocusColour) {
    Open({WalkPage()});
    const long long face = w().BackColor();
    Press(Qt::Key_F4);
    EXPECT_EQ(reader::BackColorOf(&w().lbx(0)), reader::frm508::kFocusColor);
    Press(Qt::Key_F2);
    EXPECT_EQ(reader::BackColorOf(&w().txt(0)), reader::frm508::kFocusColor);
    EXPECT_EQ(reader::BackColorOf(&w().lbx(0)), face);
    w().bttnNext->setFocus();
    EXPECT_EQ(reader::BackColorOf(w().bttnNext), reader::frm508::kFocusColor);
    EXPECT_EQ(reader::BackColorOf(&w().txt(0)), reader::frm508::kWhite);
    w().bttnPrint->setFocus();
    EXPECT_EQ(reader::BackColorOf(w().bttnNext), face);
    EXPECT_EQ(heard.back(), "File Print");
}

} // namespace
