#include "resume/intake/DataInsertion.h"

#include "resume/intake/IntakeDisplay.h"

#include "common/system/DatabaseFault.h"
#include "common/text/Text.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace resume {

namespace {

using common::Trim;

const char* const kSystemColumns[] = {"sw_Name_of_Returned_Form", "sw_ID_of_Returner", "sw_Date_of_Return",
                                      "sw_Time_of_Return"};
// Names within this text never make a row count as carrying data.
constexpr std::string_view kSystemText =
    "sw_Name_of_Returned_Form sw_ID_of_Returner sw_Date_of_Return sw_Time_of_Return";
// The table of resumes already taken in, by the bytes of their files.
constexpr const char* kIntakeTable = "sysIntake";

using common::FromAnsi;

std::string Lower(const std::string& s) {
    return common::Lower(s);
}

struct Failure {
    std::string text;
    bool databaseAtFault = false; // the database, not the resume, is at fault
    bool never = false;           // whatever the resume
    bool hashRefused = false;     // the content hash of the resume is in the database already
};

// The failed statement of the query, or the connection's last failed call, judged by the brand's codes.
bool AtFault(const QSqlDatabase& db, const QSqlQuery& q) {
    return common::DatabaseErrorAtFault(common::BrandOf(db), q.lastError(), common::SqlStateOf(q));
}
bool AtFault(const QSqlDatabase& db) {
    return common::DatabaseErrorAtFault(common::BrandOf(db), db.lastError(), common::SqlStateOf(db));
}
bool Never(const QSqlDatabase& db, const QSqlQuery& q) {
    return common::DatabaseErrorNeverTheDocuments(common::BrandOf(db), q.lastError(), common::SqlStateOf(q));
}
bool Never(const QSqlDatabase& db) {
    return common::DatabaseErrorNeverTheDocuments(common::BrandOf(db), db.lastError(), common::SqlStateOf(db));
}

Failure FailureOf(const QSqlDatabase& db, const QSqlQuery& q, const std::string& context = {}) {
    return Failure{context + q.lastError().text().toStdString(), AtFault(db, q), Never(db, q)};
}

// Qt's ODBC driver sends a wide-character text to MySQL's and MariaDB's driver with its closing NUL,
// which the column then keeps (and a value of the column's full width does not fit): there a text goes
// as its UTF-8 bytes.
bool TextAsBytes(const QSqlDatabase& db) {
    return db.driverName() == "QODBC" && common::BrandOf(db) == common::DatabaseBrand::MySQL;
}

QVariant Bound(bool asBytes, const std::string& text) {
    return asBytes ? QVariant(common::FromAnsi(text).toUtf8()) : QVariant(common::FromAnsi(text));
}

bool IsSQLite(const QSqlDatabase& db) {
    return db.driverName() == "QSQLITE";
}

// Room in a statement for its own text and the system values beside the resume's.
constexpr std::size_t kStatementRoom = 64 * 1024;

// The most bytes the server takes in one statement (MariaDB's and MySQL's max_allowed_packet, past
// which the server closes the connection), read once per connection; 0 where the brand has no cap.
std::size_t StatementCap(const QSqlDatabase& db) {
    static std::map<QString, std::size_t> caps;
    if (db.driverName() != "QODBC" || common::BrandOf(db) != common::DatabaseBrand::MySQL)
        return 0;
    if (const auto known = caps.find(db.connectionName()); known != caps.end())
        return known->second;
    QSqlQuery q(db);
    if (!q.exec("SELECT @@max_allowed_packet") || !q.next())
        return 0;
    return caps[db.connectionName()] = static_cast<std::size_t>(q.value(0).toULongLong());
}

std::size_t BoundSize(const QVariant& value) {
    return value.typeId() == QMetaType::QByteArray ? static_cast<std::size_t>(value.toByteArray().size())
                                                   : static_cast<std::size_t>(value.toString().size()) * 3;
}

class Writer {
public:
    explicit Writer(QSqlDatabase& db) : db_(db) {}

    QString Quote(const std::string& name) const {
        return db_.driver()->escapeIdentifier(FromAnsi(name), QSqlDriver::TableName);
    }

