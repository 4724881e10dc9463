// File > Compile over designs that each break one rule: the exact refusal, and no form document; a
// design that passes reaches the Save As dialog. Also the field reports and the test view.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/shell/DataObjectArrays.h"
#include "designer/support/Programs.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/text/Ini.h"
#include "common/text/TagText.h"

#include <QTemporaryDir>

namespace {

using shelltest::Button;
using shelltest::El;
using shelltest::Exists;
using shelltest::Field;
using shelltest::Label;
using shelltest::ReadAll;

// Title shared by the refusals of the compile checks. The message text differs from rule to rule,
// so tests match this title exactly and the text separately.
const QString kRefusal = QStringLiteral("Can't compile, yet. Form needs adjustment.");

// Drives the compile through the menu with scripted dialogs. Answers are queued before the command
// is triggered, because the dialogs come up while it runs.
class Compile : public shelltest::ShellTest {
protected:
    // Runs the compile with the given answers; returns the messages it showed.
    std::vector<common::DialogRequest> Run(const std::vector<common::DialogAnswer>& answers) {
        // The log of asked dialogs grows over the whole test. Its length before the run marks
        // where this run's requests begin, so a second Run in one test doesn't return the first
        // one's messages.
        const std::size_t before = dialogs.asked().size();
        for (const common::DialogAnswer& a : answers)
            dialogs.answer(a);
        Trigger("mnuMakeForm");
        // An answer left over means the compile stopped earlier than the test expected. It would
        // also be handed to the next dialog of the test and confuse a later step.
        EXPECT_EQ(dialogs.pending(), 0u);
        // Returns a copy of the log's tail, which stays valid when later runs make the log grow.
        return {dialogs.asked().begin() + static_cast<long>(before), dialogs.asked().end()};
    }
    // Tells a refused compile from one that passed its checks: the file dialog comes after the
    // checks, so a refusal must leave no SaveFile request behind.
    bool AskedForTarget(const std::vector<common::DialogRequest>& asked) const {
        for (const common::DialogRequest& r : asked)
            if (r.kind == common::DialogKind::SaveFile)
                return true;
        return false;
    }
};

// Exactly one dialog is expected per row, so a design here must raise a single message. That no
// form is written is seen from the target never being asked for.
TEST_F(Compile, EachBrokenRuleRefusesWithItsMessageAndWritesNothing) {
    struct Case {
        const char* rule;
        // Outer list: the pages. Inner list: the controls on that page. Rows with two pages show
        // that a rule looks across the whole design.
        std::vector<std::vector<El>> pages;
        QString text;
        // Cancel where the message offers to show a list on OK, so that the list isn't requested;
        // OK where the message is just an announcement.
        common::DialogAnswer answer;
    };
    // The first row also holds NAME twice, yet expects just the missing-name message: that check
    // comes before the one for repeats. NAME and name on two pages count as the same field, so
    // case is ignored. Table order, used on two pages, is listed twice. In the reference row
    // LBL^LabelBox (7) is reported but BMP^Bitmap (1) is not, though the page has no bitmap. In
    // the button row Calculate:X passes and InsertText:REMARKS (0) is reported.
    const Case cases[] = {
        {"missing field name",
         {{Field("TextBox", "", "MAIN", 0), Field("TextBox", "NAME", "MAIN", 0), Field("TextBox", "NAME", "MAIN", 0)}},
         QStringLiteral("One or more field names are missing. Every data entry control must have a field name.\r\n"
                        "Press the OK button to see the list of controls."),
         common::MsgAnswer::Cancel},
        {"redundant field",
         {{Field("TextBox", "NAME", "MAIN", 0)}, {Field("CheckBox", "name", "MAIN", 0)}},
         QStringLiteral("Before you compile this Velmora Form, you will need to eliminate any redundant fields.\r\n"
                        "Press the OK button to see the fields."),
         common::MsgAnswer::Cancel},
        {"missing table name",
         {{Field("DropDownBox", "STATE", "", 0)}},
         QStringLiteral("One or more table names are missing. Every data entry control must have a table name.\r\n"
                        "Press the OK button to see the list of controls."),
         common::MsgAnswer::Cancel},
        {"parent and child rows",
         {{Field("TextBox", "A", "ORDERS", 0), Field("TextBox", "B", "ORDERS", 2)}},
         QStringLiteral("The following tables have problems.\r\nORDERS\r\n\r\nA table cannot have fields that are "
                        "both Row 0 and Row 1 or greater. Parent tables have a row number of 0. Child tables have "
                        "row numbers of 1 or more."),
         common::MsgAnswer::OK},
        {"reserved word",
         {{Field("TextBox", "A", "order", 0)}, {Field("TextBox", "B", "order", 0)}},
         QStringLiteral("The following tables have names that will cause problems\r\nwhen used in a database: "
                        "order, order\r\nPlease rename them."),
         common::MsgAnswer::OK},
        {"reference to a missing label",
         {{Field("TextBox", "NAME", "MAIN", 0, "BMP^Bitmap (1)|LBL^LabelBox (7)"), Label("Name")}},
         QStringLiteral("This problem concerns the Section 508 references in your form fields.\r\n\r\nThe following "
                        "Section 508 references are pointing to non-existent labels.\r\n\r\nRef. to LabelBox (7) in "
                        "field NAME (0)\r\n\r\nThese bad references will cause error messages if the ''Use Text "
                        "Reader Interface'' option is selected in the Reader. Please go to each form field cited "
                        "above and reset its ''Sec508Refs'' property."),
         common::MsgAnswer::OK},
        {"button naming a missing field",
         {{Field("TextBox", "NAME", "MAIN", 0), Button("Calculate:X|InsertText:REMARKS (0)^''note''")}},
         QStringLiteral("This problem concerns the fields that are being referenced by your button formulas.\r\n\r\n"
                        "The following buttons have formulas with references to non-existent fields.\r\n\r\n"
                        "PushButton (1) refers to field REMARKS (0), which is not in this form.\r\n\r\nThese bad "
                        "references will cause error messages if the buttons are pressed. Please go to each "
                        "button listed above and modify its script."),
         common::MsgAnswer::OK},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The counter gives each design its own name, Rule1 to Rule7, so no row works on the
        // document of an earlier one.
        OpenDesign(c.pages, "Rule" + std::to_string(++n));
        const auto asked = Run({c.answer});
        // Fatal on purpose: the lines below index asked[0].
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, kRefusal);
        EXPECT_EQ(asked[0].text, c.text);
        EXPECT_FALSE(AskedForTarget(asked));
        window->mnuFileClose_Click();
    }
}

