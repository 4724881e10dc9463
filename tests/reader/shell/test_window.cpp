// The main window with a document: the save prompt on every road that closes it, paging, zoom, the
// recent-file menu and the properties window.
#include "tests/reader/shell/ShellFixture.h"

#include "reader/document/frmFormProperties.h"
#include "reader/grid/AXGridBox.h"
#include "reader/shell/TitleIndex.h"
#include "tests/support/WhenModal.h"

#include "common/richtext/Contrast.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>

namespace {

using common::MsgAnswer;
using shelltest::ShellTest;

constexpr const char* kSavePrompt = "Do you want to save this document?";
constexpr const char* kSaveTitle = "Document Created or Modified";

// Starts each test with a saved two-page form open on page 1, so the tests can go straight to
// changing, paging or closing it.
class WindowTest : public ShellTest {
protected:
    void SetUp() override {
        // The base class has to be set up first, because Form and StartWith build on what it
        // prepares.
        ShellTest::SetUp();
        form = Form();
        StartWith(form);
        // The tick of this timer can bring up the question about an unfinished document, so it is
        // kept from firing in the middle of a test.
        window->tmrPage->stop();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use the
        // document without checking for it again.
        ASSERT_TRUE(window->SurfaceLoaded());
    }
    // Path of the open form on disk, for tests that reopen, compare or delete it.
    std::string form;
};

TEST_F(WindowTest, TheSavePromptsThreeAnswers) {
    // The bytes are kept from before the change, to show later that No leaves the file exactly as
    // it was.
    const std::string original = shelltest::ReadAll(form);
    Type(1, "Ada");
    {
        common::DialogScript script;
        script.answer(MsgAnswer::Cancel);
        // False means that the close did not happen; the document and its typed value must both
        // still be there.
        EXPECT_FALSE(window->mnuFileClose_Click());
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, kSavePrompt);
        EXPECT_EQ(script.asked()[0].title, kSaveTitle);
        EXPECT_EQ(script.asked()[0].buttons, common::MsgButtons::YesNoCancel);
        EXPECT_TRUE(window->SurfaceLoaded());
        EXPECT_EQ(Text(1).Text(), "Ada");
    }
    {
        common::DialogScript script;
        script.answer(MsgAnswer::No);
        EXPECT_TRUE(window->mnuFileClose_Click());
        EXPECT_FALSE(window->SurfaceLoaded());
        EXPECT_EQ(shelltest::ReadAll(form), original);
        // A proper close sets Status to OFF. Left at ON, the next start would take the run for a
        // crash and offer the backup.
        EXPECT_EQ(common::ReadIniValue("GENERAL", "Status"), "OFF");
    }
    // The answer No closed the document, so it has to be opened again for the third answer.
    window->OpenFile(form);
    Type(1, "Grace");
    {
        common::DialogScript script;
        script.answer(MsgAnswer::Yes); // saved over the file it came from, with no second question
        EXPECT_TRUE(window->mnuFileClose_Click());
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked().back().title, "Document Created or Modified");
    }
    // The value is read from a freshly opened document, which shows that Yes put it into the file
    // and not just into memory.
    window->OpenFile(form);
    EXPECT_EQ(Text(1).Text(), "Grace");
}

// The roads run one after another on the same changed document. That works because Cancel leaves
// it open and still unsaved, so the next road meets the same prompt.
TEST_F(WindowTest, CancelAtTheSavePromptKeepsTheDocumentOnEveryRoadThatWouldCloseIt) {
    Type(1, "Unsaved");
    const std::string other = Form(shelltest::TwoPages(), "Other.kwf");
    // Gives the recent-file road another document to go to.
    window->AddToMRUList(other, other, false);
    struct Road {
        const char* name;
        std::function<void()> run;
    };
    const Road roads[] = {
        {"File > Open", [&] { window->OpenFile(other); }},
        {"address bar", [&] {
             // Setting the text does not open anything by itself here; the handler call after it
             // stands for choosing the address.
             window->cboAddress->setEditText(QString::fromStdString(other));
             window->cboAddress_Click();
         }},
        {"recent file", [&] { window->mnuFileMMRU_Click(1); }},
        {"quit", [&] { EXPECT_FALSE(window->close()); }},
    };
    for (const Road& road : roads) {
        // A new script for each road keeps the count of questions at exactly one per road.
        common::DialogScript script;
        script.answer(MsgAnswer::Cancel);
        road.run();
        ASSERT_EQ(script.asked().size(), 1u) << road.name;
        EXPECT_EQ(script.asked()[0].text, kSavePrompt) << road.name;
        EXPECT_TRUE(window->SurfaceLoaded()) << road.name;
        EXPECT_EQ(window->Document()->NameOfDocument(), "Intake.kwf") << road.name;
        EXPECT_EQ(Text(1).Text(), "Unsaved") << road.name;
    }
}

