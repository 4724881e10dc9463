// Saving, backing up and opening design files.
#include "DocumentFixture.h"

#include "common/crypto/Container.h"
#include "common/system/FileWrite.h"
#include "tests/support/KilledWrite.h"
#include "tests/support/RandomBytes.h"

#include <QDir>
#include <QFileInfo>

namespace doctest {
namespace {

using common::MsgAnswer;

// The inherited doc writes the files and fresh documents open them, so what a test finds after
// opening has come from the file.
class DesignFileTest : public DocumentTest {
protected:
    // The documents made here share one window, whose fields keep what an earlier document set.
    // Tests that look for a missing call therefore put backupInterval back to -1 first.
    std::unique_ptr<designer::ActiveDocument> Fresh() {
        return std::make_unique<designer::ActiveDocument>(
            other, [](designer::ActiveDocument& d) { return std::make_unique<FakePage>(d); });
    }
    // Opens `path` in a fresh document; nullptr when it did not open.
    std::unique_ptr<designer::ActiveDocument> Open(const std::string& path) {
        auto d = Fresh();
        // A document that did not open is destroyed on return; a test that wants to look at it
        // afterwards calls Fresh and DocumentSetUp itself.
        if (!d->DocumentSetUp(path, 1))
            return nullptr;
        return d;
    }
    void ExpectError(const char* procedure) {
        // Stops here when no dialog was asked, because back() on an empty list is undefined. The
        // error must show up twice, in the dialog's title and in the log file that SetUp named.
        ASSERT_FALSE(dialogs.asked().empty());
        EXPECT_EQ(dialogs.asked().back().title, QString("Error in ") + procedure);
        EXPECT_NE(ReadAll(folder.file("Errors.log")).find(std::string("Error in ") + procedure + ": "),
                  std::string::npos);
    }
    FakeWindow other; // the window of the documents that tests open
};

TEST_F(DesignFileTest, SaveAndOpenGiveTheSameDocument) {
    // The length is given because the literal holds a zero byte: 6 letters, the zero and 4 letters
    // make 11. Without it the string would end at "second".
    MakeDocument({"first page", std::string("second\0page", 11), "third"});
    doc.SetFooterText("<GROUP>g</GROUP>");
    doc.SetAuthor("Ann");
    // Marked as an add page just before the save: that very save lists it.
    page().addPage = true;
    // Assigning addPage marks nothing, so the flag is set by hand. PageSave then carries addPage
    // from the page object into the stored page, and the list built for the file must already
    // include it.
    page().dirty = true;
    ASSERT_TRUE(doc.DocumentSave(2));
    EXPECT_EQ(doc.AddPageList(), "|True|False|False");
    EXPECT_FALSE(doc.IsDirty());
    EXPECT_EQ(window.recentFiles, std::vector<QString>{QString::fromStdString(DesignPath())});
    EXPECT_EQ(window.caption, "Order.dsgn -- Page 1"); // the page shown stays named

    const std::string file = ReadAll(QString::fromStdString(DesignPath()));
    EXPECT_TRUE(common::IsDesignFile(file));
    // The file ends with the trailer of 50 bytes and a line end of 2.
    EXPECT_EQ(file.substr(file.size() - 52), common::Trailer() + "\r\n");

    auto opened = Open(DesignPath());
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->Pages().Count(), 3);
    EXPECT_EQ(opened->Pages().Item(2).PageText(), std::string("second\0page", 11));
    // The size recorded for "third" is that of the plain text, 5 bytes, not of its compressed
    // form.
    EXPECT_EQ(opened->Pages().Item(3).DecompressedSize(), 5);
    EXPECT_TRUE(opened->Pages().Item(1).IsAddPage());
    EXPECT_FALSE(opened->Pages().Item(2).IsAddPage());
    EXPECT_EQ(opened->Author(), "Ann");
    EXPECT_EQ(opened->FooterText(), "<GROUP>g</GROUP>");
    EXPECT_EQ(opened->DesignerVersion(), "3.1");
    EXPECT_TRUE(opened->DocumentText().empty());
    EXPECT_EQ(other.caption, "Order.dsgn -- Page 1");
    EXPECT_EQ(other.pageLabel, "1 of 3");
    EXPECT_EQ(other.backupInterval, 60000);
    EXPECT_FALSE(other.menus[designer::DocumentMenu::SetTabs]);
    EXPECT_TRUE(other.menus[designer::DocumentMenu::EditGroupView]);
    auto& shown = static_cast<FakePage&>(opened->Page());
    EXPECT_EQ(shown.text, "first page");
    // Opening resets the undo position to -1 and takes one snapshot of the page shown, which the
    // fake counts in PageSave.
    EXPECT_EQ(shown.lastUndo, -1);
    EXPECT_EQ(shown.snapshots, 1);
}

TEST_F(DesignFileTest, FooterSurvivesTenSaveOpenCycles) {
    // An empty footer and one with tabs and line ends at its edges: a save or an open that added
    // or trimmed a single whitespace character would show up within ten rounds.
    for (const std::string& footer : {std::string(), std::string("\t<G>\r\n\tx\t</G>\r\n\t")}) {
        MakeDocument({"p"});
        doc.SetFooterText(footer);
        std::unique_ptr<designer::ActiveDocument> current;
        // Points at doc in the first round and then at the document opened last, so each save
        // starts from what the previous open produced.
        designer::ActiveDocument* d = &doc;
        for (int cycle = 0; cycle < 10; ++cycle) {
            // An existing file would bring up the overwrite question, which has no answer queued
            // here. In the first round there is nothing to remove, and remove simply returns
            // false.
            std::filesystem::remove(DesignPath());
            ASSERT_TRUE(d->DocumentSave(2));
            // The assignment destroys the document of the round before, so d must not be used
            // again until it is set below.
            current = Open(DesignPath());
            ASSERT_TRUE(current);
            // Sends the next save to the same folder, where the loop removes and opens the file.
            current->SetPathOfDocument(folder.str() + "/");
            d = current.get();
            ASSERT_EQ(d->FooterText(), footer) << "cycle " << cycle;
        }
        doc.Pages().Remove(1);
    }
}

TEST_F(DesignFileTest, BackupChangesNothingButTheBackup) {
    MakeDocument({"p"});
    // A name with an empty path, as for a document that has no file yet. Save kind 1 must still
    // work without a dialog and write Backup.dsgn to the working folder.
    doc.SetNameOfDocument("Never");
    doc.SetPathOfDocument("");
    doc.SetIsDirty(true);
    ASSERT_TRUE(doc.DocumentSave(1));
    EXPECT_TRUE(QFileInfo::exists(folder.file("Backup.dsgn")));
    EXPECT_EQ(doc.NameOfDocument(), "Never.dsgn");
    EXPECT_TRUE(doc.PathOfDocument().empty());
    // A backup does not count as a save: the document stays dirty, keeps its empty path and adds
    // no recent file.
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_TRUE(window.recentFiles.empty());
    EXPECT_TRUE(Open(folder.str() + "/Backup.dsgn"));
}

TEST_F(DesignFileTest, DeclinedOrCancelledSavesLeaveTheDocumentChanged) {
    MakeDocument({"p"});
    WriteAll(QString::fromStdString(DesignPath()), "old");
    doc.SetIsDirty(true);

    // Save kind 2 writes to the document's own path and asks before it replaces a file; No must
    // leave both the file and the dirty flag alone.
    dialogs.answer(MsgAnswer::No);
    EXPECT_FALSE(doc.DocumentSave(2));
    EXPECT_EQ(dialogs.asked().back().title, "Potential Conflict");
    EXPECT_EQ(dialogs.asked().back().text, QString("Are you sure that you want to overwrite the file \r\n") +
                                               QString::fromStdString(DesignPath()) + "?");
    EXPECT_EQ(ReadAll(QString::fromStdString(DesignPath())), "old");
    EXPECT_TRUE(doc.IsDirty());

    // Save kind 3 asks for a path, and the empty answer is Cancel. The document must keep its old
    // name as well as its dirty flag.
    dialogs.answer(std::optional<QString>());
    EXPECT_FALSE(doc.DocumentSave(3));
    EXPECT_EQ(dialogs.asked().back().kind, common::DialogKind::SaveFile);
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_EQ(doc.NameOfDocument(), "Order.dsgn");

    // The same save with Yes shows that the two refusals left the document fit to be saved.
    dialogs.answer(MsgAnswer::Yes);
    EXPECT_TRUE(doc.DocumentSave(2));
    EXPECT_FALSE(doc.IsDirty());
    EXPECT_TRUE(common::IsDesignFile(ReadAll(QString::fromStdString(DesignPath()))));
}

TEST_F(DesignFileTest, SaveAsTakesTheChosenFolderAndRemembersIt) {
    MakeDocument({"p"});
    QDir(folder.path()).mkdir("elsewhere");
    // Chosen without an extension; the save adds .dsgn to the file, the document's name and the
    // window's label.
    const std::string chosen = folder.str() + "/elsewhere/Renamed";
    dialogs.answer(std::optional<QString>(QString::fromStdString(chosen)));
    ASSERT_TRUE(doc.DocumentSave(3));
    EXPECT_EQ(dialogs.asked().back().title, "Save As");
    EXPECT_EQ(dialogs.asked().back().value, QString::fromStdString(folder.str() + "/Order.dsgn"));
    EXPECT_EQ(doc.NameOfDocument(), "Renamed.dsgn");
    EXPECT_EQ(doc.PathOfDocument(), folder.str() + "/elsewhere/");
    EXPECT_EQ(common::ReadIniValue("GENERAL", "LAST_DSGN_DIRECTORY"), folder.str() + "/elsewhere/");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.str() + "/elsewhere/Renamed.dsgn")));
    EXPECT_EQ(window.fileNameLabel, "Renamed.dsgn");

    // The next Save As starts in the remembered folder, whatever the document's own.
    doc.SetPathOfDocument("/somewhere/else/");
    dialogs.answer(std::optional<QString>());
    // Cancelled, so the result does not matter; the path proposed in the dialog is what is
    // checked.
    doc.DocumentSave(3);
    EXPECT_EQ(dialogs.asked().back().value, QString::fromStdString(folder.str() + "/elsewhere/Renamed.dsgn"));
}

