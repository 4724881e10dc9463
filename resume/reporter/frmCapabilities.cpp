/*
 * Builds HTML pages that sum up skills, education, languages, publications and work experience
 * from database queries, and runs the dialog that asks for a filter first. Shortly after the
 * dialog is made, Timer1_Timer looks up the report selected in the owner: one without a filter is
 * written and shown at once, the others get a list to tick or a box for keywords. cmdGO_Click
 * turns that input into a page, and WriteAndShow saves it and closes the dialog. Both handlers
 * read the report name anew, so the selection must stay the same while the dialog is open.
 */
#include "resume/reporter/frmCapabilities.h"

#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/Errors.h"
#include "common/text/Text.h"

#include <QFile>
#include <cmath>
#include <set>

namespace resume {

namespace {

int Px(int twips) {
    return twips / common::TwipsPerPixel;
}

// Splits at "\r\n" only and gives at least one entry: an empty text gives one empty line, and
// "a\r\n" gives "a" and an empty line. Callers skip the empty ones.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", from);
        out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + 2;
    }
}

// `name` is the lookup key and has to equal the text of the owner's tree item. `kind` selects the
// columns that CapabilityTablePage reads and, with `column`, the sort of filter that cmdGO_Click
// builds.
struct TableReport {
    const char* name;
    const char* source;
    const char* column; // the filtered column; empty for the whole database
    const char* first;
    const char* header;
    int kind; // 0 computer, 1 credential, 2 subject, 3 language, 4 publication
};

const char* const kComputerHeader =
    "<tr><td align=left><b>Product</b></td><td><b>Product Type</b></td><td align=center><b>Total Number<br>of "
    "Users</b></td><td align=center><b>Total Years of<br>Experience</b></td></tr>";
const char* const kLanguageHeader =
    "<tr><td><b>Language</b></td><td align=center><b>How Many<br>People</b></td></td><td align=center><b>Average "
    "Fluency<br>(Percent, Self-Rated)</b></td><td align=center><b>Average Literacy<br>(Percent, "
    "Self-Rated)</b></tr>";
const char* const kCredentialHeader = "<tr><td><b>Credential</b></td><td align=center><b>How Many</b></td></tr>";
const char* const kEducationFirst = "<center><i><b><u>Education Levels</i></b></u><table width=90%>";

// A new filtered row also needs a branch in Timer1_Timer, which decides by name what input is
// offered.
const TableReport kTables[] = {
    {"Computer Capabilities", "qRptComputerCapabilities", "",
     "<html><center><i><b><u>Computer-Related Skills</u></b></i><table width=90%>",
     "<tr><td align=left><b>Product</b></td><td><b>Product Type</b></td><td align=center><b>Total Number "
     "of<br>Skilled Personnel</b></td><td align=center><b>Total Years of<br>Experience</b></td></tr>",
     0},
    {"Computer Capabilities by Prod. Type", "qRptComputerCapabilities", "FirstOfProductType",
     "<html><body><center><i><b><u>Computer-Related Skills</u></b></i><table width=90%>", kComputerHeader, 0},
    {"Computer Capabilities by Product", "qRptComputerCapabilities", "Product",
     "<html><body><center><i><b><u>Computer-Related Skills</u></b></i><table width=90%>", kComputerHeader, 0},
    {"Education Capabilities", "qRptEducationalCapabilities", "", kEducationFirst, kCredentialHeader, 1},
    {"Education Capabilities by Degree", "qRptEducationalCapabilities", "Ed_Inst_Credential", kEducationFirst,
     kCredentialHeader, 1},
    {"Education Capabilities by Subject", "qRptEdCapabilitiesByKeyword", "Ed_WhatStudied", kEducationFirst,
     "<tr><td><b>Subject</b></td><td align=center><b>How Many</b></td></tr>", 2},
    {"Linguistic Capabilities", "qRptLanguageCapabilities", "",
     "<html><center><i><b><u>Language Skills</u></b></i><table width=90%>", kLanguageHeader, 3},
    {"Linguistic Capabilities by Language", "qRptLanguageCapabilities", "LanguageName",
     "<center><i><b><u>Language Skills</u></b></i><table width=90%>", kLanguageHeader, 3},
    {"Publication Capabilities", "qRptPublicationCapabilities", "",
     "<html><center><i><b><u>Publications</u></b></i><table width=90%>",
     "<tr><td><b>Publication Type</b></td><td align=center><b>How Many<br>Authors</b></td></td></tr>", 4},
};

