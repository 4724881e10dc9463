// The query builder, typed statements and stored queries.
#include "tests/resume/reporter/ReporterFixture.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>
#include <functional>

using namespace resume;
using testreporter::Reporter;

// Checks the two functions that turn a condition line into SQL, without opening a window.
// GetOperator matches its words exactly: "Equals" with a capital gives an empty operator, just as
// an empty word does.
TEST(QueryWords, OperatorsAndLiterals) {
    const std::pair<const char*, const char*> operators[] = {
        {"equals", "="},          {"does not equal", "<>"},
        {"is greater than", ">"}, {"is greater than or equal to", ">="},
        {"is less than", "<"},    {"is less than or equal to", "<="},
        {"must contain", "Like"}, {"cannot contain", "Not Like"},
        {"Equals", ""},           {"", ""}};
    for (const auto& [word, op] : operators)
        EXPECT_EQ(frmReporter::GetOperator(word), op) << word;
    // A value stays bare only when the field is one compared as a number and the value is a
    // number: 12 for ID stays 12, but 12a is quoted. The contain words quote in any case and add %
    // on both sides. Quotes in the value are doubled, so the one with DROP TABLE remains a single
    // string. The signs _ and % are passed on unchanged and keep their meaning for Like.
    struct Literal {
        const char *word, *field, *value, *literal;
    } literals[] = {
        {"equals", "ID", "12", "12"},
        {"equals", "ID", "12a", "'12a'"},
        {"must contain", "ID", "x", "'%x%'"},
        {"is greater than", "Work_YearsExp", "2.5", "2.5"},
        {"equals", "id", "12", "'12'"}, // the names are compared exactly
        {"is greater than", "LastTimeWritten", "3/14/2002", "'3/14/2002'"},
        {"is greater than", "LastTimeWritten", "soon", "'soon'"},
        {"must contain", "FullName", "O'Hara", "'%O''Hara%'"},
        {"cannot contain", "FullName", "a_b%", "'%a_b%%'"},
        {"equals", "FullName", "Ann", "'Ann'"},
        {"equals", "FullName", "'; DROP TABLE x; --", "'''; DROP TABLE x; --'"},
    };
    for (const Literal& l : literals)
        EXPECT_EQ(frmReporter::GetLiterals(l.word, l.field, l.value), l.literal) << l.field << " " << l.value;
}

// Walks through one condition line box by box, then runs the statement and opens a result. The
// statement text is compared exactly, including the doubled spaces that the builder puts in.
TEST_F(Reporter, LinesSetByClicksMakeTheStatementThatRunQueryLists) {
    Click("Queries");
    EXPECT_EQ(window->cboTables->currentText(), "ViewResumes");
    Pick(window->cboTables, "ViewEducation");
    EXPECT_EQ(window->txtSQL->toPlainText(), "SELECT * FROM ViewEducation");
    EXPECT_EQ(window->cboField[9]->findText("Ed_Inst_Credential"), 4);
    EXPECT_EQ(window->cboLineEnd[9]->count(), 1);
    EXPECT_TRUE(window->cboField[1]->property("Locked").toBool());
    Pick(window->cboField[0], "Ed_Inst_Name");
    // The value list: each value once, in order.
    QStringList values;
    for (int i = 0; i < window->cboValue[0]->count(); ++i)
        values << window->cboValue[0]->itemText(i);
    EXPECT_EQ(values, QStringList({"State U", "Tech"}));
    // The parts come together as "must contain" to Like and State U to '%State U%', with the field
    // name in front. END then closes the statement after this line.
    Pick(window->cboOperator[0], "must contain");
    Pick(window->cboValue[0], "State U");
    Pick(window->cboLineEnd[0], "END");
    EXPECT_EQ(window->txtSQL->toPlainText(),
              "SELECT *  FROM ViewEducation WHERE   Ed_Inst_Name Like '%State U%'");
    // END leaves the next line locked. Only a conjunction opens it, as
    // ConditionLinesLookLockedOrOpenAsTheyAre shows with AND and OR.
    EXPECT_TRUE(window->cboField[1]->property("Locked").toBool());
    Click("Run Query");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Ann O'Hara"}));
    // A click shows the resume and the result's menu.
    ClickEntry("Ann O'Hara");
    EXPECT_NE(ReportPage().find("Ann O'Hara</STRONG>"), std::string::npos);
    EXPECT_EQ(Joined(), kQueryResultMenu);
    // A small change of the window's size is enough to bring back the menu of the Queries page in
    // place of the result's menu.
    window->resize(window->width() - 20, window->height());
    EXPECT_EQ(Joined(), kQueriesMenu);
}