// Field 1 exists on both pages and gets a different value on each, "Ada" on page 1 and "Paris" on
// page 2. Values stored by field number alone would overwrite each other and show up here.
TEST_F(WindowTest, PagingKeepsTheValuesAndStopsAtTheEnds) {
    Type(1, "Ada");
    window->cmdNext->click();
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);
    EXPECT_EQ(window->lblWhichPage->text(), "2 of 2");
    EXPECT_EQ(window->windowTitle(), "Intake.kwf -- Page 2");
    Type(1, "Paris");
    window->cmdNext->click(); // beyond the last page: nothing
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);
    window->cmdPrevious->click();
    EXPECT_EQ(Text(1).Text(), "Ada");
    window->cmdLast->click();
    EXPECT_EQ(Text(1).Text(), "Paris");
    window->cmdFirst->click();
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 1);

    // The page box is chosen from, not typed into.
    QTest::keyClicks(window->cmbPage->lineEdit(), "2");
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 1);
    // The index counts from 0, so index 1 is page 2.
    window->cmbPage->setCurrentIndex(1);
    window->cmbPage_Click();
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);
    window->PageNumberNavigation(7); // no such page
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);

    window->PageStillLoading = true; // no paging while a document opens
    // The document stands on page 2, so an ignored "first" can be told from one that was carried
    // out.
    window->PageNavigate("first");
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);
}

// The pager's keys turn the page as they are pressed, not after a press shown for a moment; a letter
// that another button also answers to only moves the focus.
TEST_F(WindowTest, ThePagersKeysTurnThePageAtOnce) {
    window->show();
    window->activateWindow();
    // Qt delivers shortcuts to the active window, so the key presses must wait until the window
    // really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->cmdFile_Open->setFocus();
    // The document starts on page 1 and each expected page differs from the one before: 2, 1, 2,
    // 1. A key that does nothing is therefore noticed at its own step.
    const struct {
        Qt::Key key;
        int page;
    } presses[] = {{Qt::Key_X, 2}, {Qt::Key_R, 1}, {Qt::Key_L, 2}, {Qt::Key_I, 1}};
    for (const auto& press : presses) {
        SCOPED_TRACE(QKeySequence(press.key).toString().toStdString());
        QTest::keyClick(window.get(), press.key, Qt::AltModifier);
        EXPECT_EQ(window->Document()->CurrentPageNumber(), press.page);
    }
    // With a second button on Alt+X the shortcut is ambiguous. Qt then moves the focus between the
    // buttons and clicks neither.
    auto* twin = new QPushButton("Ne&xt", window.get());
    twin->show();
    QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier);
    // The focus comes with the events of the press; on a busy machine they may take a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->cmdNext->hasFocus() || twin->hasFocus(); }, 5000));
    QTest::qWait(250); // longer than a press shown before its click
    // The last press in the loop left page 1 showing, so page 2 here would mean that the ambiguous
    // key had clicked Next after all.
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 1);
    delete twin;
}

