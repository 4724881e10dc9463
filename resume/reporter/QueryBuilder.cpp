// The query tab: the view chooser, ten condition lines, the statement they make, and running it; the
// stored queries beside the view chooser.
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/dialogs/ListOnClick.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QSqlRecord>
#include <QUuid>
#include <cctype>

namespace resume {

namespace {

// Turns the choices in ten condition lines into a SELECT in txtSQL and fills LstMain with the
// resumes it finds. Choosing a view resets queryBase_ and refills the field and operator lists;
// later choices on a line that has its conjunction go through cboLineEnd_Click to BuildQueryText,
// which writes the statement anew. RunQuery checks the lines but runs what stands in txtSQL, so
// built, typed and stored statements take the same path. chosenQuery_ remembers the stored query
// last chosen and helps decide whether SaveQuery updates a row or adds one.
const char* const kOperatorWords[] = {
    "equals",       "does not equal",           "is greater than", "is greater than or equal to",
    "is less than", "is less than or equal to", "must contain",    "cannot contain"};
// Matched to kOperatorWords by position, so a word added there needs its operator at the same
// place here. Counting from 0, "must contain" is entry 6 and gives Like.
const char* const kOperators[] = {"=", "<>", ">", ">=", "<", "<=", "Like", "Not Like"};

// Accepts an optional sign, digits and at most one point, with at least one digit: "-3.5" and ".5"
// pass, while "1e5", "1,000" and "." do not. GetLiterals puts what passes into the statement
// without quotes, so widening this test changes what can stand there bare.
bool IsNumber(const std::string& text) {
    const std::string t = common::Trim(text);
    if (t.empty())
        return false;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            digits = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

// A format has to match the whole text and name a real day, so "2/28/2004" passes and "2/30/2004"
// does not.
bool IsDate(const std::string& text) {
    const QString t = common::FromAnsi(common::Trim(text));
    for (const char* format : {"M/d/yyyy", "yyyy-MM-dd", "M/d/yy", "d MMMM yyyy", "MMMM d, yyyy"})
        if (QDate::fromString(t, QString::fromLatin1(format)).isValid())
            return true;
    return false;
}

// Takes the first and last characters off what Quoted returns, so that GetLiterals can set percent
// signs between the quotes and the value.
std::string Doubled(const std::string& value) {
    const std::string q = Quoted(value);
    return q.substr(1, q.size() - 2);
}

// A condition box is white while its line is open and takes the window's colour while it is locked.
const char* LineSheet(bool open) {
    return open ? "background: #ffffff" : "background: palette(window)";
}

} // namespace

// The word must match a list entry exactly, case included; any other text gives an empty operator.
std::string frmReporter::GetOperator(const std::string& word) {
    for (std::size_t i = 0; i < std::size(kOperatorWords); ++i)
        if (word == kOperatorWords[i])
            return kOperators[i];
    return {};
}

// Chooses the written form of a value by its field first and its operator word second. ID with
// "equals" and 42 gives 42 without quotes; Title with "equals" and clerk gives 'clerk'; Title with
// "must contain" and clerk gives '%clerk%'. The search for "contain" covers "cannot contain" as
// well.
std::string frmReporter::GetLiterals(const std::string& word, const std::string& field,
                                     const std::string& value) {
    if ((field == "Work_YearsExp" || field == "ID") && IsNumber(value))
        return value;
    // The database keeps dates as text: a date is compared as the quoted text.
    if (field == "LastTimeWritten" && IsDate(value))
        return "'" + Doubled(value) + "'";
    if (word.find("contain") != std::string::npos)
        return "'%" + Doubled(value) + "%'";
    return "'" + Doubled(value) + "'";
}

void frmReporter::BuildQueryPage(QWidget* page) {
    queryPage_ = page;
    page->installEventFilter(this); // its first showing colours the lines
    const auto label = [page](const char* name, const char* text, int left, int top) {
        auto* l = new QLabel(text, page);
        l->setObjectName(name);
        l->move(left, top);
        return l;
    };
    Label2 = label("Label2", "Select a table", 8, 4);
    Label2->setProperty("Index", 1);
    LblOR = label("LblOR", "OR", 300, 22);
    lblQuery = label("lblQuery", "Select a stored query", 330, 4);
    cboTables = new QComboBox(page);
    cboTables->setObjectName("cboTables");
    cboTables->setGeometry(8, 20, 280, 22);
    cboTables->installEventFilter(this);
    connect(cboTables, &QComboBox::activated, this, [this] { cboTables_Click(); });
    cboQueries = new QComboBox(page);
    cboQueries->setObjectName("cboQueries");
    cboQueries->setGeometry(330, 20, 280, 22);
    connect(cboQueries, &QComboBox::activated, this, [this] { cboQueries_Click(); });
    lblField = label("lblField", "Field Name (select)", 8, 52);
    lblOperator = label("lblOperator", "Operator (select)", 168, 52);
    lblValue = label("lblValue", "Value (select or type)", 328, 52);
    lblConj = label("lblConj", "Conjunction (select)", 560, 52);
    // Appends the new box to its array, so the arrays must be empty when the page is built: the
    // loop below reads cboField[i] back as the box just made for line i.
    const auto make = [&](std::vector<QComboBox*>& array, const char* name, int line, int left, int width) {
        auto* box = new QComboBox(page);
        box->setObjectName(name);
        box->setProperty("Index", line);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setGeometry(left, 70 + line * 26, width, 22);
        array.push_back(box);
        return box;
    };
    for (int i = 0; i < 10; ++i) {
        QComboBox* field = make(cboField, "cboField", i, 8, 150);
        field->lineEdit()->installEventFilter(this);
        // activated follows a choice by the user and not a setCurrentIndex call, so code that
        // refills the boxes does not set off these handlers.
        connect(field, &QComboBox::activated, this, [this, i] { cboField_Click(i); });
        connect(make(cboOperator, "cboOperator", i, 168, 150), &QComboBox::activated, this,
                [this, i] { cboOperator_Click(i); });
        connect(make(cboValue, "cboValue", i, 328, 220), &QComboBox::activated, this,
                [this, i] { cboValue_Click(i); });
        connect(make(cboLineEnd, "cboLineEnd", i, 560, 80), &QComboBox::activated, this,
                [this, i] { cboLineEnd_Click(i); });
        // The boxes whose text is only selected open their list on a click on it; the value's box keeps
        // the click for typing.
        for (QComboBox* box : {cboField[i], cboOperator[i], cboLineEnd[i]})
            common::OpenListOnClick(box);
    }
    txtSQL = new QPlainTextEdit(page);
    txtSQL->setObjectName("txtSQL");
    txtSQL->setGeometry(8, 340, 600, 90);
    for (int i = 1; i < 10; ++i)
        SetLineOpen(i, false);
}

// A locked box stays enabled but takes no typing, no mouse and no focus. Its state is also kept in
// the Locked property, because colours are held back until linesColoured_ is set, and
// ColourConditionLines then reads the property to catch up.
void frmReporter::SetLineOpen(int line, bool open) {
    for (QComboBox* box : {cboField[line], cboOperator[line], cboValue[line], cboLineEnd[line]}) {
        box->setProperty("Locked", !open);
        if (linesColoured_)
            box->setStyleSheet(LineSheet(open));
        box->lineEdit()->setReadOnly(!open);
        box->setAttribute(Qt::WA_TransparentForMouseEvents, !open);
        box->setFocusPolicy(open ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void frmReporter::ColourConditionLines() {
    if (linesColoured_)
        return;
    // From here on SetLineOpen colours the boxes itself. The flag makes this a one-time step, and
    // the page's event filter is no longer needed.
    linesColoured_ = true;
    queryPage_->removeEventFilter(this);
    for (int i = 1; i < 10; ++i)
        for (QComboBox* box : {cboField[i], cboOperator[i], cboValue[i], cboLineEnd[i]})
            box->setStyleSheet(LineSheet(!box->property("Locked").toBool()));
}

// Changes only whether the boxes are enabled. The locks set by SetLineOpen stay, so an enabled
// line can still refuse input.
void frmReporter::PermitSelection(bool enabled) {
    cboTables->setEnabled(enabled);
    for (int i = 0; i < 10; ++i)
        for (QComboBox* box : {cboLineEnd[i], cboField[i], cboOperator[i], cboValue[i]})
            box->setEnabled(enabled);
}

bool frmReporter::HasData() {
    return !(cboField[0]->currentText() + cboOperator[0]->currentText() + cboValue[0]->currentText() +
             cboLineEnd[0]->currentText())
                .isEmpty();
}

void frmReporter::CustomQueryCommand() {
    try {
        SetListMode("queries");
        LstMain->setSortingEnabled(true);
        LstMain->clear();
        LstMain->setHeaderLabel(QString());
        SSTab1->setCurrentIndex(1);
        QCoreApplication::processEvents();
        cboTables->setFocus();
        if (cboTables->currentText().isEmpty() && cboTables->count() > 0)
            cboTables->setCurrentIndex(0);
        QCoreApplication::processEvents();
        // Called by hand because setCurrentIndex does not emit activated; without it the field and
        // operator lists would not be filled for the preset view.
        cboTables_Click();
        QCoreApplication::processEvents();
        PermitSelection(true);
        cmdStoredQueryList_Click();
        BuildMenu(kQueriesMenu);
    } catch (const std::exception& e) {
        Report(e, " in CustomQueryCommand.");
    }
}

void frmReporter::cboTables_Click() {
    if (cboTables->currentIndex() < 0)
        return;
    try {
        const std::string view = common::ToAnsi(cboTables->currentText());
        // A new view starts a new query. With the stored one forgotten, SaveQuery adds a row
        // instead of offering to write over the old one.
        chosenQuery_ = QVariant();
        // Ends in WHERE because BuildQueryText appends the conditions straight to it. The text put
        // into txtSQL below has no WHERE, so the whole view can be run before a condition is
        // chosen.
        queryBase_ = "SELECT *  FROM " + view + " WHERE ";
        ClearViews();
        const auto quoted = QuotedTable(db_, view);
        if (!quoted)
            throw DbFailure(1, "no such table: " + view);
        // WHERE 0 returns no rows but still describes the columns, which is all the field lists
        // need.
        QSqlQuery q = Run(db_, "Select * from " + *quoted + " WHERE 0");
        const QSqlRecord record = q.record();
        for (int i = 0; i < 10; ++i) {
            for (int c = 0; c < record.count(); ++c)
                cboField[i]->addItem(record.fieldName(c));
            for (const char* word : kOperatorWords)
                cboOperator[i]->addItem(word);
            // The last line has no line below it to be joined to, so it offers END alone.
            if (i < 9)
                cboLineEnd[i]->addItems({"AND", "OR", "END"});
            else
                cboLineEnd[i]->addItem("END");
            // An empty box takes its first item as current when it is filled. Without this,
            // untouched lines would show texts and count as filled in.
            for (QComboBox* box : {cboField[i], cboOperator[i], cboLineEnd[i]})
                box->setCurrentIndex(-1);
        }
        txtSQL->setPlainText(QStringLiteral("SELECT * FROM ") + cboTables->currentText());
    } catch (const std::exception& e) {
        Report(e, " in cboTables_Click.");
    }
}

void frmReporter::cboField_Click(int line) {
    const common::WaitCursor busy;
    // This also empties the line's value, so the rebuild that may follow leaves the line out of
    // the statement until a value is chosen again.
    FillValueList(common::ToAnsi(cboField[line]->currentText()), line);
    if (!cboLineEnd[line]->currentText().isEmpty())
        cboLineEnd_Click(line);
}

void frmReporter::cboOperator_Click(int line) {
    if (!cboLineEnd[line]->currentText().isEmpty())
        cboLineEnd_Click(line);
}

void frmReporter::cboValue_Click(int line) {
    if (!cboLineEnd[line]->currentText().isEmpty())
        cboLineEnd_Click(line);
}

void frmReporter::cboLineEnd_Click(int line) {
    const QString conjunction = cboLineEnd[line]->currentText();
    if ((conjunction == "AND" || conjunction == "OR") && line < 9)
        SetLineOpen(line + 1, true);
    BuildQueryText();
}

void frmReporter::FillValueList(const std::string& field, int line) {
    cboValue[line]->clear();
    cboValue[line]->setEditText({});
    // The field is one the chosen view has, whatever was typed; anything else fills nothing.
    const std::string view = common::ToAnsi(cboTables->currentText());
    const auto table = QuotedTable(db_, view);
    // Table and column names cannot be bound like values, so both are looked up first and the
    // statement uses only the names that come back.
    const auto column = table ? QuotedColumn(db_, view, field) : std::nullopt;
    if (!column)
        return;
    try {
        // Grouping by the column lists each value once, and the order makes the list easy to
        // search. Nulls are skipped below.
        QSqlQuery q = Run(db_, "Select " + *column + " FROM " + *table + " GROUP BY  " + *column +
                                   " Order by " + *column);
        while (q.next())
            if (!q.value(0).isNull())
                cboValue[line]->addItem(q.value(0).toString());
    } catch (const DbFailure&) {
    }
    // Adding the first item made it current. Clearing it leaves the value for the user to choose,
    // so that the line does not look complete by itself.
    cboValue[line]->setCurrentIndex(-1);
    cboValue[line]->setEditText({});
}

void frmReporter::BuildQueryText() {
    std::string sql = queryBase_ + " ";
    for (int i = 0; i < 10; ++i) {
        const std::string field = common::ToAnsi(cboField[i]->currentText());
        const std::string word = common::ToAnsi(cboOperator[i]->currentText());
        const std::string value = common::ToAnsi(cboValue[i]->currentText());
        const std::string conjunction = common::ToAnsi(cboLineEnd[i]->currentText());
        // A line joins the statement only when all four boxes have text, so a half-chosen
        // condition does not appear in it.
        if (field.empty() || word.empty() || value.empty() || conjunction.empty())
            continue;
        sql += " " + field + " " + GetOperator(word) + " " + GetLiterals(word, field, value);
        // END marks the last condition for the user and is not SQL, so it is not written out.
        if (conjunction != "END")
            sql += " " + conjunction;
    }
    txtSQL->setPlainText(common::FromAnsi(sql));
}

// A line passes when its four boxes are all filled or all empty. The first line that is only
// partly filled is reported and ends the check.
bool frmReporter::SQL_Validate() {
    for (int i = 0; i < 10; ++i) {
        const QString texts[] = {cboField[i]->currentText(), cboOperator[i]->currentText(),
                                 cboValue[i]->currentText(), cboLineEnd[i]->currentText()};
        bool any = false, all = true;
        for (const QString& t : texts) {
            any = any || !t.isEmpty();
            all = all && !t.isEmpty();
        }
        if (any && !all) {
            common::MsgBox("If you fill in one value on a line, then you must fill in all values.",
                           common::MsgButtons::OK, common::MsgIcon::Information,
                           QStringLiteral("error on line ") + QString::number(i), 1, this);
            return false;
        }
    }
    return true;
}

// Every check comes before LstMain is cleared, so a refused query leaves the former results on
// show. The line checks look only at the boxes, so a typed or stored statement passes them when
// all ten lines are empty.
void frmReporter::RunQuery() {
    const auto blank = [](const QComboBox* box) { return box->currentText().trimmed().isEmpty(); };
    for (int i = 0; i < 9; ++i) {
        const bool gap =
            blank(cboField[i]) || blank(cboOperator[i]) || blank(cboValue[i]) || blank(cboLineEnd[i]);
        const bool next = !blank(cboField[i + 1]) || !blank(cboOperator[i + 1]) || !blank(cboValue[i + 1]) ||
                          !blank(cboLineEnd[i + 1]);
        if (gap && next) {
            common::MsgBox("Queries must be written from top to bottom, and all fields are mandatory.",
                           common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast . . .", 1,
                           this);
            return;
        }
    }
    QString text = txtSQL->toPlainText();
    // The spaces are taken off a copy that serves this test alone; the statement to run is read
    // from txtSQL again below.
    while (text.endsWith(' '))
        text.chop(1);
    if (text.endsWith(" AND") || text.endsWith(" OR")) {
        common::MsgBox("Queries must end with 'END'", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast . . .", 1, this);
        return;
    }
    if (!SQL_Validate())
        return;
    const std::string sql = common::ToAnsi(txtSQL->toPlainText());
    // A typed statement is the user's own, but only one that reads runs on the resume database.
    if (const std::string refusal = TypedStatementRefusal(sql, common::BrandOf(db_)); !refusal.empty()) {
        common::MsgBox(common::FromAnsi(refusal), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast . . .", 1, this);
        return;
    }
    LstMain->clear();
    LstMain->setHeaderLabel("Please Select a Resume");
    // The connection is made at the first query and kept for later ones. Its unique name matters
    // because Qt replaces a connection when another is added under the same name. Connect options
    // take effect only when set before open.
    if (!queryDb_.isValid()) {
        queryDb_ = QSqlDatabase::cloneDatabase(db_, QStringLiteral("ResumeQueries-") +
                                                        QUuid::createUuid().toString());
        if (queryDb_.driverName() == "QSQLITE")
            queryDb_.setConnectOptions("QSQLITE_OPEN_READONLY");
        queryDb_.open();
    }
    try {
        // Bars on both sides make the search match whole IDs: with 112 already listed, "|12|" is
        // not found, while a bare 12 would be. A resume that the statement returns in several rows
        // is listed once, from its first row.
        std::string seen = "|";
        // Sorting rests while entries are added. It is switched on again after the try block, so a
        // list cut short by a failure is sorted too.
        LstMain->setSortingEnabled(false);
        RunReadOnly(queryDb_, sql, [&](const QSqlQuery& q) {
            const std::string id = Text(q.value("Id"));
            if (seen.find("|" + id + "|") != std::string::npos)
                return;
            AddItem("ID" + id, Text(q.value("FullName")), q.value("Id"));
            seen += id + "|";
        });
    } catch (const DbFailure& e) {
        // A statement the database refuses leaves the list as far as it got, and says so.
        common::MsgBox(common::FromAnsi("The database did not run the statement to its end, and nothing was "
                                        "changed: " + std::string(e.what())),
                       common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast . . .", 1, this);
    }
    LstMain->setSortingEnabled(true);
    LstMain->sortItems(0, Qt::AscendingOrder);
}

void frmReporter::cmdStoredQueryList_Click() {
    try {
        wb_rtb->hide();
        LstMain->setSortingEnabled(true);
        LstMain->clear();
        LstMain->setHeaderLabel(QString());
        cboQueries->clear();
        // The list is about to be refilled, so no stored query counts as chosen until the user
        // picks one again.
        chosenQuery_ = QVariant();
        cboQueries->show();
        QSqlQuery q = Run(db_, "Select * from sysQueries");
        // The ID goes along as the item's data. cboQueries_Click and DeleteQuery find the row by
        // it, so queries that share a name stay apart.
        while (q.next())
            cboQueries->addItem(common::FromAnsi(Text(q.value("Query_Name"))), q.value("Query_ID"));
        // Without this the first query would count as selected, and DeleteQuery would offer to
        // delete it.
        cboQueries->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        Report(e, " in cmdStoredQueryList_Click");
    }
}

// Fetches the row again by its ID, since the list holds only names and IDs. The statement goes
// into txtSQL as text and is not taken apart into the condition lines.
void frmReporter::cboQueries_Click() {
    try {
        SetListMode("queries");
        std::string sql;
        QSqlQuery q = Run(db_, "Select * from sysQueries where Query_ID = ?", {cboQueries->currentData()});
        if (q.next()) {
            sql = Text(q.value("Query_SQL"));
            // Set together with the name, and only when the row was found, because SaveQuery
            // compares the name and then updates by this ID.
            chosenQuery_ = cboQueries->currentData();
            chosenQueryName_ = common::FromAnsi(Text(q.value("Query_Name")));
        }
        SSTab1->setCurrentIndex(1);
        PermitSelection(true);
        txtSQL->setPlainText(common::FromAnsi(common::Trim(sql)));
    } catch (const std::exception& e) {
        Report(e);
    }
}

void frmReporter::SaveQuery() {
    SetListMode("queries");
    if (txtSQL->toPlainText().trimmed().isEmpty()) {
        common::MsgBox("Please select something first.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast . . .", 1, this);
        return;
    }
    // After a stored query was chosen its name is offered: kept as it is, the query is written back into
    // its own row; any other name adds a row.
    const bool rewriting = chosenQuery_.isValid();
    const QString name = common::InputBox("Please enter a name for this query in the space below.",
                                          "Save as?", rewriting ? chosenQueryName_ : QString(), false, this)
                             .value_or(QString());
    try {
        if (rewriting && name == chosenQueryName_)
            Run(db_, "UPDATE sysQueries SET Query_SQL = ? WHERE Query_ID = ?",
                {txtSQL->toPlainText(), chosenQuery_.toLongLong()});
        else
            Run(db_, "INSERT INTO sysQueries (Query_Name, Query_SQL) VALUES (?, ?)",
                {name, txtSQL->toPlainText()});
    } catch (const std::exception& e) {
        Report(e);
    }
}

void frmReporter::DeleteQuery() {
    if (cboQueries->currentIndex() < 0) {
        common::MsgBox("Please select a query.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast...", 1, this);
        return;
    }
    if (common::MsgBox("Are you sure?", common::MsgButtons::YesNo, common::MsgIcon::None,
                       QStringLiteral("Query ") + cboQueries->currentText() + " about to be deleted", 1,
                       this) != common::MsgAnswer::Yes)
        return;
    try {
        // "DELETE FROM" serves every brand.
        Run(db_, "DELETE FROM sysQueries WHERE Query_ID = ?", {cboQueries->currentData().toLongLong()});
    } catch (const std::exception& e) {
        Report(e);
        return;
    }
    // Reached only when the delete ran without an error; a failure returns above and keeps the
    // list. The last call refills the list and resets chosenQuery_, so a later save does not aim
    // at the deleted row.
    cboQueries->clear();
    ClearScreenCommand();
    cmdStoredQueryList_Click();
}

} // namespace resume