// A click on the text of a box that is only selected from opens its list, as one on its arrow does; the
// value's box, which takes typing, keeps the click for the cursor.
TEST_F(Reporter, AClickOnTheTextOfABoxToSelectFromOpensItsList) {
    Click("Queries");
    Pick(window->cboTables, "ViewEducation");
    Pick(window->cboField[0], "Ed_Inst_Name");
    // The expected behaviour is given per box, since the value's box differs from the other three
    // on the same line.
    const struct {
        QComboBox* box;
        bool opens;
    } cases[] = {{window->cboField[0], true}, {window->cboOperator[0], true}, {window->cboLineEnd[0], true},
                 {window->cboValue[0], false}};
    for (const auto& c : cases) {
        // A box without entries would have no list to show, and the check below would then say
        // nothing about the click.
        ASSERT_GT(c.box->count(), 0) << c.box->objectName().toStdString();
        QTest::mouseClick(c.box->lineEdit(), Qt::LeftButton);
        EXPECT_EQ(c.box->view()->isVisible(), c.opens) << c.box->objectName().toStdString();
        // The list is closed again before the next box is clicked, so that an open popup does not
        // take part in the next case.
        c.box->hidePopup();
    }
}

TEST_F(Reporter, ATypedStatementListsEachResumeOnceAndOnlyReads) {
    Click("Queries");
    // Ann has two schools, so the join returns her twice, and the list must still show her once.
    window->txtSQL->setPlainText(
        "SELECT T.ID AS Id, T.FullName FROM Tallywright T JOIN tallywright_education E "
        "ON E.sw_Name_of_Returned_Form = T.sw_Name_of_Returned_Form");
    Click("Run Query");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Ann O'Hara"}));
    // Each is refused in words, before it runs or by the database; none changes a row.
    const std::string reads = "Only a statement that reads (SELECT) can be run here.";
    // Only the fixed beginning of the message is written here, because what follows comes from the
    // database. A statement that starts with WITH gets past the check for reading and is stopped
    // at this later stage.
    const std::string refused = "The database did not run the statement to its end, and nothing was changed: ";
    // The comment before DROP must not hide the word that decides, so that case expects the same
    // refusal as a plain DELETE. For the two statements in one text only the box itself is
    // required, not its wording.
    struct Case {
        const char* sql;
        std::string text; // the start of the box's text; empty: any text
    } writes[] = {
        {"DELETE FROM Tallywright", reads},
        {"UPDATE Tallywright SET FullName = 'x'", reads},
        {"SELECT 1; DELETE FROM Tallywright", ""},
        {"/* */ DROP TABLE sysQueries", reads},
        {"WITH x AS (SELECT 1) DELETE FROM Tallywright", refused},
        {"SELECT ID AS Id, FullName INTO Copied FROM Tallywright", "A statement with INTO writes its rows"},
    };
    for (const Case& c : writes) {
        window->txtSQL->setPlainText(c.sql);
        // The script lives for one statement, so asked() counts just the boxes of this run and the
        // check for exactly one box holds in every case.
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click("Run Query");
        ASSERT_EQ(script.asked().size(), 1u) << c.sql;
        EXPECT_EQ(script.asked()[0].title, "Not so fast . . .") << c.sql;
        // Only as many characters are compared as the case gives. An empty expected text cuts the
        // message to nothing and so accepts any wording.
        EXPECT_EQ(script.asked()[0].text.toStdString().substr(0, c.text.size()), c.text) << c.sql;
    }
    // The rows and tables are counted once after all the refusals: three resumes remain,
    // sysQueries still exists, no name was changed and no table Copied was made.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Tallywright"), "3");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sysQueries'"), "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Tallywright WHERE FullName = 'x'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Copied'"), "0");
    // INTO inside quoted text is a value like any other.
    window->txtSQL->setPlainText("SELECT ID AS Id, FullName FROM Tallywright WHERE FullName <> 'INTO' AND ID < 3");
    Click("Run Query");
    EXPECT_EQ(ListTexts().size(), 2u);
}

