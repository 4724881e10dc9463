/*
 * Reads and rewrites "key=value;" connection strings and opens the resume database from them.
 * FindValue locates a value, and the password functions replace just that stretch, leaving the
 * rest of the string as it was. A password has three forms: protected in the settings file, clear
 * in memory and starred on screen. OpenResumeDatabase expects the clear form and picks the SQLite
 * or the ODBC driver by the brand.
 */
#include "resume/settings/Database.h"

#include "common/crypto/ProtectedSetting.h"
#include "common/text/Text.h"

#include <QSqlError>
#include <filesystem>
#include <optional>

namespace resume {

namespace {

// Where a key's value stands in a "key=value;..." string: from its first character to the end of
// the value (a braced value with its braces), not including the ";".
struct ValueAt {
    std::size_t begin = 0, end = 0;
};

// Walks the pairs from left to right, and the first match wins. In "UID=a;PWD=b;" the value of PWD
// is found with begin 10 and end 11.
std::optional<ValueAt> FindValue(const std::string& text, const std::string& key) {
    const std::string wanted = common::Lower(key);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find('=', at);
        if (equals == std::string::npos)
            return std::nullopt;
        const std::string name = common::Lower(common::Trim(text.substr(at, equals - at)));
        std::size_t begin = equals + 1;
        while (begin < text.size() && text[begin] == ' ')
            ++begin;
        // A braced value is passed over as a whole, so a ";" or a "PWD=" inside it is not taken
        // for the start of another pair. In "{a}};b}" the doubled brace is skipped and the last
        // one closes the value.
        std::size_t end = begin;
        if (end < text.size() && text[end] == '{') {
            // "}}" inside braces stands for one "}".
            for (++end; end < text.size(); ++end)
                if (text[end] == '}') {
                    if (end + 1 < text.size() && text[end + 1] == '}')
                        ++end;
                    else {
                        ++end;
                        break;
                    }
                }
        }
        // With no further ";" the search gives npos, and the value then runs to the end of the
        // text.
        end = std::min(text.find(';', end), text.size());
        if (name == wanted)
            return ValueAt{equals + 1, end};
        at = end + 1;
    }
    return std::nullopt;
}

// Undoes BracedValue: "{a}}b}" becomes "a}b". The loop stops before the closing brace, and a value
// without both outer braces comes back merely trimmed.
std::string Unbraced(std::string raw) {
    raw = common::Trim(raw);
    if (raw.size() < 2 || raw.front() != '{' || raw.back() != '}')
        return raw;
    std::string out;
    for (std::size_t i = 1; i + 1 < raw.size(); ++i) {
        out += raw[i];
        if (raw[i] == '}' && raw[i + 1] == '}')
            ++i;
    }
    return out;
}

// The string with the password put through `change`; unchanged when it has none.
template <class Change> std::string WithPassword(const std::string& text, Change change) {
    const auto at = FindValue(text, "PWD");
    if (!at)
        return text;
    const std::string clear = Unbraced(text.substr(at->begin, at->end - at->begin));
    // An empty password is left alone, so "PWD=;" never reaches `change`.
    if (clear.empty())
        return text;
    // The result goes in as it is: a `change` whose result may hold ";" or braces has to brace it
    // itself.
    return text.substr(0, at->begin) + change(clear) + text.substr(at->end);
}

// The overload with an error code does not throw; a path that cannot be examined counts as absent.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

// Turns "a;b" into "{a;b}" and "x}y" into "{x}}y}". Without the braces FindValue would end the
// first value at its ";". An empty value stays empty.
std::string BracedValue(const std::string& value) {
    const bool plain = value.find_first_of(";{}") == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain)
        return value;
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}')
            out += '}';
    }
    return out + "}";
}

std::string ConnectValue(const std::string& text, const std::string& key) {
    const auto at = FindValue(text, key);
    return at ? Unbraced(text.substr(at->begin, at->end - at->begin)) : std::string();
}

