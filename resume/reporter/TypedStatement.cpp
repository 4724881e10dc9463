// The query tab's reading of a typed statement: where its quoted texts and comments begin and end, as
// each brand's server reads them, and so what the server would run.
#include "resume/reporter/ReporterData.h"

#include "common/text/Text.h"

#include <cctype>
#include <vector>

namespace resume {

namespace {

using common::DatabaseBrand;

// One way a server may read the text.
struct Reading {
    bool mysql = false;        // "#" and "-- " comments, /*! */ run as code, `names`, comments do not nest
    bool escapeSingle = false; // a backslash escapes the next character inside '...'
    bool escapeDouble = false; // and inside "..."
    bool versionedRun = true;  // MySQL: /*!12345 */ and /*M! */ are run (else read as comments)
    bool nested = false;       // other brands: /* */ comments nest
    bool backticks = false;    // other brands: `names`
    bool brackets = false;     // other brands: [names]
};

// What a reading finds in the text.
struct Shape {
    std::string firstWord; // upper case; empty when the text begins with no word
    bool into = false;     // the word INTO outside quoted text (a comment's words count too)
    bool second = false;   // anything but blanks, comments and ";" after a ";"
};

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

bool HasWordInto(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!IsWordCharacter(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && IsWordCharacter(text[i]))
            ++i;
        if (common::Lower(text.substr(start, i - start)) == "into")
            return true;
    }
    return false;
}

// The end (one past the closing character) of the quoted text that opens at `at`.
std::size_t QuoteEnd(const std::string& sql, std::size_t at, char close, bool escapes) {
    for (std::size_t i = at + 1; i < sql.size(); ++i) {
        if (escapes && sql[i] == '\\') {
            ++i;
        } else if (sql[i] == close) {
            if (i + 1 < sql.size() && sql[i + 1] == close)
                ++i;
            else
                return i + 1;
        }
    }
    return sql.size();
}

// The end of the /* */ comment that opens at `at`.
std::size_t CommentEnd(const std::string& sql, std::size_t at, bool nested) {
    int depth = 1;
    for (std::size_t i = at + 2; i < sql.size(); ++i) {
        if (sql.compare(i, 2, "*/") == 0) {
            if (--depth == 0)
                return i + 2;
            ++i;
        } else if (nested && sql.compare(i, 2, "/*") == 0) {
            ++depth;
            ++i;
        }
    }
    return sql.size();
}

Shape Read(const std::string& sql, const Reading& r) {
    Shape shape;
    bool ended = false; // a ";" has been met
    bool inRun = false; // MySQL: inside a /*! */ that runs
    auto token = [&](const std::string& word) {
        if (ended)
            shape.second = true;
        else if (shape.firstWord.empty())
            shape.firstWord = word.empty() ? std::string("?") : word;
    };
    auto lineComment = [&](std::size_t at) {
        if (r.mysql && sql[at] == '#')
            return true;
        if (sql.compare(at, 2, "--") != 0)
            return false;
        // MySQL reads "--" as a comment only before a blank or a control character.
        return !r.mysql || at + 2 >= sql.size() || static_cast<unsigned char>(sql[at + 2]) <= ' ';
    };
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (lineComment(i)) {
            const std::size_t end = std::min(sql.find('\n', i), sql.size());
            shape.into = shape.into || HasWordInto(sql.substr(i, end - i));
            i = end;
        } else if (r.mysql && inRun && sql.compare(i, 2, "*/") == 0) {
            inRun = false;
            i += 2;
        } else if (sql.compare(i, 2, "/*") == 0) {
            const bool bang = sql.compare(i, 3, "/*!") == 0, mariaBang = sql.compare(i, 4, "/*M!") == 0;
            std::size_t body = i + (bang ? 3 : 4);
            const bool versioned = mariaBang || (bang && body < sql.size() &&
                                                 std::isdigit(static_cast<unsigned char>(sql[body])));
            if (r.mysql && !inRun && (bang || mariaBang) && (!versioned || r.versionedRun)) {
                while (body < sql.size() && std::isdigit(static_cast<unsigned char>(sql[body])))
                    ++body;
                inRun = true;
                i = body;
            } else {
                const std::size_t end = CommentEnd(sql, i, !r.mysql && r.nested);
                shape.into = shape.into || HasWordInto(sql.substr(i, end - i));
                i = end;
            }
        } else if (c == '\'' || c == '"' || (c == '`' && (r.mysql || r.backticks))) {
            const bool escapes = r.mysql && (c == '\'' ? r.escapeSingle : c == '"' ? r.escapeDouble : false);
            token({});
            i = QuoteEnd(sql, i, c, escapes);
        } else if (c == '[' && !r.mysql && r.brackets) {
            token({});
            i = QuoteEnd(sql, i, ']', false);
        } else if (c == ';') {
            ended = true;
            ++i;
        } else if (IsWordCharacter(c)) {
            const std::size_t start = i;
            while (i < sql.size() && IsWordCharacter(sql[i]))
                ++i;
            std::string word = sql.substr(start, i - start);
            for (char& ch : word)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            shape.into = shape.into || word == "INTO";
            token(word);
        } else {
            token({});
            ++i;
        }
    }
    return shape;
}

