// Page insertion, deletion, clearing and the add-page list.
#include "DocumentFixture.h"

#include "designer/document/BlankPage.h"
#include "designer/document/StoredPages.h"

#include "common/crypto/PageCompression.h"

#include <memory>

namespace doctest {
namespace {

// Leaves out the fourth argument of BlankPageText, so the expected text has no IS_ADD_PAGE entry;
// a page inserted in the middle has one and is compared with the four-argument call instead.
std::string Page(long w, long h, long color) {
    return designer::BlankPageText(w, h, color);
}

TEST_F(DocumentTest, BlankPageTextIsExact) {
    EXPECT_EQ(designer::BlankPageText(816, 1056, 255),
              "\t<PAGE_HEADER>\r\n\t\t<WIDTH>816</WIDTH>\r\n\t\t<HEIGHT>1056</"
              "HEIGHT>\r\n\t\t<BACK_COLOR>255</BACK_COLOR>\r\n"
              "\t\t<BACK_IMAGE></BACK_IMAGE>\r\n\t\t<HEADER_TEXT></HEADER_TEXT>\r\n\t</"
              "PAGE_HEADER>\r\n\t<CONTROLS>\r\n"
              "\t</CONTROLS>\r\n\t<PAGE_FOOTER>\r\n\t</PAGE_FOOTER>\r\n");
    // Passing the flag at all adds the entry between BACK_IMAGE and HEADER_TEXT: true is written
    // as -1 and false as 0, and only leaving the argument out drops the entry.
    const std::string middle = designer::BlankPageText(816, 1056, designer::kWhite, true);
    EXPECT_NE(
        middle.find("<BACK_IMAGE></BACK_IMAGE>\r\n\t\t<IS_ADD_PAGE>-1</IS_ADD_PAGE>\r\n\t\t<HEADER_TEXT>"),
        std::string::npos);
    EXPECT_NE(designer::BlankPageText(1, 1, 1, false).find("<IS_ADD_PAGE>0</IS_ADD_PAGE>"),
              std::string::npos);
}

TEST_F(DocumentTest, FirstPageOfANewDocumentUsesTheDefaults) {
    doc.SetDefaultPageWidth(640);
    doc.SetDefaultPageHeight(480);
    doc.SetNameOfDocument("New");
    doc.InsertNewPage();
    ASSERT_EQ(doc.Pages().Count(), 1);
    EXPECT_EQ(doc.CurrentPageNumber(), 1);
    EXPECT_EQ(doc.Pages().Item(1).PageText(), Page(640, 480, designer::kWhite));
    EXPECT_EQ(doc.Pages().Item(1).PageKey(), 1);
    EXPECT_EQ(page().retrievedPage, 1);
    EXPECT_EQ(window.caption, "New.dsgn -- Page 1");
}

// The shown page 2 is also the last, so the new page goes to the end as page 3. It takes 700 by
// 500 and colour 65280 from page 2, not the 800 by 600 of page 1, and its text carries no
// IS_ADD_PAGE entry.
TEST_F(DocumentTest, AppendingCopiesTheShownPagesLook) {
    MakeDocument({Page(800, 600, 255), Page(700, 500, 65280)});
    doc.GoToPage(2);
    doc.InsertNewPage();
    ASSERT_EQ(doc.Pages().Count(), 3);
    EXPECT_EQ(doc.CurrentPageNumber(), 3);
    EXPECT_EQ(doc.Pages().Item(3).PageText(), Page(700, 500, 65280));
    EXPECT_EQ(window.pageLabel, "3 of 3");
}

TEST_F(DocumentTest, InsertingInTheMiddleMovesTheFollowingPages) {
    MakeDocument({"p1", "p2", "p3", "p4"}, {false, true, false, true});
    doc.GoToPage(2);
    doc.InsertNewPage();
    ASSERT_EQ(doc.Pages().Count(), 5);
    // The new page lands after the shown page 2, so the old pages 3 and 4 become 4 and 5 and take
    // their flags along: false, true, false, true turns into false, true, true, false, true. The
    // third value is the new page's own and matches the entry in its text.
    const std::vector<std::string> texts = {
        "p1", "p2", designer::BlankPageText(816, 1056, designer::kWhite, true), "p3", "p4"};
    const std::vector<bool> flags = {false, true, true, false, true};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(doc.Pages().Item(i).PageText(), texts[static_cast<std::size_t>(i - 1)]) << i;
        EXPECT_EQ(doc.Pages().Item(i).IsAddPage(), flags[static_cast<std::size_t>(i - 1)]) << i;
    }
    EXPECT_EQ(doc.Pages().Item(5).PageKey(), 5);
    EXPECT_EQ(doc.CurrentPageNumber(), 3);
    EXPECT_TRUE(page().IsDirty());
    EXPECT_TRUE(doc.IsDirty());
}

// Deleting page 3 of 5 moves p4 up into place 3, which stays shown; deleting page 5 leaves no
// follower, so the view falls back to page 4, which is again p4.
TEST_F(DocumentTest, DeletingShowsThePageThatTakesItsPlace) {
    struct Case {
        int shown, expectShown;
        std::string expectText;
    };
    for (const Case& c : {Case{3, 3, "p4"}, Case{5, 4, "p4"}}) {
        // A case needs five untouched pages, so it builds its own document instead of using the
        // fixture's. The factory makes a FakePage, which the static_cast further down relies on.
        designer::ActiveDocument d{window,
                                   [](designer::ActiveDocument& x) { return std::make_unique<FakePage>(x); }};
        for (int k = 1; k <= 5; ++k)
            d.Pages().Add(k, 0, {}).StorePageText("p" + std::to_string(k));
        d.SetNameOfDocument("Order");
        d.GoToPage(c.shown);
        d.DeleteCurrentPage();
        EXPECT_EQ(d.Pages().Count(), 4);
        EXPECT_EQ(d.CurrentPageNumber(), c.expectShown);
        EXPECT_EQ(static_cast<FakePage&>(d.Page()).text, c.expectText);
        EXPECT_EQ(window.pageLabel, QString::number(c.expectShown) + " of 4");
        EXPECT_TRUE(d.IsDirty());
    }
}

TEST_F(DocumentTest, TheOnlyPageIsClearedOnlyOnYes) {
    for (const auto answer : {common::MsgAnswer::No, common::MsgAnswer::Yes}) {
        designer::ActiveDocument d{window,
                                   [](designer::ActiveDocument& x) { return std::make_unique<FakePage>(x); }};
        d.Pages().Add(1, 0, {}).StorePageText("only");
        d.GoToPage(1);
        // The answer has to be in place before the call, because DeleteCurrentPage asks its
        // question while it runs.
        dialogs.answer(answer);
        d.DeleteCurrentPage();
        const common::DialogRequest& asked = dialogs.asked().back();
        EXPECT_EQ(asked.title, "Can't delete the only page of a single page document.");
        EXPECT_EQ(asked.text,
                  "When the document only has one page, the most that you can do is clear the page. "
                  "Would you like to do that?");
        EXPECT_EQ(asked.buttons, common::MsgButtons::YesNo);
        EXPECT_EQ(d.Pages().Count(), 1);
        // Expected after No as well as after Yes; the answers differ here only in whether the page
        // was cleared.
        EXPECT_TRUE(d.IsDirty());
        EXPECT_EQ(static_cast<FakePage&>(d.Page()).cleared, answer == common::MsgAnswer::Yes);
    }
}

TEST_F(DocumentTest, AddPageListSetsOnlyTheFlagsItNames) {
    struct Case {
        std::string list;
        std::vector<bool> expect;
    };
    // Entry n belongs to page n, and the flags start as false, true, true. In the last case -1
    // sets page 1, "maybe" leaves page 2 true and 0 clears page 3.
    const std::vector<Case> cases = {
        {"|True|False", {true, false, true}}, // page 3 keeps its flag
        {"", {false, true, true}},            // no "|": nothing changes
        {"|-1|maybe|0", {true, true, false}}, // an unreadable entry is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        designer::ActiveDocument d{window,
                                   [](designer::ActiveDocument& x) { return std::make_unique<FakePage>(x); }};
        for (int k = 1; k <= 3; ++k)
            d.Pages().Add(k, 0, {}).SetIsAddPage(k != 1);
        d.SetAddPageList(c.list);
        d.ApplyAddPageList();
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(d.Pages().Item(k).IsAddPage(), c.expect[static_cast<std::size_t>(k - 1)]) << k;
    }
}