// The pager reads on the bottom strip, and its page box shows the page shown: a new number after each
// move, none once the document is closed.
TEST_F(WindowTest, ThePagerReadsOnItsStripAndItsPageBoxFollowsThePage) {
    window->show();
    const QPalette pager = window->lblWhichPage->palette();
    EXPECT_GE(common::ContrastRatio(pager.color(QPalette::WindowText), pager.color(QPalette::Window)), 4.5)
        << pager.color(QPalette::WindowText).name().toStdString() << " on "
        << pager.color(QPalette::Window).name().toStdString();
    EXPECT_EQ(window->centralWidget()->palette().color(QPalette::Window), QColor(0, 0, 192)); // the window's own
    // The steps build on each other: each starts from the page the one before it left, so their
    // order matters. After each one the label and the page box must agree.
    struct Step {
        const char* what;
        std::function<void()> act;
        QString label, box;
    } steps[] = {
        {"opened", [] {}, "1 of 2", "1"},
        {"next", [&] { window->cmdNext->click(); }, "2 of 2", "2"},
        {"chosen from the box",
         [&] {
             // Index 0 is page 1. The short wait below lets the delayed restoring of the box text
             // run before the text is checked.
             window->cmbPage->setCurrentIndex(0);
             window->cmbPage_Click();
             QTest::qWait(20);
         },
         "1 of 2", "1"},
        {"last", [&] { window->cmdLast->click(); }, "2 of 2", "2"},
        // The box's choice restores its text a moment later; a page shown in between keeps its own number.
        {"chosen from the box, then at once another page",
         [&] {
             // These three calls run without the event loop in between, so the restoring of the
             // box text is still pending when Next turns to page 2. It then runs during the wait
             // and must leave "2" standing, not bring back "1".
             window->cmbPage->setCurrentIndex(0);
             window->cmbPage_Click();
             window->cmdNext->click();
             QTest::qWait(20);
         },
         "2 of 2", "2"},
        {"closed", [&] { ASSERT_TRUE(window->mnuFileClose_Click()); }, "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(window->lblWhichPage->text(), step.label);
        EXPECT_EQ(window->cmbPage->currentText(), step.box);
    }
    // An empty text is not enough after closing: the page numbers themselves must be gone, or a
    // page could be chosen without a document.
    EXPECT_EQ(window->cmbPage->count(), 0);
}

TEST_F(WindowTest, ZoomScalesThePageAndComesBackExactly) {
    // Taken before any zoom, as the measure for the return to 100 % below.
    const QRect at100 = Text(1).geometry();
    ASSERT_EQ(window->Surface().size(), QSize(768, 1024));
    window->mnu125->trigger();
    // 768 x 1.25 is 960 and 1024 x 1.25 is 1280. The background image has to follow the surface to
    // the same size.
    EXPECT_EQ(window->Surface().size(), QSize(960, 1280));
    EXPECT_EQ(window->Surface().img->size(), QSize(960, 1280));
    // Exactly one of the nine items may be checked, the one that was chosen.
    for (QAction* item : {window->mnu50, window->mnu75, window->mnu90, window->mnu100, window->mnu110,
                          window->mnu125, window->mnu150, window->mnu175, window->mnu200})
        EXPECT_EQ(item->isChecked(), item == window->mnu125) << item->objectName().toStdString();
    EXPECT_EQ(Text(1).geometry(), QRect(50, 50, 151, 26));
    // Going by way of 125 % and 150 % shows that a zoom does not start from the rounded geometry
    // of the one before; otherwise small errors would add up and the field would miss its old
    // place.
    window->mnu150->trigger();
    window->mnu100->trigger();
    EXPECT_EQ(Text(1).geometry(), at100);
    window->ResizeDisplay(50); // a command's zoom checks no item
    for (QAction* item : {window->mnu50, window->mnu100})
        EXPECT_FALSE(item->isChecked());
    window->ResizeDisplay(0); // refused: the page stays as it was
    // Still the size from 50 %: 768 x 0.5 is 384 and 1024 x 0.5 is 512.
    EXPECT_EQ(window->Surface().size(), QSize(384, 512));
}

// Save writes over the document's own file at once; Save As onto another file that exists asks first
// and writes nothing on No, and onto the document's own file it asks nothing.
TEST_F(WindowTest, OnlyAnotherExistingFileAsksBeforeItIsOverwritten) {
    const std::string other = QFileInfo(QString::fromStdString(form)).path().toStdString() + "/Other.kwf";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(form), QString::fromStdString(other)));
    // Kept for comparison, since answering No to the conflict must leave this file unchanged to
    // the last byte.
    const std::string untouched = shelltest::ReadAll(other);
    Type(1, "Ada");
    {
        common::DialogScript script;
        window->mnuFileSave_Click();
        EXPECT_EQ(script.asked().size(), 0u);
        EXPECT_FALSE(window->Document()->IsDirty());
    }
    // The save above cleared the changed state, so a new value gives Save As something to write.
    Type(1, "Bea");
    {
        common::DialogScript script;
        // The first answer is the path chosen in the dialog, the second is No to the question
        // about overwriting it.
        script.answer(std::optional<QString>(QString::fromStdString(other))).answer(MsgAnswer::No);
        window->mnuFileSaveAs_Click();
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[1].title, "Potential Conflict");
        EXPECT_EQ(shelltest::ReadAll(other), untouched);
    }
    {
        common::DialogScript script;
        // The path alone is scripted, since the document's own file calls for no question about
        // overwriting.
        script.answer(std::optional<QString>(QString::fromStdString(form)));
        window->mnuFileSaveAs_Click();
        EXPECT_EQ(script.asked().size(), 1u) << "only the Save As dialog";
        EXPECT_FALSE(window->Document()->IsDirty());
    }
}

