// The record's shared checks: the table list, the final check and the field-name check, over small
// documents, with a bare form that carries the controls they look for.
#include "tests/designer/wizards/WizardFixture.h"

#include "designer/wizards/CreationWizard.h"

namespace {

using wizardtest::WizardFixture;

// Runs the record's static checks one at a time, mostly over tables of cases. The checks are
// handed a plain widget, so this form gives its controls the object names by which they can be
// found. Most tests build a new form for each case, so no typed text carries over, but the
// fixture's document lives for the whole test and keeps what earlier cases put into it.
struct Form : QWidget {
    Form() {
        for (const char* n : {"cboFieldName", "cboTableName", "cboRowNum"}) {
            auto* c = new QComboBox(this);
            c->setObjectName(n);
            // setEditText does nothing on a combo box that is not editable, and the tests type
            // their values with it.
            c->setEditable(true);
        }
        auto* r = new QCheckBox(this);
        r->setObjectName("chkIsRepeatingField");
    }
    // Returns null for a name that the constructor did not create, and the callers use the result
    // unchecked.
    QComboBox* box(const char* n) { return findChild<QComboBox*>(n); }
    std::vector<std::string> items(const char* n) {
        std::vector<std::string> out;
        for (int i = 0; i < box(n)->count(); ++i)
            out.push_back(box(n)->itemText(i).toStdString());
        return out;
    }
};

class Record : public WizardFixture {};

TEST_F(Record, NewRecordIsEmpty) {
    const designer::ActiveWizard w;
    EXPECT_FALSE(w.CancelFlag);
    EXPECT_EQ(w.RowNumber + w.DefaultVal + w.Style + w.NumRows + w.NumCols + w.MaxNumOfChars, 0);
    // The joined text is empty only if each of the five strings is.
    EXPECT_EQ(w.FieldName + w.TableName + w.List + w.Formula + w.Tag, "");
    // In the record -1 stands for true and 0 for false.
    EXPECT_EQ(designer::ActiveWizard::ValToString(-1).toString(), "True");
    EXPECT_EQ(designer::ActiveWizard::ValToString(0).toString(), "False");
}

TEST_F(Record, RowComboOffersZeroToHundred) {
    Form f;
    designer::ActiveWizard::SetRowCombo(*f.box("cboRowNum"));
    const auto rows = f.items("cboRowNum");
    // Both ends are included, so 0 to 100 makes 101 entries.
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows.front(), "0");
    EXPECT_EQ(rows.back(), "100");
    EXPECT_EQ(f.box("cboRowNum")->currentText(), "0");
}

TEST_F(Record, TableListPutsTheMainTableFirstAndNeverAgain) {
    struct Case {
        const char *table, *workflow, *name;
        bool otherPage;
        std::vector<std::string> items;
    };
    // The main table's name is the table name, else the workflow name, else the document's name
    // without its extension. Blanks count as missing: "  " with "FLOW" gives FLOW, and "" with " "
    // gives "form". An empty entry stands first in each list.
    const Case cases[] = {
        {"MAIN", "FLOW", "form.dsgn", false, {"", "MAIN"}},
        {"  ", "FLOW", "form.dsgn", false, {"", "FLOW"}},
        {"", " ", "form.dsgn", false, {"", "form"}},
        // A table used on another page is listed once per page; the main table never again.
        {"MAIN", "", "", true, {"", "MAIN", "CHILD", "KIDS", "CHILD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + std::string("/") + c.workflow);
        doc.SetDatabaseTableName(c.table);
        doc.SetWorkflowName(c.workflow);
        doc.SetNameOfDocument(c.name);
        // The controls stay in the document, so this case has to come last; after it, CHILD and
        // KIDS would turn up in the other cases' lists too.
        if (c.otherPage) {
            pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .TableName = "MAIN", .FieldName = "A"});
            pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .RowNumber = 1, .TableName = "CHILD", .FieldName = "B"});
            pc().CheckBoxes().Add(0, {.Width = 5, .Height = 5, .FieldName = "C", .TableName = "KIDS", .RowNumber = 1});
            doc.Pages().Add(2, 0, "");
            // The second page exists only as stored text, so its tables have to be read from there
            // and not from live controls. It adds CHILD again, while its MAIN is left out.
            doc.Pages().Item(2).StorePageText("<CONTROLS><TextBox_1><FieldName>D</FieldName><TableName>CHILD"
                                              "</TableName></TextBox_1><TextBox_2><FieldName>E</FieldName>"
                                              "<TableName>MAIN</TableName></TextBox_2></CONTROLS>");
        }
        Form f;
        designer::ActiveWizard::SetTableList(*f.box("cboTableName"), doc);
        EXPECT_EQ(f.items("cboTableName"), c.items);
        // The main table is preselected, not the empty entry before it.
        EXPECT_EQ(f.box("cboTableName")->currentText().toStdString(), c.items[1]);
    }
}

