#pragma once
// The rule every configuration's last return must keep: it ends by disposing of the returned file, and
// no action follows one that disposes of it.
#include <string>
#include <vector>

namespace console::scripts {

enum class RuleBreach { None, FileKept, ActionAfterDisposal };

// The Then action ids of the last return's steps, each step's in order, the steps in order.
RuleBreach CheckRule(const std::vector<std::vector<long long>>& stepsActionIds);
bool IsDisposingAction(long long actionId);

std::string FileKeptMessage();
std::string ActionAfterDisposalMessage();

// The Then action ids of the configuration's last return, read from the workflow database.
std::vector<std::vector<long long>> LastReturnActions(long long config);

// Reads the last return and checks it; a breach is shown with its message and gives false. A database
// failure is reported and gives true: a broken database must not keep anyone on the page.
bool ScriptPassedCheck(long long config);

} // namespace console::scripts