TEST_F(WindowTest, SavedValuesComeBackThroughTheRecentFileMenu) {
    Type(1, "Ada");
    {
        common::DialogScript script;
        window->mnuFileSave_Click();
        EXPECT_EQ(script.asked().size(), 0u);
    }
    // No script is needed here: the document was just saved, so closing it asks nothing.
    ASSERT_TRUE(window->mnuFileClose_Click());
    ASSERT_TRUE(window->mnuFileMMRU[1]->isVisible());
    EXPECT_EQ(window->mnuFileMMRU[1]->text(), "Intake.kwf");
    window->mnuFileMMRU[1]->trigger();
    ASSERT_TRUE(window->SurfaceLoaded());
    EXPECT_EQ(Text(1).Text(), "Ada");

    // A recent file that has gone shows its box and opens nothing.
    ASSERT_TRUE(window->mnuFileClose_Click());
    QFile::remove(QString::fromStdString(form));
    common::DialogScript script;
    script.answer(MsgAnswer::OK);
    window->mnuFileMMRU_Click(1);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "File Not Found");
    EXPECT_EQ(script.asked()[0].title, "Fillwright Error.");
    // Paging is refused while this flag is set, so a failed opening has to clear it again.
    EXPECT_FALSE(window->PageStillLoading);
}

// Rows count from 0 and pages from 1, so row 1 stands for "Address [2]" and a click on it turns to
// page 2. The number in brackets is the page number.
TEST_F(WindowTest, ThePageTitlePanelListsTitledPagesAndTurnsToThem) {
    ASSERT_EQ(window->flexPageTitles->ListIndex(), 2);
    EXPECT_EQ(window->flexPageTitles->Row(0)->text(), "Personal [1]");
    EXPECT_EQ(window->flexPageTitles->Row(1)->text(), "Address [2]");
    EXPECT_EQ(window->bttnTitleIndex->text(), "<< Retract <<");
    // The menu entry for showing the panel is disabled while the panel is out, and becomes
    // available once the button has retracted it.
    EXPECT_FALSE(window->mnuViewPageTitles->isEnabled());
    QTest::mouseClick(window->flexPageTitles->Row(1), Qt::LeftButton);
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 2);
    window->bttnTitleIndex->click();
    EXPECT_EQ(window->bttnTitleIndex->text(), ">>");
    EXPECT_TRUE(window->mnuViewPageTitles->isEnabled());
}