TEST_F(DesignFileTest, FailedWriteIsReportedAndKeepsTheOldFile) {
    MakeDocument({std::string(4000, 'x')});
    WriteAll(QString::fromStdString(DesignPath()), "old");
    doc.SetIsDirty(true);
    // A value the document would not set itself, so finding it afterwards shows that the failed
    // save did not touch the caption.
    window.caption = "before";
    // Both answers are queued in the order they are asked for: Yes to overwriting the file, then
    // OK to the error box.
    dialogs.answer(MsgAnswer::Yes).answer(MsgAnswer::OK);
    {
        // The braces end the size limit before the checks, because the error log and the old file
        // are looked at without it.
        FileSizeLimit limit(200);
        EXPECT_FALSE(doc.DocumentSave(2));
    }
    ExpectError("DocumentSave");
    EXPECT_EQ(ReadAll(QString::fromStdString(DesignPath())), "old");
    EXPECT_TRUE(doc.IsDirty());
    EXPECT_TRUE(window.recentFiles.empty());
    EXPECT_EQ(window.caption, "before");
}

// A save killed midway (the child dies at a write, by SIGKILL) leaves its hidden temporary file; the
// next save takes away what a dead designer left and keeps the file that a running write is making.
TEST_F(DesignFileTest, TheNextSaveTakesAwayWhatKilledSavesLeft) {
    // Random bytes hardly compress, so 64 KiB of them give a file well beyond the 16 KiB after
    // which the save is killed.
    MakeDocument({testsupport::RandomBytes(64 * 1024, 1)});
    std::vector<std::string> before;
    for (int kill = 0; kill < 3; ++kill) {
        // The save runs in a child process, so the document here stays as it was and can be saved
        // again in the next round.
        ASSERT_TRUE(testsupport::KillMidWrite([&] { doc.DocumentSave(2); }, 16 * 1024)) << "kill " << kill;
        const std::vector<std::string> left = testsupport::HiddenFiles(folder.str());
        // One file after every kill means that each save cleared away its predecessor's file
        // before it died with its own.
        ASSERT_EQ(left.size(), 1u) << "kill " << kill << ": the killed save's own file, not those before it";
        // rfind with position 0 tests for a prefix: the hidden name is a dot, the target's name
        // and another dot, then a part that differs from save to save.
        EXPECT_EQ(left[0].rfind(".Order.dsgn.", 0), 0u) << left[0];
        EXPECT_NE(left, before);
        before = left;
    }
    // The killed saves wrote to their hidden files, so no half-written design appears under the
    // real name.
    ASSERT_FALSE(QFileInfo::exists(QString::fromStdString(DesignPath())));
    // A write still open in this living process. The next save must tell its hidden file from
    // those of dead processes and leave it alone.
    common::AtomicFile running(folder.str() + "/Other.dsgn");
    ASSERT_TRUE(running.Write("in the making", 13));

    ASSERT_TRUE(doc.DocumentSave(2));
    ASSERT_EQ(testsupport::HiddenFiles(folder.str()).size(), 1u) << "the running write's file";
    // Commit turns the hidden file into Other.dsgn, so its success shows that the save before it
    // did not remove the file.
    ASSERT_TRUE(running.Commit());
    EXPECT_TRUE(testsupport::HiddenFiles(folder.str()).empty());
    auto opened = Open(DesignPath());
    ASSERT_TRUE(opened);
    // The same size and seed give the same bytes again, so there is no need to keep a copy of the
    // page.
    EXPECT_EQ(opened->Pages().Item(1).PageText(), testsupport::RandomBytes(64 * 1024, 1));
}