// Gives null for a name without a row; the two work experience reports are among these and are
// recognised by IsWorkExperience.
const TableReport* FindTable(const std::string& name) {
    for (const TableReport& t : kTables)
        if (name == t.name)
            return &t;
    return nullptr;
}

bool IsWorkExperience(const std::string& name) {
    return name == "Work Exp. Capabilities by Job Description" || name == "Work Exp. Capabilities by Job Title";
}

std::string V(const QSqlQuery& q, const char* column) {
    return HtmlText(Text(q.value(column)));
}

// A null average leaves the cell empty, so that having no ratings does not look like a rating of
// 0.
std::string Average(const QVariant& value) {
    if (value.isNull())
        return {};
    return std::to_string(common::RoundEven(value.toDouble()));
}

} // namespace

// Two chosen values give "column = ? OR column = ?", with the values in the order of the question
// marks. Nothing chosen leaves sql empty, which CapabilityTablePage turns into a query without
// rows.
Condition CheckedCondition(const std::string& column, const std::vector<std::string>& chosen) {
    Condition c;
    for (const std::string& value : chosen) {
        c.sql += (c.sql.empty() ? "" : " OR ") + QuoteName(column) + " = ?";
        c.values.push_back(common::FromAnsi(value));
    }
    return c;
}

// Makes one LIKE for each line that is not empty, joined by OR, with the trimmed keyword between
// percent signs so that it may stand anywhere in the column. "java\r\n\r\nsql" gives two patterns,
// %java% and %sql%.
Condition KeywordCondition(const std::string& column, const std::string& keywords) {
    Condition c;
    const auto add = [&](const std::string& keyword) {
        c.sql += (c.sql.empty() ? "" : " OR ") + QuoteName(column) + " LIKE ?";
        c.values.push_back(common::FromAnsi("%" + keyword + "%"));
    };
    for (const std::string& line : Lines(keywords))
        if (!line.empty())
            add(common::Trim(line));
    // Text made of line breaks alone yields no keyword; the text itself then becomes the pattern,
    // so sql is empty only for empty input.
    if (c.sql.empty() && !keywords.empty())
        add(keywords);
    return c;
}

// Drops the zero before the point: 0.5 gives ".50" and -0.25 gives "-.25". Only the start is
// looked at, so 10.5 stays "10.50".
std::string TwoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    if (text.compare(0, 2, "0.") == 0)
        text.erase(0, 1);
    else if (text.compare(0, 3, "-0.") == 0)
        text.erase(1, 1);
    return text;
}

std::string CapabilityTablePage(const QSqlDatabase& db, const std::string& report, const Condition& condition) {
    const TableReport* t = FindTable(report);
    // A name without a row, such as the empty name when nothing is selected, gives a page of
    // closing tags only.
    if (!t)
        return "</table></center></body></html>\r\n\r\n";
    const bool filtered = *t->column != 0;
    std::string page = std::string(t->first) + "\r\n" + t->header + "\r\n";
    // Nothing chosen lists nothing.
    const std::string where = !filtered ? "" : condition.sql.empty() ? " WHERE 0" : " WHERE " + condition.sql;
    // Text typed or ticked travels as bound values, in the order of the question marks; the SQL
    // itself is put together from kTables.
    QSqlQuery q = Run(db, std::string("Select * from ") + t->source + where, condition.values);
    while (q.next()) {
        // Columns are fetched by name, so the query in `source` has to deliver those used for its
        // kind.
        switch (t->kind) {
        case 0:
            page += "<tr><td align=left>" + V(q, "Product") + "</td><td>" + V(q, "FirstOfProductType") +
                    "</td><td align=center>" + V(q, "CountOfProduct") + "</td><td align=center>" +
                    V(q, "Total_Years_Experience") + "</td></tr>";
            break;
        case 1:
            page += "<tr><td>" + V(q, "Ed_Inst_Credential") + "</td><td align=center>" +
                    V(q, "CountOfEd_Inst_Credential") + "</td></tr>";
            break;
        case 2:
            page += "<tr><td>" + V(q, "Ed_WhatStudied") + "</td><td align=center>" + V(q, "CountOfEd_WhatStudied1") +
                    "</td></tr>";
            break;
        case 3:
            page += "<tr><td>" + V(q, "LanguageName") + "</td><td align=center>" + V(q, "CountOfLanguageName") +
                    "</td><td align=center>" + Average(q.value("AvgOfOralAbility")) + "</td><td align=center>" +
                    Average(q.value("AvgOfWrittenAbility")) + "</td></tr>";
            break;
        default:
            page += "<tr><td>" + V(q, "PubType") + "</td><td align=center>" + V(q, "CountOfPubType") + "</td></tr>";
        }
        page += "\r\n";
    }
    page += filtered ? "</table></center></body></html>\r\n" : "</table></center><p>\r\n</html>\r\n";
    return page + "\r\n";
}

