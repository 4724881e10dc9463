// The merge wizard driven through its window: a target form compiled here, links made on Step 2, the
// merge map written and read back byte for byte; the bulk merge on an SQLite table through ODBC and on a
// table of the test program's MariaDB server, whose root account has a password.
#include "ConfigurationsFixture.h"

#include "console/configurations/frmMerge.h"

#include <QSqlDatabase>

using namespace consoletest;
using console::configs::frmMerge;

namespace {

// The bulk merge's MariaDB cases need the server for this program.
const bool kUsesMaria = (UsesMaria() = true);

// Row 0 and an unpadded name, which is enough here because trimming is tested with the target
// reader.
std::string Check(int i, const std::string& field) {
    return testdocs::Block("CheckBox", i, {{"FieldName", field}, {"RowNumber", "0"}});
}

// The tests set the window's controls and call its handlers as a user's clicks would, then compare
// the written map with Params, the page blocks and kTail.
class MergeWizard : public ConfigurationsTest {
protected:
    // The fixture's rows and forms have to be in place before a wizard is loaded, because
    // Form_Load reads the incoming folder and the current configuration.
    void SetUp() override {
        ConfigurationsTest::SetUp();
        incoming = tmp.str() + "/incoming";
        QDir().mkpath(QString::fromStdString(incoming));
        console::RunWorkflow("DELETE FROM Central");
        // The blanks around the folder are deliberate: Params expects the path without them, so
        // the wizard has to trim it.
        console::RunWorkflow("INSERT INTO Central (LANSpecs) VALUES (?)", {QString::fromStdString(" " + incoming + " ")});
        // The name is padded as well, and the doubled apostrophe is SQL for the password s3cr'et.
        // That character tests whether the password passes through to the map unchanged.
        console::RunWorkflow("INSERT INTO Configurations (ConfigID, ConfigName, ODBC_DSN, ODBC_Logon, ODBC_Password) "
                             "VALUES (1, ' Survey ', 'Lite', 'clerk', 's3cr''et')");
        // FullName is linked to the text column Status of Orders, which the bulk merge reads.
        console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow, "
                             "DB_Table, DB_FieldName, DB_FieldType) VALUES "
                             "(1, 'Main', 'sw_Main_ID', 0, 'Main', 'sw_Main_ID', 'C'), (1, 'Main', 'FullName', 0, "
                             "'Orders', 'Status', 'L'), (1, 'Main', 'Swift', 0, NULL, NULL, NULL), "
                             "(1, 'Items', 'Item', 2, NULL, NULL, NULL)");
        // The wizard takes no configuration as an argument; it works on the current one.
        console::CurrentConfigID = 1;
        testdocs::DocumentPlan order;
        order.workflow = "Orders";
        // One page holds two text boxes, the next a check box and the last a label, so page order
        // and kinds can be told apart in the list of targets.
        order.pages = {testdocs::PageText(testdocs::TextBox(1, "Name", "Main", "") + testdocs::TextBox(2, "Day", "Main", "")),
                       testdocs::PageText(Check(1, "Paid")),
                       testdocs::PageText(testdocs::Block("LabelBox", 1, {{"Text", "Total"}}))};
        testdocs::Write(templates() + "order.kwf", testdocs::Document(order));
        // This is the current configuration's own form, which the wizard has to refuse as a
        // target.
        testdocs::Write(templates() + "survey.kwf", SurveyForm());
    }
    // Loads the wizard without a modal loop, so the test keeps control between steps. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    std::unique_ptr<frmMerge> Open() {
        auto w = std::make_unique<frmMerge>();
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
    static void Pick(QListWidget* list, const QString& name) {
        const auto found = list->findItems(name, Qt::MatchExactly);
        // Exactly one match is required, since picking the first of several could hide a file
        // listed twice. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.front());
    }
    // Step 1 on order.kwf, single or bulk merge, then the next step.
    void ChooseOrder(frmMerge& w, int mergeType) {
        Pick(w.lstFiles, "order.kwf");
        w.lstFiles_Click();
        w.cboMergeType->setCurrentIndex(mergeType - 1);
        // Qt sends no activated signal for a choice made in code, so the handler is called
        // directly.
        w.cboMergeType_Click();
        w.cmdGoToNextStep->click();
    }
    // The order matters: the source type decides which values are offered, so its handler has to
    // run before the value is set. The type is given by its leading digit, which spares the tests
    // the rest of the caption.
    static void Link(frmMerge& w, const QString& target, const QString& type, const QString& value) {
        w.cboTargetFormField->setCurrentText(target);
        w.cboTargetFormField_Click();
        w.cboSourceType->setCurrentIndex(w.cboSourceType->findText(type, Qt::MatchStartsWith));
        w.cboSourceType_Click();
        w.cboSourceFieldList->setCurrentText(value);
        w.cmdLink->click();
    }
    // Joins the row's ID from its user data with the target and the value, for example "ID=2 Page
    // 1|TextBox_1|Name (0) = b", so numbering and order are checked together.
    static std::vector<std::string> LinkRows(const frmMerge& w) {
        std::vector<std::string> out;
        for (int i = 0; i < w.lvLinks->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* r = w.lvLinks->topLevelItem(i);
            out.push_back(r->data(0, Qt::UserRole).toString().toStdString() + " " + r->text(0).toStdString() + " = " +
                          r->text(2).toStdString());
        }
        return out;
    }
    std::string mapPath() const { return server + "/MergeTemplates/MERGE_MAP_FOR_ORDER.XML"; }
    // Builds the part of the map before the page blocks. A single merge passes four empty texts;
    // the incoming folder is stored without a final slash, which is added here.
    std::string Params(const std::string& odbc, const std::string& uid, const std::string& pw, const std::string& sql) const {
        return "<xml>\r\n     <KwfFiller>\r\n         <Status>\r\n             <MERGE_IS_COMPLETE>False</MERGE_IS_COMPLETE>\r\n"
               "             <MERGE_COMPLETED_ON></MERGE_COMPLETED_ON>\r\n         </Status>\r\n         <Params>\r\n"
               "             <SOURCE_PATH_AND_FILE>" + templates() + "order.kwf</SOURCE_PATH_AND_FILE>\r\n"
               "             <ODBC>" + odbc + "</ODBC>\r\n             <UID>" + uid + "</UID>\r\n             <PW>" + pw +
               "</PW>\r\n             <SQL>" + sql + "</SQL>\r\n             <TARGET_PATH>" + incoming +
               "/</TARGET_PATH>\r\n         </Params>\r\n         <Controls>\r\n";
    }
    static constexpr const char* kTail = "         </Controls>\r\n     </KwfFiller>\r\n</xml>\r\n";
    std::string incoming;
};

