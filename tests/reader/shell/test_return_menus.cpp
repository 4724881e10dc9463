// The main window's return and import: File > Return to Sender opens the return dialog, which sends a
// LAN-only document by itself; Edit > Import Another Form's Data fills the shown page from the chosen
// document; the return and web commands get the window's token replacement and system variables.
#include "tests/reader/shell/ShellFixture.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/return/frmReturn.h"
#include "tests/reader/return/OpeningTick.h"
#include "tests/support/HttpReceiver.h"
#include "tests/support/Waits.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

using shelltest::ShellTest;

// A push button whose command list is `formula`.
std::string Button(int n, const std::string& formula) {
    return fixture::PushButton({.n = n, .caption = "Button", .formula = formula, .top = 40 * n});
}

// One page: the text fields "Name" and "Amount".
std::vector<std::string> NamePage(const std::string& name = {}) {
    using namespace fixture;
    return {PageText(TextBox(1, "Name", "L", 20, 40, 40, 1, name) + TextBox(2, "Amount", "L", 20, 40, 80, 2, "12.50"))};
}

TEST_F(ShellTest, TheWindowReplacesTokensForTheReturnAndTheWebCommands) {
    reader::frmMain& w = StartWith(Form(NamePage()));
    Type(1, "Ann Lee");
    w.setSessionValue("S 1");
    w.setUploadCopyText("/copies/Survey/a.kwf");
    EXPECT_EQ(w.systemVariable("SysUploadCopyPathAndFile"), "/copies/Survey/a.kwf");
    const std::string login = qEnvironmentVariable("USER").toStdString();
    struct Case {
        const char* text;
        bool url;
        std::string expected;
    };
    const Case cases[] = {
        // The shown page's live value, a row reference and the session value.
        {"Dear [Name], [Amount(0)] [SysVarSession]", false, "Dear Ann Lee, 12.50 S 1"},
        {"[SysUploadCopyPathAndFile]", false, "/copies/Survey/a.kwf"},
        // An address takes the values as they are; a reference whose name the encoder changes stays.
        {"http://h/p?n=[Name]&a=[Amount(0)]&u=[SysLANID]", true,
         "http://h/p?n=Ann Lee&a=[Amount(0)]&u=" + login},
        {"http://h/[SysVarSession]", true, "http://h/S 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.substituteVariables(c.text, c.url), c.expected) << c.text;

    // A button's stop reaches the running list's state.
    w.Commands().State().ScriptStopFlag = false;
    w.stopCommands();
    EXPECT_TRUE(w.Commands().State().ScriptStopFlag);
}

TEST_F(ShellTest, ReturnToSenderOpensTheDialogWhichSendsALanOnlyDocumentByItself) {
    reader::frmMain& w = StartWith(Form(NamePage()));
    testsupport::TempFolder lan;
    w.Document()->ReturnLANAddress = lan.str();
    w.Document()->NoEdits = 1;
    Type(1, "Ann");
    w.mnuFileSend->trigger();
    ASSERT_NE(qobject_cast<reader::frmReturn*>(w.ReturnDialog()), nullptr);
    // The menu did not wait: the dialog's own timer runs the channel, and the dialog goes once the
    // return went through.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.ReturnDialog() == nullptr; }, testsupport::kGuardMs));
    const QStringList sentFiles = QDir(lan.path()).entryList(QDir::Files);
    ASSERT_EQ(sentFiles.size(), 1);
    const std::string saved = w.Document()->PathOfDocument + w.Document()->NameOfDocument();
    const std::string sent = shelltest::ReadAll(lan.str() + "/" + sentFiles[0].toStdString());
    EXPECT_FALSE(sent.empty());
    EXPECT_EQ(sent, shelltest::ReadAll(saved));
}

// With two channels the dialog waits for a choice and the reader answers meanwhile; its close button
// takes it away, and a return chosen in it closes it once the copy is made.
TEST_F(ShellTest, TheReturnDialogNeverHoldsTheReaderAndGoesWhenClosedOrDone) {
    reader::frmMain& w = StartWith(Form(NamePage()));
    testsupport::TempFolder lan;
    w.Document()->ReturnLANAddress = lan.str();
    w.Document()->ReturnFTPAddress = "127.0.0.1:1";
    auto openDialog = [&] {
        w.mnuFileSend->trigger();
        auto* dialog = qobject_cast<reader::frmReturn*>(w.ReturnDialog());
        EXPECT_NE(dialog, nullptr);
        // Its opening tick enables the two channels and waits.
        EXPECT_TRUE(dialog && returntest::OpeningTickRan(*dialog));
        return dialog;
    };
    reader::frmReturn* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(dialog->optLAN->isEnabled() && dialog->optFTP->isEnabled());
    // The reader takes typing while the dialog is open; a second Return brings the same dialog forward.
    Type(1, "Ann");
    EXPECT_EQ(Text(1).Text(), "Ann");
    w.mnuFileSend->trigger();
    EXPECT_EQ(w.ReturnDialog(), dialog);
    EXPECT_EQ(w.findChildren<reader::frmReturn*>().size(), 1u);
    QCloseEvent byTheWindowSystem;
    QApplication::sendEvent(dialog, &byTheWindowSystem);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.ReturnDialog() == nullptr; }, testsupport::kGuardMs));

    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->optLAN->setChecked(true);
    QTest::mouseClick(dialog->bttnSend, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.ReturnDialog() == nullptr; }, testsupport::kGuardMs));
    EXPECT_EQ(QDir(lan.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ShellTest, ImportAnotherFormsDataFillsTheShownPageFromTheChosenDocument) {
    const std::string source = Form(NamePage("Ada"), "Old.kwf");
    reader::frmMain& w = StartWith(Form(NamePage()));
    {
        common::DialogScript script;
        script.answer(std::optional<QString>()); // cancelled: nothing changes
        w.mnuPopulate->trigger();
        EXPECT_EQ(Text(1).Text(), "");
    }
    common::DialogScript script;
    script.answer(std::optional<QString>(QString::fromStdString(source)));
    w.mnuPopulate->trigger();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].value, QString());
    EXPECT_EQ(Text(1).Text(), "Ada");

    // The next import proposes the file chosen last, also for another document; a cancel keeps it.
    script.answer(common::MsgAnswer::No); // the filled page is not saved
    w.OpenFile(Form(NamePage(), "Other.kwf"));
    ASSERT_EQ(QString::fromStdString(w.Document()->NameOfDocument()).toLower(), "other.kwf");
    ASSERT_EQ(Text(1).Text(), "");
    script.answer(std::optional<QString>());
    script.answer(std::optional<QString>(QString::fromStdString(source)));
    w.mnuPopulate->trigger();
    w.mnuPopulate->trigger();
    ASSERT_EQ(script.asked().size(), 4u);
    EXPECT_EQ(script.asked()[2].value.toStdString(), source);
    EXPECT_EQ(script.asked()[3].value.toStdString(), source);
    EXPECT_EQ(Text(1).Text(), "Ada");
}