std::string WorkExperiencePage(const QSqlDatabase& db, const std::string& report, const std::string& keywords) {
    const bool byTitle = report == "Work Exp. Capabilities by Job Title";
    std::string page = "<center><i><b><u>" + report + "</i></b></u></center><p><p>\r\n";
    for (const std::string& keyword : Lines(keywords)) {
        if (keyword.empty())
            continue;
        std::string heading = keyword;
        // The cast is needed because toupper is undefined for the negative values a plain char can
        // have. The first character exists, as empty keywords were skipped.
        heading[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(heading[0])));
        page += "<center><i><u>" + HtmlText(heading) + "-Related Work Experience</i></u></center><p>\r\n";
        QSqlQuery q = Run(db,
                          std::string("Select FullName, Interval_in_Years from qRptWorkResponsibilities WHERE ") +
                              (byTitle ? "title" : "responsibilities") + " LIKE ?",
                          {common::FromAnsi("%" + keyword + "%")});
        // A person with several matching rows is counted once by name, while the years of each of
        // those rows are added up.
        std::set<std::string> employees;
        long long total = 0;
        while (q.next()) {
            employees.insert(Text(q.value(0)));
            // The sum is rounded after each row and not at the end: two rows of 1.4 years go 0, 1,
            // 2, where rounding 2.8 once would give 3.
            total = common::RoundEven(static_cast<double>(total) + q.value(1).toDouble());
        }
        // Without a match only the heading written above remains, and the division below never
        // meets 0 employees. With 7 years and 3 employees the average reads "2.33".
        if (employees.empty())
            continue;
        const std::string k = HtmlText(keyword);
        page += "Number of employees with " + k + "-related work experience: " + std::to_string(employees.size()) +
                "<br>\r\n";
        page += "Total years of " + k + "-related work experience: " + std::to_string(total) + "<br>\r\n";
        page += "Average years of experience in " + k + "-related work per employee: " +
                TwoDecimals(static_cast<double>(total) / static_cast<double>(employees.size())) + "<p>\r\n";
    }
    return page + "</table></center></body></html>\r\n\r\n";
}

frmCapabilities::frmCapabilities(frmReporter* owner) : QDialog(owner), owner_(owner) {
    setObjectName("frmCapabilities");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Px(4710), Px(4680));
    txtParams = new QPlainTextEdit(this);
    txtParams->setObjectName("txtParams");
    txtParams->setGeometry(Px(405), Px(630), Px(3885), Px(3300));
    // The list covers the same rectangle as the text box and, being made later, lies on top of it.
    // Timer1_Timer relies on this where it fills the list without hiding the box.
    LstParams = new QListWidget(this);
    LstParams->setObjectName("LstParams");
    LstParams->setGeometry(Px(405), Px(630), Px(3885), Px(3300));
    cmdGO = new QPushButton("Continue", this);
    cmdGO->setObjectName("cmdGO");
    cmdGO->setGeometry(Px(405), Px(4050), Px(3885), Px(465));
    QFont font("MS Sans Serif", 12);
    font.setBold(true);
    cmdGO->setFont(font);
    cmdGO->setAutoDefault(false);
    connect(cmdGO, &QPushButton::clicked, this, &frmCapabilities::cmdGO_Click);
    Timer1 = new QTimer(this);
    // The timer fires only once the event loop runs, so the constructor is done before the report
    // is looked up.
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmCapabilities::Timer1_Timer);
    Timer1->start();
}