TEST_F(DesignFileTest, FilesThatAreNotDesignFilesAreRefused) {
    MakeDocument({"p"});
    // Supplies a well-formed file of the wrong kind. It, an empty file and a missing one must all
    // get the same message.
    ASSERT_TRUE(doc.MakeVelmoraForm(1));
    WriteAll(folder.file("empty.dsgn"), "");
    for (const std::string& path :
         {folder.str() + "/TempFile.kwf", folder.str() + "/empty.dsgn", folder.str() + "/missing.dsgn"}) {
        SCOPED_TRACE(path);
        dialogs.answer(MsgAnswer::OK);
        // The window is shared by the three rounds; a value still at -1 afterwards shows that no
        // backup timer was set for a refused file.
        other.backupInterval = -1;
        EXPECT_FALSE(Open(path));
        const common::DialogRequest& asked = dialogs.asked().back();
        EXPECT_EQ(asked.text, "This is not a Velmora Veruz DESIGN document.");
        EXPECT_EQ(asked.title, "Document cannot be displayed.");
        EXPECT_EQ(asked.icon, common::MsgIcon::Critical);
        EXPECT_EQ(other.backupInterval, -1);
    }
}

TEST_F(DesignFileTest, WrongKeyOffersRetryUntilCancel) {
    MakeDocument({"p"});
    auto keys = TestKeys();
    keys.DesignFileKey = "Zz9#Zz9#Zz9#Zz9#Zz";
    // The file is saved under another design key and the suite's keys are put back before opening,
    // so it is intact but does not decrypt.
    common::SetKeys(keys);
    ASSERT_TRUE(doc.DocumentSave(2));
    common::SetKeys(TestKeys());
    // OK asks for another try and Cancel gives up, so two retries and a cancel make three dialogs.
    dialogs.answer(MsgAnswer::OK).answer(MsgAnswer::OK).answer(MsgAnswer::Cancel);
    EXPECT_FALSE(Open(DesignPath()));
    ASSERT_EQ(dialogs.asked().size(), 3u);
    for (const common::DialogRequest& asked : dialogs.asked()) {
        EXPECT_EQ(asked.title, "PASSWORD INCORRECT");
        EXPECT_EQ(asked.text, "You may either try again or cancel.");
        EXPECT_EQ(asked.buttons, common::MsgButtons::OKCancel);
    }
}

