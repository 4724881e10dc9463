// The mail actions' target texts, read and built, and the address book: its import of "|"-delimited
// files with values bound as they stand, and its Delete, which names the entry that goes.
#include "ScriptsFixture.h"

#include "console/returnscripts/AddressBook.h"
#include "console/returnscripts/MailTargets.h"
#include "console/returnscripts/frmMail.h"

#include <QFile>
#include <QTest>

using namespace scriptstest;
namespace rs = console::scripts;

namespace {

// Joins the fields with "/" in a fixed order, the two check states as numbers, so one string
// compares a whole target. An empty target gives "/////0//0": five empty texts, 0, no document, 0.
// Slashes inside values are not escaped, which is why "/tmp/f.pdf" after HT=1 reads
// "1//tmp/f.pdf/1".
std::string Shown(const rs::EmailTarget& t) {
    return t.to + "/" + t.cc + "/" + t.bc + "/" + t.subject + "/" + t.body + "/" + std::to_string(t.html) + "/" +
           t.moreDocs + "/" + std::to_string(t.useForm);
}

struct ReadCase {
    const char* name;
    const char* text;
    // A null pointer here also switches the test to the failing branch, so it must not be replaced
    // by an empty string.
    const char* expected; // as Shown gives it; nullptr when the reading fails
};

// Parts are split at every bar before keys are looked at. In "SU=a|b|CC=c" the subject is
// therefore "a", the part "b" has no key and is dropped, and CC is still read.
const ReadCase kReads[] = {
    {"empty", "", "/////0//0"},
    {"a folder path of another kind", "/srv/done", "/////0//0"},
    {"every key", "TO=a@x|CC=b@x|BC=c@x|SU=Hi|MS=line1\r\nline2|HT=1|MD=/tmp/f.pdf|UF=1",
     "a@x/b@x/c@x/Hi/line1\r\nline2/1//tmp/f.pdf/1"},
    {"blanks trimmed, trailing separator kept", "TO=  a@x,  |SU= x ", "a@x,///x//0//0"},
    {"any third character, later key wins", "TO:a|TO=b", "b/////0//0"},
    {"small-letter key passed over", "to=a|su=b", "/////0//0"},
    {"a bar typed into a value starts a part", "SU=a|b|CC=c", "/c//a//0//0"},
    {"no check state", "HT=yes", nullptr},
    {"empty check state", "UF=", nullptr},
};

} // namespace

TEST(MailTargets, EmailTextsAreReadPartByPart) {
    for (const ReadCase& c : kReads) {
        SCOPED_TRACE(c.name);
        if (c.expected) {
            EXPECT_EQ(Shown(rs::ReadEmailTarget(c.text)), c.expected);
        } else {
            // The good TO part put before the failing text shows that the out parameter is filled
            // as the parts are read: it holds "kept" although the call throws and returns nothing.
            rs::EmailTarget partial;
            EXPECT_THROW(rs::ReadEmailTarget(std::string("TO=kept|") + c.text, &partial), std::invalid_argument);
            EXPECT_EQ(partial.to, "kept");
        }
    }
}

TEST(MailTargets, EmailTextsAreBuiltWithEveryKeyAndReadBack) {
    EXPECT_EQ(rs::BuildEmailTarget({}), "TO=|CC=|BC=|SU=|MS=|HT=0|MD=|UF=0");
    // The initialisers follow the struct's member order, where the document path comes before the
    // two check states; the built text puts HT before MD.
    rs::EmailTarget t{"a@x, b@x", "c@x", "", "Report", "Dear all,\r\n\r\nsee below", "/tmp/a.txt", 1, 0};
    const std::string text = rs::BuildEmailTarget(t);
    EXPECT_EQ(text, "TO=a@x, b@x|CC=c@x|BC=|SU=Report|MS=Dear all,\r\n\r\nsee below|HT=1|MD=/tmp/a.txt|UF=0");
    // The round trip holds because no value here contains a bar; the line breaks and the comma
    // come back unchanged.
    EXPECT_EQ(Shown(rs::ReadEmailTarget(text)), Shown(t));
}

TEST(MailTargets, FormMailTextsLoseTrailingSeparators) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"jo; ", "jo"}, {"jo; ann;  ;; ", "jo; ann"}, {" ; ;", ""}, {"jo;ann", "jo;ann"}, {"  jo", "  jo"}};
    // Only the run of blanks and semicolons at the end is cut: "jo; ann;  ;; " becomes "jo; ann",
    // while leading blanks and inner separators stay. A box of nothing but separators gives an
    // empty target.
    for (const auto& [box, target] : cases)
        EXPECT_EQ(rs::FormMailTarget(box), target) << box;
}