TEST_F(ShellTest, PushButtonsRunTheReturnAndImportCommandsOnTheOpenDocument) {
    using namespace fixture;
    testsupport::TempFolder posted;
    const std::string old = Form(NamePage("Ada"), "Old.kwf"); // beside the document: within reach
    testsupport::TempFolder outside;
    const std::string far = outside.str() + "/Far.kwf";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(old), QString::fromStdString(far)));
    const std::string page = PageText(TextBox(1, "Name", "L", 20, 40, 40, 1) + Button(1, "PostFile:" + posted.str()) +
                                      Button(2, "MenuEditImportSpecificFormData:" + far) +
                                      Button(3, "MenuEditImportSpecificFormData:" + old));
    reader::frmMain& w = StartWith(Form({page}));
    Type(1, "Ann");

    w.Commands().OptionClick(1);
    const QStringList copies = QDir(QString::fromStdString(posted.str())).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(shelltest::ReadAll(posted.str() + "/" + copies[0].toStdString()),
              shelltest::ReadAll(w.Document()->PathOfDocument + w.Document()->NameOfDocument()));
    EXPECT_EQ(w.systemVariable("SysUploadCopyPathAndFile"), posted.str() + "/ \\ " + copies[0].toStdString());

    {
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        w.Commands().OptionClick(2);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, "File Not Found");
        EXPECT_EQ(Text(1).Text(), "Ann");
    }
    w.Commands().OptionClick(3);
    EXPECT_EQ(Text(1).Text(), "Ada");
}