// Each case leaves the lines unfinished in another way and expects one box with its own text and
// title. None of the runs may touch the list.
TEST_F(Reporter, RunQueryRefusesUnfinishedLines) {
    struct Case {
        const char* what;
        std::function<void()> fill;
        const char* text;
        const char* title;
    } cases[] = {
        {"a gap above a filled line",
         [&] {
             Pick(window->cboField[0], "FullName");
             Pick(window->cboLineEnd[0], "AND");
             Pick(window->cboField[1], "FullName");
         },
         "Queries must be written from top to bottom, and all fields are mandatory.", "Not so fast . . ."},
        {"a conjunction at the end",
         [&] {
             Pick(window->cboField[0], "FullName");
             Pick(window->cboOperator[0], "equals");
             Pick(window->cboValue[0], "Bo Lee");
             Pick(window->cboLineEnd[0], "AND");
         },
         "Queries must end with 'END'", "Not so fast . . ."},
        {"a line without its conjunction",
         [&] {
             Pick(window->cboField[0], "FullName");
             Pick(window->cboOperator[0], "equals");
             Pick(window->cboValue[0], "Bo Lee");
         },
         "If you fill in one value on a line, then you must fill in all values.", "error on line 0"},
    };
    for (const Case& c : cases) {
        // Leaving the page and coming back gives each case fresh condition lines, so the picks of
        // the case before do not count in this one.
        window->ReturnToMenuCommand();
        Click("Queries");
        Pick(window->cboTables, "ViewResumes");
        // A plain query runs first and lists all three resumes. Without this earlier result there
        // would be nothing to show that a refused run leaves the list alone.
        Click("Run Query");
        ASSERT_EQ(ListTexts().size(), 3u);
        c.fill();
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Click("Run Query");
        // One box means that the check stops at the first problem and does not report several in a
        // row. The line number in the title counts from 0.
        ASSERT_EQ(script.asked().size(), 1u) << c.what;
        EXPECT_EQ(script.asked()[0].text, c.text) << c.what;
        EXPECT_EQ(script.asked()[0].title, c.title) << c.what;
        EXPECT_EQ(ListTexts().size(), 3u) << c.what; // the earlier result stays
    }
}

TEST_F(Reporter, StoredQueriesAreSavedChosenAndDeleted) {
    Click("Queries");
    Pick(window->cboTables, "ViewResumes");
    // The blanks around the statement are put there on purpose. When the query is chosen again the
    // text comes back without them.
    window->txtSQL->setPlainText("  SELECT * FROM ViewResumes WHERE FullName = 'Bo Lee'  ");
    dialogs.answer(std::optional<QString>("Bo"));
    Click("Save Query");
    EXPECT_EQ(dialogs.asked()[0].title, "Save as?");
    EXPECT_EQ(window->cboQueries->count(), 0); // shown from the next entry on
    // The box of stored queries is filled when the page is entered, so the new query only appears
    // after going to the menu and back.
    Click("Return to Menu");
    Click("Queries");
    ASSERT_EQ(window->cboQueries->count(), 1);
    Pick(window->cboQueries, "Bo");
    EXPECT_EQ(window->txtSQL->toPlainText(), "SELECT * FROM ViewResumes WHERE FullName = 'Bo Lee'");
    Click("Run Query");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Bo Lee"}));
    // No deletes without Yes.
    dialogs.answer(common::MsgAnswer::No);
    Click("Delete Query");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sysQueries"), "1");
    dialogs.answer(common::MsgAnswer::Yes);
    Click("Delete Query");
    EXPECT_EQ(dialogs.asked().back().title, "Query Bo about to be deleted");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sysQueries"), "0");
    // After the delete the text falls back to the plain statement for the chosen table, and the
    // deleted query is no longer the chosen one. The next click on Delete Query therefore only
    // asks for a selection.
    EXPECT_EQ(window->txtSQL->toPlainText(), "SELECT * FROM ViewResumes");
    dialogs.answer(common::MsgAnswer::OK);
    Click("Delete Query");
    EXPECT_EQ(dialogs.asked().back().text, "Please select a query.");
}