// The target form's controls are listed, its name and workflow shown, and the primary form's
// fields offered. The configuration's own form is then chosen, and the state it leaves behind is
// checked.
TEST_F(MergeWizard, TargetFormsControlsAreListedAndTheOwnFormRefused) {
    auto w = Open();
    EXPECT_EQ(w->lblMessage->text(), "Merge a form with data from the Survey form, or from a table in the Lite database, "
                                     "or from other sources.");
    ChooseOrder(*w, 1);
    QStringList targets;
    for (int i = 0; i < w->cboTargetFormField->count(); ++i)
        targets << w->cboTargetFormField->itemText(i);
    EXPECT_EQ(targets, QStringList({"Page 1|TextBox_1|Name (0)", "Page 1|TextBox_2|Day (0)", "Page 2|CheckBox_1|Paid (0)",
                                    "Page 3|LabelBox_1|Total"}));
    EXPECT_EQ(w->windowTitle(), "Fields Loaded for order.kwf");
    EXPECT_EQ(w->txtConfigName->text(), "Orders");
    EXPECT_EQ(w->CurrentStep(), frmMerge::Step2);
    // The configuration has mapped fields, so no warning is due; the next test removes them and
    // expects one.
    EXPECT_TRUE(w->lblWarning->text().isEmpty());
    // The primary fields leave the system rows out but keep a field that only begins like them.
    w->cboSourceType->setCurrentIndex(0);
    w->cboSourceType_Click();
    QStringList primary;
    for (int i = 0; i < w->cboSourceFieldList->count(); ++i)
        primary << w->cboSourceFieldList->itemText(i);
    // sw_Main_ID has a stored row but is not offered, while Main.sw_Form_ID.0 heads the list
    // without a row of its own here. Swift stays because it lacks the underscore.
    EXPECT_EQ(primary, QStringList({"Main.sw_Form_ID.0", "Main.FullName.0", "Main.Swift.0", "Items.Item.2"}));

    // The configuration's own form: refused, no merge type, and the next step still leads to Step 1A.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Pick(w->lstFiles, "survey.kwf");
    w->lstFiles_Click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Not this form...");
    // The refusal empties the merge types, so the next step finds no single merge chosen and goes
    // to Step 1A.
    EXPECT_EQ(w->cboMergeType->count(), 0);
    w->cmdGoToNextStep->click();
    EXPECT_EQ(w->CurrentStep(), frmMerge::Step1A);

    w->cmdHelp[3]->click();
    ASSERT_EQ(helpOpened.size(), 1u);
    EXPECT_TRUE(helpOpened[0].endsWith("routewright-system_configurations.html")) << helpOpened[0].toStdString();
}

