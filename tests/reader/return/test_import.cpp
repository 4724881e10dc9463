// Filling the shown page from another form document, from another page of the open document and from
// a web service's reply: documents compiled in the test, opened in the reader, filled through the
// import, and the page's controls read back.
#include "reader/return/modImport.h"

#include "tests/processor/SavedForms.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <fstream>
#include <gtest/gtest.h>

using reader::ActiveDocument;
using reader::ImportLists;
using reader::modImport;
using reader::StoredPage;
using reader::CollectPageText;
using reader::DefuseTagStarts;
using fixture::CheckBox;
using fixture::DropDown;
using fixture::PageText;
using fixture::TextBox;

namespace {

// The block with one tag's value replaced ("<Text></Text>" -> "<Text>CA:=California</Text>").
std::string With(std::string block, const std::string& tag, const std::string& from, const std::string& to) {
    // The tag must hold exactly the text in from, and only its first occurrence is replaced. When
    // the pair is absent the expectation fails but the block comes back unchanged, so the calling
    // test runs on with the original value.
    const std::string old = "<" + tag + ">" + from + "</" + tag + ">";
    const auto at = block.find(old);
    EXPECT_NE(at, std::string::npos) << old;
    if (at != std::string::npos)
        block.replace(at, old.size(), "<" + tag + ">" + to + "</" + tag + ">");
    return block;
}

// The inner call renames the field that DropDown writes as Colour, the outer one fills the empty
// Text tag. A stored choice is written as a pair, code and label, such as CA:=California.
std::string DropDownNamed(int n, const std::string& field, const std::string& text = "") {
    return With(With(DropDown(n, "CA:=California|NY:=New York|"), "FieldName", "Colour", field), "Text", "", text);
}

// QFile::copy refuses to overwrite an existing file, so an earlier copy is removed first. Removing
// a file that is not there does no harm, and its result is ignored.
bool CopyTo(const std::string& from, const std::string& to) {
    QFile::remove(QString::fromStdString(to));
    return QFile::copy(QString::fromStdString(from), QString::fromStdString(to));
}

// The item is used unchecked, so n must be a text box that the opened page really holds.
QString TextOf(ActiveDocument& doc, int n) {
    return doc.Page().PageControls().TextBoxes().Item(n)->vbControl->Text();
}

// Compares the whole text of each dialog shown so far, so part of a message does not count as a
// match.
bool Asked(const common::DialogScript& script, const QString& text) {
    for (const auto& r : script.asked())
        if (r.text == text)
            return true;
    return false;
}

// Holds the open document that receives the values. As a member of the derived fixture it is
// destroyed before the base class's members, which matters because it works on the shell it was
// given. A test that passes its own local shell has to drop the document itself.
struct Import : fixture::ReaderTest {
    std::unique_ptr<ActiveDocument> doc;

    // A two-page document to import from: page 1 holds the values a later page repeats, so the first
    // page's value must win.
    std::string CompileSource(int level = 1, const std::string& password = {}) {
        // The values are chosen to meet different paths of the import: a plain field, a box
        // without a field name, a drop-down whose stored pair differs from the label it shows, and
        // a check box turned from 0 to -1, the stored form of checked.
        const std::string page1 = PageText(TextBox(1, "Name", "L", 30, 40, 40, 1, "Ada") +
                                           TextBox(2, "", "L", 0, 40, 70, 2, "loose") +
                                           DropDownNamed(1, "Colour", "CA:=California") +
                                           With(CheckBox(1, "Agree", "", 40), "Value", "0", "-1"));
        // Name repeats with another value, while Later stands on this page alone. Together they
        // show that page 2 is read and yet does not replace what page 1 gave.
        const std::string page2 = PageText(TextBox(1, "Name", "L", 30, 40, 40, 1, "Bob") +
                                           TextBox(2, "Later", "L", 30, 40, 70, 2, "from page 2"));
        return fixture::CompileForm({page1, page2}, "Intake", level, password);
    }

