// The page store keeps views into the opened body: a page reads the body's bytes until it is given text
// of its own, and the body lasts exactly as long as some page still reads it.
#include "FormFixture.h"

#include "common/crypto/Container.h"
#include "common/crypto/PageCompression.h"

#include <QTest>
#include <map>
#include <memory>

using namespace fixture;
using reader::StoredPage;
using reader::StoredPages;

namespace {

// A body of page blocks as a document holds them, with where each page's bytes start.
struct Body {
    std::vector<std::string> texts, compressed;
    std::vector<std::size_t> starts;
    std::shared_ptr<const std::string> bytes;
    std::string_view whole; // stays valid while any page keeps `bytes` alive

    explicit Body(std::vector<std::string> pageTexts) : texts(std::move(pageTexts)) {
        std::string body = "<QRN_DOCUMENT>";
        for (const std::string& text : texts) {
            compressed.push_back(common::CompressPage(text));
            body += "<PAGE_n>";
            starts.push_back(body.size());
            body += compressed.back() + "</PAGE_n>";
        }
        bytes = std::make_shared<const std::string>(std::move(body));
        whole = *bytes;
    }
    std::string_view View(std::size_t i) const { return whole.substr(starts[i], compressed[i].size()); }
};

std::string TextOf(const StoredPage& page) {
    return common::DecompressPage(page.CompressedText(), page.DecompressedSize);
}

TEST(SharedPageBytes, TheBodyLastsUntilEveryPageHasLetItGo) {
    Body body({"\t<PAGE_HEADER>one", std::string(20'000, 'x') + "two", "", "four", "five"});
    StoredPages store;
    for (std::size_t i = 0; i < body.texts.size(); ++i)
        store.Add(static_cast<int>(i + 1), static_cast<long long>(body.texts[i].size()), {})
            .ShareCompressedText(body.bytes, body.View(i));
    const std::weak_ptr<const std::string> watch = body.bytes;
    body.bytes.reset();
    for (int n = 1; n <= store.Count(); ++n) {
        EXPECT_EQ(store.Item(n).CompressedText().data(), body.View(static_cast<std::size_t>(n - 1)).data())
            << "page " << n << " holds a copy";
        EXPECT_EQ(TextOf(store.Item(n)), body.texts[static_cast<std::size_t>(n - 1)]);
    }

    // Each way a page lets go of the body; it goes only with the last.
    store.Item(1).SetCompressedText(common::CompressPage("changed"));
    store.Item(1).DecompressedSize = 7;
    EXPECT_FALSE(watch.expired());
    store.Item(2).SetTextFrom(store.Item(1)); // a continuation page moving along takes another's text
    EXPECT_FALSE(watch.expired());
    store.Remove(3);
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(TextOf(store.Item(3)), "four");
    store.Item(3).SetCompressedText(common::CompressPage("four"));
    EXPECT_FALSE(watch.expired());
    store.Remove(4);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(TextOf(store.Item(1)), "changed");
    EXPECT_EQ(TextOf(store.Item(2)), "changed");
    EXPECT_EQ(TextOf(store.Item(3)), "four");
}

TEST(SharedPageBytes, APageGivenNewTextReadsItAndItsCopiesKeepTheOld) {
    Body body({"the opened text"});
    StoredPages store;
    StoredPage& page = store.Add(1, 15, {});
    page.ShareCompressedText(body.bytes, body.View(0));
    const StoredPage before = page; // a copy shares, it does not copy the bytes
    EXPECT_EQ(before.CompressedText().data(), body.View(0).data());

    const std::string longer = "a longer text stored after an edit, longer than the opened one";
    page.SetCompressedText(common::CompressPage(longer));
    page.DecompressedSize = static_cast<long long>(longer.size());
    EXPECT_EQ(TextOf(page), longer);
    EXPECT_EQ(TextOf(before), "the opened text");

    StoredPage& moved = store.Add(2, 0, {});
    moved.SetTextFrom(before);
    EXPECT_EQ(moved.Key, 2);
    EXPECT_EQ(TextOf(moved), "the opened text");
}

// Pages written back while the document is open wait as plain text, at most a few of them: storing one
// more compresses the one that waited longest. A waiting page's bytes, once asked for, are those the
// page text compresses to.
TEST(WaitingPages, AtMostAFewWaitAndTheLongestWaitingIsCompressedFirst) {
    struct Step {
        int page;
        std::vector<int> waiting; // after the page is stored
    };
    static_assert(StoredPages::kMaxPlainPages == 3);
    const std::vector<Step> steps = {
        {1, {1}}, {2, {1, 2}}, {3, {1, 2, 3}}, {4, {2, 3, 4}}, {2, {2, 3, 4}}, {5, {2, 4, 5}}, {6, {2, 5, 6}},
    };
    StoredPages store;
    for (int n = 1; n <= 6; ++n)
        store.Add(n, 4, common::CompressPage("none"));
    std::map<int, std::string> texts;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1) + ", page " + std::to_string(step.page));
        texts[step.page] =
            "\t<PAGE_HEADER>" + std::string(1000 + 10 * i, 'a' + static_cast<char>(i)) + "\r\n";
        store.SetPlainText(step.page, texts[step.page]);
        std::vector<int> waiting;
        for (int n = 1; n <= store.Count(); ++n)
            if (store.Item(n).PlainText())
                waiting.push_back(n);
        EXPECT_EQ(waiting, step.waiting);
        for (int n = 1; n <= store.Count(); ++n) {
            const StoredPage& page = store.Item(n);
            const std::string want = texts.count(n) ? texts[n] : "none";
            EXPECT_EQ(page.DecompressedSize, static_cast<long long>(want.size())) << "page " << n;
            if (page.PlainText())
                EXPECT_EQ(*page.PlainText(), want) << "page " << n;
        }
    }
    // Every page, waiting or not, gives the bytes of its text compressed, and waits no more.
    for (int n = 1; n <= store.Count(); ++n) {
        const std::string want = texts.count(n) ? texts[n] : "none";
        EXPECT_EQ(store.Item(n).CompressedText(), common::CompressPage(want)) << "page " << n;
        EXPECT_EQ(store.Item(n).PlainText(), nullptr) << "page " << n;
    }
}

// The other ways of giving a page text end its waiting, and a page copied from a waiting one reads
// the same text; a waiting page taken out of the store leaves room for another.
TEST(WaitingPages, OtherTextEndsTheWaitAndCopiesReadTheWaitingText) {
    StoredPages store;
    for (int n = 1; n <= 5; ++n)
        store.Add(n, 4, common::CompressPage("none"));
    store.SetPlainText(1, "first");
    store.SetPlainText(2, "second");
    store.Item(3).SetTextFrom(store.Item(2));
    ASSERT_NE(store.Item(3).PlainText(), nullptr);
    EXPECT_EQ(*store.Item(3).PlainText(), "second");
    EXPECT_EQ(store.Item(3).DecompressedSize, 6);
    EXPECT_NE(store.Item(2).PlainText(), nullptr) << "copying a page leaves its own text waiting";

    store.Item(1).SetCompressedText(common::CompressPage("stored"));
    store.Item(1).DecompressedSize = 6;
    EXPECT_EQ(store.Item(1).PlainText(), nullptr);
    EXPECT_EQ(TextOf(store.Item(1)), "stored");

    store.Remove(2); // the second page's text waits on in its copy, now page 2
    store.SetPlainText(3, "third");
    store.SetPlainText(4, "fourth");
    EXPECT_NE(store.Item(2).PlainText(), nullptr);
    EXPECT_NE(store.Item(3).PlainText(), nullptr);
    EXPECT_NE(store.Item(4).PlainText(), nullptr);
    for (const auto& [n, want] :
         std::vector<std::pair<int, std::string>>{{1, "stored"}, {2, "second"}, {3, "third"}, {4, "fourth"}})
        EXPECT_EQ(TextOf(store.Item(n)), want) << "page " << n;
}

class OpenedPagesTest : public ReaderTest {
protected:
    // Saves the document as "Filled" in the test's folder and gives the saved file's path.
    std::string SaveFilled(reader::ActiveDocument& doc) {
        doc.PathOfDocument = folder.str() + "/";
        doc.SetNameOfDocument("Filled");
        EXPECT_TRUE(doc.DocumentSave(4));
        return folder.str() + "/Filled.kwf";
    }
};

// The opened pages read the file's own bytes; a page saved after an edit reads its new text, and a save
// writes every page as it stands.
TEST_F(OpenedPagesTest, AnEditedPageIsStoredAgainAndTheOthersStillReadTheBody) {
    const std::vector<std::string> texts = {PageText(TextBox(1, "First", "L", 20, 40, 40, 1)),
                                            PageText(TextBox(1, "Second", "L", 20, 40, 40, 1)),
                                            PageText(TextBox(1, "Third", "L", 20, 40, 40, 1))};
    const std::string path = CompileForm(texts);
    std::string saved;
    {
        reader::ActiveDocument doc(shell, surface);
        ASSERT_TRUE(doc.DocumentSetUp(path));
        ASSERT_EQ(doc.Pages().Count(), 3);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(TextOf(doc.Pages().Item(n)), texts[static_cast<std::size_t>(n - 1)]) << "page " << n;
        EXPECT_TRUE(doc.DocumentText.empty());

        QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText(), "Ada");
        doc.GoToPage(3);
        const std::string first = TextOf(doc.Pages().Item(1));
        EXPECT_NE(first, texts[0]);
        EXPECT_NE(first.find("Ada"), std::string::npos);
        EXPECT_EQ(TextOf(doc.Pages().Item(2)), texts[1]);
        doc.GoToPage(1);
        EXPECT_EQ(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->Text(), "Ada");
        saved = SaveFilled(doc);
    }
    reader::ActiveDocument again(shell, surface);
    ASSERT_TRUE(again.DocumentSetUp(saved));
    EXPECT_NE(TextOf(again.Pages().Item(1)).find("Ada"), std::string::npos);
    EXPECT_EQ(TextOf(again.Pages().Item(2)), texts[1]);
    EXPECT_EQ(TextOf(again.Pages().Item(3)), texts[2]);
}

