// The Document Properties dialog: a new document, the open one's settings and password, the blocked
// menu items, the refusals, and settings templates.
#include "tests/designer/document/DocumentFixture.h"

#include "designer/document/frmFormProperties.h"
#include "tests/support/WindowCheck.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using designer::frmFormProperties;

namespace {

// Drives the Document Properties dialog through a session of callbacks, so a test can see both
// what the dialog shows and what it asks of its surroundings. While canvasOpen is false, OK is
// expected to build a new document in fresh; after OpenDocument it is expected to change doc
// instead. A test fills the boxes, presses a button and then reads the document, the recorded
// callbacks or the template file. Combo box choices need an emitted activated signal as well,
// because setting the index from code does not send it. Answers to message boxes are queued before
// the click that raises them.
class FormProperties : public doctest::DocumentTest {
protected:
    // Lays out what the dialog reads from disk: the folder searched for a free name, the folder of
    // templates, and the command file that fills the menu list and the posting instructions. The
    // code FC belongs to two menu entries on purpose of the blocked-items check, which expects it
    // only once.
    void SetUp() override {
        DocumentTest::SetUp();
        QDir().mkpath(folder.file("Documents"));
        QDir().mkpath(folder.file("Templates"));
        doctest::WriteAll(folder.file("Commands.xml"),
                          "<ROOT><ReaderMenuItems>Open~FO|Close~FC|Print~FP|Close all~FC</ReaderMenuItems>"
                          "<ReturnViaHTTP>Post the form to the address.</ReturnViaHTTP></ROOT>");
    }
    // The callbacks capture this and work on the fixture's members, so a dialog must not outlive
    // the test. Calling this again gives a new dialog, which is how the tests look at what an
    // earlier one has stored.
    std::unique_ptr<frmFormProperties> Dialog() {
        designer::FormPropertiesSession s;
        s.document = [this]() -> designer::ActiveDocument& { return doc; };
        // Hands out a new document held by fresh and leaves doc alone. A second call destroys the
        // document made by the first, so references to that one end there. A null fresh therefore
        // proves that no replacement was asked for.
        s.replaceDocument = [this]() -> designer::ActiveDocument& {
            fresh = std::make_unique<designer::ActiveDocument>(
                window, [](designer::ActiveDocument& d) { return std::make_unique<doctest::FakePage>(d); });
            return *fresh;
        };
        // Reads canvasOpen at the moment of the call, so a change made after the dialog was built
        // still counts.
        s.canvasLoaded = [this] { return canvasOpen; };
        s.resizeEditedPage = [this](long w, long h) { resized = {w, h}; };
        s.deleteUndoFiles = [this] { ++undoDeletes; };
        s.showHelp = [this](const std::string& key) { help.push_back(key); };
        return std::make_unique<frmFormProperties>(s);
    }
    // An open document at protection level 2 whose stored password is the hash of "old secret".
    void OpenDocument() {
        // Pages are made only on the first call. The password test calls this for each of its
        // cases, and the lines below then put level, password and page type back to known values.
        if (doc.Pages().Count() == 0)
            MakeDocument({"<WIDTH>816</WIDTH><HEIGHT>1056</HEIGHT>"});
        doc.SetProtectionLevel(2);
        doc.SetNewPassword("old secret");
        doc.SetDefaultPageType("1) 8.5'' x 11'' letter documents (portrait)");
        doc.SetReturnFTPPassword("ftp pass");
        canvasOpen = true;
    }

