/*
 * Decides whether the last return of a configuration ends by disposing of its file.
 * LastReturnActions reads the Then action ids grouped by step, CheckRule judges those lists
 * without touching the database, and ScriptPassedCheck joins the two and shows the message that
 * fits the breach. Else actions and earlier returns play no part.
 */
#include "console/returnscripts/RuleCheck.h"

#include "console/returnscripts/ScriptTables.h"

#include "console/core/ModMain.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

namespace console::scripts {

bool IsDisposingAction(long long id) {
    return id == 3 || id == 16 || id == 17;
}

// The first breach found wins. Steps {5}, {3} pass; {3}, {5} give FileKept because the final
// action keeps the file; {3}, {16} give ActionAfterDisposal because 3 is followed by another
// action.
RuleBreach CheckRule(const std::vector<std::vector<long long>>& steps) {
    if (!steps.empty() && !steps.back().empty() && !IsDisposingAction(steps.back().back()))
        return RuleBreach::FileKept;
    std::vector<long long> all;
    for (const auto& step : steps)
        all.insert(all.end(), step.begin(), step.end());
    // The final action is left out, being the one place where disposal belongs. Writing i + 1 <
    // size() instead of i < size() - 1 matters for an empty list, where the unsigned subtraction
    // would wrap round.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
        if (IsDisposingAction(all[i]))
            return RuleBreach::ActionAfterDisposal;
    return RuleBreach::None;
}

std::string FileKeptMessage() {
    return "You need to adhere to the golden rule of scripting returns: GET RID OF THE FILE WHEN YOU ARE FINISHED."
           "\r\n\r\nThe last action scripted in each return must always be clearing the processing area.\r\n\r\n"
           "Go to the last step in your Return script and select one of the following three actions: "
           "''Move File to Directory'', ''Move File into Archive'' or ''Delete File''. "
           "If you are moving the file, then you will need to select the destination directory.";
}

std::string ActionAfterDisposalMessage() {
    return "We have an error that needs to be fixed NOW. Otherwise, it will cause problems.\r\n\r\n"
           "The following actions must be at the END of a step and cannot be in the middle: \r\n\r\n"
           "''Move File to Directory'', ''Move File into Archive'' or ''Delete File''\r\n\r\n"
           "Once any of these actions are taken, the file in question is no longer available for processing. "
           "Please fix this.";
}

std::vector<std::vector<long long>> LastReturnActions(long long config) {
    std::vector<std::vector<long long>> out;
    const auto returns = ListReturns(config);
    if (returns.empty())
        return out;
    // The left join keeps a step without Then actions as one row with a NULL action, so it still
    // gets its own, empty, list. The sort keeps the rows of a step together, which the grouping
    // below depends on.
    QSqlQuery q = RunWorkflow("SELECT s.StepID, t.ThenActionID FROM Steps s LEFT JOIN ThenActions t ON t.ThenStep = s.StepID "
                              "WHERE s.ReturnStepID = ? ORDER BY s.StepOrder, s.StepID, t.ThenOrder, t.ThenID",
                              {QVariant(static_cast<qlonglong>(returns.back().id))});
    long long step = 0;
    bool first = true;
    while (q.next()) {
        const long long s = q.value(0).toLongLong();
        // A new list opens whenever the step id changes; the flag opens the first one whatever its
        // id is.
        if (first || s != step)
            out.emplace_back();
        first = false;
        step = s;
        if (!q.value(1).isNull())
            out.back().push_back(q.value(1).toLongLong());
    }
    return out;
}

bool ScriptPassedCheck(long long config) {
    std::vector<std::vector<long long>> steps;
    try {
        steps = LastReturnActions(config);
    } catch (const std::exception& e) {
        ReportHandlerError("ScriptPassedCheck", e.what());
        return true;
    }
    switch (CheckRule(steps)) {
    case RuleBreach::FileKept:
        common::MsgBox(common::FromAnsi(FileKeptMessage()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast...");
        return false;
    case RuleBreach::ActionAfterDisposal:
        common::MsgBox(common::FromAnsi(ActionAfterDisposalMessage()), common::MsgButtons::OK,
                       common::MsgIcon::Information, "Not so fast...");
        return false;
    case RuleBreach::None: break;
    }
    return true;
}

} // namespace console::scripts
