/*
 * Stores the return scripts in the workflow database: returns own steps, and steps own conditions,
 * Then actions and Else actions. Adding or deleting a return or step touches several rows, so it
 * runs inside a Work and numbers the remaining rows 1, 2, 3 before committing. Then and Else
 * actions share the same functions, told apart by the ActionTable passed in. Saving an action or
 * condition with id 0 inserts it, another id updates that row, and the key is returned in both
 * cases.
 */
#include "console/returnscripts/ScriptTables.h"

#include "console/core/Workflow.h"

#include "common/text/Text.h"

#include <QSqlError>

namespace console::scripts {

namespace {

QVariant V(long long n) {
    return QVariant(static_cast<qlonglong>(n));
}

using common::FromAnsi;

std::string Text(const QSqlQuery& q, int column) {
    return q.value(column).isNull() ? std::string() : common::ToAnsi(q.value(column).toString());
}

// One unit of work on the workflow connection: committed when it ends normally, rolled back when an
// exception leaves it.
class Work {
public:
    // If the transaction cannot begin, the throw leaves no finished object, so the destructor does
    // not run and nothing is rolled back. SQLite refuses a second begin on a connection, so a
    // function holding a Work must not call another that opens one.
    Work() : db_(WorkflowConnection()) {
        if (!db_.transaction())
            throw DatabaseError(db_.lastError().text().toStdString());
    }
    ~Work() {
        if (!done_)
            db_.rollback();
    }
    // done_ is set only after the commit succeeded; a failed one throws with it still false, and
    // the destructor rolls back.
    void Commit() {
        if (!db_.commit())
            throw DatabaseError(db_.lastError().text().toStdString());
        done_ = true;
    }

private:
    QSqlDatabase db_;
    bool done_ = false;
};

// The query must select the key first and the order number second, and take the owner as its
// single parameter.
std::vector<OrderedRow> Ordered(const QString& sql, long long owner) {
    std::vector<OrderedRow> out;
    QSqlQuery q = RunWorkflow(sql, {V(owner)});
    while (q.next())
        out.push_back({q.value(0).toLongLong(), q.value(1).toLongLong()});
    return out;
}

// Expects the rows already sorted and writes only those whose number changes: orders 1, 3, 4
// become 1, 2, 3 with two updates.
void Renumber(const std::vector<OrderedRow>& rows, const QString& update) {
    long long n = 0;
    for (const OrderedRow& r : rows)
        if (++n != r.order)
            RunWorkflow(update, {V(n), V(r.id)});
}

// Rows that point at the step go before the step itself. No transaction is opened here, because
// DeleteReturn and DeleteStep already hold one.
void RemoveStepRows(long long stepId) {
    RunWorkflow("DELETE FROM Conditions WHERE StepID = ?", {V(stepId)});
    RunWorkflow("DELETE FROM ThenActions WHERE ThenStep = ?", {V(stepId)});
    RunWorkflow("DELETE FROM ElseActions WHERE ElseStep = ?", {V(stepId)});
    RunWorkflow("DELETE FROM Steps WHERE StepID = ?", {V(stepId)});
}

long long Inserted(const QSqlQuery& q) {
    const QVariant id = q.lastInsertId();
    // Without this check a missing key would turn into 0, the id that SaveAction and SaveCondition
    // take to mean a new row.
    if (!id.isValid())
        throw DatabaseError("The database gave no key for the new row.");
    return id.toLongLong();
}

} // namespace

// Table and column names cannot be bound as parameters, so these texts are put straight into the
// SQL. They must stay fixed names and never come from input.
const ActionTable kThen{"ThenActions", "ThenID", "ThenStep", "ThenOrder", "ThenAction", "ThenActionID", "ThenTarget"};
const ActionTable kElse{"ElseActions", "ElseID", "ElseStep", "ElseOrder", "ElseAction", "ElseActionID", "ElseTarget"};

std::vector<OrderedRow> ListReturns(long long config) {
    return Ordered("SELECT ReturnID, ReturnOrder FROM Returns WHERE ConfigReturnID = ? ORDER BY ReturnOrder, ReturnID",
                   config);
}

std::vector<OrderedRow> ListSteps(long long returnId) {
    return Ordered("SELECT StepID, StepOrder FROM Steps WHERE ReturnStepID = ? ORDER BY StepOrder, StepID", returnId);
}

void RenumberReturns(long long config) {
    Renumber(ListReturns(config), "UPDATE Returns SET ReturnOrder = ? WHERE ReturnID = ?");
}

void RenumberSteps(long long returnId) {
    Renumber(ListSteps(returnId), "UPDATE Steps SET StepOrder = ? WHERE StepID = ?");
}

namespace {
// A row numbered after the owner's last one, then the owner's rows numbered 1, 2, 3 ...
long long AddOrdered(long long owner, std::vector<OrderedRow> (*list)(long long), const QString& insert,
                     void (*renumber)(long long)) {
    Work work;
    const auto rows = list(owner);
    // The list is sorted by order, so its last row holds the highest number. With orders 1, 2, 5
    // the new row is inserted as 6 and the renumbering makes the four rows 1, 2, 3, 4.
    const long long last = rows.empty() ? 0 : rows.back().order;
    const long long id = Inserted(RunWorkflow(insert, {V(owner), V(last + 1)}));
    renumber(owner);
    work.Commit();
    return id;
}
} // namespace

long long AddReturn(long long config) {
    return AddOrdered(config, ListReturns, "INSERT INTO Returns (ConfigReturnID, ReturnOrder) VALUES (?, ?)",
                      RenumberReturns);
}

long long AddStep(long long returnId) {
    return AddOrdered(returnId, ListSteps, "INSERT INTO Steps (ReturnStepID, StepOrder) VALUES (?, ?)", RenumberSteps);
}

void DeleteReturn(long long config, long long returnId) {
    Work work;
    // ListSteps returns a finished vector, so the deletions do not disturb a query still being
    // read.
    for (const OrderedRow& step : ListSteps(returnId))
        RemoveStepRows(step.id);
    RunWorkflow("DELETE FROM Returns WHERE ReturnID = ?", {V(returnId)});
    RenumberReturns(config);
    work.Commit();
}

void DeleteStep(long long stepId) {
    Work work;
    // The owner must be read while the step still exists, since the renumbering afterwards needs
    // it. A step already gone gives 0 instead of an error.
    QSqlQuery owner = RunWorkflow("SELECT ReturnStepID FROM Steps WHERE StepID = ?", {V(stepId)});
    const long long returnId = owner.next() ? owner.value(0).toLongLong() : 0;
    // Ends the read before the same connection goes on to delete and commit.
    owner.finish();
    RemoveStepRows(stepId);
    RenumberSteps(returnId);
    work.Commit();
}

std::vector<ActionRow> ListActions(const ActionTable& t, long long stepId) {
    std::vector<ActionRow> out;
    // One arg call with several texts fills every occurrence of a marker, so %1 and %2 serve the
    // sort as well. The key settles the sequence of rows with equal order.
    QSqlQuery q = RunWorkflow(QString("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %2, %1")
                                  .arg(t.key, t.order, t.action, t.actionId, t.target, t.table, t.step),
                              {V(stepId)});
    // The select has the action id before the target, while ActionRow takes the target first;
    // hence column 4 comes before column 3.
    while (q.next())
        out.push_back({q.value(0).toLongLong(), Text(q, 1), Text(q, 2), Text(q, 4), q.value(3).toLongLong()});
    return out;
}

long long SaveAction(const ActionTable& t, long long stepId, const ActionRow& row) {
    if (row.id == 0)
        return Inserted(RunWorkflow(
            QString("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                .arg(t.table, t.step, t.order, t.action, t.actionId, t.target),
            {V(stepId), FromAnsi(row.order), FromAnsi(row.action), V(row.actionId), FromAnsi(row.target)}));
    // The step is written too, so saving under another stepId moves the action there. The bound
    // values must keep the sequence of the markers, with the key last.
    QSqlQuery q = RunWorkflow(QString("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ? WHERE %7 = ?")
                                  .arg(t.table, t.step, t.order, t.action, t.actionId, t.target, t.key),
                              {V(stepId), FromAnsi(row.order), FromAnsi(row.action), V(row.actionId),
                               FromAnsi(row.target), V(row.id)});
    if (q.numRowsAffected() == 0)
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    return row.id;
}

ActionRow ReadAction(const ActionTable& t, long long id) {
    QSqlQuery q = RunWorkflow(QString("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %1 = ?")
                                  .arg(t.key, t.order, t.action, t.actionId, t.target, t.table),
                              {V(id)});
    if (!q.next())
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    return {q.value(0).toLongLong(), Text(q, 1), Text(q, 2), Text(q, 4), q.value(3).toLongLong()};
}

// The remaining actions keep their order values; unlike returns and steps, they are not
// renumbered.
void DeleteAction(const ActionTable& t, long long id) {
    RunWorkflow(QString("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.key), {V(id)});
}

namespace {
// Reads by position, so the column numbers and kConditionColumns must be changed together.
ConditionRow ConditionOf(const QSqlQuery& q) {
    return {q.value(0).toLongLong(), Text(q, 1), Text(q, 2), Text(q, 3), Text(q, 4), Text(q, 5)};
}
const char* kConditionColumns = "ConditionID, Conjunction, Subject, Verb, Object, ConditionOrder";
} // namespace

std::vector<ConditionRow> ListConditions(long long stepId) {
    std::vector<ConditionRow> out;
    QSqlQuery q = RunWorkflow(
        QString("SELECT %1 FROM Conditions WHERE StepID = ? ORDER BY ConditionOrder, ConditionID").arg(kConditionColumns),
        {V(stepId)});
    while (q.next())
        out.push_back(ConditionOf(q));
    return out;
}

ConditionRow ReadCondition(long long id) {
    QSqlQuery q =
        RunWorkflow(QString("SELECT %1 FROM Conditions WHERE ConditionID = ?").arg(kConditionColumns), {V(id)});
    if (!q.next())
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    return ConditionOf(q);
}

// Both statements list their columns in a sequence of their own, with the conjunction after the
// object, and the bound values follow that rather than kConditionColumns.
long long SaveCondition(long long stepId, const ConditionRow& r) {
    if (r.id == 0)
        return Inserted(
            RunWorkflow("INSERT INTO Conditions (StepID, Subject, Verb, Object, Conjunction, ConditionOrder) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {V(stepId), FromAnsi(r.subject), FromAnsi(r.verb), FromAnsi(r.object),
                         FromAnsi(r.conjunction), FromAnsi(r.order)}));
    QSqlQuery q =
        RunWorkflow("UPDATE Conditions SET StepID = ?, Subject = ?, Verb = ?, Object = ?, Conjunction = ?, "
                    "ConditionOrder = ? WHERE ConditionID = ?",
                    {V(stepId), FromAnsi(r.subject), FromAnsi(r.verb), FromAnsi(r.object),
                     FromAnsi(r.conjunction), FromAnsi(r.order), V(r.id)});
    if (q.numRowsAffected() == 0)
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    return r.id;
}

void DeleteCondition(long long id) {
    RunWorkflow("DELETE FROM Conditions WHERE ConditionID = ?", {V(id)});
}

std::vector<CatalogueEntry> ListCatalogue() {
    std::vector<CatalogueEntry> out;
    QSqlQuery q = RunWorkflow("SELECT ActionID, ActionName FROM Actions ORDER BY ActionName");
    while (q.next())
        out.push_back({q.value(0).toLongLong(), Text(q, 1)});
    return out;
}

// Lower case lets callers compare without regard to how the name is stored. An unknown id and a
// NULL name both give empty text.
std::string ActionKind(long long actionId) {
    QSqlQuery q = RunWorkflow("SELECT ShortName FROM Actions WHERE ActionID = ?", {V(actionId)});
    return q.next() ? common::Lower(Text(q, 0)) : std::string();
}

// A function stored as Total comes back as "fn:Total". The query asks for no sorting, so callers
// cannot count on an order.
std::vector<std::string> FunctionReferences() {
    std::vector<std::string> out;
    QSqlQuery q = RunWorkflow("SELECT FunctionName FROM functions");
    while (q.next())
        out.push_back("fn:" + Text(q, 0));
    return out;
}

} // namespace console::scripts