TEST(TitleIndexScroll, TheRangeFollowsTheRowAreaHeight) {
    // The maximum does not simply rise with the height: 100 gives 100 but 150 gives 50. Nor will
    // one subtraction do for the taller areas: 200 gives 100, which is 100 less, but 350 gives
    // 300, not 250. The pairs pin down both sides of these changes.
    const std::pair<int, int> cases[] = {{80, 80}, {100, 100}, {150, 50}, {200, 100}, {350, 300}, {420, 400}};
    for (auto [percent, maximum] : cases)
        EXPECT_EQ(reader::TitleIndex::ScrollMaximum(percent), maximum) << percent;
}

// Rows added one by one stand where one layout of all of them puts them, also past the point where
// the scroll bar comes and the rows narrow; adding a row leaves every row white.
TEST(TitleIndexRows, RowsAddedOneByOneStandAsOneLayoutPutsThem) {
    reader::TitleIndex index;
    // The small fixed size makes the titles wrap and the rows outgrow the height, so that the
    // scroll bar appears along the way.
    index.resize(150, 120);
    index.show();
    // The second title is empty, but the page count goes up for it too, which is why the next one
    // carries [3].
    const QString titles[] = {"Intake [1]",
                              "",
                              "A title long enough to wrap over more than one line of the panel [3]",
                              "Short [4]",
                              "Another title that needs two lines or more at this width [5]",
                              "Six [6]",
                              "Seven [7]",
                              "Eight [8]"};
    int page = 0;
    for (const QString& title : titles) {
        index.AddNew(title, ++page);
        // Marks a row before the next one is added, so that AddNew has a marked row to turn white
        // again.
        index.SetRow(0);
    }
    // Added outside the loop so that no SetRow follows it. What is checked below is then the state
    // AddNew itself leaves.
    index.AddNew("Last [9]", ++page);
    std::vector<QRect> added;
    for (int i = 0; i < index.ListIndex(); ++i) {
        added.push_back(index.Row(i)->geometry());
        EXPECT_EQ(index.Row(i)->palette().color(QPalette::Window), QColor(Qt::white)) << i;
    }
    // Without the scroll bar the rows would never have become narrower, and the harder half of the
    // test would be missing.
    ASSERT_TRUE(index.VScroll1()->isVisible());
    // Resizing to the size it already has would cause no new layout, so the width goes to 151 and
    // back.
    index.resize(151, 120); // one whole layout at another width, then one at the first
    index.resize(150, 120);
    for (int i = 0; i < index.ListIndex(); ++i)
        EXPECT_EQ(index.Row(i)->geometry(), added[static_cast<std::size_t>(i)]) << i;
}

// Rows added in one pass to a shown list stand, show, scroll and are painted as the same rows added one
// by one, also under a row marked before them.
TEST(TitleIndexRows, RowsAddedTogetherStandAsRowsAddedOneByOne) {
    const std::vector<reader::TitleIndex::Title> titles = {
        {"Intake [1]", 1},
        {"A title long enough to wrap over more than one line of the panel [2]", 2},
        {"Short [3]", 3},
        {"Another title that needs two lines or more at this width [4]", 4},
        {"Five [5]", 5},
        {"Six [6]", 6},
        {"Seven [7]", 7}};
    // Both lists get the same size and the same marked first row, so any difference found later
    // comes from the way the remaining rows were added.
    reader::TitleIndex oneByOne, together;
    for (reader::TitleIndex* index : {&oneByOne, &together}) {
        index->resize(150, 120);
        index->show();
        index->AddNew("Cover [0]", 0);
        index->SetRow(0);
    }
    for (const auto& title : titles)
        oneByOne.AddNew(title.text, title.page);
    together.AddAll(titles);
    // The counts must match before the loop, which uses one index for the rows of both lists.
    ASSERT_EQ(together.ListIndex(), oneByOne.ListIndex());
    for (int i = 0; i < together.ListIndex(); ++i) {
        // Qt does not show a child by itself when it is added to a parent already on screen, so
        // rows added in one pass have to be shown explicitly.
        EXPECT_TRUE(together.Row(i)->isVisible()) << i;
        EXPECT_EQ(together.Row(i)->geometry(), oneByOne.Row(i)->geometry()) << i;
        // Row 0 is the "Cover" row for page 0, so row i belongs to titles[i - 1]: row 1 is "Intake
        // [1]".
        EXPECT_EQ(together.PageOfRow(i), i == 0 ? 0 : titles[static_cast<std::size_t>(i - 1)].page) << i;
        EXPECT_EQ(together.Row(i)->palette().color(QPalette::Window), QColor(Qt::white)) << i;
    }
    EXPECT_TRUE(together.VScroll1()->isVisible());
    EXPECT_EQ(together.VScroll1()->maximum(), oneByOne.VScroll1()->maximum());
}