    void Run(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql))
            throw FailureOf(db_, q);
    }

    // Actual table names by their lower-case form.
    std::map<std::string, std::string> Tables() const {
        std::map<std::string, std::string> names;
        for (const QString& t : db_.tables())
            names[Lower(common::ToAnsi(t))] = common::ToAnsi(t);
        return names;
    }

    std::set<std::string> Columns(const std::string& table) const {
        std::set<std::string> names;
        QSqlRecord record = db_.record(FromAnsi(table));
        // Qt's ODBC driver finds no columns of a MariaDB table by name: the table's own rows say them.
        if (record.isEmpty()) {
            QSqlQuery q(db_);
            if (q.exec("SELECT * FROM " + Quote(table) + " WHERE 1 = 0"))
                record = q.record();
        }
        for (int i = 0; i < record.count(); ++i)
            names.insert(Lower(common::ToAnsi(record.fieldName(i))));
        return names;
    }

    QSqlQuery& Insert(const std::string& table, const std::vector<std::string>& columns) {
        std::string key = table;
        for (const std::string& c : columns)
            key += "\x1f" + c;
        auto found = prepared_.find(key);
        if (found != prepared_.end())
            return found->second;
        QString sql = "INSERT INTO " + Quote(table) + " (";
        QString marks;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + Quote(columns[i]);
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        QSqlQuery q(db_);
        if (!q.prepare(sql))
            throw FailureOf(db_, q);
        return prepared_.emplace(key, std::move(q)).first->second;
    }

private:
    QSqlDatabase& db_;
    std::map<std::string, QSqlQuery> prepared_;
};

std::optional<long> RowNumber(const std::string& text) {
    bool ok = false;
    const double n = QString::fromStdString(Trim(text)).toDouble(&ok);
    if (!ok || n < 0 || n > 1e6 || n != std::floor(n))
        return std::nullopt;
    return static_cast<long>(n);
}

void EnsureIntakeTable(Writer& w) {
    if (!w.Tables().count(Lower(kIntakeTable)))
        w.Run(QString("CREATE TABLE ") + w.Quote(kIntakeTable) + " (" + w.Quote("ContentHash") +
              " VARCHAR(64) PRIMARY KEY, " + w.Quote("FiledAs") + " VARCHAR(255))");
}

} // namespace

void SetBusyWait(QSqlDatabase& db, int milliseconds) {
    if (IsSQLite(db))
        QSqlQuery(db).exec(QString("PRAGMA busy_timeout=%1").arg(std::max(0, milliseconds)));
}

std::string ColumnType(const std::string& code) {
    if (code == "0")
        return "VARCHAR(255)";
    if (code == "C")
        return "NUMERIC(19,4)";
    if (code == "1" || code == "I")
        return "INTEGER";
    if (code == "2" || code == "U")
        return "TEXT";
    const bool sized = code.find('-') != std::string::npos;
    const double n = sized && code.size() > 2 ? common::Val(code.substr(2)) : 0;
    if (code.rfind("L", 0) == 0) {
        const long size = sized && n >= 1 && n <= 65535 ? std::lround(n) : 255;
        return "VARCHAR(" + std::to_string(size) + ")";
    }
    if (code.rfind("D", 0) == 0) {
        const long scale = sized && n >= 0 && n <= 12 ? std::lround(n) : 0;
        return "DECIMAL(12," + std::to_string(scale) + ")";
    }
    return "VARCHAR";
}