TEST_F(DesignFileTest, LevelThreeIsEncryptedWithThePassword) {
    MakeDocument({"secret page"});
    doc.SetProtectionLevel(3);
    doc.SetNewPassword("Open Sesame");
    ASSERT_TRUE(doc.DocumentSave(2));
    const std::string file = ReadAll(QString::fromStdString(DesignPath()));
    EXPECT_EQ(file.substr(50, 11), std::string(common::kProtectionMark)); // right after "3.1" and two chr(1)
    EXPECT_EQ(file.substr(147, 3), "\x07\x07\x07");
    // At level 3 the suite's design key no longer opens the file; the password has replaced it.
    EXPECT_EQ(common::OpenContainer(file, common::ContainerKind::Design, common::Keys().DesignFileKey).status,
              common::OpenStatus::WrongKey);

    // Passwords are compared with their case: "open sesame" is refused, OK leads back to the
    // prompt, and the exact spelling opens the file.
    dialogs.answer(std::optional<QString>("open sesame"))
        .answer(MsgAnswer::OK)
        .answer(std::optional<QString>("Open Sesame"));
    auto opened = Open(DesignPath());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Pages().Item(1).PageText(), "secret page");
    EXPECT_EQ(dialogs.asked()[0].title, "This document is password protected.");
    EXPECT_TRUE(dialogs.asked()[0].masked);
    EXPECT_EQ(dialogs.asked()[1].title, "PASSWORD INCORRECT");

    // Cancelling the prompt opens nothing.
    dialogs.answer(std::optional<QString>());
    EXPECT_FALSE(Open(DesignPath()));
}