// A stored page's title is read from the start of its page, inflated only as far as the header's
// end: a header that ends anywhere, also with its end tag across two of the pieces read or past the
// part read at all, gives its whole title.
TEST_F(ShellTest, ThePanelReadsStoredPagesTitlesWhereverTheirHeadersEnd) {
    constexpr std::string_view kEnd = "</PAGE_HEADER>";
    // Offsets at which the end tag is to start. The tag is 14 characters long: from 1020 it
    // reaches 1033 and so lies across 1024, and from 16380 it reaches 16393 and lies across 16384.
    // For 0 the header stays as it is.
    const std::size_t ends[] = {0, 1020, 1024, 1030, 5000, 16380, 20000};
    // Page 1 is the one shown after opening, so the pages with the prepared headers come after it
    // and have their titles read from storage.
    std::vector<std::string> pages = {fixture::PageText(fixture::TextBox(1, "Name", "L", 20, 40, 40, 1))};
    for (std::size_t end : ends) {
        std::string page = fixture::PageText("");
        const std::size_t title = page.find("<PAGE_TITLE>Title");
        // The 17 characters replaced are the opening tag with 12 and "Title" with 5. The new title
        // names the offset, so a failure tells which case it was.
        page.replace(title, 17, "<PAGE_TITLE>Ends at " + std::to_string(end));
        // The header text grows until the end tag starts where the case says.
        const std::size_t at = page.find(kEnd);
        // The filling goes in ahead of the end tag and pushes it back by exactly end - at
        // characters. If the tag already starts at or after the wanted place, nothing is inserted.
        if (end > at)
            page.insert(page.find("</HEADER_TEXT>"), end - at, 'x');
        // Confirms that the tag landed on the offset, since a page that missed it would test a
        // different case from the one its title names.
        ASSERT_TRUE(end <= at || page.find(kEnd) == end);
        pages.push_back(page);
    }
    StartWith(Form(pages));
    ASSERT_TRUE(window->SurfaceLoaded());
    ASSERT_EQ(window->flexPageTitles->ListIndex(), static_cast<int>(pages.size()));
    // Row 0 is the first page, so ends[i] is found in row i + 1 and has page number i + 2: the
    // first one reads "Ends at 0 [2]".
    for (std::size_t i = 0; i < std::size(ends); ++i)
        EXPECT_EQ(window->flexPageTitles->Row(static_cast<int>(i + 1))->text().toStdString(),
                  "Ends at " + std::to_string(ends[i]) + " [" + std::to_string(i + 2) + "]");
}

TEST_F(WindowTest, ThePropertiesListing) {
    reader::ActiveDocument& doc = *window->Document();
    // The values are set directly on the open document and chosen for how the listing renders
    // them: level 4 gives an empty entry, -1 reads as True, the page type loses its leading "1) ",
    // and the second workflow line is moved in by three tabs.
    doc.ProtectionLevel = 4;
    doc.EnforceMandatoryFields = -1;
    doc.DefaultPageType = "1) 8.5'' x 11'' letter";
    doc.WorkflowName = "Intake\r\nSecond";
    const std::string listing = reader::PropertiesListing(doc);
    const char* expected[] = {
        "Author: \t\t\tAuthor\r\n",
        "Default Page Type: \t\t8.5'' x 11'' letter\r\n",
        "Document Protection Level: \t\r\n",
        "Enforce Mandatory Fields \r\n when SAVING this file? \r\n (It always does on Return)\tTrue\r\n",
        "Is the document read-only\r\n upon return transmission?  \tFalse\r\n",
        "Workflow Configuration:  \tIntake\r\n\t\t\tSecond\r\n",
    };
    // Each entry is searched for by itself, so the test fixes the wording and tabs but not the
    // order.
    for (const char* line : expected)
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    EXPECT_NE(listing.find("Full Path:\t\t\t" + doc.PathOfDocument + "Intake.kwf\r\n"), std::string::npos);

    // This has to be set up before the menu call, because the window is modal and the call does
    // not return until it closes. The click on Cancel at the end is what lets the test go on.
    testsupport::WhenModal("frmFormProperties", [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Document properties for Intake.kwf");
        EXPECT_TRUE(testsupport::Child<QPlainTextEdit>(w, "txtProperties")->isReadOnly());
        testsupport::Child<QPushButton>(w, "bttnCancel")->click();
    });
    window->mnuFileProperties_Click();
}

} // namespace

