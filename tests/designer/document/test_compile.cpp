// Compiling the design into a form document.
#include "DocumentFixture.h"

#include "common/crypto/Container.h"
#include "common/crypto/PageCompression.h"

#include <QDir>
#include <QFileInfo>
#include <random>

namespace doctest {
namespace {

using common::MsgAnswer;

// Target 1 of MakeVelmoraForm writes TempFile.kwf to the working folder without asking; target 3
// asks for the place in a Save As dialog. The helpers here serve target 1.
class CompileTest : public DocumentTest {
protected:
    // Compiles to TempFile.kwf and gives back the decrypted body.
    std::string CompileBody() {
        // EXPECT rather than ASSERT, because this function returns a value. After a failed compile
        // it runs on and reports the unreadable container as well.
        EXPECT_TRUE(doc.MakeVelmoraForm(1));
        const std::string file = ReadAll(folder.file("TempFile.kwf"));
        const common::OpenedContainer opened =
            common::OpenContainer(file, common::ContainerKind::Form, common::Keys().FormDocumentKey);
        EXPECT_EQ(opened.status, common::OpenStatus::Opened);
        return opened.body;
    }
    std::string TempFile() { return ReadAll(folder.file("TempFile.kwf")); }
};

TEST_F(CompileTest, AddPagesGoIntoTheFooter) {
    // Three different lengths, so that the size list further down shows which pages it covers.
    const std::vector<std::string> texts = {std::string(812, 'a'), std::string(300, 'b'),
                                            std::string(640, 'c')};
    MakeDocument(texts, {false, true, false});
    doc.SetFooterText("<GROUP>g</GROUP>");
    const std::string body = CompileBody();
    // Builds the expected block from the document's own compressed text, so the comparison does
    // not depend on the exact bytes the compressor yields.
    const auto block = [&](int n) {
        return "\t<PAGE_" + std::to_string(n) + ">" + doc.Pages().Item(n).CompressedText() + "</PAGE_" +
               std::to_string(n) + ">\r\n";
    };
    // Page 2 is the add page: it leaves the run of ordinary pages and stands in the footer ahead
    // of the footer text, but keeps its number. The footer text is followed directly by the
    // closing tag's tab, with no line break put in between.
    const std::string tail = "\t</DOCUMENT_HEADER>\r\n" + block(1) + block(3) + "\t<DOCUMENT_FOOTER>\r\n" +
                             block(2) + "<GROUP>g</GROUP>\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>";
    ASSERT_GE(body.size(), tail.size());
    EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
    // The 39 bytes are 16 for the first line, 20 for the second and 3 for the two tabs and the
    // bracket that open the first header value, line ends included.
    EXPECT_EQ(body.substr(0, 39), "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n\t\t<");
    EXPECT_EQ(common::GetValue("ADD_PAGE_LIST", body), "|False|True|False");
    EXPECT_EQ(common::GetValue("PAGE_SIZES", body), "");
    // The sizes travel encrypted in PAGE_KEY and cover the ordinary pages alone: 812 for page 1
    // and 640 for page 3. The 300 bytes of add page 2 are left out, whereas ADD_PAGE_LIST has an
    // entry for all three.
    EXPECT_EQ(common::DecryptString(common::GetValue("PAGE_KEY", body), common::Keys().PageSizeKey),
              "|812|640");
    EXPECT_EQ(doc.AddPageList(), "|False|True|False");

    const std::vector<common::FormPage> pages = common::ReadFormPages(body, common::Keys().PageSizeKey);
    // The reader returns the ordinary pages first and the footer's add pages after them, so the
    // order here is 1, 3, 2.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].text, texts[0]);
    EXPECT_EQ(pages[1].text, texts[2]);
    EXPECT_TRUE(pages[2].addPage);
    EXPECT_EQ(pages[2].text, texts[1]);
    EXPECT_EQ(common::FooterText(body, common::ContainerKind::Form), "<GROUP>g</GROUP>");
}

TEST_F(CompileTest, EveryPageAnAddPage) {
    MakeDocument({"x", "y"}, {true, true});
    const std::string body = CompileBody();
    // The body is cut at the footer tag before counting, since the two add pages lie behind it and
    // would be found too.
    EXPECT_EQ(common::ReadPageBlocks(body.substr(0, body.find("<DOCUMENT_FOOTER>"))).size(), 0u);
    EXPECT_EQ(common::DecryptString(common::GetValue("PAGE_KEY", body), common::Keys().PageSizeKey), "");
    // An empty size list is still encrypted to something, so the tag has a value even when there
    // is no ordinary page.
    EXPECT_FALSE(common::GetValue("PAGE_KEY", body).empty());
}

TEST_F(CompileTest, MarkerCarriesTheWorkflowName) {
    struct Case {
        std::string workflow, expect;
    };
    // Without a workflow name the marker carries the document's name in lower case, "Order" as
    // "order"; a given name keeps its case. The last case has the greatest length allowed, 43.
    for (const Case& c : {Case{"", "order"}, Case{"Expenses", "Expenses"},
                          Case{std::string(43, 'w'), std::string(43, 'w')}}) {
        MakeDocument({"p"});
        doc.SetWorkflowName(c.workflow);
        ASSERT_TRUE(doc.MakeVelmoraForm(1));
        const std::string file = TempFile();
        // The literal is split because "\x02000" would be read as one long hex escape. With 43
        // letters the name fills bytes 100 to 142 and these four follow at 143 to 146, right up to
        // the three \x07 bytes at 147; a longer name would run into them.
        EXPECT_EQ(file.substr(100, c.expect.size() + 4), c.expect + "\x02"
                                                                    "000");
        EXPECT_EQ(file.substr(147, 3), "\x07\x07\x07");
        // MakeDocument adds page 1 anew in the next round, so this one has to go.
        doc.Pages().Remove(1);
    }
}

TEST_F(CompileTest, LevelThreeUsesThePasswordAndTheMark) {
    MakeDocument({"p"});
    doc.SetProtectionLevel(3);
    doc.SetNewPassword("pw 3");
    ASSERT_TRUE(doc.MakeVelmoraForm(1));
    const std::string file = TempFile();
    // Sixteen bytes: T, \x01, a, \x01, the mark of 11 and a last \x01. The literal is split before
    // the "a" because it is a hex digit and would join the escape.
    EXPECT_EQ(file.substr(22, 16), std::string("T\x01"
                                               "a\x01") +
                                       std::string(common::kProtectionMark) + "\x01");
    // At level 3 the password takes the place of the suite's form key, so that key must fail and
    // the password must open the file.
    EXPECT_EQ(common::OpenContainer(file, common::ContainerKind::Form, common::Keys().FormDocumentKey).status,
              common::OpenStatus::WrongKey);
    EXPECT_EQ(common::OpenContainer(file, common::ContainerKind::Form, "pw 3").status,
              common::OpenStatus::Opened);
}

TEST_F(CompileTest, CompilingLeavesTheDesignUnsaved) {
    MakeDocument({"p"});
    // Set by hand, since assigning text marks nothing. The compile must bring the edit from the
    // page object into the stored page, yet leave the document dirty and write no design file.
    page().dirty = true;
    page().text = "edited";
    doc.SetIsDirty(true);
    ASSERT_TRUE(doc.MakeVelmoraForm(1));
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(DesignPath())));
    EXPECT_EQ(doc.Pages().Item(1).PageText(), "edited");
    EXPECT_EQ(doc.NameOfDocument(), "Order.dsgn");
}