// Guards against looking names up by plain substring search: TOTAL (0) is part of SUBTOTAL (0),
// and Box (1) is part of LabelBox (1), so such a search would let both bad references through.
TEST_F(Compile, ReferencesAndTablesAreComparedAsWholeEntries) {
    // A reference to TOTAL is not met by SUBTOTAL; a reference to "Box (1)" is not met by LabelBox (1).
    OpenDesign({{Field("TextBox", "SUBTOTAL", "MAIN", 0, "LBL^Box (1)"), Label("Sub"), Button("InsertText:TOTAL (0)")}});
    auto asked = Run({common::MsgAnswer::OK});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.indexOf(QStringLiteral("Ref. to Box (1) in field SUBTOTAL (0)")), -1);
    window->mnuFileClose_Click();

    // The first design breaks the button rule too, but the label problem alone was shown, since
    // the compile stops at the first failing check. The button rule therefore needs a design
    // without a bad label reference.
    OpenDesign({{Field("TextBox", "SUBTOTAL", "MAIN", 0), Button("InsertText:TOTAL (0)")}}, "Second");
    asked = Run({common::MsgAnswer::OK});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.indexOf(QStringLiteral("PushButton (1) refers to field TOTAL (0)")), -1);
    window->mnuFileClose_Click();

    // ORD is a mixed table of its own, though XORD, listed first, ends with its name.
    OpenDesign({{Field("TextBox", "A", "XORD", 0), Field("TextBox", "B", "XORD", 1), Field("TextBox", "C", "ORD", 0),
                 Field("TextBox", "D", "ORD", 1)}},
               "Third");
    // Calls the check directly instead of compiling. LoadArrays has to come first, as it collects
    // the tables and row numbers that the check reads.
    designer::DataObjectArrays data;
    data.LoadArrays(doc());
    // Both tables mix row 0 with row 1. They come in the order they first appear, each name
    // followed by CR LF; a search for ORD inside the list that already holds XORD would lose the
    // second.
    EXPECT_EQ(data.FieldsThatAre0and1(), "XORD\r\nORD\r\n");
}