namespace {

TEST_F(WindowTest, AReturnedTestDocumentIsDeletedWithItsCopiesWhenClosed) {
    reader::ActiveDocument& doc = *window->Document();
    const std::string copy = folder.str() + "/copy.kwf";
    shelltest::WriteAll(copy, "saved copy");
    doc.DeleteFormAfterReturn = 1;
    // The list holds paths that each end in "|". The second file does not exist, and that must not
    // stop the copy and the form from being deleted.
    doc.ReturnedSavedTo = copy + "|" + folder.str() + "/gone.kwf|";
    Type(1, "Changed"); // no prompt: the document goes anyway
    // No answers are scripted, as the close is expected to go through without asking.
    common::DialogScript none;
    ASSERT_TRUE(window->FileClosingProcedure());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(copy)));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(form)));
}

TEST_F(WindowTest, AMissingDocumentIsNotFoundAndLeavesTheAddressList) {
    ASSERT_TRUE(window->mnuFileClose_Click());
    const std::string missing = folder.str() + "/missing.kwf";
    // The address is put into the list by hand, so that its removal after the failed opening can
    // be seen; findText returns -1 for a missing entry.
    window->cboAddress->addItem(QString::fromStdString(missing));
    common::DialogScript script;
    script.answer(MsgAnswer::OK).answer(MsgAnswer::OK);
    window->DoConnection(missing);
    // The number of boxes is left open; what counts is that the last one reports the missing
    // document.
    ASSERT_FALSE(script.asked().empty());
    EXPECT_EQ(script.asked().back().text, "Document not Found");
    EXPECT_EQ(window->cboAddress->findText(QString::fromStdString(missing)), -1);
    EXPECT_FALSE(window->SurfaceLoaded());
}

TEST_F(WindowTest, ADeferredAddressClosesTheDocumentFirstAndOnlyWhenItGoes) {
    const std::string other = Form(shelltest::TwoPages(), "Other.kwf");
    Type(1, "Unsaved");
    window->cboAddress->setEditText(QString::fromStdString(other));
    {
        common::DialogScript script;
        script.answer(MsgAnswer::Cancel);
        // The handler goes to the address in the box. After Cancel the old document must still be
        // open, and the address stays there for the second call.
        window->tmrPseudoMain_Timer();
        EXPECT_EQ(window->Document()->NameOfDocument(), "Intake.kwf");
    }
    common::DialogScript script;
    script.answer(MsgAnswer::No);
    window->tmrPseudoMain_Timer();
    ASSERT_TRUE(window->SurfaceLoaded());
    EXPECT_EQ(window->Document()->NameOfDocument(), "Other.kwf");
    // Once the address has been opened the timer must stop, or its next tick would go there again.
    EXPECT_FALSE(window->tmrPseudoMain->isActive());
}

TEST_F(WindowTest, TheSettleTickWaitsForTheAddressAndThenStops) {
    window->cboAddress->setEditText("/some/address.kwf");
    // Opening the form may already have counted some ticks, so the count starts again from 0.
    window->FixTickCount = 0;
    window->tmrFix->start();
    // Nine ticks leave the timer running and the tenth stops it. The handler is called by hand and
    // the event loop does not run in between, so no tick of the timer itself can upset the count.
    for (int tick = 1; tick < 10; ++tick) {
        window->tmrFix_Timer();
        EXPECT_TRUE(window->tmrFix->isActive()) << tick;
        EXPECT_FALSE(window->PageStillLoading);
    }
    window->tmrFix_Timer();
    EXPECT_FALSE(window->tmrFix->isActive());
    // The count goes back to 0, so that the next wait has its full ten ticks again.
    EXPECT_EQ(window->FixTickCount, 0);
    EXPECT_TRUE(window->bttnClose->isEnabled());
}