    // The page the values go into; opened from its own compiled copy so the source can take TempFile.kwf.
    void OpenTarget(const std::vector<std::string>& pages, reader::DocumentShell* with = nullptr) {
        const std::string target = folder.str() + "/Target.kwf";
        ASSERT_TRUE(CopyTo(fixture::CompileForm(pages), target));
        // The old document goes first. Assigning the new one directly would construct it while the
        // old one still existed, with two documents on the same shell and surface.
        doc.reset();
        doc = std::make_unique<ActiveDocument>(with ? *with : shell, surface);
        ASSERT_TRUE(doc->DocumentSetUp(target));
        // Cleared after the set-up, so that a dirty mark seen later comes from what the test did
        // and not from opening the document.
        doc->SetIsDirty(false);
    }

    std::string PageTextOf(int page) {
        // A page is kept compressed, with its plain length beside it. Decompression takes both, so
        // code that replaces a page's text must replace DecompressedSize too.
        const StoredPage& p = doc->Pages().Item(page);
        return common::DecompressPage(p.CompressedText(), p.DecompressedSize);
    }
};

TEST_F(Import, AnotherDocumentFillsMatchingFieldsAndTheFirstPageWins) {
    ASSERT_TRUE(CopyTo(CompileSource(), folder.str() + "/Old.kwf"));
    // The source's Name stands in row 0. Giving this box row 1 makes the row the only part of the
    // key that differs from the first box, so a lookup that ignored rows would write Ada here.
    const std::string rowOne =
        With(TextBox(5, "Name", "L", 30, 300, 40, 5, "row one"), "RowNumber", "0", "1");
    // NAME and colour differ from the source only in case. Page1TextBox_2 is spelled as the key
    // which the import makes for an unnamed box: its page, its kind and its number.
    OpenTarget({PageText(TextBox(1, "NAME", "L", 30, 40, 40, 1) + TextBox(2, "Page1TextBox_2", "L", 30, 40, 70, 2) +
                         TextBox(3, "Later", "L", 30, 40, 100, 3) +
                         TextBox(4, "Absent", "L", 30, 40, 130, 4, "keep") + rowOne + DropDownNamed(1, "colour") +
                         CheckBox(1, "Agree", "", 40))});

    modImport import(*doc);
    // Extraction only fills the import's lists; the page changes in the separate fill that
    // follows. The flag true confines the path to the permitted folders, as for a button.
    ASSERT_TRUE(import.ExtractFormData("[SysPath]\\Old.kwf", true));
    import.FillPageFromImport();

    EXPECT_EQ(TextOf(*doc, 1), "Ada");         // case of field and table ignored; page 2's "Bob" loses
    EXPECT_EQ(TextOf(*doc, 2), "loose");       // a blank-named box is known by page and number
    EXPECT_EQ(TextOf(*doc, 3), "from page 2"); // later pages count too
    EXPECT_EQ(TextOf(*doc, 4), "keep");        // no entry: left alone
    EXPECT_EQ(TextOf(*doc, 5), "row one");     // same field in another row
    auto& controls = doc->Page().PageControls();
    // The source stored CA:=California; the control shows only the part after the := sign.
    EXPECT_EQ(controls.DropDownBoxes().Item(1)->vbControl->Text(), "California");
    EXPECT_NE(controls.CheckBoxes().Item(1)->vbControl->Value(), 0);
    EXPECT_TRUE(doc->IsDirty());

    // The fill used the lists up: a second fill without a new import changes nothing.
    controls.TextBoxes().Item(1)->vbControl->SetText("typed later");
    import.FillPageFromImport();
    EXPECT_EQ(TextOf(*doc, 1), "typed later");
}

TEST_F(Import, PagesAreReadAsFarAsTheSizeListGoes) {
    std::vector<std::string> pages;
    // Each page has a field name of its own, so the collected field list tells exactly which pages
    // were read, and in what order.
    for (int n = 1; n <= 5; ++n)
        pages.push_back(PageText(TextBox(1, "P" + std::to_string(n), "L", 30, 40, 40, 1, "v" + std::to_string(n))));
    // The file is taken apart in layers: a marker of fixed length, then the cipher text of the
    // body, and inside the body's header the page sizes, encrypted once more under a key of their
    // own. The changed body has to be sealed again in the same way to be readable.
    const std::string file = common::GetFileData(fixture::CompileForm(pages));
    const std::string marker = file.substr(0, common::kMarkerLength);
    const std::string body = common::DecryptString(*common::CutCipherText(file), common::Keys().FormDocumentKey);
    const std::string sizes = common::DecryptString(
        common::GetValue("PAGE_KEY", common::GetValue("DOCUMENT_HEADER", body)), common::Keys().PageSizeKey);
    // The same document with its size list cut after three pages.
    std::string shortList = body;
    // The innermost search starts at index 1, so a bar at the very front would not be counted. The
    // cut falls just before the third bar found: a list a|b|c|d|e becomes a|b|c. The bodies of all
    // five pages stay in the document; only the list of their sizes is shorter.
    common::SetValue(shortList, "PAGE_KEY",
                     common::EncryptString(sizes.substr(0, sizes.find('|', sizes.find('|', sizes.find('|', 1) + 1) + 1)),
                                           common::Keys().PageSizeKey));
    struct Case {
        const char* what;
        std::string body;
        std::string fields;
    } cases[] = {{"every page", body, "P1|P2|P3|P4|P5|"}, {"three sizes", shortList, "P1|P2|P3|"}};
    OpenTarget({PageText(TextBox(1, "P1", "L", 30, 40, 40, 1))});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the import opens the file. Binary mode keeps the cipher bytes from being changed
        // as line ends.
        std::ofstream(folder.str() + "/Old.kwf", std::ios::binary)
            << common::SealContainer(marker, c.body, common::Keys().FormDocumentKey);
        modImport import(*doc);
        ASSERT_TRUE(import.ExtractFormData("[SysPath]/Old.kwf", true));
        EXPECT_EQ(import.Lists().FieldList, c.fields);
    }
}

