#pragma once
// The rows of the return scripts: a configuration's returns, a return's steps, and a step's conditions
// and Then and Else actions. Keys are 64-bit throughout; orders of returns and steps are kept 1, 2, 3 ...
// and removing a return or a step removes what hangs from it in the same transaction.
#include <string>
#include <vector>

namespace console::scripts {

struct OrderedRow {
    long long id = 0;
    long long order = 0;
};

// Returns of a configuration by ReturnOrder; steps of a return by StepOrder.
std::vector<OrderedRow> ListReturns(long long config);
std::vector<OrderedRow> ListSteps(long long returnId);

// Each adds one row numbered after the last, renumbers, and gives back the new row's key.
long long AddReturn(long long config);
long long AddStep(long long returnId);
// Each removes the row, its steps, conditions and actions, and renumbers what is left.
void DeleteReturn(long long config, long long returnId);
// The step's own return is renumbered.
void DeleteStep(long long stepId);

void RenumberReturns(long long config);
void RenumberSteps(long long returnId);

// Then or Else: the table and its columns.
struct ActionTable {
    const char* table;
    const char* key;
    const char* step;
    const char* order;
    const char* action;
    const char* actionId;
    const char* target;
};
extern const ActionTable kThen;
extern const ActionTable kElse;

struct ActionRow {
    long long id = 0;
    std::string order, action, target;
    long long actionId = 0;
};
std::vector<ActionRow> ListActions(const ActionTable& t, long long stepId);
// Adds (id 0) or changes the row; gives back its key.
long long SaveAction(const ActionTable& t, long long stepId, const ActionRow& row);
ActionRow ReadAction(const ActionTable& t, long long id);
void DeleteAction(const ActionTable& t, long long id);

struct ConditionRow {
    long long id = 0;
    std::string conjunction, subject, verb, object, order;
};
std::vector<ConditionRow> ListConditions(long long stepId);
ConditionRow ReadCondition(long long id);
long long SaveCondition(long long stepId, const ConditionRow& row);
void DeleteCondition(long long id);

// The actions catalogue: id and name.
struct CatalogueEntry {
    long long id = 0;
    std::string name;
};
std::vector<CatalogueEntry> ListCatalogue();
// The kind word of an action in lower case; empty when the catalogue has no such row.
std::string ActionKind(long long actionId);

// "fn:" + name of every named function, in the table's order.
std::vector<std::string> FunctionReferences();

} // namespace console::scripts