// The two prerequisites weigh differently: without mapped fields the wizard still opens and warns,
// since other sources remain, but without an incoming folder there is nowhere to send a result and
// loading fails.
TEST_F(MergeWizard, AnUnmappedConfigurationIsWarnedAndAMissingIncomingFolderStopsTheWizard) {
    console::RunWorkflow("DELETE FROM FormDatabaseMatch");
    {
        auto w = Open();
        Pick(w->lstFiles, "order.kwf");
        w->lstFiles_Click();
        EXPECT_EQ(w->lblWarning->text(), "WARNING: The primary form, Survey, is not mapped to a database. You will not be "
                                         "able to transfer data from that form into order.kwf until you have mapped it "
                                         "to a database. To do so, close this wizard and complete Page 3 of this "
                                         "configuration.");
    }
    // Two blanks count as no folder, which follows from the trimming.
    console::RunWorkflow("UPDATE Central SET LANSpecs = '  '");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    // Built directly because the helper Open expects the load to succeed.
    frmMerge w;
    EXPECT_FALSE(w.Form_Load());
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Prerequisite missing.");
}

// The label of page 3 is linked first, so its block comes first in the map, followed by one block
// for the two links on page 1. The file, the dialog result and the text shown are all checked
// against the same write.
TEST_F(MergeWizard, LinksGiveTheMapByteForByteAndThePathComesBackAsWritten) {
    auto w = Open();
    ChooseOrder(*w, 1);
    // Linked out of page order: the map keeps each run of one page as one block, in link order.
    Link(*w, "Page 3|LabelBox_1|Total", "4", "");
    Link(*w, "Page 1|TextBox_1|Name (0)", "1", "Main.FullName.0");
    Link(*w, "Page 1|TextBox_2|Day (0)", "3", "System_Date");
    // The way to Step 3 opens once there is a link.
    ASSERT_TRUE(w->cmdGoToStep3->isEnabled());
    // No map exists yet, so no question about overwriting is expected.
    common::DialogScript none;
    w->cmdGoToStep3->click();
    EXPECT_EQ(w->CurrentStep(), frmMerge::Step3);
    const std::string expected = Params("", "", "", "") + "             <Page_3>\r\n"
                                 "                 <LabelBox_1>TXT_STR:=</LabelBox_1>\r\n             </Page_3>\r\n"
                                 "             <Page_1>\r\n                 <TextBox_1>FRM_FLD:=Main.FullName.0</TextBox_1>\r\n"
                                 "                 <TextBox_2>SYS_VAR:=System_Date</TextBox_2>\r\n             </Page_1>\r\n" +
                                 std::string(kTail);
    EXPECT_EQ(testdocs::Read(mapPath()), expected);
    EXPECT_EQ(console::DialogResult, mapPath());
    // The shown text is the file's, its line ends as the text box keeps them.
    EXPECT_EQ(w->txtFinalOutput->toPlainText(), QString::fromStdString(expected).replace("\r\n", "\n"));

    // Back to Step 2 and written again: the old file is overwritten when the user says so.
    w->cmdReturnToStep2->click();
    // The earlier links are still there after going back; this one is added to them before the map
    // is written again.
    Link(*w, "Page 2|CheckBox_1|Paid (0)", "4", "-1");
    common::DialogScript script;
    script.answer(common::MsgAnswer::Yes);
    w->cmdGoToStep3->click();
    EXPECT_NE(testdocs::Read(mapPath()).find("<CheckBox_1>TXT_STR:=-1</CheckBox_1>"), std::string::npos);
}