// Every page filled in and left, more of them than wait uncompressed, is saved with what was typed on
// it, and a page shown again shows it.
TEST_F(OpenedPagesTest, EveryFilledPageIsSavedWhetherItWaitsOrNot) {
    const int count = StoredPages::kMaxPlainPages + 3;
    std::vector<std::string> texts;
    for (int n = 1; n <= count; ++n)
        texts.push_back(PageText(TextBox(1, "F" + std::to_string(n), "L", 20, 40, 40, 1)));
    const std::string path = CompileForm(texts);
    auto typed = [](int n) { return "Typed" + std::to_string(n); };
    std::string saved;
    {
        reader::ActiveDocument doc(shell, surface);
        ASSERT_TRUE(doc.DocumentSetUp(path));
        for (int n = 1; n <= count; ++n) {
            if (n > 1)
                doc.GoToPage(n);
            QTest::keyClicks(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->axText(),
                             QString::fromStdString(typed(n)));
        }
        doc.GoToPage(2);
        EXPECT_EQ(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->Text().toStdString(), typed(2));
        saved = SaveFilled(doc);
    }
    reader::ActiveDocument again(shell, surface);
    ASSERT_TRUE(again.DocumentSetUp(saved));
    for (int n = 1; n <= count; ++n)
        EXPECT_NE(TextOf(again.Pages().Item(n)).find(typed(n)), std::string::npos) << "page " << n;
}

} // namespace
