#include "processor/DatabaseWriter.h"

#include "processor/RunDisplay.h"

#include "common/Log.h"
#include "common/Text.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace processor {

namespace {

using common::Lower;
using common::Trim;

bool Blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// The local time as "yyyyMMdd HH:mm:ss".
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d %H:%M:%S", &local);
    return text;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

QString Quoted(const std::string& name) {
    return "\"" + QString::fromStdString(name) + "\"";
}

bool IsSystemColumn(const std::string& name) {
    return std::find(std::begin(SystemColumns), std::end(SystemColumns), name) != std::end(SystemColumns);
}

// A row entry is a whole number in decimal digits; anything else is never written.
std::optional<int> RowNumber(const std::string& text) {
    const std::string t = Trim(text);
    const std::size_t digits = t.rfind('-', 0) == 0 ? 1 : 0;
    if (t.size() <= digits || t.size() - digits > 6 ||
        t.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::nullopt;
    const int n = std::stoi(t);
    return n < 0 || n > 32767 ? std::nullopt : std::optional<int>(n);
}

struct StoreError : std::runtime_error {
    explicit StoreError(const std::string& what, bool unavailable = false)
        : std::runtime_error(what), databaseUnavailable(unavailable) {}
    bool databaseUnavailable; // the database, not the document, is at fault
};

// SQLite's primary result codes for a database that cannot take rows at the moment, whatever the
// document: another connection's lock, no memory, read-only, an I/O failure, a corrupt file, a full
// disk, a file that cannot be opened, a locking protocol failure, not a database.
bool CodeAtFault(int code) {
    switch (code & 0xFF) {
    case 5: case 6: case 7: case 8: case 10: case 11: case 13: case 14: case 15: case 26:
        return true;
    default:
        return false;
    }
}

bool DatabaseAtFault(const QSqlError& error) {
    bool isNumber = false;
    const int code = error.nativeErrorCode().toInt(&isNumber);
    if (!isNumber)
        return error.type() == QSqlError::ConnectionError;
    return CodeAtFault(code);
}

StoreError Failure(const QSqlError& error, const std::string& context = {}) {
    return StoreError(context + error.text().toStdString(), DatabaseAtFault(error));
}

void Exec(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        throw Failure(q.lastError());
}

bool Ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A value as it is bound: text in UTF-8, a whole number, a real number or none.
struct Bound {
    enum class Kind { Null, Int, Real, Text } kind = Kind::Null;
    long long whole = 0;
    double real = 0;
    std::string text;
};

Bound TextValue(std::string text) {
    return {Bound::Kind::Text, 0, 0, std::move(text)};
}
// Text in the documents' own code page; plain ASCII is already UTF-8.
Bound AnsiText(const std::string& value) {
    return TextValue(Ascii(value) ? value : common::FromAnsi(value).toUtf8().toStdString());
}
// Text that should be UTF-8; what is not has its faulty bytes replaced as a QString would.
Bound Utf8Text(const std::string& value) {
    return TextValue(Ascii(value) ? value : QString::fromStdString(value).toUtf8().toStdString());
}

Bound ValueFor(const std::string& type, const std::string& value) {
    if (type == "D")
        return {Bound::Kind::Real, 0, static_cast<double>(static_cast<float>(common::Val(value))), {}};
    if (type == "I") {
        const double v = common::Val(value);
        if (!std::isfinite(v))
            return {};
        const long long n = common::RoundEven(v);
        return n < -32768 || n > 32767 ? Bound{} : Bound{Bound::Kind::Int, n, 0, {}};
    }
    return AnsiText(value);
}

// A statement prepared once on the connection's own handle and stepped through SQLite directly; the
// messages read as the Qt driver words them.
class Statement {
public:
    Statement(sqlite3* handle, const std::string& sql) : handle_(handle) {
        const int rc = sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw Error(rc, "Unable to execute statement");
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const Bound& value) {
        int rc = SQLITE_OK;
        switch (value.kind) {
        case Bound::Kind::Null: rc = sqlite3_bind_null(stmt_, index + 1); break;
        case Bound::Kind::Int: rc = sqlite3_bind_int64(stmt_, index + 1, value.whole); break;
        case Bound::Kind::Real: rc = sqlite3_bind_double(stmt_, index + 1, value.real); break;
        case Bound::Kind::Text:
            // The value outlives the step, which is the statement's only use of it.
            rc = sqlite3_bind_text(stmt_, index + 1, value.text.data(), static_cast<int>(value.text.size()),
                                   SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK)
            throw Error(rc, "Unable to bind parameters");
    }
    // Runs the statement to its end; the number of rows it changed.
    int Run() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const StoreError error = Error(rc, "Unable to fetch row");
            sqlite3_reset(stmt_);
            throw error;
        }
        const int changed = sqlite3_changes(handle_);
        sqlite3_reset(stmt_);
        return changed;
    }

private:
    StoreError Error(int rc, const char* what) const {
        return StoreError(std::string(sqlite3_errmsg(handle_)) + " " + what, CodeAtFault(rc));
    }
    sqlite3* handle_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

struct DatabaseWriter::Connection {
    QString name;
    sqlite3* handle = nullptr;
    // Prepared once per table and column set; the keys of one table share a long prefix, so they are
    // found by hash rather than by comparing them in order.
    std::unordered_map<std::string, std::unique_ptr<Statement>> inserts;
    // What the database holds, read once per connection and kept up to date by the writer. A rollback
    // to a document's savepoint puts back what was known before it; a whole rollback drops the
    // connection; so the cache never outlives a change it describes.
    bool inTransaction = false;
    struct Known {
        bool journalReady = false;
        bool tablesRead = false;
        std::map<std::string, std::string> tables;                      // lower-case name -> stored name
        std::map<std::string, std::unordered_set<std::string>> columns; // stored table -> lower-case names
    } known;
    ~Connection() {
        inserts.clear();
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

DatabaseWriter::DatabaseWriter(std::string folder) : folder_(std::move(folder)) {}
DatabaseWriter::~DatabaseWriter() {
    Close();
}
void DatabaseWriter::Close() {
    connections_.clear();
}

std::string DatabaseWriter::CompleteDatabaseName(const std::string& raw) {
    std::string name = raw;
    const bool leavesFolder = name.find('\\') != std::string::npos || name.find('/') != std::string::npos ||
                              name.find("..") != std::string::npos ||
                              (name.size() > 1 && name.find(':') != std::string::npos);
    if (Trim(name).empty() || leavesFolder)
        name = "ReturnedData.db";
    // Names of the older database format keep their base name.
    const std::string trimmed = Trim(name);
    if (trimmed.size() >= 4 && Lower(trimmed.substr(trimmed.size() - 4)) == ".mdb")
        return trimmed.substr(0, trimmed.size() - 4) + ".db";
    const std::string tail = name.size() >= 3 ? Lower(name.substr(name.size() - 3)) : Lower(name);
    return Trim(tail) == ".db" ? trimmed : trimmed + ".db";
}

bool DatabaseWriter::IsSafeName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::string DatabaseWriter::ColumnType(const std::string& code) {
    if (code == "0")
        return "VARCHAR(255)";
    if (code == "C")
        return "CURRENCY";
    if (code == "1" || code == "I")
        return "INTEGER";
    if (code == "2" || code == "U")
        return "TEXT";
    if (code == "Z")
        return "VARCHAR(40)";
    if (!code.empty() && code[0] == 'L') {
        long size = 255;
        if (code.find('-') != std::string::npos && code.size() > 2)
            size = static_cast<long>(common::RoundEven(common::Val(code.substr(2))));
        return "VARCHAR(" + std::to_string(size) + ")";
    }
    if (!code.empty() && code[0] == 'D') {
        if (code.find('-') != std::string::npos && code.size() > 2) {
            const long long scale = common::RoundEven(common::Val(code.substr(2)));
            if (scale >= 0 && scale <= 255)
                return "NUMERIC(12," + std::to_string(scale) + ")";
        }
        return "NUMERIC(12)";
    }
    return {};
}

DatabaseWriter::Connection& DatabaseWriter::Open(const std::string& path) {
    auto found = connections_.find(path);
    if (found != connections_.end())
        return *found->second;
    static std::atomic<int> counter{0};
    auto c = std::make_unique<Connection>();
    c->name = QString("processor_writer_%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", c->name);
    db.setDatabaseName(QString::fromStdString(path));
    db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, busyTimeoutMs)));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        c.reset();
        // A database that will not open takes no document's rows.
        throw StoreError("The database " + path + " could not be opened: " + error.text().toStdString(), true);
    }
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        c->handle = *static_cast<sqlite3* const*>(handle.constData());
    if (!c->handle)
        throw StoreError("The database " + path + " could not be opened: it is not an SQLite database", true);
    QSqlQuery q(db);
    q.exec("PRAGMA journal_mode=WAL");
    q.exec("PRAGMA synchronous=FULL");
    return *connections_.emplace(path, std::move(c)).first->second;
}