TEST_F(Compile, APassingDesignIsWrittenWhereTheAuthorChoosesAndWarningsMayBePassed) {
    // The setting is written before the window is made again, so that the new window starts with
    // the Oracle warning switched on.
    common::WriteIniValue("GENERAL", "OracleWarning", "True");
    window = std::make_unique<designer::frmMain>();
    // Parentheses matter: they give 25 letters L, while braces would give a string of two
    // characters.
    const std::string longName(25, 'L');
    // MAIN is used on both pages and ADDRESS on the second. The table warning names each table
    // once, MAIN, ADDRESS, although three fields are involved. The button's reference to lab (1)
    // is met by the label, so no refusal comes up.
    OpenDesign({{Field("TextBox", longName, "MAIN", 0), Label("Name"), Button("InsertText:lab (1)")},
                {Field("TextBox", "CITY", "ADDRESS", 0), Field("CheckBox", "MEMBER", "MAIN", 0)}});
    const std::string target = working + "Order.kwf";
    // The answers follow the order of the dialogs: No to stopping at the table warning, which lets
    // the compile go on, Yes to the Oracle warning, then the path for Save As.
    const auto asked = Run({common::MsgAnswer::No, common::MsgAnswer::Yes,
                            std::optional<QString>(QString::fromStdString(target))});
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Warning on Table Structure"));
    EXPECT_EQ(asked[0].text, QStringLiteral("This form is listing different primary tables: MAIN, ADDRESS. Typically, "
                                            "this is a mistake. However, \r\nit also may have been what you "
                                            "intended. Do you want to STOP now and take another look?\r\n"));
    EXPECT_EQ(asked[1].title, QStringLiteral("Warning to Oracle Users."));
    EXPECT_NE(asked[1].text.indexOf(QString::fromStdString(longName + " (0).")), -1);
    EXPECT_EQ(asked[2].title, QStringLiteral("Save As"));
    // After the Yes the warning is off in the menu and in config.ini alike, so it stays off for
    // the next start as well.
    EXPECT_FALSE(window->mnuOracleWarning->isChecked());
    EXPECT_EQ(common::ReadProfileString(working + "config.ini", "GENERAL", "OracleWarning"), "False");
    EXPECT_TRUE(common::IsFormDocument(ReadAll(target)));
    // The status strip says where the form went; a compile whose Save As is cancelled says nothing.
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Velmora Form compiled: ") + QString::fromStdString(target));
    // Two answers are enough now: the table warning comes again, the Oracle warning doesn't. The
    // empty optional stands for a cancelled Save As.
    Run({common::MsgAnswer::No, std::optional<QString>()});
    // The text of the earlier successful compile must be gone, or the strip would claim a form
    // that this run never wrote.
    EXPECT_EQ(window->lblStatus->text(), QString());
}