// A password that is already protected is not protected a second time, so a stored string may pass
// through here again.
std::string StoredConnectString(const std::string& clear) {
    return WithPassword(clear, [](const std::string& pwd) {
        return common::IsProtectedSetting(pwd) ? BracedValue(pwd) : BracedValue(common::ProtectSetting(pwd));
    });
}

// The clear password may hold characters that its protected form did not, so the braces are worked
// out afresh.
std::string ConnectStringFromStored(const std::string& stored) {
    return WithPassword(stored,
                        [](const std::string& pwd) { return BracedValue(common::UnprotectSetting(pwd)); });
}

// The stars count the password without its braces: "PWD={a;b};" is shown as "PWD=***;".
// UnmaskedConnectString depends on this length.
std::string MaskedConnectString(const std::string& clear) {
    return WithPassword(clear, [](const std::string& pwd) { return std::string(pwd.size(), '*'); });
}

// With the password "abc" in `clear`, "PWD=***" gets it back, while "PWD=****" counts as newly
// typed and stays. Edits to the other keys are kept in both cases.
std::string UnmaskedConnectString(const std::string& shown, const std::string& clear) {
    const auto at = FindValue(shown, "PWD");
    const std::string password = ConnectValue(clear, "PWD");
    if (!at || password.empty() ||
        Unbraced(shown.substr(at->begin, at->end - at->begin)) != std::string(password.size(), '*'))
        return shown;
    return shown.substr(0, at->begin) + BracedValue(password) + shown.substr(at->end);
}

std::string SQLiteConnectString(const std::string& file) {
    return "Driver={SQLite3};Database=" + file + ";";
}

std::string SQLiteDataReportString(const std::string& file) {
    return "Provider=SQLite;Data Source=" + file + ";";
}

// On failure the result is an invalid QSqlDatabase, and `error`, which may be null, receives the
// reason.
QSqlDatabase OpenResumeDatabase(const std::string& type, const std::string& connectString,
                                const QString& connectionName, std::string* error) {
    const std::string brand = common::Lower(common::Trim(type));
    QSqlDatabase db;
    if (brand.empty() || brand == "sqlite") {
        const std::string file = ConnectValue(connectString, "Database");
        // SQLite creates a missing file when it opens one, so a wrong path would otherwise give an
        // empty database in place of an error.
        if (file.empty() || !Exists(file)) {
            if (error)
                *error = "The SQLite database " + (file.empty() ? std::string("ReturnedData.db") : file) +
                         " cannot be found";
            return {};
        }
        db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        db.setDatabaseName(QString::fromStdString(file));
    } else {
        std::string odbc = connectString;
        const std::string lower = common::Lower(odbc);
        const std::size_t provider = lower.find("provider=msdasql;");
        if (provider != std::string::npos)
            odbc.erase(provider, 17);
        // Qt's ODBC driver puts "DSN=" before a text that names no driver or server: a data source
        // then leads the text without its own key.
        const std::string upper = common::Lower(odbc);
        // Positions are looked up again because the erase above may have moved them. The key
        // counts at the start or right after a ";", so the tail of a longer key is not mistaken
        // for it.
        const std::size_t dsn = upper.find("dsn=");
        if (upper.find("driver=") == std::string::npos && upper.find("server=") == std::string::npos &&
            dsn != std::string::npos && (dsn == 0 || odbc[dsn - 1] == ';')) {
            // "UID=a;DSN=Res;PWD=b;" becomes "Res;UID=a;PWD=b;": the name is cut out with its key
            // and its ";" and put in front.
            const std::size_t end = odbc.find(';', dsn);
            const std::string name =
                odbc.substr(dsn + 4, end == std::string::npos ? std::string::npos : end - dsn - 4);
            std::string rest = odbc;
            rest.erase(dsn, end == std::string::npos ? std::string::npos : end - dsn + 1);
            odbc = name + (rest.empty() ? "" : ";" + rest);
        }
        db = QSqlDatabase::addDatabase("QODBC", connectionName);
        db.setDatabaseName(common::FromAnsi(odbc));
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text().toStdString();
        // Qt wants no handle left on a connection when it is removed, so db lets go first. The
        // error text has to be read before that.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        return {};
    }
    return db;
}

} // namespace resume