DatabaseWriter::Outcome DatabaseWriter::WriteFormData(ReturnedDocument& doc, RunDisplay* display) {
    const Outcome outcome = StoreFormData(doc, display);
    if (outcome == Outcome::Stored && !Commit())
        return Outcome::Unavailable;
    return outcome;
}

bool DatabaseWriter::Commit() {
    bool committed = true;
    for (auto it = connections_.begin(); it != connections_.end();) {
        Connection& conn = *it->second;
        if (!conn.inTransaction) {
            ++it;
            continue;
        }
        QSqlDatabase db = QSqlDatabase::database(conn.name, false);
        QSqlQuery q(db);
        if (q.exec("COMMIT")) {
            conn.inTransaction = false;
            ++it;
            continue;
        }
        unavailableReason_ = "The rows could not be committed: " + q.lastError().text().toStdString();
        committed = false;
        QSqlQuery(db).exec("ROLLBACK");
        q = QSqlQuery();
        db = QSqlDatabase();
        it = connections_.erase(it);
    }
    return committed;
}

DatabaseWriter::Outcome DatabaseWriter::StoreFormData(ReturnedDocument& doc, RunDisplay* display) {
    if (display)
        display->Reporter(1);
    doc.databaseName = CompleteDatabaseName(doc.databaseName);
    if (doc.fieldsMisaligned) {
        doc.status = StatusCorrupt;
        return Outcome::Rejected;
    }
    // Table names: lower case, "references" kept clear of the reserved word.
    std::vector<Field> fields = doc.fields;
    for (Field& f : fields) {
        f.table = ReplaceAll(Lower(f.table), "references", "referencestbl");
        std::erase(f.table, '\r');
        std::erase(f.name, '\r');
    }
    std::vector<std::string> tables;
    for (const Field& f : fields)
        if (!Blank(f.table) && std::find(tables.begin(), tables.end(), f.table) == tables.end())
            tables.push_back(f.table);
    const std::string config = Trim(doc.configurationName);
    const std::string path = folder_ + doc.databaseName;

    Connection* conn = nullptr;
    QSqlDatabase db;
    bool inSavepoint = false;
    std::optional<Connection::Known> knownBefore; // taken before the document changes the schema
    try {
        conn = &Open(path);
        db = QSqlDatabase::database(conn->name, false);
        QSqlQuery q(db);
        // The write lock is taken at the start, so a busy database is known before any row is written.
        if (!conn->inTransaction) {
            if (!q.exec("BEGIN IMMEDIATE"))
                throw Failure(q.lastError(), "The database refused a transaction: ");
            conn->inTransaction = true;
        }
        // The statement text is built only when the statement is not prepared yet.
        auto PreparedBy = [&](const std::string& key, auto&& sql) -> Statement& {
            auto found = conn->inserts.find(key);
            if (found == conn->inserts.end())
                found = conn->inserts.emplace(key, std::make_unique<Statement>(conn->handle, sql())).first;
            return *found->second;
        };
        auto Prepared = [&](const std::string& key, const char* sql) -> Statement& {
            return PreparedBy(key, [sql] { return std::string(sql); });
        };
        Prepared("\x01savepoint", "SAVEPOINT document").Run();
        inSavepoint = true;
        const auto release = [&] { Prepared("\x01release", "RELEASE document").Run(); };
        const auto changingSchema = [&] {
            if (!knownBefore)
                knownBefore = conn->known;
        };
        // The hashes of stored documents: a document filed late (the program stopped after the commit)
        // is filed again without a second set of rows.
        if (!conn->known.journalReady) {
            changingSchema();
            Exec(q, "CREATE TABLE IF NOT EXISTS \"sw_StoredDocuments\" (\"sw_Hash\" TEXT PRIMARY KEY, "
                    "\"sw_Name_of_Returned_Form\" TEXT, \"sw_Date_of_Return\" TEXT) WITHOUT ROWID");
            conn->known.journalReady = true;
        }
        const Bound stamp = TextValue(Stamp());
        if (!doc.contentHash.empty()) {
            // The mark goes in first: when it is there already, the document was stored before.
            Statement& mark = Prepared("\x01mark", "INSERT INTO \"sw_StoredDocuments\" VALUES (?, ?, ?) "
                                                    "ON CONFLICT DO NOTHING");
            const Bound hash = Utf8Text(doc.contentHash), file = Utf8Text(doc.file);
            mark.Bind(0, hash);
            mark.Bind(1, file);
            mark.Bind(2, stamp);
            if (mark.Run() == 0) {
                release();
                common::AppendSessionLog(folder_ + "SysLogSW.log",
                                         doc.file + " was stored before; filed without new rows");
                return Outcome::Stored;
            }
        }
        if (!conn->known.tablesRead) {
            for (const QString& e : db.tables())
                conn->known.tables[Lower(e.toStdString())] = e.toStdString();
            conn->known.tablesRead = true;
        }
        std::map<std::string, std::string> tableNames; // form table -> stored table name
        for (const std::string& t : tables) {
            const std::string wanted = config + "_" + t;
            if (!IsSafeName(wanted))
                throw StoreError("The table name " + wanted + " is not allowed");
            std::string stored;
            if (auto known = conn->known.tables.find(Lower(wanted)); known != conn->known.tables.end())
                stored = known->second;
            if (stored.empty()) {
                stored = wanted;
                changingSchema();
                Exec(q, "CREATE TABLE " + Quoted(stored) + " (" + Quoted(stored + "_ID") +
                            " INTEGER PRIMARY KEY AUTOINCREMENT)");
                conn->known.tables[Lower(stored)] = stored;
                // The system columns follow the table's data columns.
                for (const char* sys : SystemColumns)
                    fields.push_back({sys, t, std::string(sys) == "sw_Date_of_Return" ? "Z" : "0", "0", {}});
            }
            tableNames[t] = stored;
        }
        // Every field's column name in lower case and its table's place, worked out once.
        std::vector<std::string> lowerNames;
        std::vector<std::size_t> tableOf;
        lowerNames.reserve(fields.size());
        tableOf.reserve(fields.size());
        for (const Field& f : fields) {
            lowerNames.push_back(Lower(f.name));
            tableOf.push_back(
                static_cast<std::size_t>(std::find(tables.begin(), tables.end(), f.table) - tables.begin()));
        }
        // Columns: the first entry of a field name decides its type.
        for (std::size_t p = 0; p < tables.size(); ++p) {
            const std::string& t = tables[p];
            if (display) {
                display->SetCaption("Examining a " + doc.file + " table: " + Trim(t));
                display->SetBar(
                    static_cast<int>(common::RoundEven(100.0 * static_cast<double>(p) / tables.size())));
            }
            const std::string& stored = tableNames[t];
            auto cached = conn->known.columns.find(stored);
            if (cached == conn->known.columns.end()) {
                std::unordered_set<std::string> names;
                const QSqlRecord record = db.record(QString::fromStdString(stored));
                for (int i = 0; i < record.count(); ++i)
                    names.insert(Lower(record.fieldName(i).toStdString()));
                cached = conn->known.columns.emplace(stored, std::move(names)).first;
            }
            std::unordered_set<std::string>& columns = cached->second;
            for (std::size_t k = 0; k < fields.size(); ++k) {
                const Field& f = fields[k];
                if (tableOf[k] != p || f.name.empty() || columns.count(lowerNames[k]))
                    continue;
                if (!IsSafeName(f.name))
                    throw StoreError("The field name " + f.name + " is not allowed");
                const std::string type = ColumnType(f.type);
                changingSchema();
                Exec(q, "ALTER TABLE " + Quoted(stored) + " ADD COLUMN " + Quoted(f.name) +
                            (type.empty() ? QString() : " " + QString::fromStdString(type)));
                columns.insert(lowerNames[k]);
            }
        }
        const Bound systemValues[] = {Utf8Text(doc.file), Utf8Text(doc.returnerId), stamp,
                                      Utf8Text(doc.formId)};

        std::vector<std::optional<int>> rows;
        rows.reserve(fields.size());
        for (const Field& f : fields)
            rows.push_back(RowNumber(f.row));
        // The fields of every table and row, in field order, so that each row looks only at its own.
        std::map<std::pair<std::size_t, int>, std::vector<std::size_t>> byRow;
        for (std::size_t k = 0; k < fields.size(); ++k)
            if (rows[k] && tableOf[k] < tables.size())
                byRow[{tableOf[k], *rows[k]}].push_back(k);
        static const std::vector<std::size_t> none;
        std::set<int> visited;
        std::vector<std::string> passes = tables;
        passes.push_back({});
        for (std::size_t pi = 0; pi < passes.size(); ++pi) {
            const std::string& pass = passes[pi];
            int highest = 0;
            for (std::size_t k = 0; k < fields.size(); ++k)
                if (rows[k] && (pi < tables.size() ? tableOf[k] == pi : fields[k].table == pass))
                    highest = std::max(highest, *rows[k]);
            for (int r = 0; r <= highest; ++r) {
                if (display)
                    display->SetBar(static_cast<int>(common::RoundEven(100.0 * r / (highest + 1))));
                if (!visited.insert(r).second)
                    continue;
                for (std::size_t ui = 0; ui < tables.size(); ++ui) {
                    const std::string& u = tables[ui];
                    const auto bucket = byRow.find({ui, r});
                    const std::vector<std::size_t>& own = bucket == byRow.end() ? none : bucket->second;
                    bool hasData = false;
                    for (std::size_t k : own) {
                        hasData = !fields[k].value.empty() && !fields[k].name.empty() &&
                                  !IsSystemColumn(fields[k].name);
                        if (hasData)
                            break;
                    }
                    if (!hasData)
                        continue;
                    std::vector<std::string_view> names; // lower case, as kept in lowerNames
                    std::vector<Bound> values;
                    std::unordered_map<std::string_view, std::size_t> column;
                    names.reserve(own.size());
                    values.reserve(own.size());
                    for (std::size_t k : own) {
                        const Field& f = fields[k];
                        if (Blank(f.value) || f.name.empty() || IsSystemColumn(f.name))
                            continue;
                        // A later field of the same name sets the same column again.
                        const auto [at, added] = column.try_emplace(lowerNames[k], names.size());
                        if (added) {
                            names.push_back(at->first);
                            values.push_back(ValueFor(f.type, f.value));
                        } else {
                            values[at->second] = ValueFor(f.type, f.value);
                        }
                    }
                    std::string key = tableNames[u];
                    for (const std::string_view n : names) {
                        key += '\x1f';
                        key += n;
                    }
                    Statement& insert = PreparedBy(key, [&] {
                        std::string columns, marks;
                        const auto add = [&](std::string_view n) {
                            columns += columns.empty() ? "\"" : ",\"";
                            columns += n;
                            columns += '"';
                            marks += marks.empty() ? "?" : ",?";
                        };
                        for (const std::string_view n : names)
                            add(n);
                        for (const char* sys : SystemColumns)
                            add(sys);
                        return "INSERT INTO \"" + tableNames[u] + "\" (" + columns + ") VALUES (" + marks + ")";
                    });
                    const int count = static_cast<int>(values.size());
                    for (int i = 0; i < count; ++i)
                        insert.Bind(i, values[static_cast<std::size_t>(i)]);
                    for (int i = 0; i < 4; ++i)
                        insert.Bind(count + i, systemValues[i]);
                    insert.Run();
                    if (display) {
                        display->SetCaption("Form: " + doc.file);
                        display->ShowTableRow(u, r);
                    }
                }
            }
        }
        release();
    } catch (const std::exception& e) {
        const auto* store = dynamic_cast<const StoreError*>(&e);
        bool unavailable = store && store->databaseUnavailable;
        if (conn && inSavepoint && !unavailable) {
            // Only this document goes; the others of the open transaction stay.
            QSqlQuery undo(db);
            if (undo.exec("ROLLBACK TO document") && undo.exec("RELEASE document")) {
                if (knownBefore) {
                    conn->known = std::move(*knownBefore);
                    // Statements prepared against what the rollback removed are stale.
                    conn->inserts.clear();
                }
                inSavepoint = false;
            }
        }
        if (conn && (inSavepoint || unavailable || !conn->inTransaction)) {
            // The savepoint would not go back: the whole transaction goes, and with it the rows of the
            // documents stored before this one, which must then wait for the next run as well.
            unavailable = unavailable || (inSavepoint && conn->inTransaction);
            if (db.isValid()) {
                QSqlQuery undo(db);
                undo.exec("ROLLBACK");
            }
            db = QSqlDatabase();
            connections_.erase(path);
        }
        if (unavailable) {
            unavailableReason_ = e.what();
            return Outcome::Unavailable;
        }
        doc.status = StatusNotStored;
        common::AppendSessionLog(folder_ + "SysLogSW.log",
                                 "Error in WriteFormData: " + doc.file + " could not be stored: " + e.what());
        return Outcome::Rejected;
    }
    if (display)
        display->SetBar(100);
    return Outcome::Stored;
}

} // namespace processor