// What a compile read from a stored page is kept for the next one only while the page's bytes stay the
// same: a page stored anew after a passing compile is checked anew by every check that reads it.
TEST_F(Compile, APageChangedAfterACompileIsCheckedAnew) {
    // The pages are kept apart because page 1 stays as it is and page 2 alone is stored anew, so
    // what was kept for page 1 has to be combined with a fresh reading of page 2.
    struct Case {
        const char* rule;
        std::vector<El> page1, page2;
        std::string changed; // page 2's controls afterwards
        QString problem;
    };
    // Each row passes at first and fails after the change. In the first, B moves from row 0 to row
    // 2 while A on page 1 keeps row 0, so ORDERS becomes mixed. In the second, the label that page
    // 1 refers to gives way to a text box. In the third the field NAME stays, and it is the
    // button's formula that changes to name REMARKS (0).
    const Case cases[] = {
        {"parent and child rows",
         {Field("TextBox", "A", "ORDERS", 0)},
         {Field("TextBox", "B", "ORDERS", 0)},
         "<TextBox_1><FieldName>B</FieldName><RowNumber>2</RowNumber><TableName>ORDERS</TableName></TextBox_1>\r\n",
         QStringLiteral("The following tables have problems.\r\nORDERS\r\n")},
        {"reference to a label gone",
         {Field("TextBox", "NAME", "MAIN", 0, "LBL^LabelBox (1)")},
         {Label("Name")},
         "<TextBox_1><FieldName>CITY</FieldName><RowNumber>0</RowNumber><TableName>MAIN</TableName></TextBox_1>\r\n",
         QStringLiteral("Ref. to LabelBox (1) in field NAME (0)")},
        {"button naming a field gone",
         {Field("TextBox", "NAME", "MAIN", 0)},
         {Button("InsertText:NAME (0)")},
         "<PushButton_1><Formula>InsertText:REMARKS (0)</Formula></PushButton_1>\r\n",
         QStringLiteral("PushButton (1) refers to field REMARKS (0), which is not in this form.")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        OpenDesign({c.page1, c.page2}, "Changed" + std::to_string(++n));
        // Page 2 must not be the page shown, since its stored text is replaced below without going
        // through its controls.
        ASSERT_EQ(doc().CurrentPageNumber(), 1);
        // Passes every check; the Save As dialog is cancelled.
        auto asked = Run({std::optional<QString>()});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].kind, common::DialogKind::SaveFile);

        // Replaces the stored text of page 2 directly, with no editing command that could tell the
        // compile about the change.
        doc().Pages().Item(2).StorePageText(shelltest::PageText(c.changed));
        asked = Run({common::MsgAnswer::OK});
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, kRefusal);
        EXPECT_NE(asked[0].text.indexOf(c.problem), -1) << asked[0].text.toStdString();
        window->mnuFileClose_Click();
    }
}

TEST_F(Compile, AnUnreadableCommandsFileOrADamagedPageStopsTheCompile) {
    OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}, {Field("TextBox", "CITY", "MAIN", 0)}});
    // The checks depend on this file. Without it the compile has to refuse, with the critical
    // icon, instead of passing a design it couldn't check.
    QFile::remove(QString::fromStdString(working + "Commands.xml"));
    auto asked = Run({common::MsgAnswer::OK});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, kRefusal);
    EXPECT_EQ(asked[0].icon, common::MsgIcon::Critical);
    EXPECT_FALSE(AskedForTarget(asked));

    // A stored page that does not inflate: the run ends with the error box, before any target is asked.
    doc().Pages().Item(2).SetCompressedText("damaged");
    // Commands.xml is still missing here, yet the error box comes up instead of the refusal: the
    // damaged page ends the run before the missing file is reported.
    asked = Run({common::MsgAnswer::OK});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Error in mnuMakeForm_Click"));
    EXPECT_NE(ReadAll(working + "Errors.log").find("Error in mnuMakeForm_Click: "), std::string::npos);
}