// RunMergeWizard hands the map's path to its caller and an empty text when none was written, so a
// caller can tell the two apart without asking the window.
TEST_F(MergeWizard, TheOpenerGetsThePathOfTheMapWrittenAndNothingWithout) {
    // The action is registered before the wizard runs, because the modal call does not return
    // until the window is closed. It must therefore end with cmdClose, or the test would hang.
    WhenModal("frmMerge", [this](QWidget* shown) {
        auto& w = *static_cast<frmMerge*>(shown);
        ChooseOrder(w, 1);
        Link(w, "Page 1|TextBox_1|Name (0)", "4", "x");
        w.cmdGoToStep3->click();
        w.cmdClose->click();
    });
    EXPECT_EQ(console::configs::RunMergeWizard(), mapPath());

    WhenModal("frmMerge", [](QWidget* shown) { static_cast<frmMerge*>(shown)->cmdClose->click(); });
    EXPECT_EQ(console::configs::RunMergeWizard(), "");

    // No row for the current configuration: the wizard does not open.
    console::CurrentConfigID = 99;
    EXPECT_EQ(console::configs::RunMergeWizard(), "");
}

// Three links get the IDs 1, 2 and 3. After the first is removed, d takes the free 1 and stands at
// the top again, and e takes 4. Numbers are reused, so an ID does not tell how old a link is.
TEST_F(MergeWizard, RowsTakeTheLowestFreeNumberAfterAnUnlink) {
    auto w = Open();
    ChooseOrder(*w, 1);
    for (const char* v : {"a", "b", "c"})
        Link(*w, "Page 1|TextBox_1|Name (0)", "4", v);
    w->lvLinks->setCurrentItem(w->lvLinks->topLevelItem(0));
    w->cmdUnlink->click();
    Link(*w, "Page 1|TextBox_2|Day (0)", "4", "d");
    Link(*w, "Page 1|TextBox_2|Day (0)", "4", "e");
    EXPECT_EQ(LinkRows(*w), (std::vector<std::string>{"ID=1 Page 1|TextBox_2|Day (0) = d", "ID=2 Page 1|TextBox_1|Name (0) = b",
                                                       "ID=3 Page 1|TextBox_1|Name (0) = c", "ID=4 Page 1|TextBox_2|Day (0) = e"}));
    // Nothing selected: UNLINK changes nothing; the last row unlinked closes the way to Step 3.
    w->lvLinks->clearSelection();
    w->cmdUnlink->click();
    EXPECT_EQ(w->lvLinks->topLevelItemCount(), 4);
    // The first row is removed until the list is empty. Should UNLINK stop removing rows, this
    // loop would not end.
    while (w->lvLinks->topLevelItemCount() > 0) {
        w->lvLinks->setCurrentItem(w->lvLinks->topLevelItem(0));
        w->cmdUnlink->click();
    }
    EXPECT_FALSE(w->cmdGoToStep3->isEnabled());
}

