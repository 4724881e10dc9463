/*
 * Writes a report as an HTML page and opens it. Write has the parent's prompts answered, runs the
 * parent statement and walks its rows once; for a report with child statements, Child runs each of
 * them per parent row and nests the result in that row. Rows pass through Cells, which fills the
 * page buffer and a Tally in the same step, so a footer seldom needs a second query. ReportLists
 * decides which columns show, their headings and the footer's column. Errors travel as exceptions
 * to the nearest step that can be skipped, where they are shown and the page continues.
 */
#include "console/webreports/ReportPreview.h"

#include "console/core/ModMain.h"
#include "console/webreports/ReportError.h"
#include "console/webreports/ReportSql.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QDesktopServices>
#include <QFile>
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cmath>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace console::reports {

namespace {

const char* kCrLf = "\r\n";
const std::string kQ = "\"";
const std::string kWhiteCell = "<td bordercolor=" + kQ + "#FFFFFF" + kQ + ">";
const std::string kNbsp4 = "&nbsp;&nbsp;&nbsp;&nbsp;";
// This opening and the next leave a font element and a cell open. Cells closes both with one fixed
// tail, so an opening passed to it must keep that shape.
const std::string kPlainCell = "<td><font face=Arial size=2>&nbsp;";
const std::string kParentCell = "<td bgcolor= " + kQ + "#FFFFCC" + kQ + "><font face=Arial size=2>&nbsp;";

// The one conversion behind cells, tallies and join values. Null becomes empty text, so callers
// that must tell null from empty test the QVariant itself. Floating-point values take the footer's
// number format, so a cell and a figure made from it read alike.
std::string ValueText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FooterNumber(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? "True" : "False";
    default:
        return common::ToAnsi(v.toString());
    }
}

// The first column of that name in a record, -1 when there is none.
int ColumnIndex(const QSqlRecord& r, const std::string& name) {
    const QString want = QString::fromStdString(name);
    for (int i = 0; i < r.count(); ++i)
        if (r.fieldName(i).compare(want, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Strips any run of trailing semicolons and blanks, so "SELECT 1 ; ;" becomes "SELECT 1".
// CountStatement may put the text between parentheses, where a semicolon would end the statement
// early.
std::string WithoutSemicolon(std::string sql) {
    while (!sql.empty() && (sql.back() == ';' || sql.back() == ' '))
        sql.pop_back();
    return sql;
}

// The parent rows counted with the parent's own statement, its column list replaced: the list may name
// the join column twice (shown and joined on), which a derived table would refuse on some databases.
std::string CountStatement(const std::string& parentSql) {
    const std::string sql = WithoutSemicolon(parentSql);
    // The position found in the upper-case copy cuts the original, which relies on both having the
    // same length. "SELECT a, b FROM t" becomes "SELECT COUNT(*) FROM t". FROM must have a blank
    // on each side; with a line break there instead, the derived table is used.
    const std::size_t from = common::Upper(sql).find(" FROM ");
    if (common::Upper(sql.substr(0, 7)) != "SELECT " || from == std::string::npos)
        return "SELECT COUNT(*) FROM (" + sql + ") counted";
    return "SELECT COUNT(*)" + sql.substr(from);
}

// A footer's figures, gathered from rows as they are read.
struct Tally {
    // A column of -1 means no column is tallied: rows still counts, which is enough for "count",
    // while total stays 0.
    int column = -1;
    double total = 0;
    long long rows = 0;
    bool nullSeen = false;
    // Used when the footer's query is run again. Cells does the same counting for rows being
    // written, so a row must go through one of the two, not both.
    void Add(const QSqlQuery& q) {
        ++rows;
        if (column >= 0) {
            const QVariant v = q.value(column);
            AddValue(v, ValueText(v));
        }
    }
    // The tallied column's value of a row counted already, with its text as the page shows it.
    void AddValue(const QVariant& v, const std::string& text) {
        if (v.isNull())
            nullSeen = true;
        else
            total += common::Val(text);
    }
    // For the values 2, 3 and 7, "sum" gives 12, "average" 4 and "count" 3. A null seen makes sum
    // and average throw but leaves count alone. Without rows, sum and count give 0 and average
    // throws. An option that is none of the three prints 0.
    std::string Footer(const ReportFieldRow& field) const {
        const std::string option = common::Lower(field.sumOption);
        double value = 0;
        if (option == "sum" || option == "average") {
            if (nullSeen)
                throw ReportError("Invalid use of Null");
            value = total;
            if (option == "average") {
                if (rows == 0)
                    throw ReportError("Division by zero");
                value = total / static_cast<double>(rows);
            }
        } else if (option == "count") {
            value = static_cast<double>(rows);
        }
        return "<br>" + std::string(kCrLf) + HtmlText(field.sumOption) + " of " + HtmlText(field.column) + " = " +
               FooterNumber(value);
    }
};

// Forward-only has to be set before the statement is prepared and run. The rows can then be read
// only once and in order, which is why Write works from a single pass. Values bind by position,
// and a failure carries the driver's own text.
QSqlQuery Open(QSqlDatabase db, const std::string& sql, const std::vector<QVariant>& values = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromStdString(sql)))
        throw ReportError(q.lastError().text().toStdString());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw ReportError(q.lastError().text().toStdString());
    return q;
}

} // namespace

namespace {

// Copies the stretch before each special character, then its entity, in one pass. The ampersand of
// an entity just written is therefore not escaped again: "a<b" becomes "a&lt;b".
void AppendHtmlText(std::string& out, std::string_view text) {
    for (;;) {
        const std::size_t at = text.find_first_of("&<>\"");
        out.append(text.substr(0, at));
        if (at == std::string_view::npos)
            return;
        switch (text[at]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += "&quot;"; break;
        }
        text.remove_prefix(at + 1);
    }
}

} // namespace

std::string HtmlText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    AppendHtmlText(out, text);
    return out;
}