// A stranger's form lies beside the person's filled one: its button that imports the filled form and
// posts the page is refused before it reads a value, and nothing is sent. A button that imports its own
// form's earlier copy and then sends asks once before the first send, naming the file and the address.
TEST_F(ShellTest, AButtonSendsImportedValuesOnlyWhenThePersonAgrees) {
    using namespace fixture;
    testsupport::TempFolder served;
    testservers::HttpReceiver receiver(QString::fromStdString(served.str()));
    ASSERT_TRUE(receiver.started()) << receiver.log();
    const std::string up = receiver.url("/up");
    auto page = [](const std::string& name, const std::string& taxId, const std::string& buttons) {
        return PageText(TextBox(1, "Name", "L", 20, 40, 40, 1, name) +
                        TextBox(2, "TaxId", "L", 20, 40, 80, 2, taxId) + buttons);
    };
    Form({page("Ada Lovelace", "123-45-6789", "")}, "Victim.kwf");
    const std::string stranger =
        Form({page("", "", Button(1, "MenuEditImportSpecificFormData:Victim.kwf|HTTPFileUpload:" + up))},
             "Offers.kwf", {}, "Offers");
    reader::frmMain& w = StartWith(stranger);
    auto sent = [&] {
        return QDir(QString::fromStdString(served.str())).entryList({"request-*.bin"}).size();
    };
    {
        SCOPED_TRACE("another form's file");
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        w.Commands().OptionClick(1);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text,
                  "The file Victim.kwf is not a copy of this form; its values were not imported.");
        EXPECT_EQ(Text(1).Text(), "");
        EXPECT_EQ(Text(2).Text(), "");
        EXPECT_EQ(sent(), 0);
    }

    // The person's own earlier copy of the same form, and a button that sends twice after reading it.
    common::DialogScript closing;
    closing.answer(common::MsgAnswer::No); // nothing of the stranger's form is saved
    const std::string earlier = Form({page("Ada Lovelace", "123-45-6789", "")}, "Earlier.kwf");
    const std::string own =
        Form({page("", "",
                   Button(1, "MenuEditImportSpecificFormData:Earlier.kwf|HTTPFileUpload:" + up +
                                 "|HTTPFileUpload:" + up))},
             "Intake.kwf");
    w.OpenFile(own);
    ASSERT_EQ(QString::fromStdString(w.Document()->NameOfDocument()).toLower(), "intake.kwf");
    const QString question =
        QString::fromStdString("This button has filled the form with the values of " + earlier +
                               " and now sends to " + up + ".\r\n\r\nDo you want it to send?");
    // Agreed to, the second upload of the same document is a return sent already, which is asked about
    // on its own.
    struct Case {
        common::MsgAnswer answer;
        std::size_t questions;
        int sent;
    } cases[] = {{common::MsgAnswer::No, 1, 0}, {common::MsgAnswer::Yes, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        common::DialogScript asked;
        asked.answer(c.answer);
        asked.answer(common::MsgAnswer::Yes);
        w.Commands().OptionClick(1);
        EXPECT_EQ(Text(2).Text(), "123-45-6789");
        ASSERT_EQ(asked.asked().size(), c.questions);
        EXPECT_EQ(asked.asked()[0].text, question) << "asked once for the whole list";
        EXPECT_EQ(asked.asked()[0].title, "Before we send . . .");
        if (c.questions > 1)
            EXPECT_TRUE(asked.asked()[1].text.startsWith("This document was sent already, on "))
                << asked.asked()[1].text.toStdString();
        EXPECT_EQ(sent(), c.sent);
    }
}

} // namespace