TEST_F(CompileTest, TooLongWorkflowNameStopsBeforeAnyTarget) {
    MakeDocument({"p"});
    // One letter over the limit of 43. The check has to come before the target is chosen: the one
    // dialog asked is the error box, and no folder is remembered.
    doc.SetWorkflowName(std::string(44, 'w'));
    dialogs.answer(MsgAnswer::OK);
    EXPECT_FALSE(doc.MakeVelmoraForm(3));
    EXPECT_EQ(dialogs.asked().size(), 1u) << "no Save As dialog";
    EXPECT_EQ(dialogs.asked().back().title, "Error in MakeVelmoraForm");
    EXPECT_TRUE(dialogs.asked().back().text.contains("43"));
    EXPECT_FALSE(doc.IsDirty());
    EXPECT_TRUE(common::ReadIniValue("GENERAL", "LAST_KWF_DIRECTORY").empty());
}

TEST_F(CompileTest, SaveAsDialogAndOverwrite) {
    MakeDocument({"p"});
    const std::string target = folder.str() + "/out/Order.kwf";
    QDir(folder.path()).mkdir("out");
    WriteAll(QString::fromStdString(target), "old form");

    // Cancel: nothing written, nothing remembered.
    dialogs.answer(std::optional<QString>());
    EXPECT_FALSE(doc.MakeVelmoraForm(3));
    const common::DialogRequest& dialog = dialogs.asked().back();
    EXPECT_EQ(dialog.title, "Save As");
    // With no folder remembered yet, the dialog proposes the document's name with .kwf in the
    // folder that here is both the document's and the working one.
    EXPECT_EQ(dialog.value, QString::fromStdString(folder.str() + "/Order.kwf"));
    EXPECT_EQ(dialog.extra, "Velmora Veruz (*.kwf)");
    EXPECT_TRUE(common::ReadIniValue("GENERAL", "LAST_KWF_DIRECTORY").empty());

    // No to the overwrite question: the folder is remembered, the file untouched.
    dialogs.answer(std::optional<QString>(QString::fromStdString(target))).answer(MsgAnswer::No);
    EXPECT_FALSE(doc.MakeVelmoraForm(3));
    EXPECT_EQ(dialogs.asked().back().title, "Potential Conflict");
    EXPECT_EQ(ReadAll(QString::fromStdString(target)), "old form");
    EXPECT_EQ(common::ReadIniValue("GENERAL", "LAST_KWF_DIRECTORY"), folder.str() + "/out/");

    // A write that fails after Yes keeps the old form document whole.
    dialogs.answer(std::optional<QString>(QString::fromStdString(target)))
        .answer(MsgAnswer::Yes)
        .answer(MsgAnswer::OK);
    {
        // The marker alone reaches byte 149, so a limit of 100 is certain to stop the write. The
        // braces lift the limit before the next compile, which has to succeed on the same target.
        FileSizeLimit limit(100);
        EXPECT_FALSE(doc.MakeVelmoraForm(3));
    }
    EXPECT_EQ(dialogs.asked().back().title, "Error in MakeVelmoraForm");
    EXPECT_EQ(ReadAll(QString::fromStdString(target)), "old form");

    dialogs.answer(std::optional<QString>(QString::fromStdString(target))).answer(MsgAnswer::Yes);
    EXPECT_TRUE(doc.MakeVelmoraForm(3));
    EXPECT_TRUE(common::IsFormDocument(ReadAll(QString::fromStdString(target))));
}