class AddressBook : public ScriptsTest {
protected:
    // Reads the table itself rather than the dialog's list. Sorting by AD_ID lets the expected
    // rows be written in the order they were added.
    std::vector<std::string> Book() { return Stored("SELECT AD_NAME, AD_EMAIL, AD_LOGON_ID FROM MailingData ORDER BY AD_ID"); }
};

struct ImportCase {
    const char* name;
    const char* file;
    // What the table must hold afterwards, also when the import throws.
    std::vector<std::string> rows;
    bool headerRefused, lineFails;
};

// The import is not undone on failure: in the last case "d|e" has too few values, so "a|b|c" stays
// stored and "f|g|h" is not reached. With blanks around the header's bars the file is still
// accepted, but all three fields take the first value, giving "a|a|a".
const ImportCase kImports[] = {
    {"columns in any order and case",
     "logon_id|Name|EMAIL\r\njdoe|Doe, Jo|jo@x\r\n\r\ngrp1;grp2|Team|a@x;b@x\r\n",
     {"Doe, Jo|jo@x|jdoe", "Team|a@x;b@x|grp1;grp2"}, false, false},
    {"values kept as they stand", "NAME|EMAIL|LOGON_ID\n O'Brien, Pat |\"p@x\"|pob\n",
     {" O'Brien, Pat |\"p@x\"|pob"}, false, false},
    {"a line of blanks is no empty line", "NAME|EMAIL|LOGON_ID\na|b|c\n   \n", {"a|b|c"}, false, true},
    {"a hostile value is only a value", "NAME|EMAIL|LOGON_ID\nx');DROP TABLE MailingData;--|e|l\n",
     {"x');DROP TABLE MailingData;--|e|l"}, false, false},
    {"blanks around the bars match no column", "NAME | EMAIL | LOGON_ID\na|b|c\n", {"a|a|a"}, false, false},
    {"header without a logon column", "NAME|EMAIL\na|b\n", {}, true, false},
    {"a short line keeps the rows before it", "NAME|EMAIL|LOGON_ID\na|b|c\nd|e\nf|g|h\n", {"a|b|c"}, false, true},
};

TEST_F(AddressBook, ImportFiles) {
    for (const ImportCase& c : kImports) {
        SCOPED_TRACE(c.name);
        // All cases share one table, so it is emptied first; otherwise rows of an earlier case
        // would show up in the comparison.
        console::RunWorkflow("DELETE FROM MailingData");
        if (c.headerRefused)
            EXPECT_THROW(rs::ImportAddresses(c.file), rs::AddressHeaderError);
        else if (c.lineFails)
            EXPECT_THROW(rs::ImportAddresses(c.file), std::runtime_error);
        else
            EXPECT_EQ(rs::ImportAddresses(c.file), static_cast<int>(c.rows.size()));
        EXPECT_EQ(Book(), c.rows);
    }
}

TEST_F(AddressBook, TheDialogImportsEditsAndDeletesTheChosenEntry) {
    const std::string file = tmp.str() + "/book.txt";
    testdocs::Write(file, "NAME|EMAIL|LOGON_ID\r\nAlpha|a@x|al\r\nBeta|b@x|be\r\n");
    rs::frmImportEmail book;
    EXPECT_EQ(book.lvMail->topLevelItemCount(), 0);
    {
        // Each step has its own script in its own block, so asked() counts from 0 again. The
        // answer must be queued before the click that asks for it.
        common::DialogScript script;
        script.answer(std::optional<QString>(QString::fromStdString(file)));
        book.cmdImport->click();
        EXPECT_EQ(script.asked()[0].title, "Please find the data text file");
    }
    ASSERT_EQ(book.lvMail->topLevelItemCount(), 2);
    // The name box may hold another entry's text: the question names the selected entry.
    book.lvMail_ItemClick(book.lvMail->topLevelItem(0));
    EXPECT_EQ(book.txtName->text(), "Alpha");
    // Moves the selection without calling the click handler, so the name box still says Alpha
    // while Beta is selected.
    book.lvMail->setCurrentItem(book.lvMail->topLevelItem(1));
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::No);
        book.cmdDelete->click();
        EXPECT_EQ(script.asked()[0].text, "Are you sure you want to delete Beta?");
        EXPECT_EQ(script.asked()[0].defaultButton, 2);
    }
    EXPECT_EQ(Book().size(), 2u);
    book.lvMail->setCurrentItem(book.lvMail->topLevelItem(1));
    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::Yes);
        book.cmdDelete->click();
    }
    EXPECT_EQ(Book(), std::vector<std::string>{"Alpha|a@x|al"});
    // Add, then Save writes the boxes into the new entry.
    book.cmdAdd->click();
    book.txtName->setText("Gamma");
    book.txtEmail->setPlainText("g@x;h@x");
    // The form mail box is stored in AD_LOGON_ID, hence "ga" as the third value below.
    book.txtFormMail->setPlainText("ga");
    book.cmdSave->click();
    EXPECT_EQ(Book(), (std::vector<std::string>{"Alpha|a@x|al", "Gamma|g@x;h@x|ga"}));
    EXPECT_EQ(book.lvMail->currentItem()->text(1), "g@x;h@x");
    // A file without the three columns is refused with the header message and adds nothing.
    testdocs::Write(file, "FULLNAME|MAIL\r\nx|y\r\n");
    {
        common::DialogScript script;
        // Two answers in the order they are needed: the file, then OK to the refusal, which is
        // therefore asked()[1].
        script.answer(std::optional<QString>(QString::fromStdString(file))).answer(common::MsgAnswer::OK);
        book.cmdImport->click();
        EXPECT_EQ(script.asked()[1].title, "Problem with your Header Line");
    }
    EXPECT_EQ(Book().size(), 2u);
}