    bool canvasOpen = false;
    std::unique_ptr<designer::ActiveDocument> fresh;
    std::pair<long, long> resized{0, 0};
    int undoDeletes = 0;
    std::vector<std::string> help;
};

TEST_F(FormProperties, ANewDocumentTakesTheFirstFreeNameAndItsDefaults) {
    // With Form_1 and Form_2 taken on disk, the first free number is 3.
    doctest::WriteAll(folder.file("Documents/Form_1.dsgn"), "x");
    doctest::WriteAll(folder.file("Documents/Form_2.dsgn"), "x");
    auto w = Dialog();
    EXPECT_EQ(w->windowTitle(), "Document Properties");
    EXPECT_EQ(w->txtNAME->text(), "Form_3");
    EXPECT_EQ(w->cboPROTECTION_LEVEL->currentText(), "1) None");
    EXPECT_FALSE(w->txtPASSWORD->isVisible());
    EXPECT_EQ(w->txtHTTPInstructions->toPlainText(), "Post the form to the address.");
    ASSERT_EQ(w->LstMenu->count(), 4);
    // The item text carries both the caption and the command code, with 100 blanks between them.
    EXPECT_EQ(w->LstMenu->item(0)->text(), "Open" + QString(100, ' ') + "FO");

    // One name leads to two derived ones. The table name loses the blank, the hyphen and the dot,
    // giving MyForm2dsgn; the workflow name loses the blank and the extension but keeps its
    // hyphen, giving MyForm-2.
    w->txtNAME->setText("My Form-2.dsgn");
    w->cboDEFAULT_PAGE_TYPE->setCurrentIndex(1);
    // Setting the index alone does not send activated, so the signal is emitted by hand to run the
    // dialog's handler. The second entry then fills in 1024 by 768.
    emit w->cboDEFAULT_PAGE_TYPE->activated(1);
    EXPECT_EQ(w->txtDEFAULT_PAGE_WIDTH->text(), "1024");
    // The dialog has not been shown, so isVisible() would be false for any box. isVisibleTo()
    // tells whether the box would appear once the dialog does.
    EXPECT_FALSE(w->txtDEFAULT_PAGE_WIDTH->isVisibleTo(w.get()));
    for (int i : {0, 1, 3}) // FO, FC and the second FC
        w->LstMenu->item(i)->setCheckState(Qt::Checked);
    w->bttnOK->click();

    EXPECT_TRUE(w->NewDocumentCreated());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->DatabaseTableName(), "MyForm2dsgn");
    EXPECT_EQ(fresh->WorkflowName(), "MyForm-2");
    // Two ticked entries share the code FC, yet it is stored once.
    EXPECT_EQ(fresh->BlockedMenuItems(), "FO|FC");
    EXPECT_EQ(fresh->DefaultPageWidth(), 1024);
    EXPECT_EQ(fresh->DefaultPageHeight(), 768);
    EXPECT_EQ(fresh->Password(), "");
    EXPECT_EQ(fresh->Pages().Count(), 1);
    EXPECT_EQ(fresh->PathOfDocument(), folder.str() + "/Documents/");
    // Making the new document also has the old undo files deleted, exactly once.
    EXPECT_EQ(undoDeletes, 1);
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(FormProperties, OkRefusesAMissingPaperSizeOrName) {
    struct Case {
        const char* what;
        // Each function spoils a single thing in a new dialog, so the message can be tied to that
        // cause.
        std::function<void(frmFormProperties&)> set;
        QString message;
    };
    const Case cases[] = {
        {"custom size left empty",
         [](frmFormProperties& w) {
             // Index 5 is the custom size, which has no measurements of its own. With both boxes
             // empty there is no size to store.
             w.cboDEFAULT_PAGE_TYPE->setCurrentIndex(5);
             emit w.cboDEFAULT_PAGE_TYPE->activated(5);
         },
         "Please pick a paper size."},
        {"a size that is no number",
         [](frmFormProperties& w) {
             w.cboDEFAULT_PAGE_TYPE->setCurrentIndex(5);
             emit w.cboDEFAULT_PAGE_TYPE->activated(5);
             // The height of 600 is usable, so this shows that one bad measurement is enough for a
             // refusal.
             w.txtDEFAULT_PAGE_WIDTH->setText("wide");
             w.txtDEFAULT_PAGE_HEIGHT->setText("600");
         },
         "Please pick a paper size."},
        {"no file name",
         [](frmFormProperties& w) {
             // A fixed size gets past the paper check, which leaves the empty name as the only
             // reason to refuse.
             w.cboDEFAULT_PAGE_TYPE->setCurrentIndex(0);
             emit w.cboDEFAULT_PAGE_TYPE->activated(0);
             w.txtNAME->clear();
         },
         "Please give this file a name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = Dialog();
        c.set(*w);
        dialogs.answer(common::MsgAnswer::OK);
        // The record of questions grows over the cases, so the check is for one more than before
        // and not for a total.
        const std::size_t before = dialogs.asked().size();
        w->bttnOK->click();
        ASSERT_EQ(dialogs.asked().size(), before + 1);
        EXPECT_EQ(dialogs.asked().back().text, c.message);
        EXPECT_FALSE(w->NewDocumentCreated());
        // The refusal has to come before the replacement is requested; otherwise the user would
        // lose the open document over a missing entry.
        EXPECT_FALSE(fresh);
    }
}

TEST_F(FormProperties, TheStoredPasswordIsNeverShownAndOnlyATypedOneReplacesIt) {
    struct Case {
        const char* what;
        int level; // index of the protection list
        QString typed;
        const char* verifies; // the password the stored hash belongs to; nullptr: none stored
    };
    const Case cases[] = {
        {"nothing typed keeps the stored one", 1, "", "old secret"},
        {"a typed one replaces it", 2, "new secret", "new secret"},
        {"the free level clears it, even when one was typed", 0, "typed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDocument();
        // Taken before the dialog exists, to compare with the stored value after OK.
        const std::string stored = doc.Password();
        auto w = Dialog();
        EXPECT_EQ(w->txtPASSWORD->text(), "");
        EXPECT_EQ(w->txtPASSWORD->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->txtRETURN_FTP_PASSWORD->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->cboPROTECTION_LEVEL->currentText(), "2) Standard");
        // The text is typed before the level changes, so the last case picks the free level while
        // the box still holds a password. The stored one must go and the typed one must not take
        // its place.
        w->txtPASSWORD->setText(c.typed);
        w->cboPROTECTION_LEVEL->setCurrentIndex(c.level);
        emit w->cboPROTECTION_LEVEL->activated(c.level);
        w->bttnOK->click();
        ASSERT_EQ(w->result(), QDialog::Accepted);
        // List indexes start at 0 and levels at 1, so index 1 is level 2.
        EXPECT_EQ(doc.ProtectionLevel(), c.level + 1);
        if (!c.verifies) {
            EXPECT_EQ(doc.Password(), "");
        } else {
            EXPECT_TRUE(common::VerifyPassword(doc.Password(), c.verifies));
            // Verifying shows only that the old password still fits. Equality also shows that the
            // stored hash itself was left untouched.
            if (c.typed.isEmpty())
                EXPECT_EQ(doc.Password(), stored);
        }
        EXPECT_FALSE(w->NewDocumentCreated());
        EXPECT_EQ(resized, (std::pair<long, long>{816, 1056})); // the stored size, kept in the hidden boxes
        EXPECT_TRUE(doc.IsDirty());
    }
}

TEST_F(FormProperties, TemplateNamesThatAreNoPlainFileNameAreRefused) {
    // The names cover both kinds of slash, the parent folder, and characters reserved in file
    // names. Saving and retrieving are both tried, since each turns the typed name into a path.
    for (const char* name : {"../outside", "sub/name", "back\\slash", "..", "a|b", "<tag>"}) {
        SCOPED_TRACE(name);
        for (const char* action : {"SAVE", "RETRIEVE"}) {
            auto w = Dialog();
            (std::string(action) == "SAVE" ? w->bttnSaveToTemplate : w->bttnRetrieveFromTemplate)->click();
            w->cboTemplates->setEditText(name);
            dialogs.answer(common::MsgAnswer::OK);
            w->bttnTemplates->click();
            ASSERT_FALSE(dialogs.asked().empty());
            EXPECT_EQ(dialogs.asked().back().title, "Reserved Character.");
            EXPECT_TRUE(dialogs.asked().back().text.startsWith("The character, ''"));
            EXPECT_FALSE(w->SSTab1->isEnabled()); // the template row stays for another name
        }
    }
    // Seen from Templates, "../outside" would end up one folder higher, so that place is checked
    // as well as Templates itself.
    EXPECT_FALSE(QFile::exists(folder.file("outside.xml")));
    EXPECT_EQ(QDir(folder.file("Templates")).entryList(QDir::Files), QStringList{});
}

TEST_F(FormProperties, ATemplateKeepsTheSettingsButNoPasswordAndRestoresThem) {
    auto w = Dialog();
    w->txtAUTHOR->setText("R&D <team>");
    w->txtDESCRIPTION->setPlainText("first line\nsecond & last");
    // The three passwords typed in this test all contain the word "secret", so a single search of
    // the file covers them.
    w->txtRETURN_FTP_PASSWORD->setText("ftp secret");
    w->txtRETURN_URL_PASSWORD->setText("url secret");
    w->cboPROTECTION_LEVEL->setCurrentIndex(2);
    emit w->cboPROTECTION_LEVEL->activated(2);
    w->txtPASSWORD->setText("doc secret");
    w->txtDATABASE_TABLE_NAME->setText("ORDERS");
    w->chkNO_EDITS->setChecked(true);
    w->bttnSaveToTemplate->click();
    EXPECT_FALSE(w->SSTab1->isEnabled());
    w->cboTemplates->setEditText("Invoices");
    w->bttnTemplates->click();
    EXPECT_TRUE(w->SSTab1->isEnabled());

    const std::string bytes = doctest::ReadAll(folder.file("Templates/Invoices.xml"));
    // The first 33 and last 13 characters pin the frame: the template's name serves as the root
    // element, and the file ends with a line break.
    EXPECT_EQ(bytes.substr(0, 33), "<Invoices><Templates>Invoices</Te");
    EXPECT_EQ(bytes.substr(bytes.size() - 13), "</Invoices>\r\n");
    // Only the ampersand is escaped. The angle brackets are written as they are, and retrieving
    // has to cope with them inside a value.
    EXPECT_NE(bytes.find("<AUTHOR>R&amp;D <team></AUTHOR>"), std::string::npos);
    // The box's single line feed becomes a carriage return and line feed in the file, and turns
    // back into a single line feed when retrieved.
    EXPECT_NE(bytes.find("<DESCRIPTION>first line\r\nsecond &amp; last</DESCRIPTION>"), std::string::npos);
    EXPECT_NE(bytes.find("<NO_EDITS>X</NO_EDITS><RETURN_FTP_DIRECTORY>"), std::string::npos);
    EXPECT_NE(bytes.find("<PROTECTION_LEVEL>3) High</PROTECTION_LEVEL>"), std::string::npos);
    EXPECT_EQ(bytes.find("secret"), std::string::npos);
    // Not even an empty password element may be written.
    EXPECT_EQ(bytes.find("PASSWORD"), std::string::npos);
    EXPECT_EQ(bytes.find("&D"), std::string::npos); // every "&" escaped
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2); // the description's line and the end

    // A second dialog starts without the typed values, so what it shows after retrieving comes
    // from the file.
    auto again = Dialog();
    EXPECT_EQ(again->cboTemplates->itemText(0), "Invoices");
    again->txtNAME->setText("Kept");
    again->bttnRetrieveFromTemplate->click();
    again->cboTemplates->setEditText("Invoices");
    again->bttnTemplates->click();
    EXPECT_EQ(again->txtAUTHOR->text(), "R&D <team>");
    EXPECT_EQ(again->txtDESCRIPTION->toPlainText(), "first line\nsecond & last");
    EXPECT_EQ(again->cboPROTECTION_LEVEL->currentText(), "3) High");
    EXPECT_TRUE(again->chkNO_EDITS->isChecked());
    EXPECT_EQ(again->txtPASSWORD->text(), "");
    EXPECT_EQ(again->txtRETURN_FTP_PASSWORD->text(), "");
    EXPECT_EQ(again->txtNAME->text(), "Kept");         // never taken from a template
    EXPECT_EQ(again->txtDATABASE_TABLE_NAME->text(), ""); // nor the table name
}

TEST_F(FormProperties, TheProcessingTabFillsAndCleansTheTableName) {
    auto w = Dialog();
    w->txtNAME->setText("My Form-2.dsgn");
    // The answers are queued before the tab change, which is what raises the messages. How many of
    // them get used is not checked.
    for (int i = 0; i < 8; ++i)
        dialogs.answer(common::MsgAnswer::OK); // the cleaning explains its changes
    w->SSTab1->setCurrentIndex(2);
    // Opening the tab gives the table name in capitals. In the new-document test, where this tab
    // is not opened, OK stores MyForm2dsgn from the same name.
    EXPECT_EQ(w->txtDATABASE_TABLE_NAME->text(), "MYFORM2DSGN");
    EXPECT_EQ(w->txtWORKFLOW_NAME->text(), "MyForm-2");
    w->txtWORKFLOW_NAME->setText("Chosen");
    // Leaving the tab and coming back runs the filling again, this time with a workflow name
    // already present.
    w->SSTab1->setCurrentIndex(0);
    w->SSTab1->setCurrentIndex(2);
    EXPECT_EQ(w->txtWORKFLOW_NAME->text(), "Chosen"); // a box that holds text is left
}

TEST_F(FormProperties, ARetrievedCustomSizeStaysHiddenButIsStored) {
    doctest::WriteAll(folder.file("Templates/Poster.xml"),
                      "<Poster><DEFAULT_PAGE_TYPE>6) Custom</DEFAULT_PAGE_TYPE><DEFAULT_PAGE_WIDTH>640"
                      "</DEFAULT_PAGE_WIDTH><DEFAULT_PAGE_HEIGHT>480</DEFAULT_PAGE_HEIGHT></Poster>\r\n");
    auto w = Dialog();
    // Choosing a fixed size first hides the measurement boxes. Retrieving then changes the type to
    // custom without bringing them back.
    w->cboDEFAULT_PAGE_TYPE->setCurrentIndex(0);
    emit w->cboDEFAULT_PAGE_TYPE->activated(0);
    w->txtAUTHOR->setText("Ann");
    w->bttnRetrieveFromTemplate->click();
    w->cboTemplates->setEditText("Poster");
    w->bttnTemplates->click();
    EXPECT_EQ(w->cboDEFAULT_PAGE_TYPE->currentText(), "6) Custom");
    EXPECT_FALSE(w->txtDEFAULT_PAGE_WIDTH->isVisibleTo(w.get()));
    EXPECT_EQ(w->txtDEFAULT_PAGE_WIDTH->text(), "640");
    EXPECT_EQ(w->txtAUTHOR->text(), "Ann"); // no element for it: unchanged
    // OK has to read the boxes although they are hidden, or the 640 by 480 of the template would
    // be lost.
    w->bttnOK->click();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->DefaultPageWidth(), 640);
    EXPECT_EQ(fresh->DefaultPageHeight(), 480);
    EXPECT_EQ(fresh->DefaultPageType(), "6) Custom");
}

TEST_F(FormProperties, AnOpenDocumentWithACustomSizeShowsItAndEveryOkAddsADate) {
    OpenDocument();
    doc.SetDefaultPageType("6) Custom");
    doc.SetDefaultPageWidth(500);
    doc.SetDefaultPageHeight(700);
    doc.SetDateLastModified("1/2/2020 3:04:05 PM");
    auto w = Dialog();
    // Unlike after retrieving a template, a custom size found in the open document shows its boxes
    // from the start.
    EXPECT_TRUE(w->txtDEFAULT_PAGE_WIDTH->isVisibleTo(w.get()));
    EXPECT_EQ(w->txtDEFAULT_PAGE_WIDTH->text(), "500");
    EXPECT_EQ(w->txtDEFAULT_PAGE_HEIGHT->text(), "700");
    // Cleared here, so the flag seen after the click was set by OK and not by the setters above.
    doc.SetIsDirty(false);
    w->bttnOK->click();
    EXPECT_TRUE(doc.IsDirty());
    // A result of 0 means the text starts with the old date and a bar. The earlier stamp is kept
    // and the new one follows it.
    EXPECT_EQ(doc.DateLastModified().rfind("1/2/2020 3:04:05 PM|", 0), 0u);
    EXPECT_EQ(resized, (std::pair<long, long>{500, 700}));
}

TEST_F(FormProperties, TheFtpDirectoryIsShownAsTypedAndStoredBetweenBackslashes) {
    OpenDocument();
    struct Case {
        const char* typed;
        const char* stored;
        const char* shown;
    };
    // Showing a folder undoes the storing: the outer backslashes go and the inner ones become
    // slashes. A lone backslash is shown as "/", since an empty box would make the next OK store
    // nothing.
    const Case cases[] = {
        {"inbox", "\\inbox\\", "inbox"},
        {"veruz/in", "\\veruz\\in\\", "veruz/in"},
        {"\\veruz\\in\\", "\\veruz\\in\\", "veruz/in"},
        {"/", "\\", "/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto w = Dialog();
        w->txtRETURN_FTP_DIRECTORY->setText(c.typed);
        w->bttnOK->click();
        EXPECT_EQ(doc.ReturnFTPDirectory(), c.stored);
        // Opened again, the box shows the folder plainly, and OK keeps what is stored.
        auto again = Dialog();
        EXPECT_EQ(again->txtRETURN_FTP_DIRECTORY->text(), c.shown);
        // Pressing OK on untouched text must not alter the folder, so showing and storing have to
        // fit together.
        again->bttnOK->click();
        EXPECT_EQ(doc.ReturnFTPDirectory(), c.stored);
    }
}

TEST_F(FormProperties, EscPressesHelpAndEnterPressesNothing) {
    auto w = Dialog();
    w->show();
    w->SSTab1->setCurrentIndex(3);
    // A Qt dialog normally closes on Escape. Here the key has to reach the help button instead,
    // with the help key of the tab that is open.
    QTest::keyClick(w->txtPASSWORD, Qt::Key_Escape);
    // Enter in a text box would normally press a default button; the dialog staying open shows
    // that none was pressed.
    QTest::keyClick(w->txtAUTHOR, Qt::Key_Return);
    EXPECT_EQ(help, (std::vector<std::string>{"Security Tab"}));
    EXPECT_TRUE(w->isVisible());
    w->bttnCancel->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->NewDocumentCreated());
    EXPECT_FALSE(fresh);
}

} // namespace