// After a stored query is chosen, Save offers its name: the same name writes the new text into that
// query's row, another name keeps it and adds one; a fresh view forgets the chosen query.
TEST_F(Reporter, SavingAChosenStoredQueryUnderItsNameRewritesIt) {
    // The row is written before the page is opened, since the box of stored queries is filled on
    // entry.
    Exec("INSERT INTO sysQueries (Query_Name, Query_SQL) VALUES ('Bo', 'SELECT * FROM ViewResumes')");
    Click("Queries");
    Pick(window->cboQueries, "Bo");
    // Typing over the statement does not drop the link to the chosen query. The save box still
    // offers "Bo", and saving under that name updates the row.
    window->txtSQL->setPlainText("SELECT * FROM ViewResumes WHERE FullName = 'Bo Lee'");
    dialogs.answer(std::optional<QString>("Bo"));
    Click("Save Query");
    EXPECT_EQ(dialogs.asked().back().value, "Bo");
    EXPECT_EQ(Rows("SELECT Query_Name || '|' || Query_SQL FROM sysQueries"),
              (std::vector<std::string>{"Bo|SELECT * FROM ViewResumes WHERE FullName = 'Bo Lee'"}));

    dialogs.answer(std::optional<QString>("Bo again"));
    Click("Save Query");
    // Sorting by Query_ID puts the older row first and shows that "Bo again" was added beside it,
    // not written over it.
    EXPECT_EQ(Rows("SELECT Query_Name FROM sysQueries ORDER BY Query_ID"),
              (std::vector<std::string>{"Bo", "Bo again"}));

    // Choosing a table starts a fresh view. The save box then offers an empty name, and "Bo" typed
    // by hand adds a second row, because names need not be unique: the count goes from 1 to 2.
    Pick(window->cboTables, "ViewResumes");
    dialogs.answer(std::optional<QString>("Bo"));
    Click("Save Query");
    EXPECT_EQ(dialogs.asked().back().value, "");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM sysQueries WHERE Query_Name = 'Bo'"), "2");
}