TEST_F(Record, FinalCheckTakesTheFirstRuleThatFails) {
    const std::string rowRule = "\r\nOnly the Main Table's fields have Row Numbers of ''0''.\r\nPlease select a higher Row Number.";
    struct Case {
        const char *field, *table, *row;
        bool repeating;
        const char* message; // empty: accepted
        const char* title;
    };
    // Several cases break more than one rule, and the message shows which comes first. With field
    // and table both empty, only the field name is asked for; a repeating CHILD field in row 0
    // gets the repeating message, not the child table one. The main table passes in row 0 and in
    // row 3.
    const Case cases[] = {
        {"", "", "0", false, "Please, at least, answer the field name question before continuing.", ""},
        {"A", " ", "0", false, "Please select a table name.", "Table Name Missing"},
        {"A", "MAIN", "0", true,
         "The main table for this form, MAIN cannot be a repeating field.\r\nRepeating fields belong in child "
         "tables only. As such, you have one of two choices: \r\nYou can (1) uncheck the box or (2) type or "
         "select the name of a child table in place of \r\nMAIN.",
         ""},
        {"A", "CHILD", "0", true, "Repeating fields CANNOT have a row number of ''0''.", ""},
        {"A", "CHILD", "0", false, "Child tables CANNOT have a row number of ''0''.", ""},
        {"A", "MAIN", "0", false, "", ""},
        {"A", "MAIN", "3", false, "", ""},
        {"A", "CHILD", "1", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "/" + c.table + "/" + c.row);
        Form f;
        designer::ActiveWizard::SetTableList(*f.box("cboTableName"), doc);
        f.box("cboFieldName")->setEditText(c.field);
        // Typed after SetTableList, which selects the main table and would replace the text.
        f.box("cboTableName")->setEditText(c.table);
        f.box("cboRowNum")->setEditText(c.row);
        f.findChild<QCheckBox*>("chkIsRepeatingField")->setChecked(c.repeating);
        common::DialogScript script;
        if (*c.message)
            script.answer(common::MsgAnswer::OK);
        EXPECT_EQ(designer::ActiveWizard::FinalCheck(f), !*c.message);
        if (*c.message) {
            ASSERT_EQ(script.asked().size(), 1u);
            std::string expected = c.message;
            // Both messages about a "row number" end with the same two lines, so these are added
            // here and not repeated in the table.
            if (expected.find("row number") != std::string::npos)
                expected += rowRule;
            EXPECT_EQ(script.asked()[0].text.toStdString(), expected);
            // An empty title in the table stands for the default one.
            EXPECT_EQ(script.asked()[0].title.toStdString(), *c.title ? c.title : "Plotwright");
        }
    }
}

// The duplicate check matches the name without regard to case, and only in the row the window shows,
// so the same field can repeat in further rows.
TEST_F(Record, ValidateRefusesANameOnlyInTheSameRow) {
    // No row number is given, so the field counts as one of row 0, as the first case below shows.
    pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .TableName = "MAIN", .FieldName = "FIRST_NAME"});
    pc().TextBoxes().Add(0, {.Width = 5, .Height = 5, .RowNumber = 1, .TableName = "ITEMS", .FieldName = "QTY"});
    struct Case {
        const char *typed, *row;
        bool refused;
    };
    // FIRST_NAME is taken in row 0 and QTY in row 1, and each is free in another row. "FIRST"
    // passes because the whole name is compared, not its beginning, and a name of blanks is not
    // checked against the others.
    const Case cases[] = {
        {"first_name", "0", true}, {"FIRST_NAME", "1", false}, {"QTY", "1", true},
        {"QTY", "2", false},       {"FIRST", "0", false},     {"   ", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " row " + c.row);
        Form f;
        f.box("cboFieldName")->setEditText(c.typed);
        common::DialogScript script;
        if (c.refused)
            script.answer(common::MsgAnswer::OK);
        // The row comes from the argument; the form's own cboRowNum stays empty in this test.
        designer::ActiveWizard::Validate(f, doc, c.row);
        EXPECT_EQ(script.asked().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(script.asked()[0].text, "You already have a field with this name.");
            EXPECT_EQ(script.asked()[0].title, "Name not acceptable.");
            // A refused name is cleared from the box, while an accepted one stays exactly as
            // typed, blanks included.
            EXPECT_EQ(f.box("cboFieldName")->currentText(), "");
        } else {
            EXPECT_EQ(f.box("cboFieldName")->currentText(), c.typed);
        }
    }
}

TEST_F(Record, ValidateWarnsAboutLongNamesAndKeepsThem) {
    Form f;
    f.box("cboFieldName")->setEditText(QString(30, 'A'));
    {
        // No answer is queued, since 30 characters is the longest name that should pass without a
        // message. The block ends this script before the next one begins.
        common::DialogScript none;
        designer::ActiveWizard::Validate(f, doc, "0");
    }
    const QString longName(31, 'B');
    f.box("cboFieldName")->setEditText(longName);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    designer::ActiveWizard::Validate(f, doc, "0");
    ASSERT_EQ(script.asked().size(), 1u);
    // 31 characters against a limit of 30 gives the 1 in the text.
    EXPECT_EQ(script.asked()[0].text, "The field name, " + longName +
                                          " is 1 characters too long. \r\n Certain databases will not accept "
                                          "field names over 30 characters.");
    // Unlike a duplicate, a long name is only warned about and stays in the box.
    EXPECT_EQ(f.box("cboFieldName")->currentText(), longName);
}

TEST_F(Record, WizardKeyReadsMissingAsShown) {
    struct Case {
        const char* value; // nullptr: key missing
        bool shown;
    };
    // A key that is present but empty hides the wizard, while a missing key shows it, so the two
    // must not be treated alike.
    const Case cases[] = {{nullptr, true}, {"0", true}, {"01", true}, {"1", false}, {"", false}};
    for (const Case& c : cases) {
        // Removes the value of the case before, so that each case sees its own key or none.
        QFile::remove(folder.file("config.ini"));
        if (c.value)
            common::WriteIniValue("Wizards", "ForCheckBox", c.value);
        EXPECT_EQ(designer::WizardWanted(designer::WizardKind::CheckBox), c.shown) << (c.value ? c.value : "missing");
    }
}

} // namespace
