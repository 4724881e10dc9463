// Page insertion, deletion, clearing and the add-page list.
#include "DocumentFixture.h"

#include "designer/document/BlankPage.h"

namespace doctest {
namespace {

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

TEST_F(DocumentTest, DeletingShowsThePageThatTakesItsPlace) {
    struct Case {
        int shown, expectShown;
        std::string expectText;
    };
    for (const Case& c : {Case{3, 3, "p4"}, Case{5, 4, "p4"}}) {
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
        dialogs.answer(answer);
        d.DeleteCurrentPage();
        const common::DialogRequest& asked = dialogs.asked().back();
        EXPECT_EQ(asked.title, "Can't delete the only page of a single page document.");
        EXPECT_EQ(asked.text,
                  "When the document only has one page, the most that you can do is clear the page. "
                  "Would you like to do that?");
        EXPECT_EQ(asked.buttons, common::MsgButtons::YesNo);
        EXPECT_EQ(d.Pages().Count(), 1);
        EXPECT_TRUE(d.IsDirty());
        EXPECT_EQ(static_cast<FakePage&>(d.Page()).cleared, answer == common::MsgAnswer::Yes);
    }
}

TEST_F(DocumentTest, AddPageListSetsOnlyTheFlagsItNames) {
    struct Case {
        std::string list;
        std::vector<bool> expect;
    };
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

} // namespace
} // namespace doctest
