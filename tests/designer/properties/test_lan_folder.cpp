// The LAN folder picker that the Document Properties dialog opens over its box.
#include "tests/designer/properties/DialogFixture.h"

#include "designer/properties/frmDirectory.h"

#include <QDir>
#include <QLineEdit>
#include <QStorageInfo>

using designer::frmDirectory;

namespace {

// Drives the picker through the hook that the shared folder button uses, with a plain line edit in
// the place of the dialog's box.
class LanFolder : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        designer::InstallLanFolderPicker();
        QDir().mkpath(folder.file("tree/a"));
        QDir().mkpath(folder.file("tree/b"));
        // A known text, so a test can tell a box that was left alone from one that was written to.
        box.setText("unchanged");
    }
    void TearDown() override {
        // The hook lives outside the fixture, so it is emptied here and does not reach tests that
        // run later.
        common::SetFolderIntoBoxHook({});
        DialogFixture::TearDown();
    }
    // The action is registered first because the picker holds the call until its window closes.
    // Each action therefore has to end by closing the window through OK, Cancel or close, and the
    // box can be read as soon as Pick returns.
    void Pick(std::function<void(frmDirectory&)> act) {
        WhenShown<frmDirectory>(act);
        common::PickFolderIntoBox(&box, nullptr);
    }
    QLineEdit box;
};

TEST_F(LanFolder, OpensAtTheWorkingFolderAndOkWritesTheOpenFolder) {
    Pick([&](frmDirectory& w) {
        EXPECT_EQ(w.windowTitle(), "Select a Directory");
        EXPECT_EQ(w.currentPath(), folder.path()); // no trailing "/"
        w.SetPath(folder.file("tree/a"));
        w.bttnOK->click();
    });
    EXPECT_EQ(box.text(), folder.file("tree/a"));
    Pick([](frmDirectory& w) {
        // The root is the one path whose slash must stay, although other folders are given without
        // a trailing one.
        w.SetPath("/");
        w.bttnOK->click();
    });
    EXPECT_EQ(box.text(), "/");
}

TEST_F(LanFolder, CancelAndTheCloseBoxLeaveTheBox) {
    // Another folder is selected before leaving, so the box would change if either way out wrote
    // the open folder. One check at the end covers both.
    Pick([&](frmDirectory& w) {
        w.SetPath(folder.file("tree/b"));
        w.bttnCancel->click();
    });
    Pick([&](frmDirectory& w) {
        w.SetPath(folder.file("tree/b"));
        w.close();
    });
    EXPECT_EQ(box.text(), "unchanged");
}

TEST_F(LanFolder, NewFolderNames) {
    struct Case {
        const char* typed; // nullptr: the input box cancelled
        const char* made;  // the folder that must exist afterwards, nullptr for none
        const char* refusal;
    };
    // Blanks around a name are dropped, and a name that is empty after that is ignored without a
    // message. A colon or a slash is refused, since the text has to be a single folder name and
    // not a path.
    const Case cases[] = {
        {"  New One  ", "New One", nullptr},
        {"", nullptr, nullptr},
        {"   ", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"c:stuff", nullptr, "System requires the new folder, not the drive name."},
        {"x/y", nullptr, "System requires the new folder, not the drive name."},
    };
    const QString parent = folder.file("tree/a");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "(cancelled)");
        common::DialogScript script;
        // An empty optional stands for the cancelled input box, which differs from an empty text
        // confirmed with OK.
        script.answer(c.typed ? std::optional<QString>(c.typed) : std::nullopt);
        // A refusal shows a second dialog, which needs an answer of its own.
        if (c.refusal)
            script.answer(common::MsgAnswer::OK);
        Pick([&](frmDirectory& w) {
            w.SetPath(parent);
            w.cmdNewDir->click();
            EXPECT_EQ(w.currentPath(), parent); // the new folder is not opened
            w.bttnOK->click();
        });
        // OK writes the parent, because making a folder does not move the picker into it.
        EXPECT_EQ(box.text(), parent);
        ASSERT_EQ(script.asked().size(), c.refusal ? 2u : 1u);
        EXPECT_EQ(script.asked()[0].title, "New Directory");
        EXPECT_EQ(script.asked()[0].text, "New directory will fall under " + parent + "/");
        if (c.refusal) {
            EXPECT_EQ(script.asked()[1].title, "Syntax Incorrect");
            EXPECT_EQ(script.asked()[1].text, c.refusal);
        }
        QDir under(parent);
        // Lists everything under the parent, so a folder made under a wrong name, such as one with
        // its blanks kept, is noticed too.
        EXPECT_EQ(under.entryList(QDir::Dirs | QDir::NoDotAndDotDot), c.made ? QStringList{c.made} : QStringList{});
        // Removes what the first case made, so the next one finds the parent empty. For the other
        // cases there is nothing to remove and the call does nothing.
        under.rmdir("New One");
    }
}