TEST_F(DesignFileTest, CancelledLevelTwoPromptOpensNothing) {
    MakeDocument({"p"});
    // Level 2 prompts under another title than level 3, and a cancelled prompt must again open
    // nothing.
    doc.SetProtectionLevel(2);
    doc.SetNewPassword("pw");
    ASSERT_TRUE(doc.DocumentSave(2));
    // Uses Fresh rather than Open, which would destroy the document before its state could be
    // checked: no pages, no page object, no leftover text and no backup timer.
    auto d = Fresh();
    dialogs.answer(std::optional<QString>());
    EXPECT_FALSE(d->DocumentSetUp(DesignPath(), 1));
    EXPECT_EQ(dialogs.asked().back().title, "PASSWORD NEEDED");
    EXPECT_EQ(d->Pages().Count(), 0);
    EXPECT_FALSE(d->HasPage());
    EXPECT_EQ(other.backupInterval, -1);
    EXPECT_TRUE(d->DocumentText().empty());

    dialogs.answer(std::optional<QString>("pw"));
    EXPECT_TRUE(Open(DesignPath()));
}

TEST_F(DesignFileTest, DamagedFilesAreReportedNotSwallowed) {
    MakeDocument({"p"});
    // Records a size of 999 for a page of one byte. The save writes it as it is, and the open must
    // notice that the page does not match and name the number.
    doc.Pages().Item(1).SetDecompressedSize(999);
    ASSERT_TRUE(doc.DocumentSave(2));
    // A valid marker followed by just four bytes: it passes as a design file and has to fail
    // later, as too short.
    WriteAll(folder.file("short.dsgn"), common::DesignMarker("3.1", false) + "tiny");
    struct Case {
        std::string path;
        const char* says;
    };
    for (const Case& c : {Case{DesignPath(), "999"}, Case{folder.str() + "/short.dsgn", "too short"}}) {
        SCOPED_TRACE(c.path);
        dialogs.answer(MsgAnswer::OK);
        other.backupInterval = -1;
        EXPECT_FALSE(Open(c.path));
        ExpectError("DocumentSetUp");
        EXPECT_TRUE(dialogs.asked().back().text.contains(c.says))
            << dialogs.asked().back().text.toStdString();
        EXPECT_EQ(other.backupInterval, -1);
    }
}

TEST_F(DesignFileTest, HeaderWithoutIsLockedDoesNotOpen) {
    MakeDocument({"p"});
    // Built by hand from the document's own header, so the body lacks nothing but the line erased
    // next.
    std::string body = "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n" + doc.WriteDocHeader() +
                       "\t</DOCUMENT_HEADER>\r\n</QRN_DOCUMENT>";
    // Takes out the whole line with its tabs and line end. Were the tag not found, find would give
    // npos and erase would throw, so the test cannot pass by leaving the header whole.
    body.erase(body.find("\t\t<IS_LOCKED>"), std::string("\t\t<IS_LOCKED>False</IS_LOCKED>\r\n").size());
    WriteAll(QString::fromStdString(DesignPath()),
             common::JoinContainer(common::DesignMarker("3.1", false),
                                   common::EncryptString(body, common::Keys().DesignFileKey)));
    dialogs.answer(MsgAnswer::OK);
    EXPECT_FALSE(Open(DesignPath()));
    ExpectError("DocumentSetUp");
    // The message has to name the missing value, so that the cause can be told from other failures
    // of DocumentSetUp.
    EXPECT_TRUE(dialogs.asked().back().text.contains("IS_LOCKED"));
}

} // namespace
} // namespace doctest