TEST_F(Import, CollectedEntriesCarryTheirTypes) {
    ImportLists lists;
    // The page text is collected directly, without a document file. The number 4 is the page
    // number, which returns in the key Page4TextBox_2 for the unnamed box.
    CollectPageText(4, PageText(TextBox(1, "Note", "L", 0, 40, 40, 1) + TextBox(2, "", "L", 40, 40, 70, 2) +
                                    With(CheckBox(1, "Agree", "", 40), "Value", "0", "")),
                    lists);
    lists.Split();
    // The check box comes first although it stands last in the page text: entries are collected by
    // kind of control, not by their place on the page.
    EXPECT_EQ(lists.FieldList, "Agree|Note|Page4TextBox_2|");
    // The types run parallel to the fields. A check box gives 1; a text box gives its type and
    // length, where Note's length of 0 becomes 255 and the other box keeps its 40.
    EXPECT_EQ(lists.TypeList, "1|L-255|L-40|");
    // An empty check-box value reads as unchecked, not as a failure.
    OpenTarget({PageText(With(CheckBox(1, "Agree", "", 40), "Value", "0", "1"))});
    // The box starts checked and the collected lists are put in by hand, so a 0 at the end can
    // only come from filling in the empty value.
    modImport import(*doc);
    import.Lists() = lists;
    import.Lists().Split();
    import.FillPageFromImport();
    EXPECT_EQ(doc->Page().PageControls().CheckBoxes().Item(1)->vbControl->Value(), 0);
}

