// The form-password list file and its dialog.
#include "FormDocuments.h"

#include "processor/PasswordList.h"
#include "processor/frmPasswords.h"

#include "common/dialogs/Dialogs.h"

#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace processor;

namespace {
// Checks the encrypted form-password list on disk and the dialog that edits it. The list is two
// strings, names and passwords, in which "|" closes each entry and position pairs a name with its
// password. A test fills them, saves, and opens a second PasswordList on the same folder, so that
// what it reads back can only have come from the file. Answers to message boxes are queued before
// the click that raises them.
struct Passwords : ::testing::Test {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs;
};
} // namespace

TEST_F(Passwords, FileRoundTripAndLookUp) {
    PasswordList list(wf.path);
    EXPECT_FALSE(list.GetPasswordList()) << "no file yet";
    EXPECT_EQ(list.LookUpPassword("Survey"), "");
    // The first and third names differ only in case, so a look-up has two candidates and must
    // settle on "three".
    list.ListedConfigNames = "Survey|Other|survey|";
    list.ListedPasswords = "one|two|three|";
    ASSERT_TRUE(list.SaveAndEncrypt());
    const std::string file = testdocs::Read(list.FilePath());
    EXPECT_EQ(file.find("Survey"), std::string::npos) << "the file is encrypted";
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");

    PasswordList again(wf.path);
    ASSERT_TRUE(again.GetPasswordList());
    EXPECT_EQ(again.LookUpPassword("SURVEY"), "three") << "names compared without case; the last match wins";
    EXPECT_EQ(again.LookUpPassword("Other"), "two");
    EXPECT_EQ(again.LookUpPassword("none"), "");

    again.ListedConfigNames.clear();
    again.ListedPasswords.clear();
    ASSERT_TRUE(again.SaveAndEncrypt());
    PasswordList empty(wf.path);
    // GetPasswordList() is false both for an emptied list and for a damaged file; FileUnreadable()
    // tells the two apart.
    EXPECT_FALSE(empty.GetPasswordList());
    EXPECT_FALSE(empty.FileUnreadable()) << "an emptied list is a list, not a damaged file";
}

TEST_F(Passwords, AnUnreadableFileIsKeptAtTheNextSave) {
    // The text inside has the layout of a list, names on one line and passwords on the next, so
    // the key alone makes the file unreadable.
    testdocs::Write(wf.path + "DataFile.dat",
                    common::EncryptString("<DATA>A|\r\nb|</DATA>", "an older key") + "\r\n");
    const std::string original = testdocs::Read(wf.path + "DataFile.dat");
    PasswordList list(wf.path);
    EXPECT_FALSE(list.GetPasswordList());
    EXPECT_TRUE(list.FileUnreadable());
    list.ListedConfigNames = "New|";
    list.ListedPasswords = "pw|";
    // Saving over a file that could not be read first sets its bytes aside under another name and
    // logs that, then writes the new list.
    ASSERT_TRUE(list.SaveAndEncrypt());
    EXPECT_EQ(testdocs::Read(wf.path + "DataFile.unreadable.dat"), original);
    PasswordList reread(wf.path);
    ASSERT_TRUE(reread.GetPasswordList());
    EXPECT_EQ(reread.LookUpPassword("new"), "pw");
    EXPECT_NE(testdocs::Read(wf.path + "SysLogSW.log").find("could not be read"), std::string::npos);
}