TEST_F(LanFolder, AFolderThatCannotBeMadeIsReported) {
    common::DialogScript script;
    // SetUp has already made tree/a, so creating "a" under tree fails.
    script.answer(std::optional<QString>("a")).answer(common::MsgAnswer::OK);
    Pick([&](frmDirectory& w) {
        w.SetPath(folder.file("tree"));
        w.cmdNewDir->click(); // "a" is there already
        // The error is reported and the picker stays open, so the user can go on from there.
        EXPECT_TRUE(w.isVisible());
        w.bttnCancel->click();
    });
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[1].title, "Error in cmdNewDir_Click");
    EXPECT_NE(ErrorsLog().find("Error in cmdNewDir_Click: "), std::string::npos);
}

TEST_F(LanFolder, ADriveThatIsNotReadyIsReportedAndTheFolderListStays) {
    // A volume listed when the picker opened and gone since, and one that is there.
    const QString gone = folder.file("unmounted");
    // The root of the volume that holds the test folder, which is certain to be mounted.
    const QString there = QStorageInfo(folder.path()).rootPath();
    common::DialogScript script;
    // One answer only: the missing drive brings a message, while the switch to the present one
    // must pass without any.
    script.answer(common::MsgAnswer::OK);
    Pick([&](frmDirectory& w) {
        w.SetPath(folder.file("tree/a"));
        w.Drive1->addItem(gone);
        // Selecting the new last entry sets off the drive change. The drive box then keeps showing
        // the missing drive, while the folder list stays at the last good folder.
        w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.Drive1->currentText(), gone);
        EXPECT_EQ(w.currentPath(), folder.file("tree/a"));
        w.Drive1->addItem(there);
        w.Drive1->setCurrentIndex(w.Drive1->count() - 1);
        EXPECT_EQ(w.currentPath(), QDir::cleanPath(there));
        w.bttnCancel->click();
    });
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in Drive1_Change");
    EXPECT_TRUE(script.asked()[0].text.contains("The drive " + gone + " is not ready.")) << script.asked()[0].text.toStdString();
    EXPECT_NE(ErrorsLog().find("Error in Drive1_Change: "), std::string::npos);
    EXPECT_EQ(box.text(), "unchanged");
}

TEST_F(LanFolder, ARootPromptHasOneSlash) {
    common::DialogScript script;
    // The input is cancelled, so nothing is created in the root of the file system.
    script.answer(std::optional<QString>());
    Pick([](frmDirectory& w) {
        w.SetPath("/");
        w.cmdNewDir->click();
        w.bttnCancel->click();
    });
    ASSERT_EQ(script.asked().size(), 1u);
    // The prompt adds a slash to the open folder, as in the parent case above, but the root
    // already ends in one and must not become "//".
    EXPECT_EQ(script.asked()[0].text, "New directory will fall under /");
}

TEST_F(LanFolder, HelpOpensTheSecurityTabTopic) {
    // Maps the topic name "Security Tab" to the page name that the opened help address has to end
    // with. It is written before the picker opens, so the entry is there when Help is clicked.
    common::WriteFileAtomically(folder.str() + "/config.ini", "[HELP_CONTEXT]\r\nSecurity Tab=securitytab\r\n");
    Pick([](frmDirectory& w) {
        w.bttnHelp->click();
        w.bttnCancel->click();
    });
    ASSERT_EQ(helpPages.size(), 1u);
    EXPECT_TRUE(helpPages[0].endsWith("plotwright_securitytab.html")) << helpPages[0].toStdString();
}

} // namespace