// Pages read from an opened body keep views into it: the body lives on in the pages alone and goes
// with the last page that lets go of it, each page's bytes staying right through.
TEST(SharedPageBytes, TheBodyLastsUntilEveryPageHasLetItGo) {
    const std::vector<std::string> texts = {"\t<PAGE_HEADER>one", std::string(20'000, 'x') + "two", "",
                                            "four"};
    std::vector<std::string> compressed;
    auto body = std::make_shared<std::string>("<QRN_DOCUMENT>");
    std::vector<std::size_t> starts;
    for (const std::string& text : texts) {
        compressed.push_back(common::CompressPage(text));
        *body += "<PAGE_n>";
        // Taken between the opening tag and the compressed bytes, so it marks where those bytes
        // begin. An offset stays right while the string grows; a view taken now could dangle after
        // a reallocation.
        starts.push_back(body->size());
        *body += compressed.back();
        *body += "</PAGE_n>";
    }
    designer::StoredPages store;
    // Watches the body without keeping it alive, so expired() turns true once the last page lets
    // go.
    std::weak_ptr<const std::string> watch;
    {
        // Moving empties body, and shared ends with this block, after which only the pages own the
        // text.
        const std::shared_ptr<const std::string> shared = std::move(body);
        watch = shared;
        for (std::size_t i = 0; i < texts.size(); ++i)
            store.Add(static_cast<int>(i + 1), static_cast<long>(texts[i].size()), {})
                .ShareCompressedText(shared,
                                     std::string_view(*shared).substr(starts[i], compressed[i].size()));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store.Item(static_cast<int>(i + 1)).PageText(), texts[i]);

    // Each way a page comes to hold bytes of its own; the body goes only with the last.
    const std::string& own = store.Item(1).CompressedText();
    EXPECT_EQ(own, compressed[0]);
    // Page 1 has its own copy now, while later pages still share the body.
    EXPECT_FALSE(watch.expired());
    store.Item(2).SetCompressedText(common::CompressPage("changed"));
    // The size goes with the bytes: "changed" has 7 characters, while the text replaced had
    // 20,003.
    store.Item(2).SetDecompressedSize(7);
    EXPECT_FALSE(watch.expired());
    // Removing the empty page 3 moves the fourth page into its place, so Item(3) is compared with
    // texts[3] from here on. It is the last page sharing the body until CompressedText is asked of
    // it.
    store.Remove(3);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(store.Item(3).PageText(), texts[3]);
    EXPECT_EQ(store.Item(3).CompressedText(), compressed[3]);
    EXPECT_TRUE(watch.expired());

    EXPECT_EQ(own, compressed[0]); // the copy handed out earlier stays
    EXPECT_EQ(store.Item(1).PageText(), texts[0]);
    EXPECT_EQ(store.Item(2).PageText(), "changed");
    EXPECT_EQ(store.Item(3).PageText(), texts[3]);
}

// A page whose text is stored again (a page switch after an edit) reads the new text, not the bytes
// it shared with the opened body, and lets the body go.
TEST(SharedPageBytes, APageStoredAgainReadsItsNewText) {
    const std::string compressed = common::CompressPage("the opened text");
    auto body = std::make_shared<std::string>("<PAGE_1>" + compressed + "</PAGE_1>");
    std::weak_ptr<const std::string> watch = body;
    designer::StoredPages store;
    // The view skips the 8 characters of "<PAGE_1>"; 15 is the length of "the opened text".
    store.Add(1, 15, {}).ShareCompressedText(body, std::string_view(*body).substr(8, compressed.size()));
    // Without this the test's own pointer would keep the body alive and watch could not expire.
    body.reset();
    // The new text has 34 characters, so a size kept from the opened page, 15, would not fit it.
    store.Item(1).StorePageText("a longer text stored after an edit");
    EXPECT_EQ(store.Item(1).PageText(), "a longer text stored after an edit");
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace doctest