TEST_F(WindowTest, AShownPageWithoutTitleHidesThePanelItem) {
    ASSERT_TRUE(window->mnuFileClose_Click());
    std::vector<std::string> pages = shelltest::TwoPages();
    const std::size_t at = pages[0].find("<PAGE_TITLE>Personal");
    // The 20 characters are the opening tag and "Personal", so the tag stays and the title becomes
    // empty. The other page is not touched, yet the panel then lists no rows: the page shown
    // decides.
    pages[0].replace(at, 20, "<PAGE_TITLE>");
    window->OpenFile(Form(pages, "Untitled.kwf"));
    ASSERT_TRUE(window->SurfaceLoaded());
    EXPECT_EQ(window->flexPageTitles->ListIndex(), 0);
    EXPECT_FALSE(window->mnuViewPageTitles->isVisible());
}

TEST_F(WindowTest, HelpShowsTheTopicOfTheWindow) {
    window->mnuHelpContents_Click();
    // The help window is found as a child of the main window after the call has returned, so it
    // stays open beside it and does not block.
    auto* help = window->findChild<QDialog*>("frmHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    auto* browser = help->findChild<QTextBrowser*>("brwHelp");
    EXPECT_TRUE(browser->source().toString().endsWith("help/fillwright_main.html"));
}

} // namespace

namespace {

TEST_F(ShellTest, AZoomShowsEveryGridCellInTheFirstCellsSize) {
    std::string grid = fixture::Grid(1);
    // Gives the four cells different sizes, 8.25 for the first and 12 for the others. With equal
    // sizes the test could not tell whose size is shown.
    grid.replace(grid.find("|8.25|8.25|8.25|8.25"), 20, "|8.25|12|12|12");
    reader::frmMain& w = StartWith(Form({fixture::PageText(grid)}));
    w.tmrPage->stop();
    auto* control = dynamic_cast<reader::AXGridBox*>(w.Surface().grd[1]);
    ASSERT_NE(control, nullptr);
    w.mnu150->trigger();
    // Scaled from its own size, a cell of 12 would show 18 at 150 %. The expected 12 in all four
    // shows that the first cell's size is used throughout.
    for (int cell = 1; cell <= 4; ++cell)
        EXPECT_EQ(control->CellGetFontSize(cell), 12.0f) << cell; // 8.25 is 8 at 100 %, 12 at 150 %
    const QSize cellAt150(control->Cell(2).Width, control->Cell(2).Height);
    w.mnu100->trigger();
    EXPECT_EQ(control->Cell(2).Width, 1500);
    // Makes sure that the zoom really changed the cell; otherwise its width at 100 % would prove
    // nothing about coming back.
    EXPECT_NE(QSize(control->Cell(2).Width, control->Cell(2).Height), cellAt150);
}

} // namespace

namespace {

TEST_F(WindowTest, YesWithASaveThatDoesNotHappenKeepsTheDocument) {
    Type(1, "Unsaved");
    QFile::remove(QString::fromStdString(form)); // gone: Yes saves under a new name
    common::DialogScript script;
    // The empty optional stands for a file dialog left without choosing a name.
    script.answer(MsgAnswer::Yes).answer(std::optional<QString>());
    // A save that was asked for but not carried out counts like Cancel: the close is called off
    // and the typed value stays on the page.
    EXPECT_FALSE(window->FileClosingProcedure());
    EXPECT_EQ(script.asked().back().kind, common::DialogKind::SaveFile);
    EXPECT_TRUE(window->SurfaceLoaded());
    EXPECT_EQ(Text(1).Text(), "Unsaved");
}

} // namespace