TEST_F(AddressBook, MailDialogsTakeEntriesFromTheBook) {
    Insert("INSERT INTO MailingData (AD_NAME, AD_EMAIL, AD_LOGON_ID) VALUES ('Alpha', 'a@x', 'al')", {});
    Insert("INSERT INTO MailingData (AD_NAME, AD_EMAIL, AD_LOGON_ID) VALUES ('Team', 'b@x;c@x', 'bb;cc')", {});
    // The dialogs take their starting target from this global and leave the built text in
    // DialogResult.
    console::PickerStartPath = "TO=first@x|SU=Hello|HT=1";
    {
        rs::frmEmail mail;
        EXPECT_EQ(mail.txtTo->toPlainText(), "first@x");
        EXPECT_TRUE(mail.LstEmails->isHidden());
        mail.cmdCC->click(); // shows the list only
        ASSERT_EQ(mail.LstEmails->count(), 2);
        mail.LstEmails->item(0)->setCheckState(Qt::Checked);
        mail.LstEmails->item(1)->setCheckState(Qt::Checked);
        // The checked entries go to the box of this second button, so CC stays empty in the
        // result.
        mail.cmdBC->click(); // the box of the button pressed second
        EXPECT_TRUE(mail.LstEmails->isHidden());
        mail.txtBody->setPlainText("a\nb");
        mail.cmdExit->click();
        // Each entry taken is followed by ", " and the last one stays, unlike in form mail. The
        // body's "\n" has become "\r\n", and HT=1 is carried over from the starting text.
        EXPECT_EQ(console::DialogResult, "TO=first@x|CC=|BC=a@x, b@x;c@x, |SU=Hello|MS=a\r\nb|HT=1|MD=|UF=0");
    }
    console::PickerStartPath = "old; ";
    rs::frmFormMail formMail;
    formMail.LstFormMails->item(1)->setCheckState(Qt::Checked);
    formMail.cmdTo->click();
    // The logon names are appended to the text already there, each entry followed by "; "; that
    // ending is cut on exit.
    EXPECT_EQ(formMail.txtTo->toPlainText(), "old; bb;cc; ");
    EXPECT_EQ(formMail.LstFormMails->item(1)->checkState(), Qt::Unchecked);
    formMail.cmdExit->click();
    EXPECT_EQ(console::DialogResult, "old; bb;cc");
}

TEST_F(AddressBook, ABadCheckStateStopsTheLoadWithTheBoxesReadSoFar) {
    Insert("INSERT INTO MailingData (AD_NAME, AD_EMAIL, AD_LOGON_ID) VALUES ('Alpha', 'a@x', 'al')", {});
    console::PickerStartPath = "TO=a@x|HT=x|SU=later";
    // Set up before the dialog is constructed, because the load error is already reported during
    // construction.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    rs::frmEmail mail;
    EXPECT_EQ(script.asked()[0].title, "Error in Form_Load");
    EXPECT_EQ(mail.txtTo->toPlainText(), "a@x");
    EXPECT_EQ(mail.txtSubject->text(), "");
    // The book has an entry, yet the list is empty: the load stopped at HT=x before filling it.
    EXPECT_EQ(mail.LstEmails->count(), 0);
}