bool IsPlainName(const std::string& name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool IsResumeTable(const std::string& table) {
    const std::string lower = Lower(table);
    if (lower == "tallywright")
        return true;
    return lower.rfind("tallywright_", 0) == 0 && lower.size() > 12 && IsPlainName(table);
}

bool IsInDB(QSqlDatabase& db, const std::string& fileName) {
    Writer w(db);
    const auto tables = w.Tables();
    const auto main = tables.find("tallywright");
    if (main == tables.end())
        return false;
    const bool asBytes = TextAsBytes(db);
    QSqlQuery q(db);
    q.prepare("SELECT 1 FROM " + w.Quote(main->second) + " WHERE " + w.Quote("sw_Name_of_Returned_Form") +
              " = ?");
    q.addBindValue(Bound(asBytes, fileName));
    return q.exec() && q.next();
}

std::string StoredUnder(QSqlDatabase& db, const std::string& contentHash, std::string* fault) {
    if (contentHash.empty())
        return {};
    // Asked of the table itself: the list of tables of a database another program holds comes back
    // empty, which would read as "never stored".
    Writer w(db);
    const bool asBytes = TextAsBytes(db);
    QSqlQuery q(db);
    const bool asked = q.prepare(QString("SELECT ") + w.Quote("FiledAs") + " FROM " + w.Quote(kIntakeTable) +
                                 " WHERE " + w.Quote("ContentHash") + " = ?");
    if (asked)
        q.addBindValue(Bound(asBytes, contentHash));
    if (asked && q.exec())
        return q.next() ? common::ToAnsi(q.value(0).toString()) : std::string();
    // A table that is not there yet holds nothing; a database that cannot be read says nothing.
    if (AtFault(db, q) && fault)
        *fault = "the resume database cannot be read: " + q.lastError().text().toStdString();
    return {};
}

InsertOutcome InsertData(QSqlDatabase& db, const ResumeDocument& doc, const std::string& filedName,
                         const std::string& contentHash, IntakeDisplay* display) {
    InsertOutcome out;
    Writer w(db);
    const bool asBytes = TextAsBytes(db);
    // The tables in order of first appearance, distinct as written.
    std::vector<std::string> tables;
    for (const Field& f : doc.fields) {
        const std::string t = Trim(f.table);
        if (t.empty() || std::find(tables.begin(), tables.end(), t) != tables.end() ||
            std::find(out.refusedTables.begin(), out.refusedTables.end(), t) != out.refusedTables.end())
            continue;
        (IsResumeTable(t) ? tables : out.refusedTables).push_back(t);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const std::string date = now.toString("yyyyMMdd").toStdString(),
                      time = now.toString("HH:mm:ss").toStdString();
    const std::string systemValues[] = {filedName, doc.returnerId, date, time};

    if (!db.isOpen()) {
        out.error = "The resume database is not open";
        out.databaseAtFault = true;
        out.neverTheResumes = true;
        return out;
    }
    // The write lock is taken at the start, so that a database another program holds is known, after
    // the bounded wait, before anything of the resume is written.
    bool begun = false;
    if (IsSQLite(db)) {
        QSqlQuery begin(db);
        begun = begin.exec("BEGIN IMMEDIATE");
        if (!begun) {
            out.error = begin.lastError().text().toStdString();
            out.databaseAtFault = AtFault(db, begin);
            out.neverTheResumes = Never(db, begin);
        }
    } else {
        begun = db.transaction();
        if (!begun) {
            out.error = db.lastError().text().toStdString();
            out.databaseAtFault = AtFault(db);
            out.neverTheResumes = Never(db);
        }
    }
    if (!begun)
        return out;
    if (display)
        display->ShowFrame(true);
    try {
        std::map<std::string, std::string> actual = w.Tables();
        std::set<long> rows;
        for (std::size_t ti = 0; ti < tables.size(); ++ti) {
            const std::string& t = tables[ti];
            if (display) {
                display->SetCaption("Examining a " + filedName + " table: " + t);
                display->SetBar(static_cast<int>(std::lround(100.0 * ti / tables.size())));
            }
            auto found = actual.find(Lower(t));
            if (found == actual.end()) {
                QString sql = "CREATE TABLE " + w.Quote(t) + " (";
                for (int i = 0; i < 4; ++i)
                    sql += (i ? ", " : "") + w.Quote(kSystemColumns[i]) + " VARCHAR(255)";
                w.Run(sql + ")");
                found = actual.emplace(Lower(t), t).first;
            }
            std::set<std::string> columns = w.Columns(found->second);
            for (const Field& f : doc.fields) {
                if (Lower(Trim(f.table)) != Lower(t) || f.name.empty())
                    continue;
                if (!IsPlainName(f.name))
                    throw Failure{"The field name \"" + f.name + "\" cannot be a column name"};
                const auto row = RowNumber(f.row);
                if (!row)
                    throw Failure{"The row number \"" + f.row + "\" of the field " + f.name +
                                  " is no number"};
                rows.insert(*row);
                if (columns.insert(Lower(f.name)).second)
                    w.Run("ALTER TABLE " + w.Quote(found->second) + " ADD COLUMN " + w.Quote(f.name) + " " +
                          FromAnsi(ColumnType(f.type)));
            }
        }
        // The row numbers the resume has, ascending; the main rows of every table come first.
        long step = 0;
        for (const long r : rows) {
            if (display)
                display->SetBar(static_cast<int>(std::lround(100.0 * step++ / rows.size())));
            for (const std::string& t : tables) {
                bool carries = false;
                std::vector<std::string> names;
                std::map<std::string, std::string> values; // by lower-case name, the last entry winning
                for (const Field& f : doc.fields) {
                    if (Trim(f.table) != t || f.name.empty() || RowNumber(f.row) != r || f.value.empty())
                        continue;
                    if (kSystemText.find(f.name) == std::string_view::npos)
                        carries = true;
                    if (Trim(f.value).empty())
                        continue;
                    const std::string key = Lower(f.name);
                    bool system = false;
                    for (const char* s : kSystemColumns)
                        system = system || key == Lower(s);
                    if (system)
                        continue; // the intake writes these itself
                    if (!values.count(key))
                        names.push_back(f.name);
                    values[key] = f.value;
                }
                if (!carries)
                    continue;
                std::vector<std::string> columns = names;
                columns.insert(columns.end(), std::begin(kSystemColumns), std::end(kSystemColumns));
                std::vector<QVariant> bound;
                bound.reserve(columns.size());
                std::size_t bytes = 0;
                for (const std::string& n : names) {
                    bound.push_back(Bound(asBytes, values.at(Lower(n))));
                    bytes += BoundSize(bound.back());
                }
                // A row the server would not take in one statement is the resume's fault, found before
                // it is sent: sent, it would cost the connection.
                if (const std::size_t cap = StatementCap(db); cap > 0 && bytes + kStatementRoom > cap)
                    throw Failure{"Table " + t + ", row " + std::to_string(r) + ": its values take " +
                                  std::to_string(bytes) + " bytes, more than the database takes in one statement (" +
                                  std::to_string(cap) + " bytes)"};
                QSqlQuery& q = w.Insert(actual.at(Lower(t)), columns);
                for (QVariant& v : bound)
                    q.addBindValue(std::move(v));
                for (const std::string& v : systemValues)
                    q.addBindValue(Bound(asBytes, v));
                if (!q.exec())
                    throw FailureOf(db, q, "Table " + t + ", row " + std::to_string(r) + ": ");
                ++out.records;
                if (display) {
                    display->SetCaption("Form: " + filedName);
                    display->ShowTableRow(t, static_cast<int>(r));
                }
            }
        }
        if (!contentHash.empty()) {
            EnsureIntakeTable(w);
            QSqlQuery q(db);
            q.prepare(QString("INSERT INTO ") + w.Quote(kIntakeTable) + " VALUES (?, ?)");
            q.addBindValue(Bound(asBytes, contentHash));
            q.addBindValue(Bound(asBytes, filedName));
            if (!q.exec()) {
                Failure f = FailureOf(db, q);
                f.hashRefused = !f.databaseAtFault;
                throw f;
            }
        }
    } catch (const Failure& f) {
        db.rollback();
        out.error = f.text;
        out.databaseAtFault = f.databaseAtFault;
        out.neverTheResumes = f.never;
        out.records = 0;
        // The unique content hash refused the resume: its rows went in before, under the name they
        // carry, by an earlier run that stopped before it filed the resume.
        if (f.hashRefused) {
            std::string fault;
            out.storedBefore = StoredUnder(db, contentHash, &fault);
            if (!fault.empty()) {
                out.error = fault;
                out.databaseAtFault = true;
                out.neverTheResumes = true;
            }
        }
        if (display)
            display->ShowFrame(false);
        return out;
    }
    if (!db.commit()) {
        out.error = db.lastError().text().toStdString();
        // A commit fails only for the database's sake: the resume's rows all went in.
        out.databaseAtFault = true;
        out.neverTheResumes = true;
        db.rollback();
        out.records = 0;
    } else {
        out.stored = true;
    }
    if (display)
        display->ShowFrame(false);
    return out;
}

} // namespace resume