TEST_F(Compile, TheValidationReportNamesRepeatsAndGapsOrCongratulates) {
    // NAME on page 1 and name on page 2 clash, and the report lists just the later one, written as
    // Name (0). The other two faults are one empty table name and one empty field name.
    OpenDesign({{Field("TextBox", "NAME", "MAIN", 0), Field("TextBox", "CITY", "", 0)},
                {Field("TextBox", "name", "MAIN", 0), Field("CheckBox", "", "MAIN", 0)}});
    Trigger("mnuValidate");
    EXPECT_EQ(ReadAll(working + "FieldList.txt"),
              "These field names are redundant:\r\n\r\nPage 2: Name (0) \r\n"
              "These controls have missing field names:\r\n\r\nField name missing in CheckBox_1 on page 2\r\n\r\n\r\n\r\n"
              "These controls have missing table names:\r\n\r\nTable name missing in TextBox_2 on page 1\r\n"
              "\r\n\r\n\r\n");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QString::fromStdString(working + "FieldList.txt"));
    window->mnuFileClose_Click();

    // The same name in rows 0 and 1 is no repeat, because the row number is part of a field's
    // identity. The compile would refuse this mix of rows in MAIN, but the report doesn't look at
    // that.
    OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}, {Field("TextBox", "NAME", "MAIN", 1)}}, "Clean");
    dialogs.answer(common::MsgAnswer::OK);
    Trigger("mnuValidate");
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Congratulations"));
    EXPECT_EQ(dialogs.asked().back().text,
              QStringLiteral("No redundant field names, blank field names, or blank table names have been found."));
    // Nothing of the first design's report may remain in the file.
    EXPECT_EQ(ReadAll(working + "FieldList.txt"), "");
}

TEST_F(Compile, TheTestViewStartsTheReaderBesideTheDesignerOnATestCopy) {
    // The reader's folder is the designer folder's sibling.
    QTemporaryDir installed(QDir::tempPath() + QStringLiteral("/suiteXXXXXX"));
    const std::string suite = installed.path().toStdString();
    // The temporary folder plays the installation: with the designer in suite/designer, the reader
    // is looked for in suite/reader.
    designer::SetRunningProgramFolder(suite + "/designer");
    OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}});

    // Two answers for the first try: the caution, then the message that the reader is missing, as
    // nothing has been put in its folder yet.
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    Trigger("mnuAudienceView");
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("CAUTION"));
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("Unable to show form"));
    EXPECT_EQ(dialogs.asked()[1].text, QStringLiteral("Reader not found."));
    EXPECT_TRUE(started.empty());

    const std::string reader = suite + "/reader/fillwright";
    shelltest::WriteAll(reader, "#!/bin/sh\n");
    QFile::setPermissions(QString::fromStdString(reader), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Removes any copy left by the failed try, so the document checked below must come from this
    // one.
    QFile::remove(QString::fromStdString(working + "TempFile.kwf"));
    // One answer now: with the reader in place, the caution is the sole dialog.
    dialogs.answer(common::MsgAnswer::OK);
    Trigger("mnuAudienceView");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, QString::fromStdString(reader));
    EXPECT_EQ(started[0].arguments,
              (QStringList{QString::fromStdString(working + "TempFile.kwf"), QStringLiteral("-t")}));
    EXPECT_TRUE(common::IsFormDocument(ReadAll(working + "TempFile.kwf")));

    // A design protected by a password: the test copy asks for none in the reader.
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        doc().SetProtectionLevel(level);
        doc().SetNewPassword("pw");
        dialogs.answer(common::MsgAnswer::OK);
        Trigger("mnuAudienceView");
        const std::string copy = ReadAll(working + "TempFile.kwf");
        EXPECT_FALSE(common::HasProtectionMark(copy));
        // The result is a view, not a string of its own, so the text it was cut from is kept in a
        // named variable until decryption is done.
        const std::optional<std::string_view> cipher = common::CutCipherText(copy);
        ASSERT_TRUE(cipher);
        const std::string body = common::DecryptString(*cipher, common::Keys().FormDocumentKey, 0);
        const std::string header = common::GetValue("DOCUMENT_HEADER", body);
        // Whatever the design's level, 2 or 3, its test copy is written with level 1 and an empty
        // password.
        EXPECT_EQ(common::GetValue("PROTECTION_LEVEL", header), "1");
        EXPECT_EQ(common::GetValue("PASSWORD", header), "");
    }
    // The folder is set for the whole process. Without the reset, later tests would look for
    // programs in a temporary folder that is deleted when this test ends.
    designer::SetRunningProgramFolder({});
}

} // namespace