// Every tab of the dialog shows its texts whole at the default font: the long security options wrap
// within the tab and keep their captions.
TEST_F(FormProperties, EveryTabShowsItsTextsWhole) {
    OpenDocument();
    auto w = Dialog();
    w->show();
    // The check measures widgets, so the window has to be on screen with its layout done.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    for (int tab = 0; tab < w->SSTab1->count(); ++tab) {
        SCOPED_TRACE(w->SSTab1->tabText(tab).toStdString());
        w->SSTab1->setCurrentIndex(tab);
        // The security tab explains each level in its own words, the longest of them too.
        for (int level = 0; tab == 3 && level < w->cboPROTECTION_LEVEL->count(); ++level) {
            // Reached only on the tab with index 3, because the loop's condition is false at once
            // for the others.
            SCOPED_TRACE(w->cboPROTECTION_LEVEL->itemText(level).toStdString());
            w->cboPROTECTION_LEVEL->setCurrentIndex(level);
            emit w->cboPROTECTION_LEVEL->activated(level);
            // A new level changes the text and with it the layout; pending events must run before
            // anything is measured.
            QApplication::processEvents();
            EXPECT_EQ(testsupport::WindowFindings(w.get(), true), std::vector<std::string>{});
        }
        QApplication::processEvents();
        // Covers the tabs without levels. Comparing with an empty list makes a failure print the
        // findings themselves.
        EXPECT_EQ(testsupport::WindowFindings(w.get(), true), std::vector<std::string>{});
    }
    EXPECT_EQ(w->chkNO_EDITS->text(),
              "Once a form is returned, using the RETURN TO SENDER button, it becomes read-only.");
    // Mapped to the dialog's coordinates, because the box's own position is relative to its
    // parent.
    const QRect option(w->chkDELETE_FORM_AFTER_RETURN->mapTo(w.get(), QPoint()), w->chkDELETE_FORM_AFTER_RETURN->size());
    EXPECT_TRUE(w->rect().contains(option));
}
