/*
 * Keeps the address rows of MailingData and imports further ones from a bar-delimited text.
 * Listing, reading, adding, saving and deleting run one statement each; AddAddress inserts a blank
 * row and returns its key, which SaveAddress needs to fill that row. ImportAddresses works
 * differently: it splits the text into lines, finds the three columns from the header and feeds
 * one prepared insert inside a transaction of its own.
 */
#include "console/returnscripts/AddressBook.h"

#include "console/core/Workflow.h"

#include "common/text/Text.h"

#include <QSqlError>

namespace console::scripts {

namespace {

using common::FromAnsi;

// A NULL column reads as empty text, so callers cannot tell the two apart.
std::string Text(const QSqlQuery& q, int column) {
    return q.value(column).isNull() ? std::string() : common::ToAnsi(q.value(column).toString());
}

// Splits at line feeds and drops one carriage return before each, so both kinds of line ending
// read alike: "a\r\n\r\nb" gives "a", "" and "b". A line break at the very end adds no empty line,
// because the loop stops once start reaches the size.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

std::vector<AddressEntry> ListAddresses() {
    std::vector<AddressEntry> out;
    QSqlQuery q = RunWorkflow("SELECT AD_ID, AD_NAME, AD_EMAIL, AD_LOGON_ID FROM MailingData ORDER BY AD_ID");
    while (q.next())
        out.push_back({q.value(0).toLongLong(), Text(q, 1), Text(q, 2), Text(q, 3)});
    return out;
}

AddressEntry ReadAddress(long long id) {
    QSqlQuery q = RunWorkflow("SELECT AD_ID, AD_NAME, AD_EMAIL, AD_LOGON_ID FROM MailingData WHERE AD_ID = ?",
                              {QVariant(static_cast<qlonglong>(id))});
    if (!q.next())
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    return {q.value(0).toLongLong(), Text(q, 1), Text(q, 2), Text(q, 3)};
}

long long AddAddress() {
    QSqlQuery q = RunWorkflow("INSERT INTO MailingData (AD_NAME, AD_EMAIL, AD_LOGON_ID) VALUES ('', '', '')");
    return q.lastInsertId().toLongLong();
}

void SaveAddress(const AddressEntry& e) {
    QSqlQuery q = RunWorkflow(
        "UPDATE MailingData SET AD_NAME = ?, AD_EMAIL = ?, AD_LOGON_ID = ? WHERE AD_ID = ?",
        {FromAnsi(e.name), FromAnsi(e.email), FromAnsi(e.logon), QVariant(static_cast<qlonglong>(e.id))});
    // SQLite counts the rows matched, even if their values stay the same, so saving an unedited
    // address is no error; zero means that the id no longer exists.
    if (q.numRowsAffected() == 0)
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
}

void DeleteAddress(long long id) {
    RunWorkflow("DELETE FROM MailingData WHERE AD_ID = ?", {QVariant(static_cast<qlonglong>(id))});
}

int ImportAddresses(const std::string& fileText) {
    const std::vector<std::string> lines = Lines(fileText);
    // Only the header is put in capitals, so "Name|Email|Logon_ID" is accepted while the data
    // keeps its case. An empty text gives an empty header and ends in AddressHeaderError.
    const std::string header = common::Upper(lines.empty() ? std::string() : lines[0]);
    if (header.find("EMAIL") == std::string::npos || header.find("NAME") == std::string::npos ||
        header.find("LOGON_ID") == std::string::npos)
        throw AddressHeaderError();
    const std::vector<std::string> names = common::SplitBars(header);
    if (names.size() < 3)
        throw std::out_of_range("Subscript out of range");
    // The columns may come in any order within the first three: "LOGON_ID|NAME|EMAIL" gives logon
    // 0, name 1 and email 2.
    std::size_t name = 0, email = 0, logon = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (names[i] == "NAME") name = i;
        else if (names[i] == "EMAIL") email = i;
        else if (names[i] == "LOGON_ID") logon = i;
    }
    // The fewest fields a line must have, one more than the highest index used. With indexes 0, 1
    // and 2 that is 3; further fields on a line are ignored.
    const std::size_t needed = std::max({name, email, logon}) + 1;
    QSqlDatabase db = WorkflowConnection();
    if (!db.transaction())
        throw DatabaseError(db.lastError().text().toStdString());
    QSqlQuery insert(db);
    insert.prepare("INSERT INTO MailingData (AD_NAME, AD_EMAIL, AD_LOGON_ID) VALUES (?, ?, ?)");
    int added = 0;
    std::string failure;
    // Starts at 1 to pass over the header. A failure is noted rather than thrown, so that control
    // still reaches the commit: if the third data line is short, the first two rows are stored and
    // the error is raised afterwards.
    for (std::size_t n = 1; n < lines.size() && failure.empty(); ++n) {
        if (lines[n].empty())
            continue;
        const std::vector<std::string> values = common::SplitBars(lines[n]);
        if (values.size() < needed) {
            failure = "Subscript out of range";
            break;
        }
        // Binding is by position, so these three calls must follow the column order of the insert,
        // whatever order the file uses.
        insert.addBindValue(FromAnsi(values[name]));
        insert.addBindValue(FromAnsi(values[email]));
        insert.addBindValue(FromAnsi(values[logon]));
        if (!insert.exec())
            failure = insert.lastError().text().toStdString();
        else
            ++added;
    }
    // The rows read before a failing line are kept.
    if (!db.commit()) {
        db.rollback();
        throw DatabaseError(db.lastError().text().toStdString());
    }
    // Thrown only after the commit; thrown earlier, it would leave the transaction open and the
    // good rows unstored.
    if (!failure.empty())
        throw std::runtime_error(failure);
    return added;
}

std::string AddressHeaderMessage() {
    return "The column header line is either missing or incomplete. It should be:\r\n\r\n"
           "\"NAME\", \"EMAIL\", \"LOGON_ID\"\r\n\r\nPlease fix your file.";
}

std::string AddressInstructions() {
    return "This screen enables you to add, import, and edit both email "
           "and FormMail addresses that you use frequently. In order to be imported, "
           "the data must be in a specific format: a pipe"
           "(\"|\"-delimited text file with three columns: "
           "NAME, EMAIL, and LOGON_ID. Field names must be on the top line. "
           "Note the example below: \r\n\r\n"
           "NAME|EMAIL|LOGON_ID\r\n"
           "Carver, Anna M.|anna.carver@example.com|acarver\r\n"
           "Accounts Team|ledger@example.com;books@example.com|lsmith;bjones\r\n\r\n"
           "In the NAME column, list either "
           "people or groups. When listing people, do Last name, first name, and "
           "middle initial, as shown in the above example because the list will be "
           "shown in alphabetical order.\r\n\r\n"
           "The latter two columns can have multiple "
           "values. This enables you to send mail to groups of people with a single "
           "entry Ensure, however that you separate each email address or network ID "
           "with a semicolon.\r\n\r\n";
}

} // namespace console::scripts