std::string FooterNumber(double value) {
    return common::NumberText(value, 15);
}

class ReportPreview::Impl {
public:
    // Holds references to the preview and the file, so both must outlive it. The destructor writes
    // what is still buffered.
    Impl(ReportPreview& owner, QFile& file) : p_(owner), file_(file) {}
    ~Impl() { Flush(); }

    void W(std::string_view text) {
        buffer_ += text;
        EndLine();
    }
    // The cells of the current row from column `first` on, each shown value as a page shows it
    // between `open` and the cell's end, one line each; the tally gets its column's value.
    void Cells(const QSqlQuery& q, const std::vector<int>& flags, int first, std::string_view open, Tally& tally) {
        // Counted before looking at the columns, so a row with no visible cell still counts in the
        // footer.
        tally.rows++;
        for (int i = 0; i < static_cast<int>(flags.size()); ++i) {
            const bool shown = i >= first && flags[static_cast<std::size_t>(i)];
            // The tallied column is read even when it is hidden or lies before `first`, so a
            // report can total a column it does not show. The value is read once for both the cell
            // and the tally.
            if (!shown && i != tally.column)
                continue;
            const QVariant v = q.value(i);
            const std::string text = ValueText(v);
            if (i == tally.column)
                tally.AddValue(v, text);
            if (!shown)
                continue;
            buffer_ += open;
            AppendHtmlText(buffer_, text);
            buffer_ += "&nbsp;</font></td>";
            EndLine();
        }
    }
    void EndLine() {
        buffer_ += kCrLf;
        // Tested after a line is added, so the buffer may pass 65536 bytes by part of a line
        // before it is written out. Lines are never split between two writes.
        if (buffer_.size() >= 1 << 16)
            Flush();
    }
    void Flush() {
        if (!buffer_.empty())
            file_.write(buffer_.data(), static_cast<qint64>(buffer_.size()));
        buffer_.clear();
    }
    // The buffer goes to the file first, so the page up to the failing step is handed over before
    // the message appears.
    void Report(const std::string& description) {
        Flush();
        common::MsgBox(QString::fromStdString(description), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Error in ReportPreview");
    }
    void Advance(int by) { SetProgress(p_.progress_ + by); }
    void SetProgress(int value) {
        p_.progress_ = std::clamp(value, 0, 100);
        if (p_.onProgress)
            p_.onProgress(p_.progress_);
    }
    // One entry per record column, in record order, so the same index serves the flag, the heading
    // and the value. Built once per table block rather than per row.
    std::vector<int> Flags(const QSqlRecord& r, const std::string& table) const {
        std::vector<int> flags;
        for (int i = 0; i < r.count(); ++i)
            flags.push_back(p_.lists_.GetVisibility(table, r.fieldName(i).toStdString()));
        return flags;
    }
    std::string Header(const std::string& table, const QSqlRecord& r, int i) const {
        const ReportFieldRow* f = p_.lists_.Field(table, r.fieldName(i).toStdString());
        // Escaping comes before the blanks are replaced; the other way round, the ampersand of
        // each "&nbsp;" would itself be escaped. "Order No" becomes "Order&nbsp;No". A column
        // without a listed field gets an empty heading.
        std::string h = f ? HtmlText(f->header) : std::string();
        std::string out;
        for (char c : h)
            out += c == ' ' ? std::string("&nbsp;") : std::string(1, c);
        return out;
    }
    // The footer line of a table: from the rows already read when they hold the column, else from the
    // query run once more.
    void WriteFooter(const std::string& table, const std::string& sql, const Tally* read) {
        const ReportFieldRow* field = p_.lists_.MathField(table);
        if (!field)
            return;
        // Errors end here, so a footer that cannot be worked out costs only its own line and the
        // caller carries on.
        try {
            std::string text;
            if (read && read->column >= 0) {
                text = read->Footer(*field);
            } else {
                QSqlQuery q = Open(p_.db_, sql);
                Tally t;
                t.column = ColumnIndex(q.record(), field->column);
                // A count needs only the number of rows, so a missing column stops just the other
                // options.
                if (t.column < 0 && common::Lower(field->sumOption) != "count")
                    throw ReportError("The column " + field->column + " is not among the rows of " + table + ".");
                while (q.next())
                    t.Add(q);
                text = t.Footer(*field);
            }
            W(kCrLf + text + "<p>" + kCrLf);
        } catch (const std::exception& e) {
            Report(e.what());
        }
    }
    // Leaves the column at -1 both when the table has no sum option and when the option's column
    // is not in the record. WriteFooter tells the two apart by asking for the field again.
    Tally TallyFor(const std::string& table, const QSqlRecord& r) const {
        Tally t;
        if (const ReportFieldRow* f = p_.lists_.MathField(table))
            t.column = ColumnIndex(r, f->column);
        return t;
    }

    // Writes one child table for one parent row. The join token becomes a placeholder, prompts are
    // answered, the prepared statement is run with the parent's value, and rows and footer follow.
    // Problems are thrown, and Write's loop reports them per child.
    void Child(const std::string& childSql, const QVariant& joinValue, const std::string& table) {
        const std::size_t at = childSql.find(kJoinToken);
        if (at == std::string::npos)
            throw ReportError("The statement of " + table + " has no join value.");
        const bool quoted = JoinTokenQuoted(childSql);
        std::string sql = childSql;
        // The apostrophe on each side goes with the token, hence the start at - 1 and the size +
        // 2. A question mark left between apostrophes would be plain text, not a placeholder.
        if (quoted)
            sql.replace(at - 1, kJoinToken.size() + 2, "?");
        else
            sql.replace(at, kJoinToken.size(), "?");
        if (joinValue.isNull())
            throw ReportError("Invalid use of Null");
        const std::string joinText = ValueText(joinValue);
        QVariant bound;
        if (quoted) {
            // The ODBC drivers here compare a wide-character parameter with nothing; the text goes as
            // its single-byte form, which every brand compares with its text columns.
            if (p_.db_.driverName() == "QODBC")
                bound = QByteArray::fromStdString(joinText);
            else
                bound = common::FromAnsi(joinText);
        } else {
            // A value that is not a number cannot stand where a number belongs: the row gets no block.
            if (!IsNumberText(joinText))
                return;
            const double number = common::Val(joinText);
            // Whole numbers are bound as integers: 42 goes as 42, while 42.5 stays a double. The
            // limit lies below 2^53, about 9.007e15, up to which a double holds every whole number
            // exactly.
            bound = number == std::floor(number) && std::fabs(number) < 9e15 ? QVariant(static_cast<qlonglong>(number))
                                                                            : QVariant(number);
        }
        // Called for every parent row, so a child statement with prompts asks its questions again
        // each time. The join value is still only a placeholder here, so its text is not searched
        // for tokens.
        const std::optional<std::string> filtered = p_.prompts_.Filter(table, sql);
        if (!filtered)
            throw ReportError("No parameter supplied.");
        // The key is the statement after the prompts are filled in. Without prompts the text stays
        // the same, so it is prepared for the first parent row and then only bound and run again;
        // a different answer gets its own entry.
        auto it = prepared_.find(*filtered);
        if (it == prepared_.end()) {
            auto q = std::make_unique<QSqlQuery>(p_.db_);
            q->setForwardOnly(true);
            if (!q->prepare(QString::fromStdString(*filtered)))
                throw ReportError(q->lastError().text().toStdString());
            it = prepared_.emplace(*filtered, std::move(q)).first;
        }
        QSqlQuery& q = *it->second;
        q.bindValue(0, bound);
        if (!q.exec())
            throw ReportError(q.lastError().text().toStdString());
        // Taken from the record before the first row is fetched, so a child without rows still
        // gets its footer: 0 for a sum or a count. The table itself is opened only when there is a
        // row.
        Tally tally = TallyFor(table, q.record());
        if (q.next()) {
            const QSqlRecord r = q.record();
            const std::vector<int> flags = Flags(r, table);
            const int c = r.count();
            W(std::string(kCrLf) + "<table border=0 cellspacing=1 cellpadding=0>" + kCrLf);
            // One column more than the record has, for the indenting cell that starts each row.
            W("<tr><td bordercolor=" + kQ + "#FFFFFF" + kQ + " colspan = " + std::to_string(c + 1) +
              "><font face=Arial size=3 bordercolor=" + kQ + "#FFFFFF" + kQ + "><i>&nbsp;" +
              HtmlText(p_.lists_.GetTableTitle(table)) + "</i></font></td></tr>" + kCrLf);
            W("<tr>" + kWhiteCell + kNbsp4 + "</td>");
            for (int i = 0; i < c; ++i)
                if (flags[i])
                    W("<td bgcolor= " + kQ + "#CCCCCC" + kQ + "><font face=Arial size=2>&nbsp;<b>" + Header(table, r, i) +
                      "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</b></font></td>");
            W(std::string("</tr>") + kCrLf);
            do {
                W("<tr>");
                W(kWhiteCell + kNbsp4 + "</td>");
                Cells(q, flags, 0, kPlainCell, tally);
                W(std::string("</tr>") + kCrLf);
            } while (q.next());
            W(std::string("</table>") + kCrLf);
        }
        // Ends the reading but keeps the statement prepared for the next parent row.
        q.finish();
        WriteFooter(table, *filtered, &tally);
    }

    std::string buffer_;

private:
    ReportPreview& p_;
    QFile& file_;
    std::map<std::string, std::unique_ptr<QSqlQuery>> prepared_;
};

bool ReportPreview::Write(const ReportTexts& texts, const std::string& path) {
    // Asked before the old page is removed, so an empty answer leaves an existing file untouched.
    const std::optional<std::string> parentSql = prompts_.Filter(texts.parentTable, texts.parentSql);
    if (!parentSql) {
        common::MsgBox("No parameter supplied.", common::MsgButtons::OK, common::MsgIcon::Information, "Aborting");
        return false;
    }
    QFile::remove(QString::fromStdString(path));
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        common::MsgBox(QString::fromStdString("Report.htm cannot be written: " + file.errorString().toStdString()),
                       common::MsgButtons::OK, common::MsgIcon::Information, "Error in ReportPreview");
        return false;
    }
    {
        // The inner block matters: the writer's destructor flushes the last lines, and that must
        // happen before the file is closed below.
        Impl w(*this, file);
        const std::string title = HtmlText(texts.reportTitle);
        w.W(std::string("<html><head>") + kCrLf);
        w.W("<title>" + title + "</title>" + kCrLf);
        w.W(std::string("</head>") + kCrLf);
        w.W(std::string("<body>") + kCrLf);
        w.W("<center><h2><font face=Arial>" + title + "</font></h2>" + kCrLf);
        Tally parentTally;
        bool parentRead = false;
        try {
            QSqlQuery q = Open(db_, *parentSql);
            parentTally = w.TallyFor(texts.parentTable, q.record());
            // Set once the statement has run, even if it returns no rows, so an empty result gets
            // its footer from the tally. If opening fails it stays false, and WriteFooter runs the
            // query itself and reports its own error.
            parentRead = true;
            if (q.next()) {
                const QSqlRecord r = q.record();
                const std::vector<int> flags = w.Flags(r, texts.parentTable);
                const int p = r.count();
                auto headerCell = [&](int i) {
                    return "<td bgcolor= " + kQ + "#CCCCCC" + kQ + "><font face=Arial size=2>&nbsp;&nbsp;&nbsp;&nbsp;<b>" +
                           w.Header(texts.parentTable, r, i) + "</b>&nbsp;&nbsp;&nbsp;&nbsp;</font></td>";
                };
                // Without child statements the page is one flat table showing every visible
                // column. With them, each parent row is followed by a row that holds its child
                // tables.
                if (texts.childSql.empty()) {
                    w.W(std::string("<table border=1 cellspacing=0 cellpadding=0>") + kCrLf + "<tr>");
                    for (int i = 0; i < p; ++i)
                        if (flags[i])
                            w.W(headerCell(i));
                    w.W(std::string("</tr>") + kCrLf);
                    w.Advance(5);
                    do {
                        w.W("<tr>");
                        w.Cells(q, flags, 0, kPlainCell, parentTally);
                        w.W(std::string("</tr>") + kCrLf);
                    } while (q.next());
                    w.W(std::string("</table>") + kCrLf);
                    w.Advance(50);
                } else {
                    // Positions are looked up once for the whole page. A join column that is not
                    // found stays -1 here and is reported at each parent row, for that child
                    // alone.
                    std::vector<int> joinColumns;
                    for (const std::string& join : texts.foreignJoin)
                        joinColumns.push_back(ColumnIndex(r, join));
                    w.W("<table border=1 cellspacing=0 cellpadding=0>");
                    w.W("<tr><td colspan = " + std::to_string(p) + "><font face=Arial size=4 bordercolor=" + kQ +
                        "#FFFFFF" + kQ + "><i>&nbsp;" + HtmlText(texts.parentTitle) + "</i></font></td></tr>" + kCrLf);
                    w.W("<tr>" + kWhiteCell + kNbsp4 + kNbsp4 + "</td>");
                    // Column 0 gets no heading here and no cell below, where Cells is called with
                    // a first column of 1. The two must change together or headings and values
                    // would no longer line up.
                    for (int i = 1; i < p; ++i)
                        if (flags[i])
                            w.W(headerCell(i));
                    w.W(std::string("</tr>") + kCrLf);
                    int step = 0;
                    // Has its own try because the count only serves the progress bar: if it fails,
                    // the step stays 0 and the rows are still written.
                    try {
                        QSqlQuery count = Open(db_, CountStatement(*parentSql));
                        const long long n = count.next() ? count.value(0).toLongLong() : 0;
                        // With the bar at 20 and 10 rows, (100 - 20 - 10) / 10 gives a step of 7.
                        // With 300 rows, -220 / 300 rounds to -1, which is raised to 0 below.
                        if (n > 0)
                            step = static_cast<int>(common::RoundEven(static_cast<double>(100 - progress_ - n) / n));
                    } catch (const std::exception& e) {
                        w.Report(e.what());
                    }
                    // More rows than the bar has room for would move it backwards: it holds still instead.
                    step = std::max(step, 0);
                    // The query already stands on its first row from the check above, so the body
                    // runs before the next fetch. Calling next first would lose that row.
                    do {
                        w.W(std::string("<tr>") + kWhiteCell + kNbsp4 + "</td>");
                        w.Cells(q, flags, 1, kParentCell, parentTally);
                        w.W(std::string("</tr>") + kCrLf);
                        w.W(std::string("<tr>") + kWhiteCell + kNbsp4 + "</td><td colspan = " + std::to_string(p - 1) + ">");
                        for (std::size_t k = 0; k < texts.childSql.size(); ++k) {
                            // Caught per child, so one failing table leaves its siblings and the
                            // later parent rows in place, and the closing tags below are still
                            // written.
                            try {
                                if (joinColumns[k] < 0)
                                    throw ReportError("The column " + texts.foreignJoin[k] + " is not among the rows of " +
                                                      texts.parentTable + ".");
                                w.Child(texts.childSql[k], q.value(joinColumns[k]), texts.childTables[k]);
                            } catch (const std::exception& e) {
                                w.Report(e.what());
                            }
                        }
                        w.W(std::string("</td></tr>") + kCrLf);
                        w.Advance(step);
                    } while (q.next());
                    w.W(std::string("</table>") + kCrLf);
                }
            }
        } catch (const std::exception& e) {
            w.Report(e.what());
        }
        w.W("</center></body>");
        w.WriteFooter(texts.parentTable, *parentSql, parentRead ? &parentTally : nullptr);
        w.W("</html>");
    }
    file.close();
    // Comes after the close, so the browser finds the complete file. The result is not passed on:
    // Write returns true even if the page could not be opened.
    HTTPShellOut(path);
    progress_ = 100;
    if (onProgress)
        onProgress(100);
    return true;
}

// Only a path starting with "/" counts as a local file. Anything else must parse as an http or
// https address; a relative path has no scheme and is refused with a message and a log entry.
// Otherwise the result tells whether the desktop accepted the request.
bool HTTPShellOut(const std::string& address) {
    const QString a = QString::fromStdString(address);
    QUrl url;
    if (a.startsWith('/'))
        url = QUrl::fromLocalFile(a);
    else {
        url = QUrl(a);
        if (url.scheme() != "http" && url.scheme() != "https") {
            common::MsgBox("Only http and https addresses are opened.", common::MsgButtons::OK,
                           common::MsgIcon::Information, "ExecuteHTTP command");
            WriteSysLog("Error in the ExecuteHTTP command: Only http and https addresses are opened.");
            return false;
        }
    }
    return QDesktopServices::openUrl(url);
}

} // namespace console::reports