TEST_F(Passwords, DialogAddsEditsAndDeletes) {
    PasswordList list(wf.path);
    // The dialog sorts its rows but the strings keep their order: row 0 shows Alpha, which is the
    // second entry here.
    list.ListedConfigNames = "Beta|Alpha|";
    list.ListedPasswords = "b|a|";
    frmPasswords dialog(list);
    EXPECT_EQ(dialog.LstItems->count(), 2);
    EXPECT_EQ(dialog.txtCfg->text(), "Alpha") << "the sorted first row is shown";
    EXPECT_EQ(dialog.EditState(), "B");
    EXPECT_TRUE(dialog.txtCfg->isReadOnly());

    QTest::mouseClick(dialog.bttnAdd, Qt::LeftButton);
    EXPECT_FALSE(dialog.LstItems->isEnabled());
    dialog.txtCfg->setText("  Gamma ");
    dialog.txtPW1->setText("g");
    // Passwords are compared with their blanks, so "g" and "g " differ, while the name is trimmed
    // and "  Gamma " is stored as "Gamma".
    dialog.txtPW2->setText("g ");
    dialogs.answer(common::MsgAnswer::OK);
    QTest::mouseClick(dialog.bttnSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked().back().text, "Passwords are not equal");
    dialog.txtPW2->setText("g");
    QTest::mouseClick(dialog.bttnSave, Qt::LeftButton);
    EXPECT_EQ(list.ListedConfigNames, "Beta|Alpha|Gamma|");
    EXPECT_EQ(dialog.EditState(), "B");
    PasswordList stored(wf.path);
    stored.GetPasswordList();
    EXPECT_EQ(stored.LookUpPassword("gamma"), "g");

    // Alpha is row 0 but entry 1, so the delete must map the row back to its entry; taking out
    // entry 0 would lose Beta.
    dialog.LstItems->setCurrentRow(0); // Alpha
    dialogs.answer(common::MsgAnswer::Yes);
    QTest::mouseClick(dialog.bttnDelete, Qt::LeftButton);
    EXPECT_EQ(list.ListedConfigNames, "Beta|Gamma|");
    EXPECT_EQ(dialog.txtCfg->text(), "Beta");
    EXPECT_EQ(dialog.EditState(), "D");

    // A name holding the list's separator would break the pairing.
    QTest::mouseClick(dialog.bttnAdd, Qt::LeftButton);
    // Stored as it stands, this would read as two names against one password and shift each later
    // pair.
    dialog.txtCfg->setText("a|b");
    dialog.txtPW1->setText("p");
    dialog.txtPW2->setText("p");
    dialogs.answer(common::MsgAnswer::OK);
    QTest::mouseClick(dialog.bttnSave, Qt::LeftButton);
    EXPECT_EQ(list.ListedConfigNames, "Beta|Gamma|");
}

TEST_F(Passwords, DeletingTheOnlyRowWritesAnEmptyList) {
    PasswordList list(wf.path);
    frmPasswords empty(list);
    dialogs.answer(common::MsgAnswer::OK);
    QTest::mouseClick(empty.bttnDelete, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked().back().text, "There is nothing to delete.");

    list.ListedConfigNames = "Only|";
    list.ListedPasswords = "o|";
    frmPasswords one(list);
    dialogs.answer(common::MsgAnswer::Yes);
    QTest::mouseClick(one.bttnDelete, Qt::LeftButton);
    // With no entries left the file is still written, holding just the line break between the two
    // empty strings.
    EXPECT_EQ(common::DecryptString(testdocs::Read(list.FilePath()), common::Keys().PasswordListKey),
              "<DATA>\r\n</DATA>");
    EXPECT_TRUE(one.txtCfg->text().isEmpty());
}

TEST_F(Passwords, AFullDiskKeepsTheListThatWasThere) {
    PasswordList list(wf.path);
    list.ListedConfigNames = "Survey|";
    list.ListedPasswords = "one|";
    ASSERT_TRUE(list.SaveAndEncrypt());
    const std::string before = testdocs::Read(list.FilePath());
    // Two strings of 3001 characters each, set against a limit of 4096 bytes.
    list.ListedConfigNames = std::string(3000, 'n') + "|";
    list.ListedPasswords = std::string(3000, 'p') + "|";
    dialogs.onUnanswered = [](const common::DialogRequest&) {};
    {
        // Every write beyond 4 KB fails, as on a full disk; the list fits in a write buffer.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lim = old;
        // Only the soft limit is lowered, so the process may raise it again afterwards without
        // privileges.
        lim.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &lim);
        const bool saved = list.SaveAndEncrypt();
        // The limit holds for the whole process, so it is lifted before the check, whose own
        // output could otherwise hit it.
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(saved) << "the failed write is reported";
    }
    EXPECT_EQ(testdocs::Read(list.FilePath()), before);
    PasswordList reread(wf.path);
    ASSERT_TRUE(reread.GetPasswordList());
    EXPECT_EQ(reread.LookUpPassword("survey"), "one");
}