// A target and a source value are required, with one exception: type 4 is a literal text, and an
// empty one is a valid way to blank a control.
TEST_F(MergeWizard, IncompleteLinksAreRefused) {
    auto w = Open();
    ChooseOrder(*w, 1);
    struct Case {
        const char *target, *type, *value;
        bool taken;
    };
    const Case cases[] = {
        {"", "4", "x", false},
        {"Page 1|TextBox_1|Name (0)", "3", "", false},
        {"Page 1|TextBox_1|Name (0)", "4", "", true}, // a text string may be empty
    };
    for (const Case& c : cases) {
        common::DialogScript script;
        // An answer is prepared just for the refused links, since an accepted link shows no
        // message.
        if (!c.taken)
            script.answer(common::MsgAnswer::OK);
        // The window is shared by the cases, so the count is compared with the one before, not
        // with a fixed number.
        const int before = w->lvLinks->topLevelItemCount();
        Link(*w, c.target, c.type, c.value);
        EXPECT_EQ(w->lvLinks->topLevelItemCount(), before + (c.taken ? 1 : 0)) << c.target << c.type << c.value;
        if (!c.taken && !script.asked().empty())
            EXPECT_EQ(script.asked()[0].text, "Please fill in all fields.");
    }
}

// Adds the tables a bulk merge reads from and a helper for the connection check. The tables differ
// in width, nine columns against ten, because the choice of line ends depends on it.
class BulkMergeWizard : public MergeWizard {
protected:
    void SetUp() override {
        MergeWizard::SetUp();
        // A named connection keeps the seeding apart from the connections the console uses.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "bulk-seed");
        db.setDatabaseName(QString::fromStdString(shared() + "/target.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("CREATE TABLE Orders (Qty INTEGER, Status TEXT, c3, c4, c5, c6, c7, c8, c9)");
        QSqlQuery(db).exec("CREATE TABLE Wide (a, b, c, d, e, f, g, h, i, j)");
        db.close();
        // The handle is cleared before removeDatabase, because Qt warns and leaves queries invalid
        // if a connection is removed while still in use. The queries above were temporaries and
        // are already gone.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("bulk-seed");
    }
    // Runs the connection check for a table and expects exactly one message, whose text it keeps
    // in lastMessage for the caller to compare. It suits checks that pass; a missing table gives
    // two messages.
    void Verify(frmMerge& w, const QString& table) {
        w.txtMergeTable->setText(table);
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        w.cmdAcceptSQL->click();
        ASSERT_EQ(script.asked().size(), 1u);
        lastMessage = script.asked()[0].text;
    }
    QString lastMessage;
};

// Follows one condition from the form to the file: the list keeps the value as typed, the
// statement doubles its apostrophe, and the password is written to the map but masked on screen.
TEST_F(BulkMergeWizard, ConditionsBecomeTheQueryAndThePasswordStaysInTheFile) {
    auto w = Open();
    ChooseOrder(*w, 2);
    ASSERT_EQ(w->CurrentStep(), frmMerge::Step1A);
    w->cboDSNList->setCurrentText("Lite");
    // Choosing the source fills in the logon saved with the configuration, so the test types
    // neither name nor password.
    w->cboDSNList_Click();
    EXPECT_EQ(w->txtID->text(), "clerk");
    EXPECT_EQ(w->txtPW->echoMode(), QLineEdit::Password);

    Verify(*w, "Wide");
    EXPECT_EQ(lastMessage, "Validation passed. Wide has 10 fields.");
    // With ten columns the lines can be joined, so three line ends are offered. With nine, as in
    // Orders, END stands alone and the query can have just one condition.
    EXPECT_EQ(w->cboLineEnd->count(), 3);
    Verify(*w, "Orders");
    EXPECT_EQ(lastMessage, "Validation passed. Orders has 9 fields.");
    ASSERT_EQ(w->cboLineEnd->count(), 1);
    EXPECT_EQ(w->cboLineEnd->itemText(0), "END");

    // A value that is a field of the primary form is marked; one clicked line is updated in place.
    w->cboFields->setCurrentText("Status");
    w->cboOperators->setCurrentText("equals");
    w->cboValues->setCurrentText("Main.FullName.0");
    w->cboLineEnd->setCurrentText("END");
    w->cmdSaveLine->click();
    ASSERT_EQ(w->lvSQL->topLevelItemCount(), 1);
    // Braces tell a form field, filled in later, from a literal text; the user picks the bare name
    // and the wizard adds them.
    EXPECT_EQ(w->lvSQL->topLevelItem(0)->text(2), "{Main.FullName.0}");
    w->lvSQL->setCurrentItem(w->lvSQL->topLevelItem(0));
    // Clicking a line loads it for editing and turns the button to UPDATE. Saving then replaces
    // that line instead of adding a second, and the button goes back to SAVE.
    w->lvSQL_Click();
    EXPECT_EQ(w->cmdSaveLine->text(), "UPDATE");
    w->cboValues->setCurrentText("O'Brien");
    w->cmdSaveLine->click();
    EXPECT_EQ(w->lvSQL->topLevelItem(0)->text(2), "O'Brien");
    EXPECT_EQ(w->cmdSaveLine->text(), "SAVE");

    w->cmdSaveSQLList->click();
    ASSERT_EQ(w->CurrentStep(), frmMerge::Step2);
    Link(*w, "Page 1|TextBox_1|Name (0)", "6", "Status");
    w->cmdGoToStep3->click();
    ASSERT_EQ(w->CurrentStep(), frmMerge::Step3);
    const std::string file = testdocs::Read(mapPath());
    // The apostrophe is doubled in the SQL value, giving 'O''Brien', but stays single in the PW
    // element, which is not SQL.
    EXPECT_EQ(file, Params("Lite", "clerk", "s3cr'et", "SELECT * FROM Orders WHERE Status = 'O''Brien';") +
                        "             <Page_1>\r\n                 <TextBox_1>TBL_FLD:=Status</TextBox_1>\r\n"
                        "             </Page_1>\r\n" + kTail);
    const std::string shown = w->txtFinalOutput->toPlainText().toStdString();
    EXPECT_EQ(shown.find("s3cr'et"), std::string::npos);
    // The password s3cr'et has seven characters, the apostrophe included, and so does the mask.
    EXPECT_NE(shown.find("<PW>*******</PW>"), std::string::npos);
}

// The same rules on a real server: a refused logon, the choice of line ends by column count, and a
// number column whose value is not quoted.
TEST_F(BulkMergeWizard, ANineColumnMariaDbTableOffersEndAloneOnceTheLogonHolds) {
    ASSERT_TRUE(Maria()->Sql("CREATE TABLE Nine (c1 INT, c2 INT, c3 INT, c4 INT, c5 INT, c6 INT, c7 INT, c8 INT, c9 INT);"
                             "CREATE TABLE Ten (c1 INT, c2 INT, c3 INT, c4 INT, c5 INT, c6 INT, c7 INT, c8 INT, c9 INT, c10 INT)",
                             "target"));
    auto w = Open();
    ChooseOrder(*w, 2);
    w->cboDSNList->setCurrentText("Maria");
    // A box can ignore a text it does not list, so the choice is confirmed before the test goes
    // on.
    ASSERT_EQ(w->cboDSNList->currentText(), "Maria");
    w->cboDSNList_Click();
    w->txtID->setText("root");
    {
        // A password the server refuses ends the check before any list is offered.
        w->txtPW->setText("not-" + MariaRootPassword());
        w->txtMergeTable->setText("Nine");
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        w->cmdAcceptSQL->click();
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Connection Validation Problem");
        // Empty lists mean the check stopped at the logon. Filled ones would let the user write
        // conditions for a source that cannot be opened.
        EXPECT_EQ(w->cboOperators->count(), 0);
        EXPECT_EQ(w->cboLineEnd->count(), 0);
    }
    w->txtPW->setText(MariaRootPassword());
    // The wide table comes first, so the step to Nine shows that the lists are replaced: three
    // line ends shrink to one and ten fields to nine.
    Verify(*w, "Ten");
    EXPECT_EQ(lastMessage, "Validation passed. Ten has 10 fields.");
    EXPECT_EQ(w->cboLineEnd->count(), 3);
    Verify(*w, "Nine");
    EXPECT_EQ(lastMessage, "Validation passed. Nine has 9 fields.");
    ASSERT_EQ(w->cboLineEnd->count(), 1);
    EXPECT_EQ(w->cboLineEnd->itemText(0), "END");
    ASSERT_EQ(w->cboFields->count(), 9);
    EXPECT_EQ(w->cboFields->itemText(8), "c9");

    // c9 is linked as a number column, so its value stands bare.
    console::RunWorkflow("INSERT INTO FormDatabaseMatch (ConfigurationID, FormTableName, FormFieldName, FormRow, DB_Table, "
                         "DB_FieldName, DB_FieldType) VALUES (1, 'Main', 'Age', 0, 'Nine', 'c9', 'I')");
    w->cboFields->setCurrentText("c9");
    w->cboOperators->setCurrentText("equals");
    w->cboValues->setCurrentText("7");
    w->cboLineEnd->setCurrentText("END");
    w->cmdSaveLine->click();
    ASSERT_EQ(w->lvSQL->topLevelItemCount(), 1);
    w->cmdSaveSQLList->click();
    ASSERT_EQ(w->CurrentStep(), frmMerge::Step2);
    Link(*w, "Page 1|TextBox_1|Name (0)", "6", "c1");
    w->cmdGoToStep3->click();
    ASSERT_EQ(w->CurrentStep(), frmMerge::Step3);
    const std::string pw = MariaRootPassword().toStdString();
    EXPECT_EQ(testdocs::Read(mapPath()), Params("Maria", "root", pw, "SELECT * FROM Nine WHERE c9 = 7;") +
                                             "             <Page_1>\r\n                 <TextBox_1>TBL_FLD:=c1</TextBox_1>\r\n"
                                             "             </Page_1>\r\n" + kTail);
    // The text shown is searched for the server's real password, which the file checked just above
    // does contain.
    EXPECT_EQ(w->txtFinalOutput->toPlainText().toStdString().find(pw), std::string::npos);
}

// The two failures differ: with no connection there is one message and the lists stay empty, while
// a missing table gives a message of its own and the check still runs to its end.
TEST_F(BulkMergeWizard, ASourceThatDoesNotOpenEndsTheCheckATableThatDoesNotStillOffersTheLists) {
    auto w = Open();
    ChooseOrder(*w, 2);
    // Logon and password are typed here because the handler that fills them in is not called, and
    // the check refuses empty ones before it tries to connect.
    w->txtID->setText("u");
    w->txtPW->setText("p");
    w->txtMergeTable->setText("Orders");
    {
        w->cboDSNList->setCurrentText("Nowhere");
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        w->cmdAcceptSQL->click();
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Connection Validation Problem");
        EXPECT_EQ(w->cboOperators->count(), 0);
    }
    {
        w->cboDSNList->setCurrentText("Lite");
        w->txtMergeTable->setText("NoSuchTable");
        common::DialogScript script;
        // Two answers are needed: one for the table that did not open and one for the closing
        // message, which counts 0 fields.
        script.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
        w->cmdAcceptSQL->click();
        ASSERT_EQ(script.asked().size(), 2u);
        EXPECT_EQ(script.asked()[0].title, "Recordset Validation Problem");
        EXPECT_EQ(script.asked()[1].text, "Validation passed. NoSuchTable has 0 fields.");
        EXPECT_EQ(w->cboFields->count(), 0);
        EXPECT_EQ(w->cboOperators->count(), 8);
        // A table with no columns gets all three line ends, as a ten-column one does; the limit to
        // END showed at nine.
        EXPECT_EQ(w->cboLineEnd->count(), 3);
        // Index 1, because Main.sw_Form_ID.0 comes first, as in the primary fields of Step 2.
        EXPECT_EQ(w->cboValues->itemText(1), "Main.FullName.0");
    }
}

// Source and query are kept when the user goes back and changes the merge type, so the written map
// still carries them although the merge is now single.
TEST_F(BulkMergeWizard, ASavedQueryOutlivesAChangeToSingleMergeAndIncompleteLinesAreRefused) {
    auto w = Open();
    ChooseOrder(*w, 2);
    w->cboDSNList->setCurrentText("Lite");
    w->cboDSNList_Click();
    Verify(*w, "Orders");
    {
        // An empty value is refused; DELETE LINE with nothing selected changes nothing.
        w->cboFields->setCurrentText("Status");
        w->cboOperators->setCurrentText("equals");
        w->cboLineEnd->setCurrentText("END");
        common::DialogScript script;
        // One answer serves the refused save. The second save, with a value, and the deletion
        // without a selection have to pass without a message.
        script.answer(common::MsgAnswer::OK);
        w->cmdSaveLine->click();
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "Please fill in all fields.");
        EXPECT_EQ(w->lvSQL->topLevelItemCount(), 0);
        w->cboValues->setCurrentText("Open");
        w->cmdSaveLine->click();
        // The saved line is not selected, so it has to survive this click.
        w->cmdDeleteLine->click();
        EXPECT_EQ(w->lvSQL->topLevelItemCount(), 1);
    }
    w->cmdSaveSQLList->click();
    ASSERT_EQ(w->CurrentStep(), frmMerge::Step2);
    w->cmdGoToStep1->click();
    w->cboMergeType->setCurrentIndex(0);
    w->cboMergeType_Click();
    w->cmdGoToNextStep->click();
    // A single merge skips Step 1A, so the saved query is not shown again on the way to Step 2.
    ASSERT_EQ(w->CurrentStep(), frmMerge::Step2);
    Link(*w, "Page 1|TextBox_2|Day (0)", "3", "System_Time");
    w->cmdGoToStep3->click();
    // The four source elements are filled here, where a wizard used for a single merge from the
    // start writes them empty.
    EXPECT_EQ(testdocs::Read(mapPath()),
              Params("Lite", "clerk", "s3cr'et", "SELECT * FROM Orders WHERE Status = 'Open';") +
                  "             <Page_1>\r\n                 <TextBox_2>SYS_VAR:=System_Time</TextBox_2>\r\n"
                  "             </Page_1>\r\n" + kTail);
}

// A case leaves one of the four entries blank, so the message has to name exactly that one. The
// last message also repeats the chosen source, Lite.
TEST_F(BulkMergeWizard, TheConnectionCheckNamesTheFirstMissingEntry) {
    auto w = Open();
    ChooseOrder(*w, 2);
    struct Case {
        const char *dsn, *id, *pw, *table, *message;
    };
    const Case cases[] = {
        {"", "u", "p", "Orders", "Please select an ODBC driver"},
        {"Lite", "", "p", "Orders", "Please provide a user ID"},
        {"Lite", "u", "", "Orders", "Please provide a password"},
        {"Lite", "u", "p", "", "Please enter the name of a table that is accessible through Lite"},
    };
    for (const Case& c : cases) {
        w->cboDSNList->setCurrentText(c.dsn);
        w->txtID->setText(c.id);
        w->txtPW->setText(c.pw);
        w->txtMergeTable->setText(c.table);
        // Both buttons run the same check before they do anything else, so saving the query cannot
        // get round it: the step stays at 1A in either case.
        for (QPushButton* b : {w->cmdAcceptSQL, w->cmdSaveSQLList}) {
            // A new script for each button keeps its message count at one.
            common::DialogScript script;
            script.answer(common::MsgAnswer::OK);
            b->click();
            ASSERT_EQ(script.asked().size(), 1u) << c.message;
            EXPECT_EQ(script.asked()[0].text, c.message);
            EXPECT_EQ(w->CurrentStep(), frmMerge::Step1A);
        }
    }
}

} // namespace