TEST_F(Import, AButtonsPathMustLieInTheReadersFoldersOrBesideTheDocument) {
    testsupport::TempFolder beside, outside;
    const std::string source = CompileSource();
    ASSERT_TRUE(CopyTo(source, folder.str() + "/Old.kwf"));
    ASSERT_TRUE(CopyTo(source, beside.str() + "/Old.kwf"));
    // This copy does exist. When a confined path to it is answered with not found, the reason is
    // where it lies, not that it is missing.
    ASSERT_TRUE(CopyTo(source, outside.str() + "/Old.kwf"));
    OpenTarget({PageText(TextBox(1, "Name", "L", 30, 40, 40, 1))});
    // A bare file name is looked up here, so the path ends with its separator.
    doc->PathOfDocument = beside.str() + "/";
    // Builds a path that starts in the data folder and climbs out of it with .. parts to the
    // outside copy. Looking only at how the path begins would let it through.
    const std::string escape =
        "[SysPath]/" + QDir(QString::fromStdString(folder.str())).relativeFilePath(
                           QString::fromStdString(outside.str() + "/Old.kwf")).toStdString();

    struct Case {
        std::string path;
        bool confined;
        bool found;
    } cases[] = {
        {"[SysPath]\\Old.kwf", true, true},
        {"[SysPath]\\\\Old.kwf", true, true}, // doubled separators collapse
        {"Old.kwf", true, true},              // a bare name lies beside the open document
        {outside.str() + "/Old.kwf", true, false},
        {escape, true, false}, // ".." out of the data folder
        {outside.str() + "/Old.kwf", false, true}, // a file the person chose in the Open dialog
        {"[SysPath]\\Missing.kwf", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        common::DialogScript script;
        // An answer is queued only where a message is expected.
        if (!c.found)
            script.answer(common::MsgAnswer::OK);
        modImport import(*doc);
        EXPECT_EQ(import.ExtractFormData(c.path, c.confined), c.found);
        // A file out of reach and a missing one give the same message, and both leave the lists
        // empty.
        EXPECT_EQ(Asked(script, "File Not Found"), !c.found);
        EXPECT_EQ(import.Lists().Empty(), !c.found);
    }
}

// A button's form may come from anyone, and every fetched form lies in the same folder: its import
// reads only copies of its own form, known by the same workflow or, for a copy the reader saved, the
// same GUID. The person's own choice in the Open dialog reads any form.
TEST_F(Import, AButtonReadsOnlyCopiesOfItsOwnForm) {
    // All three forms are compiled from the same pages and differ only in workflow name, so the
    // contents cannot explain why one is read and another refused.
    const std::vector<std::string> pages = {PageText(TextBox(1, "Name", "L", 30, 40, 40, 1, "Ada Lovelace") +
                                                     TextBox(2, "TaxId", "L", 30, 40, 70, 2, "123-45-6789"))};
    ASSERT_TRUE(CopyTo(fixture::CompileForm(pages, "Intake"), folder.str() + "/Same.kwf"));
    ASSERT_TRUE(CopyTo(fixture::CompileForm(pages, "Offers"), folder.str() + "/Victim.kwf"));
    ASSERT_TRUE(CopyTo(fixture::CompileForm(pages, ""), folder.str() + "/Blank.kwf"));
    OpenTarget({PageText(TextBox(1, "Name", "L", 30, 40, 40, 1) + TextBox(2, "TaxId", "L", 30, 40, 70, 2))});
    // A copy of the open document as the reader saves it: it carries the document's GUID. A bare name
    // lies beside it.
    doc->PathOfDocument = folder.str() + "/";
    // The name is set before saving, because the cases below look for the saved copy as Self.kwf
    // beside the document.
    doc->SetNameOfDocument("Self.kwf");
    ASSERT_TRUE(doc->DocumentSave(4));
    // A precondition of the saved-copy case: with an empty GUID there would be nothing to
    // recognise the copy by.
    ASSERT_FALSE(doc->DocumentGUID.empty());

    // Two empty workflow names do not count as the same form, hence the refusal of Blank.kwf. For
    // Self.kwf the open document is given the workflow Renamed after saving, so only the GUID can
    // match; its taxId is empty because the copy holds the target's own blank fields.
    struct Case {
        const char* what;
        std::string file;
        std::string workflow; // of the open document
        bool confined;
        bool imported;
        std::string taxId; // the value read
    } cases[] = {
        {"the same workflow", "Same.kwf", "Intake", true, true, "123-45-6789"},
        {"another form", "Victim.kwf", "Intake", true, false, ""},
        {"a form without a workflow", "Blank.kwf", "", true, false, ""},
        {"the document's own saved copy", "Self.kwf", "Renamed", true, true, ""},
        {"another form chosen by the person", "Victim.kwf", "Intake", false, true, "123-45-6789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->WorkflowName = c.workflow;
        common::DialogScript script;
        if (!c.imported)
            script.answer(common::MsgAnswer::OK);
        modImport import(*doc);
        // A confined import gets the bare name, found beside the document; the person's choice
        // arrives as a full path, as from a dialog.
        EXPECT_EQ(import.ExtractFormData(c.confined ? c.file : folder.str() + "/" + c.file, c.confined),
                  c.imported);
        EXPECT_EQ(!import.Lists().Empty(), c.imported);
        // The lookup key is field, table and row. With nothing imported it gives an empty string,
        // so refused cases expect the same as a blank field.
        EXPECT_EQ(import.Lists().GetImportValue("TaxId", "Person", 0), c.taxId);
        if (c.imported) {
            EXPECT_TRUE(script.asked().empty());
            continue;
        }
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text,
                  QString::fromStdString("The file " + c.file +
                                         " is not a copy of this form; its values were not imported."));
    }

    // The button's command reads nothing from the refused file and says it was refused.
    doc->WorkflowName = "Intake";
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // This one call reads the file and fills the page. Its result tells a refusal apart by a flag
    // and leaves the file name empty, while the successful call below returns the full path it
    // resolved.
    const modImport::ButtonImport refused = modImport(*doc).ImportSpecificFormData("Victim.kwf");
    EXPECT_TRUE(refused.refused);
    EXPECT_TRUE(refused.file.empty());
    EXPECT_EQ(TextOf(*doc, 2), "");
    const modImport::ButtonImport read = modImport(*doc).ImportSpecificFormData("Same.kwf");
    EXPECT_FALSE(read.refused);
    EXPECT_EQ(read.file, folder.str() + "/Same.kwf");
    EXPECT_EQ(TextOf(*doc, 2), "123-45-6789");
}

TEST_F(Import, ProtectedDocumentsAskForTheirPasswordMasked) {
    OpenTarget({PageText(TextBox(1, "Name", "L", 30, 40, 40, 1))});
    {
        SCOPED_TRACE("level 3: a wrong answer, then the right one");
        ASSERT_TRUE(CopyTo(CompileSource(3, "s3cret"), folder.str() + "/Old.kwf"));
        common::DialogScript script;
        // Answers are consumed in the order the dialogs appear: the password prompt, the message
        // about the wrong password, then the prompt again. An optional without a value stands for
        // a cancelled prompt.
        script.answer(std::optional<QString>("wrong"))
            .answer(common::MsgAnswer::OK)
            .answer(std::optional<QString>("s3cret"));
        modImport import(*doc);
        ASSERT_TRUE(import.ExtractFormData("[SysPath]\\Old.kwf", true));
        EXPECT_EQ(import.Lists().GetImportValue("Name", "Person", 0), "Ada");
        ASSERT_EQ(script.asked().size(), 3u);
        EXPECT_TRUE(script.asked()[0].masked);
        EXPECT_EQ(script.asked()[1].title, "PASSWORD INCORRECT");
    }
    {
        SCOPED_TRACE("level 3: cancelled twice");
        common::DialogScript script;
        script.answer(std::optional<QString>()).answer(common::MsgAnswer::Cancel);
        modImport import(*doc);
        // The result is true although nothing was imported, so true does not mean that the lists
        // hold values. Callers have to look at the lists for that.
        EXPECT_TRUE(import.ExtractFormData("[SysPath]\\Old.kwf", true));
        EXPECT_TRUE(import.Lists().Empty());
        EXPECT_EQ(script.pending(), 0u);
    }
    ASSERT_TRUE(CopyTo(CompileSource(2, "s3cret"), folder.str() + "/Old.kwf"));
    const std::string file = common::GetFileData(folder.str() + "/Old.kwf");
    const std::string body = common::DecryptString(*common::CutCipherText(file), common::Keys().FormDocumentKey);
    // The value stored in the header is taken out to be typed as a password below. It must not
    // open the document: what is typed has to be the password itself, not its stored form.
    const std::string storedHash = common::GetValue("PASSWORD", common::GetValue("DOCUMENT_HEADER", body));
    ASSERT_FALSE(storedHash.empty());
    struct Case {
        std::string typed;
        bool imported;
    } cases[] = {{"s3cret", true}, {storedHash, false}, {"S3CRET", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level 2: " + c.typed);
        common::DialogScript script;
        script.answer(std::optional<QString>(QString::fromStdString(c.typed)));
        modImport import(*doc);
        EXPECT_TRUE(import.ExtractFormData("[SysPath]\\Old.kwf", true));
        EXPECT_EQ(!import.Lists().Empty(), c.imported);
        // At this level a wrong password ends the import after a single prompt, with no message
        // and no second try, unlike level 3 above.
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_TRUE(script.asked()[0].masked);
        EXPECT_EQ(script.asked()[0].title, "Password Required");
    }
}

// The interpreter's token replacement as far as these commands use it.
class TokenShell : public fixture::RecordingShell {
public:
    // One entry for each call, so a test can check both the mode and how often tokens were
    // replaced.
    std::vector<bool> urlModes;
    std::string substituteVariables(const std::string& text, bool urlMode) override {
        urlModes.push_back(urlMode);
        std::string out = text;
        // 15 is the length of the token, brackets included, and only its first occurrence is
        // replaced. The replacement contains a space, which would show if the address were encoded
        // on the way.
        if (auto at = out.find("[SysVarSession]"); at != std::string::npos)
            out.replace(at, 15, "S 1");
        return out;
    }
};

TEST_F(Import, CommandsEndWithTheFillWhateverTheirReadingFound) {
    testsupport::TempFolder outside;
    ASSERT_TRUE(CopyTo(CompileSource(), outside.str() + "/Old.kwf"));
    // A local of this test, while doc belongs to the fixture and would outlive it. That is why the
    // document is released by hand as the last step.
    TokenShell tokens;
    OpenTarget({PageText(TextBox(1, "Name", "L", 30, 40, 40, 1, "mine"))}, &tokens);
    // One import and one document serve all the blocks, so their order matters: the third menu
    // call proposes the file chosen in the second, and the failed fetch at the end must leave the
    // Zoe that the fetch before it wrote.
    modImport import(*doc);
    const std::string chosen = outside.str() + "/Old.kwf";
    {
        SCOPED_TRACE("menu: cancelled, then a file anywhere, then the dialog proposes it again");
        common::DialogScript script;
        script.answer(std::optional<QString>())
            .answer(std::optional<QString>(QString::fromStdString(chosen)))
            .answer(std::optional<QString>());
        import.MenuPopulate();
        // Cancelling the file dialog ends the command before any fill, so the document stays
        // clean.
        EXPECT_FALSE(doc->IsDirty());
        import.MenuPopulate();
        EXPECT_EQ(TextOf(*doc, 1), "Ada");
        import.MenuPopulate();
        ASSERT_EQ(script.asked().size(), 3u);
        EXPECT_EQ(script.asked()[2].value, QString::fromStdString(chosen));
    }
    {
        SCOPED_TRACE("button: the same file is out of reach");
        // The menu block left Ada in the box and the document dirty. Both are reset, or the checks
        // below would prove nothing about the button.
        doc->Page().PageControls().TextBoxes().Item(1)->vbControl->SetText("mine");
        doc->SetIsDirty(false);
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        import.ImportSpecificFormData(chosen);
        EXPECT_EQ(script.asked().at(0).title, "Extract Unsuccessful");
        EXPECT_EQ(TextOf(*doc, 1), "mine");
        // The fill runs even after an unsuccessful extraction and marks the document dirty, though
        // no value changed.
        EXPECT_TRUE(doc->IsDirty());
    }
    {
        SCOPED_TRACE("web service: tokens replaced in plain mode, the reply fills");
        std::string asked;
        import.FillPageFromWebService("http://127.0.0.1/q?s=[SysVarSession]", [&](const std::string& address) {
            // Keeps the address as the fetch function receives it, after token replacement.
            asked = address;
            return std::string("<FieldList>Name|</FieldList><TableList>Person|</TableList><RowList>0|</RowList>"
                               "<ValueList>Zoe|</ValueList>");
        });
        EXPECT_EQ(asked, "http://127.0.0.1/q?s=S 1");
        EXPECT_EQ(tokens.urlModes, std::vector<bool>{false});
        EXPECT_EQ(TextOf(*doc, 1), "Zoe");
    }
    {
        SCOPED_TRACE("web service: a fetch that fails retrieves nothing");
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        import.FillPageFromWebService("http://127.0.0.1:9/", [](const std::string&) -> std::string {
            // The exception does not leave the command: it is turned into the same message as an
            // empty reply, and the page keeps its values.
            throw std::runtime_error("Connection refused");
        });
        EXPECT_EQ(script.asked().at(0).text, "Nothing was retrieved from the internet.");
        EXPECT_EQ(TextOf(*doc, 1), "Zoe");
    }
    doc.reset(); // before the shell it uses
}

TEST_F(Import, WebRepliesFillFieldsAndGridsOrSayWhatIsWrong) {
    const std::string page = PageText(TextBox(1, "Name", "L", 30, 40, 40, 1, "before") + saved::Grid(1));
    // The lists are parallel, and the entries at one position belong together: the second ones,
    // Qty, Items and 1, address column Qty in row 1 of the grid whose table is Items. With the
    // values Ann|3|Pen| that cell gets 3.
    const std::string gridRow1 = "<FieldList>Name|Qty|Item|</FieldList><TableList>Person|Items|Items|</TableList>"
                                 "<RowList>0|1|1|</RowList><TypeList>L|I|L|</TypeList>";
    // Gives the reply, the messages expected in order, and the final text of the Name box and of
    // the first grid row. A reply without any bar brings two messages, the second showing the
    // reply itself.
    struct Case {
        const char* what;
        std::string reply;
        std::vector<QString> messages;
        QString name, qty1, item1;
    } cases[] = {
        {"empty", " \r\n ", {"Nothing was retrieved from the internet."}, "before", "", ""},
        {"no bar",
         "ab",
         {"Something was retrieved from the internet, but it has an improper format.", "ab"},
         "before",
         "",
         ""},
        {"tag starts defused", gridRow1 + "<ValueList><b>Ann|3|Pen|</ValueList>", {}, "(b>Ann", "3", "Pen"},
        {"no trailing bar",
         "<FieldList>Name|Qty</FieldList><TableList>Person|Items</TableList><RowList>0|1</RowList>"
         "<ValueList>Ann|5</ValueList>",
         {},
         "Ann",
         "5",
         ""},
        {"grid name only inside a longer table name",
         "<FieldList>Qty|</FieldList><TableList>Items2|</TableList><RowList>1|</RowList><ValueList>8|</ValueList>",
         {},
         "before",
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, so the box starts at before and the grid's first row is blank
        // again.
        OpenTarget({page});
        // Row 2, which no reply names, holds a value of its own.
        doc->Page().PageControls().GridBoxes().Item(1)->vbControl->SetCellValue("Row2,Col1", "9");
        common::DialogScript script;
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            script.answer(common::MsgAnswer::OK);
        modImport import(*doc);
        // The import succeeds exactly in the cases that show no message.
        EXPECT_EQ(import.ImportWebReply(c.reply), c.messages.empty());
        import.FillPageFromImport();
        ASSERT_EQ(script.asked().size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(script.asked()[i].text, c.messages[i]);
        EXPECT_EQ(TextOf(*doc, 1), c.name);
        auto* grid = doc->Page().PageControls().GridBoxes().Item(1)->vbControl;
        // Cells are numbered on through the rows. With two columns, 1 and 2 are Qty and Item of
        // row 1, and 3 is Qty of row 2.
        EXPECT_EQ(grid->CellGetValue(1), c.qty1);
        EXPECT_EQ(grid->CellGetValue(2), c.item1);
        EXPECT_EQ(grid->CellGetValue(3), "9");
    }
}

TEST_F(Import, TagStartsFromOutsideBecomeBrackets) {
    // An opening bracket is changed when a letter, a slash or @ follows it; before a space or a
    // digit it stays, so a comparison such as x<5 survives. Closing brackets are left as they are.
    struct Case {
        std::string in, out;
    } cases[] = {{"<b>bold</b>", "(b>bold(/b>"}, {"a < b", "a < b"}, {"x<5", "x<5"}, {"<@Group", "(@Group"},
                 {"a\"<b", "a\"(b"}};
    for (const auto& c : cases)
        EXPECT_EQ(DefuseTagStarts(c.in), c.out) << c.in;

    OpenTarget({PageText(TextBox(1, "Name", "L", 30, 40, 40, 1))});
    modImport import(*doc);
    // The reply's own tags still have to be recognised as tags, so only the values cut out of them
    // are defused, not the reply as a whole.
    ASSERT_TRUE(import.ImportWebReply("<FieldList>Name|</FieldList><TableList>Person|</TableList>"
                                      "<RowList>0|</RowList><ValueList>x</b><i>y|</ValueList>"));
    import.FillPageFromImport();
    EXPECT_EQ(TextOf(*doc, 1), "x(/b>(i>y");
}

TEST_F(Import, ValuesMoveBetweenTheShownPageAndAnotherPage) {
    const std::string shown = PageText(TextBox(1, "Total", "L", 30, 40, 40, 1, "42") +
                                       TextBox(2, "A", "L", 30, 40, 70, 2, "old A") +
                                       With(CheckBox(1, "Paid", "", 40), "Value", "0", "-1") + saved::Grid(1));
    // The field name Total is repeated over text boxes and drop-downs, once in lower case, to show
    // which of them an export reaches. The grid's values each follow a bar: 3 and Pen are row 1, 7
    // and Ink row 2.
    const std::string other =
        PageText(TextBox(1, "Total", "L", 30, 40, 40, 1) + TextBox(2, "Total", "L", 30, 40, 70, 2) +
                 TextBox(3, "A", "L", 30, 40, 100, 3, "from two") + TextBox(4, "total", "L", 30, 40, 130, 4, "t") +
                 DropDownNamed(1, "Total") + DropDownNamed(2, "Total") + CheckBox(1, "Paid", "", 40) +
                 With(saved::Grid(1), "CellValues", "||||", "|3|Pen|7|Ink"));
    OpenTarget({shown, other});
    modImport import(*doc);

    // Both pairs land: the second works on the text the first wrote.
    import.ExportToPage("2^Total(0)~Total(0)^Paid(0)~Paid(0)^Total(0)~A");
    // The command starts with the number of the other page; after it come pairs separated by ^,
    // with the source left of ~ and the target right. Total(0)~Total(0) thus takes 42 from the
    // shown page to the boxes named Total in row 0 of page 2.
    const std::string text = PageTextOf(2);
    EXPECT_EQ(common::GetDeepValue("TextBox_1|Text", text), "42");
    EXPECT_EQ(common::GetDeepValue("TextBox_2|Text", text), "42");
    EXPECT_EQ(common::GetDeepValue("TextBox_4|Text", text), "t"); // other case: not the same field
    EXPECT_EQ(common::GetDeepValue("TextBox_3|Text", text), "from two"); // a target without a row matches no block
    EXPECT_EQ(common::GetDeepValue("DropDownBox_1|Text", text), "42");
    EXPECT_EQ(common::GetDeepValue("DropDownBox_2|Text", text), ""); // only the first drop-down
    EXPECT_EQ(common::GetDeepValue("CheckBox_1|Value", text), "-1");
    // The stored length has to follow the new text, since decompressing the page depends on it.
    EXPECT_EQ(doc->Pages().Item(2).DecompressedSize, static_cast<long long>(text.size()));
    EXPECT_EQ(TextOf(*doc, 1), "42"); // the shown page is left alone

    // Into the shown page: the grid row comes from the source reference; a missing entry empties.
    import.ImportFromPage("2^A(0)~A(0)^Qty(2)~Qty(1)^Missing~Total(0)");
    EXPECT_EQ(TextOf(*doc, 2), "from two");
    // Missing has no entry on page 2, and here that clears the target: the 42 is gone. A fill from
    // another document leaves a box without an entry alone.
    EXPECT_EQ(TextOf(*doc, 1), "");
    auto* grid = doc->Page().PageControls().GridBoxes().Item(1)->vbControl;
    // The target was written as Qty(1), yet the 7 from row 2 of the other page lands in row 2, and
    // row 1 stays blank.
    EXPECT_EQ(grid->CellGetValue(3), "7"); // row 2, column Qty
    EXPECT_EQ(grid->CellGetValue(1), "");
    EXPECT_TRUE(import.Lists().Empty());

    // The other page's names are compared exactly: "a" is not "A".
    import.ImportFromPage("2^a(0)~A(0)");
    // The lookup for a finds nothing, so the box loses the text the previous import gave it.
    EXPECT_EQ(TextOf(*doc, 2), "");

    // A reference to no field of the shown page is reported and changes nothing.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    import.ImportFromPage("2^A(0)~Nowhere(0)");
    EXPECT_EQ(script.asked().size(), 1u);
    // A(0) does exist on page 2 with the text from two, so there was a value that could have
    // landed in a wrong box.
    EXPECT_EQ(TextOf(*doc, 2), "");
}

} // namespace
