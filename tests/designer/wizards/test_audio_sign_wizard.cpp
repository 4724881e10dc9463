// The audio-signature wizard: its default message, the check of the fields the message names, and the
// new box made from its answers.
#include "tests/designer/wizards/WizardFixture.h"

#include "designer/wizards/frmAudioSignWiz.h"

namespace {

class AudioSign : public wizardtest::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        // The default message shows this name without its extension, as "Leave Request".
        doc.SetNameOfDocument("Leave Request.dsgn");
    }
    // Supplies both fields that the default message refers to. A test that leaves one out makes
    // Finish ask about the missing field.
    void AddNames() {
        pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .TableName = "MAIN", .FieldName = "FIRST_NAME"});
        pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .TableName = "MAIN", .FieldName = "LAST_NAME"});
    }
};

TEST_F(AudioSign, DefaultMessageOnADocumentWithBothNamesEndToEnd) {
    AddNames();
    designer::frmAudioSignWiz wiz(doc);
    EXPECT_EQ(wiz.windowTitle(), "Audio Signature Wizard");
    const QString message = "My name is [FIRST_NAME(0)] [LAST_NAME(0)]. Let this voice message confirm that I "
                            "hereby sign this document, Leave Request, on [SysDate].";
    EXPECT_EQ(wiz.txtMessage->toPlainText(), message);
    EXPECT_EQ(wiz.cboReturn->currentText(), "0");
    Pick(wiz, "cboFieldName", "Signature2");
    Pick(wiz, "cboReturn", "3");
    Click(wiz, "chkLockFields");
    Click(wiz, "chkNoShow");
    Click(wiz, "bttnFinish");
    ASSERT_EQ(wiz.result(), QDialog::Accepted);
    const designer::ActiveWizard& w = *designer::CurrentWizard();
    EXPECT_EQ(w.ReturnNum, 3);
    EXPECT_EQ(w.LockAfterSigning, 1);
    EXPECT_EQ(Key("ForAudioSignBox"), "1");

    // Carries the answers into a real box and reads them back from the page text, which shows that
    // the brackets and commas of the message survive being stored.
    pc().AudioSignBoxes().Add(0, {.Width = 100, .Height = 30, .MessageToBeRead = w.SignatureStatement,
                                  .FieldName = w.FieldName, .LockFields = w.LockAfterSigning,
                                  .WhichReturn = w.ReturnNum});
    const std::string box = common::GetValue("AudioSignBox_1", page().PageText());
    EXPECT_EQ(common::GetValue("MessageToBeRead", box), message.toStdString());
    EXPECT_EQ(common::GetValue("FieldName", box), "Signature2");
    EXPECT_EQ(common::GetValue("WhichReturn", box), "3");
}

TEST_F(AudioSign, MessageNamingAMissingFieldStaysOpen) {
    pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .TableName = "MAIN", .FieldName = "LAST_NAME"});
    designer::frmAudioSignWiz wiz(doc);
    Pick(wiz, "cboFieldName", "Signature1");
    // The script must exist before the click, because the question is asked while Finish is still
    // running.
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    Click(wiz, "bttnFinish");
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "The field FIRST_NAME (0) is not currently a field in this document. \r\n\r\n"
                                      "The available fields are as follows.\r\n\r\n\r\nLAST_NAME (0)\r\n");
    // Zero is the result of a dialog that was not accepted. The empty FieldName shows that the
    // picked Signature1 was not handed over when the check failed.
    EXPECT_EQ(wiz.result(), 0);
    EXPECT_EQ(designer::CurrentWizard()->FieldName, "");
}

TEST_F(AudioSign, FinishRefusals) {
    AddNames();
    struct Case {
        const char *field, *message, *asked;
    };
    // Each case breaks one rule and keeps the other, so exactly one question is expected. In the
    // second, the "<" is named and the ">" brings no further question.
    const Case cases[] = {
        {"", "Hello", "Please, at least answer the FieldName question before continuing."},
        {"SIG", "I sign <b>this</b>", "The character, ''<'',  is reserved. Please substitute it with another one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        designer::frmAudioSignWiz wiz(doc);
        wiz.cboFieldName->setEditText(c.field);
        wiz.txtMessage->setPlainText(c.message);
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click(wiz, "bttnFinish");
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text.toStdString(), c.asked);
        EXPECT_EQ(wiz.result(), 0);
    }
}

TEST(AudioSignReferences, CollectedFromTheMessage) {
    struct Case {
        const char *message, *refs;
    };
    // Every reference found is followed by "|", and "FIRST_NAME(0)" gains a space before its row
    // number. "SysDate" is skipped in that spelling only: "SYSDATE" is collected like a field.
    const Case cases[] = {
        {"[FIRST_NAME(0)] and [LAST_NAME (0)] on [SysDate]", "FIRST_NAME (0)|LAST_NAME (0)|"},
        {"[SYSDATE] [NAME]", "SYSDATE|NAME|"},
        {"no references", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(designer::frmAudioSignWiz::GetFieldsFromTextBox(c.message), c.refs) << c.message;
    // A bracket that is never closed raises an error instead of being ignored.
    EXPECT_THROW(designer::frmAudioSignWiz::GetFieldsFromTextBox("[open"), std::runtime_error);
}

} // namespace
