#include "processor/DatabaseWriter.h"

#include "processor/RunDisplay.h"

#include "common/system/DatabaseFault.h"
#include "common/system/FileWrite.h"
#include "common/system/HeldFile.h"
#include "common/Log.h"
#include "common/text/SafeNames.h"
#include "common/text/Text.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <unistd.h>

namespace processor {

namespace {

using common::Lower;
using common::Trim;

bool Blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

// The local time as "yyyyMMdd HH:mm:ss"; the documents of one second share its text.
std::string Stamp() {
    thread_local std::time_t last = -1;
    thread_local std::string stamp;
    const std::time_t now = std::time(nullptr);
    if (now != last) {
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d %H:%M:%S", &local);
        stamp = text;
        last = now;
    }
    return stamp;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool IsSystemColumn(const std::string& name) {
    // Every system column's name starts "sw_", which few field names do.
    return name.size() > 3 && name.compare(0, 3, "sw_") == 0 &&
           std::find(std::begin(SystemColumns), std::end(SystemColumns), name) != std::end(SystemColumns);
}

// A row entry is a whole number in decimal digits between spaces; anything else is never written.
std::optional<int> RowNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view t = text.substr(first, text.find_last_not_of(' ') - first + 1);
    const std::size_t digits = t[0] == '-' ? 1 : 0;
    if (t.size() <= digits || t.size() - digits > 6)
        return std::nullopt;
    int n = 0;
    for (std::size_t i = digits; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        n = n * 10 + (t[i] - '0');
    }
    // "-0" is the number 0; any other sign is refused.
    return (digits == 1 && n != 0) || n > 32767 ? std::nullopt : std::optional<int>(n);
}

struct StoreError : std::runtime_error {
    explicit StoreError(const std::string& what, bool unavailable = false, bool never = true)
        : std::runtime_error(what), databaseUnavailable(unavailable), neverTheDocuments(never) {}
    bool databaseUnavailable; // the database, not the document, is at fault
    // So whatever the document: a lock, a damaged file. Otherwise only asking the database again
    // without the document tells whose fault it was.
    bool neverTheDocuments;
};

bool DatabaseAtFault(const QSqlError& error) {
    return common::DatabaseErrorAtFault(common::DatabaseBrand::SQLite, error);
}

StoreError Failure(const QSqlError& error, const std::string& context = {}) {
    return StoreError(context + error.text().toStdString(), DatabaseAtFault(error),
                      common::DatabaseErrorNeverTheDocuments(common::DatabaseBrand::SQLite, error));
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
    if (type == "D") {
        // A single-precision value; one past its range is no value, as an integer past its range is.
        const double v = common::Val(value);
        if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
            return {};
        return {Bound::Kind::Real, 0, static_cast<double>(static_cast<float>(v)), {}};
    }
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
        return StoreError(std::string(sqlite3_errmsg(handle_)) + " " + what, common::DatabaseCodeAtFault(rc),
                          common::DatabaseCodeNeverTheDocuments(rc));
    }
    sqlite3* handle_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

struct PreparedRows {
    struct Column {
        std::string name, lower, type; // the first field of the name decides the column's type
    };
    struct Table {
        std::string name;   // the form table: lower case, "references" kept clear of the reserved word
        std::string wanted; // the stored table asked for: configuration + "_" + name
        std::string wantedLower;
        std::vector<Column> columns; // one per lower-case field name, in field order
        std::string layout;          // "\x1f" before each lower-case column name
    };
    struct Row {
        std::size_t table;
        int number;
        std::vector<std::size_t> columns; // of the table, in the order the values are bound
        std::vector<Bound> values;
        std::string key; // "\x1f" before each name: with the stored table, its statement's key
    };
    std::vector<Table> tables;
    std::vector<Row> rows;    // in writing order: ascending row number, then table order
    std::vector<int> highest; // the highest row of each table's fields, then of the fields without a table
    Bound file, returnerId, formId, hash;
};

struct DatabaseWriter::Connection {
    // Held from the opening of the database to the closing of the connection (it is let go last), so
    // that a flush of the file never closes a descriptor of it while the connection keeps its locks
    // there: losing them would let another program's connection take the log away under this one.
    common::HeldFile file;
    QString name;
    sqlite3* handle = nullptr;
    std::string log; // the write-ahead log whose flush makes a commit durable; empty when it flushes itself
    // What the flush of the next commit covers besides the log: the database file and its folder. The
    // log counts only beside a database file whose first page is on the disk, and only while the
    // folder holds its name; an earlier run may have stopped before it flushed them.
    std::vector<std::string> settle;
    // A new database makes its first commit without waiting for the disk (see Open): the length of the
    // log that commit leaves, and how long a log the database takes back into the file.
    bool firstCommitUnsynced = false;
    int firstLogFrames = 0;
    int autoCheckpoint = 0;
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
        // Stored table + layout of the documents whose columns are all there: the next document of the
        // same fields looks no further.
        std::unordered_set<std::string> complete;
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

namespace {

// The longest database file name that leaves room in a name of 255 bytes for the files SQLite keeps
// beside it ("-journal", "-wal", "-shm").
constexpr std::size_t kLongestDatabaseName = 255 - std::char_traits<char>::length("-journal");

std::string CompletedName(const std::string& raw) {
    std::string name = raw;
    const bool leavesFolder = name.find('\\') != std::string::npos || name.find('/') != std::string::npos ||
                              name.find("..") != std::string::npos ||
                              (name.size() > 1 && name.find(':') != std::string::npos) ||
                              std::any_of(name.begin(), name.end(),
                                          [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (Trim(name).empty() || leavesFolder)
        name = "ReturnedData.db";
    // Names of the older database format keep their base name.
    const std::string trimmed = Trim(name);
    if (trimmed.size() >= 4 && Lower(trimmed.substr(trimmed.size() - 4)) == ".mdb")
        return trimmed.substr(0, trimmed.size() - 4) + ".db";
    const std::string tail = name.size() >= 3 ? Lower(name.substr(name.size() - 3)) : Lower(name);
    return Trim(tail) == ".db" ? trimmed : trimmed + ".db";
}

} // namespace

std::string DatabaseWriter::CompleteDatabaseName(const std::string& raw) {
    // A name the file system cannot take beside its journal goes to the default database, as a name
    // that would leave the folder does.
    std::string name = CompletedName(raw);
    return name.size() > kLongestDatabaseName ? CompletedName({}) : name;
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

void DatabaseWriter::SetAside(const std::string& path, const std::string& why) {
    std::string error;
    const std::string aside = common::SetDamagedDatabaseAside(path, &error);
    if (aside.empty())
        throw StoreError("The database " + path + " cannot be read as a database (" + why + "), and " + error, true);
    const std::string text = "The database " + path + " cannot be read as a database (" + why +
                             "); it was kept as " + aside + " and a new database takes the documents.";
    common::AppendSessionLog(folder_ + "SysLogSW.log", "Error in WriteFormData: " + text);
    notice_ += (notice_.empty() ? "" : " ") + text;
}

DatabaseWriter::Connection& DatabaseWriter::Open(const std::string& path, bool settingAside) {
    auto found = connections_.find(path);
    if (found != connections_.end())
        return *found->second;
    static std::atomic<int> counter{0};
    auto c = std::make_unique<Connection>();
    c->name = QString("processor_writer_%1").arg(++counter);
    // Held before the connection can take its first lock; a database the connection is to make is
    // held once it is made, when no flush can yet have a descriptor of it.
    c->file = common::HeldFile(path);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", c->name);
    db.setDatabaseName(QString::fromStdString(path));
    db.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, busyTimeoutMs)));
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        c.reset();
        // A database that will not open takes no document's rows.
        throw StoreError("The database " + path + " could not be opened: " + error.text().toStdString(), true,
                         common::DatabaseErrorNeverTheDocuments(common::DatabaseBrand::SQLite, error));
    }
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        c->handle = *static_cast<sqlite3* const*>(handle.constData());
    if (!c->handle)
        throw StoreError("The database " + path + " could not be opened: it is not an SQLite database", true);
    if (!c->file.Held())
        c->file = common::HeldFile(path);
    if (!c->file.Held())
        throw StoreError("The database " + path + " could not be opened: " + std::strerror(c->file.Error()), true);
    // Opening reads nothing of the file: its first page is read here, before anything relies on it.
    int schemaEntries = -1;
    const int read = sqlite3_exec(
        c->handle, "SELECT count(*) FROM sqlite_schema",
        [](void* count, int, char** values, char**) {
            *static_cast<int*>(count) = values[0] ? std::atoi(values[0]) : -1;
            return 0;
        },
        &schemaEntries, nullptr);
    if (read != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(c->handle);
        db = QSqlDatabase();
        c.reset();
        // A file whose own bytes are not a database holds no rows this writer could reach: it is kept
        // beside under a new name, and a new database takes the documents. Anything else (a lock, a
        // full disk, no access) may pass: the file is left as it is and the run stops.
        const int code = read & 0xFF;
        if ((code == SQLITE_NOTADB || code == SQLITE_CORRUPT) && !settingAside) {
            SetAside(path, why);
            return Open(path, true);
        }
        throw StoreError("The database " + path + " could not be opened: " + why, true,
                         common::DatabaseCodeNeverTheDocuments(read));
    }
    QSqlQuery q(db);
    // A database that holds no table yet (a new one) has nothing that its switch to write-ahead mode
    // or its first commit could lose, so neither waits for the disk: the first commit starts a new
    // log, whose start the database would otherwise flush, with the folder, on the storing thread. The
    // flush of that commit (the log, the file and their folder, done apart as for every commit) makes
    // all of it durable before any document relies on it. A log long enough to be taken back into the
    // file is taken back only once the commit is through and the database waits for the disk again,
    // as it does for the later commits.
    const bool fresh = schemaEntries == 0;
    if (fresh)
        q.exec("PRAGMA synchronous=OFF");
    // In write-ahead mode a commit needs no flush of its own to stay whole; the flush that makes it
    // durable is done apart (FlushFile on the log), so it need not hold up the next rows. A database
    // that stays in another mode flushes on every commit.
    const bool writeAhead = q.exec("PRAGMA journal_mode=WAL") && q.next() &&
                            q.value(0).toString().compare("wal", Qt::CaseInsensitive) == 0;
    if (writeAhead && fresh && q.exec("PRAGMA wal_autocheckpoint") && q.next()) {
        c->autoCheckpoint = q.value(0).toInt();
        c->firstCommitUnsynced = true;
        sqlite3_wal_hook(
            c->handle,
            [](void* frames, sqlite3*, const char*, int count) {
                *static_cast<int*>(frames) = count;
                return SQLITE_OK;
            },
            &c->firstLogFrames);
    }
    if (!c->firstCommitUnsynced)
        q.exec(writeAhead ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    if (writeAhead) {
        c->log = path + "-wal";
        c->settle = {path, path.substr(0, path.find_last_of('/') + 1)};
        // Closing does not copy the log back into the database: every commit in it is flushed before
        // its documents are filed, so it loses nothing, and the copy and its flush would hold up the end
        // of every run. The commits of a later run take the log back in once it grows long, as any
        // other program's connection may.
        sqlite3_db_config(c->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    return *connections_.emplace(path, std::move(c)).first->second;
}

bool DatabaseWriter::AnswersWithout(const ReturnedDocument& doc) {
    // The database the document's rows went to, or the default one where the document's own could
    // not be opened.
    std::string path = folder_ + doc.databaseName;
    if (!connections_.count(path))
        path = folder_ + CompleteDatabaseName({});
    try {
        Connection& conn = Open(path);
        if (conn.inTransaction)
            return false; // rows of other documents wait for their commit
        QSqlDatabase db = QSqlDatabase::database(conn.name, false);
        std::string why;
        if (common::AnswersWithoutTheDocument(db, &why))
            return true;
        unavailableReason_ = why.find(path) == std::string::npos ? path + ": " + why : why;
    } catch (const StoreError& e) {
        unavailableReason_ = e.what();
    }
    return false;
}

DatabaseWriter::Outcome DatabaseWriter::WriteFormData(ReturnedDocument& doc, RunDisplay* display) {
    const Outcome outcome = StoreFormData(doc, display);
    if (outcome == Outcome::Stored && !Commit())
        return Outcome::Unavailable;
    return outcome;
}

bool DatabaseWriter::FlushFile(const std::string& path, std::string* why) {
    // Through the descriptor a connection to the file holds, where one does: a descriptor of its own,
    // closed after the flush, would give up the connection's locks.
    const common::HeldFile file(path);
    if (!file.Held()) {
        if (file.Error() == ENOENT)
            return true;
        if (why)
            *why = path + ": " + std::strerror(file.Error());
        return false;
    }
    const int error = file.Flush();
    if (error != 0 && why)
        *why = path + ": " + std::strerror(error);
    return error == 0;
}

bool DatabaseWriter::Commit(std::vector<std::string>* unflushed) {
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
            if (std::exchange(conn.firstCommitUnsynced, false)) {
                q.exec("PRAGMA synchronous=NORMAL");
                sqlite3_wal_autocheckpoint(conn.handle, conn.autoCheckpoint);
                if (conn.autoCheckpoint > 0 && conn.firstLogFrames >= conn.autoCheckpoint)
                    sqlite3_wal_checkpoint_v2(conn.handle, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                              nullptr);
            }
            ++it;
            if (conn.log.empty())
                continue;
            std::vector<std::string> files = std::exchange(conn.settle, {});
            files.push_back(conn.log);
            if (unflushed) {
                for (std::string& file : files)
                    if (std::find(unflushed->begin(), unflushed->end(), file) == unflushed->end())
                        unflushed->push_back(std::move(file));
                continue;
            }
            for (const std::string& file : files) {
                std::string why;
                if (!FlushFile(file, &why)) {
                    unavailableReason_ = "The committed rows could not be flushed to the disk: " + why;
                    committed = false;
                    files.pop_back();
                    conn.settle = std::move(files); // tried again with the next commit
                    break;
                }
            }
            continue;
        }
        unavailableReason_ =
            "The rows could not be committed to " + it->first + ": " + q.lastError().text().toStdString();
        committed = false;
        QSqlQuery(db).exec("ROLLBACK");
        q = QSqlQuery();
        db = QSqlDatabase();
        it = connections_.erase(it);
    }
    return committed;
}

namespace {

// What PrepareRows works with per field of a document.
struct Scratch {
    struct Placed {
        int row;
        std::size_t table, field;
    };
    std::vector<std::string> tableOfField, names, lowerNames;
    std::vector<std::size_t> tableOf, columnOf, slot, fieldsOf, letters;
    std::vector<Placed> placed;
    // The column of each table and lower-case name, viewing lowerNames: open addressing over a list
    // kept from document to document, so that finding a document's columns allocates nothing.
    struct Named {
        std::size_t table = std::string::npos; // npos: a free place
        std::string_view name;
        std::size_t column = 0;
    };
    std::vector<Named> columnByName;
    // Every place free, with room for `count` names at most half full.
    void ClearNames(std::size_t count) {
        std::size_t places = 16;
        while (places < 2 * count)
            places *= 2;
        columnByName.assign(places, Named{});
    }
    // Where the table's name is, or the free place where it goes.
    Named& Find(std::size_t table, std::string_view name) {
        const std::size_t mask = columnByName.size() - 1;
        std::size_t at = (std::hash<std::string_view>{}(name) + table * 0x9e3779b97f4a7c15ULL) & mask;
        while (columnByName[at].table != std::string::npos &&
               (columnByName[at].table != table || columnByName[at].name != name))
            at = (at + 1) & mask;
        return columnByName[at];
    }
    void Size(std::size_t count) {
        for (auto* list : {&tableOfField, &names, &lowerNames})
            if (list->size() < count)
                list->resize(count);
        tableOf.assign(count, 0);
        columnOf.assign(count, std::string::npos);
    }
};

} // namespace

std::shared_ptr<const PreparedRows> DatabaseWriter::PrepareRows(const ReturnedDocument& doc) {
    auto plan = std::make_shared<PreparedRows>();
    const std::vector<Field>& fields = doc.fields;
    const std::size_t count = fields.size();
    constexpr std::size_t none = std::string::npos;
    // The working lists are the thread's own, kept from document to document with their memory.
    thread_local Scratch scratch;
    Scratch& w = scratch;
    w.Size(count);
    std::vector<std::string>&tableOfField = w.tableOfField, &names = w.names, &lowerNames = w.lowerNames;
    const auto lower = [](std::string& text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    };
    for (std::size_t k = 0; k < count; ++k) {
        std::string& table = tableOfField[k];
        table.assign(fields[k].table);
        lower(table);
        if (table.find("references") != std::string::npos)
            table = ReplaceAll(std::move(table), "references", "referencestbl");
        std::erase(table, '\r');
        names[k].assign(fields[k].name);
        std::erase(names[k], '\r');
        lowerNames[k].assign(names[k]);
        lower(lowerNames[k]);
    }
    const std::string config = Trim(doc.configurationName);
    // A document has a handful of tables and its fields come table by table, so the table of the
    // field before is tried first and the list is searched only when it changes.
    std::vector<std::size_t>& tableOf = w.tableOf;
    std::size_t last = none;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string& t = tableOfField[k];
        if (Blank(t)) {
            tableOf[k] = none;
            continue;
        }
        if (last == none || plan->tables[last].name != t) {
            last = none;
            for (std::size_t p = 0; p < plan->tables.size() && last == none; ++p)
                if (plan->tables[p].name == t)
                    last = p;
            if (last == none) {
                last = plan->tables.size();
                PreparedRows::Table table;
                table.name = t;
                table.wanted = config + "_" + t;
                table.wantedLower = Lower(table.wanted);
                plan->tables.push_back(std::move(table));
            }
        }
        tableOf[k] = last;
    }
    const std::size_t tables = plan->tables.size();
    for (std::size_t k = 0; k < count; ++k)
        if (tableOf[k] == none)
            tableOf[k] = tables;
    // Columns: the first field of a lower-case name in a table makes the column, in field order, and
    // the later fields of the name are given the same column.
    std::vector<std::size_t>& columnOf = w.columnOf;
    w.ClearNames(count);
    {
        // Room for a column per field and its name in the layout, so that neither list grows by steps.
        std::vector<std::size_t>&fieldsOf = w.fieldsOf, &letters = w.letters;
        fieldsOf.assign(tables, 0);
        letters.assign(tables, 0);
        for (std::size_t k = 0; k < count; ++k)
            if (tableOf[k] < tables) {
                ++fieldsOf[tableOf[k]];
                letters[tableOf[k]] += 1 + lowerNames[k].size();
            }
        for (std::size_t p = 0; p < tables; ++p) {
            plan->tables[p].columns.reserve(fieldsOf[p]);
            plan->tables[p].layout.reserve(letters[p]);
        }
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (tableOf[k] >= tables || names[k].empty())
            continue;
        PreparedRows::Table& table = plan->tables[tableOf[k]];
        Scratch::Named& named = w.Find(tableOf[k], lowerNames[k]);
        if (named.table == none) {
            named = {tableOf[k], lowerNames[k], table.columns.size()};
            table.columns.push_back({names[k], lowerNames[k], fields[k].type});
            table.layout += '\x1f';
            table.layout += lowerNames[k];
        }
        columnOf[k] = named.column;
    }
    plan->highest.assign(tables + 1, 0);
    // The fields of every row number and table, in field order: sorted by row, table and place.
    std::vector<Scratch::Placed>& placed = w.placed;
    placed.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const std::optional<int> row = RowNumber(fields[k].row);
        if (!row)
            continue;
        if (tableOf[k] < tables) {
            plan->highest[tableOf[k]] = std::max(plan->highest[tableOf[k]], *row);
            placed.push_back({*row, tableOf[k], k});
        } else if (tableOfField[k].empty()) {
            plan->highest[tables] = std::max(plan->highest[tables], *row);
        }
    }
    std::sort(placed.begin(), placed.end(), [](const Scratch::Placed& a, const Scratch::Placed& b) {
        return a.row != b.row ? a.row < b.row : a.table != b.table ? a.table < b.table : a.field < b.field;
    });
    std::size_t groups = 0;
    for (std::size_t i = 0; i < placed.size(); ++i)
        groups += i == 0 || placed[i].row != placed[i - 1].row || placed[i].table != placed[i - 1].table;
    plan->rows.reserve(groups);
    // Where each column of the row being built stands in it; reset after every row.
    std::vector<std::size_t>& slot = w.slot;
    for (std::size_t begin = 0, end = 0; begin < placed.size(); begin = end) {
        end = begin;
        while (end < placed.size() && placed[end].row == placed[begin].row &&
               placed[end].table == placed[begin].table)
            ++end;
        // A row is written when one of its fields holds anything, though only its non-blank values go in.
        bool hasData = false;
        for (std::size_t i = begin; i < end && !hasData; ++i) {
            const std::size_t k = placed[i].field;
            hasData = !fields[k].value.empty() && !names[k].empty() && !IsSystemColumn(names[k]);
        }
        if (!hasData)
            continue;
        const std::size_t table = placed[begin].table;
        PreparedRows::Row row{table, placed[begin].row, {}, {}, {}};
        slot.assign(plan->tables[table].columns.size(), none);
        row.columns.reserve(end - begin);
        row.values.reserve(end - begin);
        std::size_t keyLength = 0;
        for (std::size_t i = begin; i < end; ++i)
            keyLength += 1 + lowerNames[placed[i].field].size();
        row.key.reserve(keyLength);
        for (std::size_t i = begin; i < end; ++i) {
            const std::size_t k = placed[i].field;
            const Field& f = fields[k];
            if (Blank(f.value) || names[k].empty() || IsSystemColumn(names[k]))
                continue;
            // A later field of the same name sets the same column again.
            std::size_t& at = slot[columnOf[k]];
            if (at == none) {
                at = row.columns.size();
                row.columns.push_back(columnOf[k]);
                row.values.push_back(ValueFor(f.type, f.value));
                row.key += '\x1f';
                row.key += lowerNames[k];
            } else {
                row.values[at] = ValueFor(f.type, f.value);
            }
        }
        plan->rows.push_back(std::move(row));
    }
    plan->file = Utf8Text(doc.file);
    plan->returnerId = Utf8Text(doc.returnerId);
    plan->formId = Utf8Text(doc.formId);
    plan->hash = Utf8Text(doc.contentHash);
    return plan;
}

DatabaseWriter::Outcome DatabaseWriter::StoreFormData(ReturnedDocument& doc, RunDisplay* display) {
    if (display)
        display->Reporter(1);
    doc.databaseName = CompleteDatabaseName(doc.databaseName);
    if (doc.fieldsMisaligned) {
        doc.status = StatusCorrupt;
        return Outcome::Rejected;
    }
    const std::shared_ptr<const PreparedRows> prepared =
        doc.preparedRows ? doc.preparedRows : PrepareRows(doc);
    const PreparedRows& plan = *prepared;
    const std::string path = folder_ + doc.databaseName;

    Connection* conn = nullptr;
    QSqlDatabase db; // taken up only for what goes through the Qt driver, which most documents need not
    const auto Db = [&]() -> QSqlDatabase& {
        if (!db.isValid())
            db = QSqlDatabase::database(conn->name, false);
        return db;
    };
    bool inSavepoint = false;
    bool begunHere = false; // the open transaction holds no other document's rows
    mayBeTheDocuments_ = false;
    std::optional<Connection::Known> knownBefore; // taken before the document changes the schema
    try {
        conn = &Open(path);
        std::optional<QSqlQuery> query;
        const auto Query = [&]() -> QSqlQuery& {
            if (!query)
                query.emplace(Db());
            return *query;
        };
        // The write lock is taken at the start, so a busy database is known before any row is written.
        if (!conn->inTransaction) {
            if (!Query().exec("BEGIN IMMEDIATE"))
                throw Failure(query->lastError(), "The database refused a transaction: ");
            conn->inTransaction = true;
            begunHere = true;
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
            Exec(Query(), "CREATE TABLE IF NOT EXISTS \"sw_StoredDocuments\" (\"sw_Hash\" TEXT PRIMARY KEY, "
                    "\"sw_Name_of_Returned_Form\" TEXT, \"sw_Date_of_Return\" TEXT) WITHOUT ROWID");
            conn->known.journalReady = true;
        }
        const Bound stamp = TextValue(Stamp());
        if (!doc.contentHash.empty()) {
            // The mark goes in first: when it is there already, the document was stored before.
            Statement& mark = Prepared("\x01mark", "INSERT INTO \"sw_StoredDocuments\" VALUES (?, ?, ?) "
                                                    "ON CONFLICT DO NOTHING");
            mark.Bind(0, plan.hash);
            mark.Bind(1, plan.file);
            mark.Bind(2, stamp);
            if (mark.Run() == 0) {
                release();
                common::AppendSessionLog(folder_ + "SysLogSW.log",
                                         doc.file + " was stored before; filed without new rows");
                return Outcome::Stored;
            }
        }
        if (!conn->known.tablesRead) {
            for (const QString& e : Db().tables())
                conn->known.tables[Lower(e.toStdString())] = e.toStdString();
            conn->known.tablesRead = true;
        }
        const std::size_t tables = plan.tables.size();
        std::vector<std::string> stored(tables); // form table -> stored table name
        std::vector<char> created(tables, 0);
        for (std::size_t p = 0; p < tables; ++p) {
            const PreparedRows::Table& t = plan.tables[p];
            if (!IsSafeName(t.wanted))
                throw StoreError("The table name " + t.wanted + " is not allowed");
            if (auto known = conn->known.tables.find(t.wantedLower); known != conn->known.tables.end())
                stored[p] = known->second;
            if (stored[p].empty()) {
                stored[p] = t.wanted;
                created[p] = 1; // made with its columns below
            }
        }
        // Columns: those a field names and the table lacks; a new table's system columns follow its
        // data columns.
        for (std::size_t p = 0; p < tables; ++p) {
            const PreparedRows::Table& t = plan.tables[p];
            if (display) {
                display->SetCaption("Examining a " + doc.file + " table: " + Trim(t.name));
                display->SetBar(
                    static_cast<int>(common::RoundEven(100.0 * static_cast<double>(p) / tables)));
            }
            std::string complete = stored[p] + t.layout;
            if (!created[p] && conn->known.complete.count(complete))
                continue;
            // A new table is made in one statement with every column, in the words that adding the
            // columns one by one to its key column leaves in the schema: each added column would
            // make the database read its whole schema again.
            std::string definitions;
            if (created[p])
                definitions = "CREATE TABLE \"" + stored[p] + "\" (\"" + stored[p] +
                              "_ID\" INTEGER PRIMARY KEY AUTOINCREMENT";
            auto cached = conn->known.columns.find(stored[p]);
            if (created[p]) {
                changingSchema();
                cached = conn->known.columns.insert_or_assign(stored[p], std::unordered_set<std::string>{
                                                                             Lower(stored[p] + "_ID")})
                             .first;
            } else if (cached == conn->known.columns.end()) {
                std::unordered_set<std::string> names;
                const QSqlRecord record = Db().record(QString::fromStdString(stored[p]));
                for (int i = 0; i < record.count(); ++i)
                    names.insert(Lower(record.fieldName(i).toStdString()));
                cached = conn->known.columns.emplace(stored[p], std::move(names)).first;
            }
            std::unordered_set<std::string>& columns = cached->second;
            const auto add = [&](const std::string& name, const std::string& lower, const std::string& code) {
                if (columns.count(lower))
                    return;
                if (!IsSafeName(name))
                    throw StoreError("The field name " + name + " is not allowed");
                const std::string type = ColumnType(code);
                const std::string column = "\"" + name + "\"" + (type.empty() ? "" : " " + type);
                if (created[p]) {
                    definitions += ", " + column;
                } else {
                    changingSchema();
                    Exec(Query(), QString::fromStdString("ALTER TABLE \"" + stored[p] + "\" ADD COLUMN " + column));
                }
                columns.insert(lower);
            };
            for (const PreparedRows::Column& c : t.columns)
                add(c.name, c.lower, c.type);
            if (created[p]) {
                for (const char* sys : SystemColumns)
                    add(sys, Lower(sys), std::string(sys) == "sw_Date_of_Return" ? "Z" : "0");
                Exec(Query(), QString::fromStdString(definitions + ")"));
                conn->known.tables[Lower(stored[p])] = stored[p];
            }
            conn->known.complete.insert(std::move(complete));
        }
        const Bound* const systemValues[] = {&plan.file, &plan.returnerId, &stamp, &plan.formId};
        // Every table's fields are passed over in turn for the progress shown, each row number written
        // once, the first time a pass reaches it.
        std::size_t next = 0;
        int written = -1;
        std::string key;
        for (const int highest : plan.highest) {
            for (int r = 0; r <= highest; ++r) {
                if (display)
                    display->SetBar(static_cast<int>(common::RoundEven(100.0 * r / (highest + 1))));
                if (r <= written)
                    continue;
                written = r;
                for (; next < plan.rows.size() && plan.rows[next].number == r; ++next) {
                    const PreparedRows::Row& row = plan.rows[next];
                    const std::string& table = stored[row.table];
                    key.assign(table).append(row.key);
                    Statement& insert = PreparedBy(key, [&] {
                        std::string columns, marks;
                        const auto add = [&](std::string_view n) {
                            columns += columns.empty() ? "\"" : ",\"";
                            columns += n;
                            columns += '"';
                            marks += marks.empty() ? "?" : ",?";
                        };
                        for (const std::size_t c : row.columns)
                            add(plan.tables[row.table].columns[c].lower);
                        for (const char* sys : SystemColumns)
                            add(sys);
                        return "INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + marks + ")";
                    });
                    const int values = static_cast<int>(row.values.size());
                    for (int i = 0; i < values; ++i)
                        insert.Bind(i, row.values[static_cast<std::size_t>(i)]);
                    for (int i = 0; i < 4; ++i)
                        insert.Bind(values + i, *systemValues[i]);
                    insert.Run();
                    if (display) {
                        display->SetCaption("Form: " + doc.file);
                        display->ShowTableRow(plan.tables[row.table].name, r);
                    }
                }
            }
        }
        release();
    } catch (const std::exception& e) {
        const auto* store = dynamic_cast<const StoreError*>(&e);
        bool unavailable = store && store->databaseUnavailable;
        const bool mayBeTheDocuments = !unavailable || !store->neverTheDocuments;
        if (conn && inSavepoint && mayBeTheDocuments) {
            // Only this document goes; the others of the open transaction stay.
            QSqlQuery undo(Db());
            if (undo.exec("ROLLBACK TO document") && undo.exec("RELEASE document")) {
                if (knownBefore) {
                    conn->known = std::move(*knownBefore);
                    // Statements prepared against what the rollback removed are stale.
                    conn->inserts.clear();
                }
                inSavepoint = false;
            }
        }
        // A fault that may be the document's, once its savepoint is gone, leaves the connection and the
        // other documents' rows as they were, for the database to be asked without it.
        bool othersDropped = false;
        if (conn && (inSavepoint || (unavailable && !mayBeTheDocuments) || !conn->inTransaction)) {
            // The savepoint would not go back: the whole transaction goes, and with it the rows of the
            // documents stored before this one, which must then wait for the next run as well.
            unavailable = unavailable || (inSavepoint && conn->inTransaction);
            othersDropped = conn->inTransaction && !begunHere;
            if (Db().isValid()) {
                QSqlQuery undo(db);
                undo.exec("ROLLBACK");
            }
            db = QSqlDatabase();
            connections_.erase(path);
        } else if (conn && unavailable && begunHere) {
            // The transaction holds nothing else: it ends here, and the connection stays.
            QSqlQuery(Db()).exec("ROLLBACK");
            conn->inTransaction = false;
        }
        if (unavailable) {
            mayBeTheDocuments_ = mayBeTheDocuments && !othersDropped;
            // The message names the file, whatever part of the database failed.
            const std::string what = e.what();
            unavailableReason_ = what.find(path) == std::string::npos ? path + ": " + what : what;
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