std::string frmCapabilities::ReportName() const {
    QTreeWidgetItem* item = owner_->LstMain->currentItem();
    return item ? common::ToAnsi(item->text(0)) : std::string();
}

void frmCapabilities::Timer1_Timer() {
    // A QTimer repeats until it is stopped; without this the handler would run again every 10 ms
    // and fill the list again.
    Timer1->stop();
    const std::string name = ReportName();
    setWindowTitle(common::FromAnsi(name));
    try {
        const TableReport* t = FindTable(name);
        if (t && !*t->column) {
            WriteAndShow(CapabilityTablePage(owner_->database(), name, {}));
            return;
        }
        const auto fill = [this](const char* sql) {
            QSqlQuery q = Run(owner_->database(), sql);
            while (q.next()) {
                // The list as parent takes the item in. A check box appears only once a check
                // state is set, so the unticked state is set explicitly.
                auto* item = new QListWidgetItem(q.value(0).toString(), LstParams);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        };
        if (name == "Computer Capabilities by Prod. Type") {
            LstParams->show();
            txtParams->hide();
            fill("SELECT FieldType FROM ComputerSystemTypes");
        } else if (name == "Education Capabilities by Degree") {
            fill("SELECT Name FROM degrees");
        } else if (name == "Linguistic Capabilities by Language") {
            fill("SELECT Language FROM qLanguages");
        } else if (name == "Computer Capabilities by Product" || name == "Education Capabilities by Subject" ||
                   IsWorkExperience(name)) {
            LstParams->hide();
            txtParams->show();
        }
    } catch (const std::exception& e) {
        // Exceptions must not pass through Qt's event loop, so both handlers end them in a catch
        // of their own.
        ReportFailure(e);
    }
}

void frmCapabilities::cmdGO_Click() {
    const std::string name = ReportName();
    try {
        // The edit box separates lines with "\n" while Lines looks for "\r\n"; without the change
        // three keywords would be read as one.
        const std::string keywords = common::ToAnsi(txtParams->toPlainText().replace("\n", "\r\n"));
        if (IsWorkExperience(name)) {
            WriteAndShow(WorkExperiencePage(owner_->database(), name, keywords));
            return;
        }
        const TableReport* t = FindTable(name);
        Condition condition;
        // Kind 0 has three reports, of which only the one by product takes typed keywords; the one
        // by product type uses the ticked list.
        if (t && (t->kind == 0 && std::string(t->column) == "Product")) {
            condition = KeywordCondition(t->column, keywords);
        } else if (t && t->kind == 2) {
            condition = KeywordCondition(t->column, keywords);
        } else if (t) {
            std::vector<std::string> chosen;
            for (int i = 0; i < LstParams->count(); ++i)
                if (LstParams->item(i)->checkState() == Qt::Checked)
                    chosen.push_back(common::ToAnsi(LstParams->item(i)->text()));
            condition = CheckedCondition(t->column, chosen);
        }
        WriteAndShow(CapabilityTablePage(owner_->database(), name, condition));
    } catch (const std::exception& e) {
        ReportFailure(e);
    }
}

// The folder has to end with a separator, as the file name is simply appended. Each page replaces
// the one before.
void frmCapabilities::WriteAndShow(const std::string& page) {
    const std::string path = owner_->dataFolder() + "Report.htm";
    QFile::remove(common::FromAnsi(path));
    QFile file(common::FromAnsi(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(page.data(), static_cast<qint64>(page.size())) < 0)
        throw DbFailure(75, "Path/File access error");
    // Closing writes out what is still buffered, so the file is complete before ShowReportPage is
    // called.
    file.close();
    owner_->SSTab1->setCurrentIndex(0);
    owner_->ShowReportPage();
    // Reached only when the page was written; a failed write throws above, and the dialog stays
    // open for another try.
    accept();
}

} // namespace resume
