// The document object's properties, its page display and closing.
#include "DocumentFixture.h"

namespace doctest {
namespace {

// Sets properties on the fixture's document and checks the stored value, the fields of the window
// it reports to, or both. The page tests start from MakeDocument, which supplies the pages and a
// document called Order.dsgn. The closing test separates what is cleared from what stays, and the
// last test works on the page store alone, without document or window.
TEST_F(DocumentTest, NameOfDocumentAlwaysEndsUpWithDsgn) {
    // The name is expected to be cut at its first dot before .dsgn is added, so Budget.old.txt
    // gives Budget.dsgn. A name that already holds lower-case .dsgn is left whole, even when more
    // text follows it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Budget", "Budget.dsgn"},      {"Budget.old.txt", "Budget.dsgn"},
        {"Budget.DSGN", "Budget.dsgn"}, {"Budget.dsgn.old", "Budget.dsgn.old"},
        {"Budget.dsgn", "Budget.dsgn"},
    };
    for (const auto& [given, stored] : cases) {
        doc.SetNameOfDocument(given);
        EXPECT_EQ(doc.NameOfDocument(), stored) << given;
        EXPECT_EQ(window.fileNameLabel, QString::fromStdString(stored));
    }
}

TEST_F(DocumentTest, ReturnFTPDirectoryIsNormalised) {
    // Blank input has to stay empty instead of turning into a lone backslash. Other values lose
    // their outer blanks, get backslashes for slashes and end up with one backslash at each end.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"   ", ""},  {"veruz/in", "\\veruz\\in\\"}, {"/veruz/", "\\veruz\\"},
        {"\\", "\\"}, {" a\\b ", "\\a\\b\\"},
    };
    for (const auto& [given, stored] : cases) {
        doc.SetReturnFTPDirectory(given);
        EXPECT_EQ(doc.ReturnFTPDirectory(), stored) << given;
    }
}

TEST_F(DocumentTest, PageNumberDrivesCaptionLabelAndList) {
    MakeDocument({"one", "two", "three"});
    doc.SetCurrentPageNumber(2);
    EXPECT_EQ(window.caption, "Order.dsgn -- Page 2");
    EXPECT_EQ(window.pageLabel, "2 of 3");
    EXPECT_EQ(window.pageListCount, 3);
    EXPECT_EQ(window.pageListText, "2");
    // A page being appended is one above the count.
    doc.SetCurrentPageNumber(4);
    EXPECT_EQ(window.pageLabel, "4 of 4");
    // The list still counts the three stored pages, while the label's total rises with the current
    // number, so it does not read "4 of 3".
    EXPECT_EQ(window.pageListCount, 3);
    EXPECT_EQ(window.pageListText, "4");
}

TEST_F(DocumentTest, DirtyPageIsStoredUnderTheOldNumberFirst) {
    MakeDocument({"one", "two"});
    page().text = "one, edited";
    // The flag marks the edit for storing. It has to land under number 1 before the current number
    // becomes 2, or it would overwrite the second page.
    page().dirty = true;
    doc.GoToPage(2);
    EXPECT_EQ(doc.Pages().Item(1).PageText(), "one, edited");
    EXPECT_EQ(doc.Pages().Item(2).PageText(), "two");
    EXPECT_EQ(page().text, "two");
    EXPECT_EQ(doc.CurrentPageNumber(), 2);
}

TEST_F(DocumentTest, FlagsReachTheWindow) {
    doc.SetPageStillLoading(true);
    EXPECT_FALSE(window.buttonsEnabled);
    doc.SetPageStillLoading(false);
    EXPECT_TRUE(window.buttonsEnabled);
    doc.SetSuspendMoves(true);
    EXPECT_TRUE(window.lockChecked);
    doc.SetIsDirty(true);
    EXPECT_TRUE(window.documentDirty);
}

TEST_F(DocumentTest, CloseResetsTextsAndKeepsNumbers) {
    MakeDocument({"one"});
    // Starts above zero, so the zero found after closing must have been set by the close.
    window.backupInterval = 60000;
    doc.SetAuthor("Ann");
    doc.SetFooterText("<G/>");
    doc.SetAddPageList("|False");
    doc.SetProtectionLevel(2);
    doc.CloseDocument();
    EXPECT_EQ(window.caption, "Velmora Veruz Design Module -- Tarvelle");
    EXPECT_EQ(window.backupInterval, 0);
    EXPECT_EQ(window.pageListCount, 0);
    EXPECT_TRUE(window.fileNameLabel.isEmpty());
    EXPECT_EQ(window.unloaded, 1);
    EXPECT_EQ(window.released, 1);
    EXPECT_FALSE(doc.HasPage());
    EXPECT_EQ(doc.Pages().Count(), 0);
    EXPECT_TRUE(doc.Author().empty());
    EXPECT_TRUE(doc.NameOfDocument().empty());
    // These three survive the close, so reusing the object carries them over unless they are set
    // again.
    EXPECT_EQ(doc.FooterText(), "<G/>");
    EXPECT_EQ(doc.AddPageList(), "|False");
    EXPECT_EQ(doc.ProtectionLevel(), 2);
}

TEST(StoredPagesTest, PositionsAndKeys) {
    designer::StoredPages store;
    for (int k = 1; k <= 3; ++k)
        store.Add(k, 0, {});
    // Positions run from 1 to Count(), so both neighbours of that range throw.
    EXPECT_THROW(store.Item(0), std::out_of_range);
    EXPECT_THROW(store.Item(4), std::out_of_range);
    store.Remove(2);
    ASSERT_EQ(store.Count(), 2);
    // Removing closes the gap: the page with key 3 is now at position 2. Remove(3) then throws
    // because it goes by position, not by key.
    EXPECT_EQ(store.Item(2).PageKey(), 3);
    EXPECT_THROW(store.Remove(3), std::out_of_range);
}

} // namespace
} // namespace doctest