TEST_F(CompileTest, RememberedDesignerFolderGivesWayToDocuments) {
    // Working folder .../VelmoraVeruz/designer/, with a Documents folder beside it.
    QDir(folder.path()).mkpath("VelmoraVeruz/designer");
    QDir(folder.path()).mkpath("VelmoraVeruz/Documents");
    common::SetWorkingFolder(folder.str() + "/VelmoraVeruz/designer/");
    MakeDocument({"p"});
    // A remembered folder inside a designer folder and an empty entry both lead to the Documents
    // folder beside the working folder.
    for (const std::string& remembered : {std::string("/opt/veruz/designer/out/"), std::string("")}) {
        common::WriteIniValue("GENERAL", "LAST_KWF_DIRECTORY", remembered);
        // An empty answer cancels the dialog. Its proposed path is what counts here, so the result
        // of the compile is not looked at.
        dialogs.answer(std::optional<QString>());
        doc.MakeVelmoraForm(3);
        EXPECT_EQ(dialogs.asked().back().value,
                  QString::fromStdString(folder.str() + "/VelmoraVeruz/Documents/Order.kwf"));
    }
}

std::vector<std::string> LargePages(int count, std::size_t total) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 gen(7);
    std::vector<std::string> pages;
    for (int p = 0; p < count; ++p) {
        std::string text = "\t<PAGE_HEADER>\r\n\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n";
        // For 5,000,000 bytes in 50 pages this fills each page up to at least 100,000; the last
        // text box may carry it a little beyond.
        while (text.size() < total / static_cast<std::size_t>(count)) {
            text += "\t\t<TextBox_" + std::to_string(gen() % 1000) + "><Left>" + std::to_string(gen() % 800) +
                    "</Left><Text>";
            // Forty bytes of any value, zero bytes and angle brackets included, so the page text
            // cannot pass for clean markup or for a C string.
            for (int i = 0; i < 40; ++i)
                text += static_cast<char>(gen() & 0xFF);
            text += "</Text></TextBox>\r\n";
        }
        pages.push_back(std::move(text));
    }
    return pages;
}

TEST_F(CompileTest, FiftyPagesSurviveSaveOpenCompileAndTheCommonReader) {
    const std::vector<std::string> texts = LargePages(50, 5'000'000);
    std::vector<bool> add(50, false);
    // Indexes count from 0, so these are pages 10 and 31.
    add[9] = add[30] = true;
    MakeDocument(texts, add);
    ASSERT_TRUE(doc.DocumentSave(2));

    // A second document with its own window does the compiling, so the form is made from what the
    // design file gave back and not from the pages still in memory.
    FakeWindow otherWindow;
    designer::ActiveDocument opened{
        otherWindow, [](designer::ActiveDocument& d) { return std::make_unique<FakePage>(d); }};
    ASSERT_TRUE(opened.DocumentSetUp(DesignPath(), 1));
    ASSERT_EQ(opened.Pages().Count(), 50);
    ASSERT_TRUE(opened.MakeVelmoraForm(1));

    const std::string file = TempFile();
    const common::OpenedContainer container =
        common::OpenContainer(file, common::ContainerKind::Form, common::Keys().FormDocumentKey);
    ASSERT_EQ(container.status, common::OpenStatus::Opened);
    const std::vector<common::FormPage> pages =
        common::ReadFormPages(container.body, common::Keys().PageSizeKey);
    ASSERT_EQ(pages.size(), 50u);
    // One slot more than there are pages, so a page number serves as the index and slot 0 stays
    // unused.
    std::vector<bool> seen(51, false);
    for (const common::FormPage& p : pages) {
        // Must stop the test, as the number is an index below. With 50 pages read, all in range
        // and none seen twice, no page can be missing.
        ASSERT_TRUE(p.number >= 1 && p.number <= 50);
        EXPECT_FALSE(seen[static_cast<std::size_t>(p.number)]);
        seen[static_cast<std::size_t>(p.number)] = true;
        EXPECT_EQ(p.addPage, add[static_cast<std::size_t>(p.number - 1)]) << p.number;
        // EXPECT_TRUE on a comparison keeps a mismatch from printing two binary texts of some
        // 100,000 bytes.
        EXPECT_TRUE(p.text == texts[static_cast<std::size_t>(p.number - 1)])
            << "page " << p.number << " differs";
    }
}

} // namespace
} // namespace doctest