// The condition boxes look as boxes given their colour one by one: a locked line in the window's
// colour, an open one in white, the first line plain, each with its text field and drop-down list;
// the look follows a line as it opens and locks again. The other controls of the page keep the plain
// look.
TEST_F(Reporter, ConditionLinesLookLockedOrOpenAsTheyAre) {
    const char* const locked = "background: palette(window)";
    const char* const open = "background: #ffffff";
    // The references stand on a page of a tab control of their own in the same window.
    auto* tabs = new QTabWidget(window->centralWidget());
    // The tab control stands in the same window, with the place and size of the real one, so the
    // references take their look from similar surroundings. Its tab bar is hidden so that it adds
    // nothing to the picture.
    tabs->tabBar()->hide();
    auto* holder = new QWidget;
    tabs->addTab(holder, "references");
    tabs->setGeometry(window->SSTab1->geometry());
    tabs->show();
    // Both images are brought to one pixel format before they are compared, so that only the
    // colours count.
    const auto pixels = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    // Two empty images would be equal, so an image that could not be grabbed counts as different.
    const auto same = [&](QWidget* shown, QWidget* reference) {
        const QImage a = pixels(shown);
        return !a.isNull() && a == pixels(reference);
    };
    // The colour of a drop-down list where no entry is drawn.
    const auto listColour = [&](QComboBox* box) {
        // The list has not been opened, so it is given a size, its style and its layout by hand
        // before it is grabbed. The colour is read two pixels in from the lower right corner, away
        // from the entries at the top.
        QWidget* list = box->view()->window();
        list->resize(150, 80);
        list->ensurePolished();
        list->layout()->activate();
        const QImage image = pixels(box->view()->viewport());
        return image.isNull() ? std::string("none")
                              : image.pixelColor(image.width() - 2, image.height() - 2).name().toStdString();
    };
    // Builds a plain box with the same entries, text and size and, if a sheet is given, that sheet
    // alone. The pixels can only match if everything else that is drawn is the same.
    const auto like = [&](QComboBox* box, const char* sheet) {
        auto* reference = new QComboBox(holder);
        reference->setEditable(box->isEditable());
        for (int i = 0; i < box->count(); ++i)
            reference->addItem(box->itemText(i));
        reference->setCurrentIndex(box->currentIndex());
        // The text is set after the index, because choosing an entry also changes the text and
        // would overwrite one that is not in the list. A box that is not editable has no line edit
        // to copy from.
        if (box->isEditable()) {
            reference->setEditText(box->currentText());
            reference->lineEdit()->setReadOnly(box->lineEdit()->isReadOnly());
        }
        // The reference must not take the focus, since a focus mark would make it look different
        // from the box it is compared with.
        reference->setFocusPolicy(Qt::NoFocus);
        if (sheet)
            reference->setStyleSheet(sheet);
        reference->resize(box->size());
        reference->show();
        // The caller owns the reference and removes it after the comparison, before the holder is
        // gone, so references do not pile up on the page.
        return std::unique_ptr<QComboBox>(reference);
    };
    struct Step {
        const char* when;
        std::function<void()> act;
        std::vector<std::pair<int, const char*>> looks; // a line and the sheet it looks as; none is plain
    } steps[] = {
        {"the page shown", [&] { Click("Queries"); }, {{0, nullptr}, {1, locked}, {9, locked}}},
        {"a line ended with AND",
         [&] { Pick(window->cboLineEnd[0], "AND"); },
         {{0, nullptr}, {1, open}, {2, locked}}},
        {"the next ended with OR",
         [&] { Pick(window->cboLineEnd[1], "OR"); },
         {{1, open}, {2, open}, {3, locked}}},
        {"the screen cleared", [&] { Click("Clear Screen"); }, {{0, nullptr}, {1, locked}, {2, locked}}},
    };
    for (const Step& s : steps) {
        s.act();
        for (const auto& [line, sheet] : s.looks)
            for (QComboBox* box : {window->cboField[line], window->cboOperator[line], window->cboValue[line],
                                   window->cboLineEnd[line]}) {
                const auto reference = like(box, sheet);
                const std::string where = std::string(s.when) + ": line " + std::to_string(line) + " " +
                                          box->objectName().toStdString();
                EXPECT_TRUE(same(box, reference.get())) << where;
                EXPECT_EQ(listColour(box), listColour(reference.get())) << where;
            }
    }

    // The temporary reference lives until the end of this whole expression, so the plain pointer
    // is still valid while the two are compared.
    EXPECT_TRUE(same(window->cboQueries, like(window->cboQueries, nullptr).get()));
    // This text box and the labels below are local objects with the holder as parent. They are
    // destroyed at the end of their scope and take themselves off the holder, so it does not
    // delete them again.
    QPlainTextEdit text(window->txtSQL->toPlainText(), holder);
    text.resize(window->txtSQL->size());
    text.show();
    QCoreApplication::processEvents(); // its scroll bars follow the text's layout
    // Only the inner area of the text box is compared, without its frame and scroll bars.
    EXPECT_TRUE(same(window->txtSQL->viewport(), text.viewport()));
    for (QLabel* shown : {window->Label2, window->lblField, window->lblValue, window->LblOR}) {
        QLabel label(shown->text(), holder);
        label.resize(shown->size());
        label.show();
        EXPECT_TRUE(same(shown, &label)) << shown->text().toStdString();
    }
}