std::vector<Reading> MySqlReadings() {
    std::vector<Reading> readings;
    // The default escapes, NO_BACKSLASH_ESCAPES, and ANSI_QUOTES (whose "..." are names).
    for (const auto& [single, dbl] : {std::pair{true, true}, std::pair{false, false}, std::pair{true, false}})
        for (const bool run : {true, false}) {
            Reading r;
            r.mysql = true;
            r.escapeSingle = single;
            r.escapeDouble = dbl;
            r.versionedRun = run;
            readings.push_back(r);
        }
    return readings;
}

std::vector<Reading> Readings(DatabaseBrand brand) {
    std::vector<Reading> readings;
    auto plain = [&](bool backticks, bool brackets) {
        for (const bool nested : {false, true}) {
            Reading r;
            r.nested = nested;
            r.backticks = backticks;
            r.brackets = brackets;
            readings.push_back(r);
        }
    };
    switch (brand) {
    case DatabaseBrand::MySQL:
        return MySqlReadings();
    case DatabaseBrand::SQLite:
        plain(true, true);
        break;
    case DatabaseBrand::SqlServer:
        plain(false, true);
        break;
    case DatabaseBrand::Oracle:
        plain(false, false);
        break;
    case DatabaseBrand::Other:
        readings = MySqlReadings();
        plain(true, false);
        plain(true, true);
        break;
    }
    return readings;
}

} // namespace

bool IsReadOnlyStatement(const std::string& sql) {
    std::size_t i = 0;
    for (;;) {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
            ++i;
        if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
            if (i == std::string::npos)
                return false;
        } else if (sql.compare(i, 2, "/*") == 0) {
            i = sql.find("*/", i);
            if (i == std::string::npos)
                return false;
            i += 2;
        } else {
            break;
        }
    }
    std::string word;
    while (i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return word == "SELECT" || word == "WITH";
}

bool HasIntoWord(const std::string& sql) {
    for (const Reading& r : Readings(DatabaseBrand::Other))
        if (Read(sql, r).into)
            return true;
    return false;
}

std::string TypedStatementRefusal(const std::string& sql, DatabaseBrand brand) {
    const std::vector<Reading> readings = Readings(brand);
    std::vector<Shape> shapes;
    for (const Reading& r : readings)
        shapes.push_back(Read(sql, r));
    auto any = [&](auto&& test) {
        for (const Shape& s : shapes)
            if (test(s))
                return true;
        return false;
    };
    if (!IsReadOnlyStatement(sql) ||
        any([](const Shape& s) { return s.firstWord != "SELECT" && s.firstWord != "WITH"; }))
        return "Only a statement that reads (SELECT) can be run here.";
    if (any([](const Shape& s) { return s.into; }))
        return "A statement with INTO writes its rows into a table or a file, so it cannot be run here.";
    if (any([](const Shape& s) { return s.second; }))
        return "Only one statement can be run here: nothing may follow its \";\".";
    // SQLite's load_extension runs a library of the machine; it is refused wherever it stands, since
    // SQLite also takes a quoted name for a function.
    if ((brand == DatabaseBrand::SQLite || brand == DatabaseBrand::Other) &&
        common::Lower(sql).find("load_extension") != std::string::npos)
        return "A statement that loads a library into the database cannot be run here.";
    return {};
}

} // namespace resume
