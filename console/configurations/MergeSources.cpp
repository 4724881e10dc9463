/*
 * Supplies the merge wizard with names to choose from and stores its outcome. The names come from
 * the workflow table FormDatabaseMatch or live from an ODBC table, and MarkFormFieldValue tells a
 * form field from a typed value when a condition line is saved. WriteMergeMapFile puts the
 * finished map on disk and leaves its path in the global DialogResult, which RunMergeWizard in
 * frmMerge.cpp hands to its caller.
 */
#include "console/configurations/MergeSources.h"

#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/system/FileWrite.h"
#include "common/text/Text.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace console {

std::vector<std::string> PrimaryFormFields(long configId) {
    std::vector<std::string> out;
    // "sw_" compared as three characters: a LIKE pattern would also take Sweater or Swift.
    QSqlQuery q = RunWorkflow("SELECT FormTableName, FormFieldName, FormRow FROM FormDatabaseMatch WHERE ConfigurationID = ? "
                              "AND substr(FormFieldName, 1, 3) <> 'sw_' ORDER BY ID",
                              {QVariant(static_cast<qlonglong>(configId))});
    while (q.next()) {
        const std::string table = ColumnText(q, "FormTableName", true);
        if (out.empty())
            out.push_back(table + ".sw_Form_ID.0");
        // value(2) is FormRow by its place in the SELECT, so the column order there matters; a
        // null row reads as 0.
        out.push_back(table + "." + ColumnText(q, "FormFieldName", true) + "." + std::to_string(q.value(2).toInt()));
    }
    return out;
}

// The comparison is exact, case included. A value that already has its braces matches no plain
// entry, so "{Orders.City.1}" comes back unchanged when a line is saved again.
std::string MarkFormFieldValue(const std::string& value, const std::vector<std::string>& entries) {
    for (const std::string& e : entries)
        if (e == value)
            return "{" + value + "}";
    return value;
}

std::vector<std::string> MergeTableColumns(const std::string& dsn, const std::string& logon, const std::string& password,
                                           const std::string& table) {
    // The name is joined into the SELECT below, since SQL cannot bind a table name, so it has to
    // pass the rule first.
    if (!IsSafeName(table))
        throw std::runtime_error("The name \"" + table + "\" is no table or view name: it may hold only letters, digits "
                                 "and \"_\" and may not start with a digit.");
    const QString name = "merge-source";
    std::vector<std::string> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", name);
        db.setDatabaseName(common::FromAnsi(dsn));
        db.setUserName(common::FromAnsi(logon));
        db.setPassword(common::FromAnsi(password));
        std::string error;
        bool connected = true;
        if (!db.open()) {
            error = db.lastError().text().toStdString();
            connected = false;
        } else {
            QSqlQuery q(db);
            // The false condition fetches no rows but still makes the driver describe the columns.
            if (!q.exec(common::FromAnsi("SELECT * FROM " + table + " WHERE 1 = 0")))
                error = q.lastError().text().toStdString();
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                out.push_back(common::ToAnsi(r.fieldName(i)));
        }
        db.close();
        if (!error.empty()) {
            // Qt wants no live handle on a connection when it is removed: here the handle is
            // replaced first, on the normal path the end of the block destroys it.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            if (!connected)
                throw MergeConnectionError(error);
            throw std::runtime_error(error);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

std::vector<std::string> LineEnds(std::size_t columnCount) {
    // A count of zero, as after a table that could not be read, also gets the three choices.
    if (columnCount == 9)
        return {"END"};
    return {"AND", "OR", "END"};
}

bool WriteMergeMapFile(const std::string& path, const std::string& templatesFolder, const std::string& formFile,
                       const MergeSource& source, const std::string& targetFolder, const std::vector<MergeLink>& links,
                       std::string* error) {
    const std::string trimmed = common::Trim(path);
    // A blank path fails without touching *error or DialogResult.
    if (trimmed.empty())
        return false;
    if (!common::TryWriteFileAtomically(path, MergeMapText(templatesFolder, formFile, source, targetFolder, links), error))
        return false;
    DialogResult = path; // as written: a lower-cased path names no file here
    return true;
}

} // namespace console
