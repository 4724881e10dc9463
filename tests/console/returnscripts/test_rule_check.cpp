// The scripting rule over the last return: it ends by disposing of the file, and nothing follows a
// disposing action; a database that cannot be read never keeps the user on the page.
#include "ScriptsFixture.h"

#include "console/returnscripts/RuleCheck.h"

using namespace scriptstest;
namespace rs = console::scripts;
using rs::RuleBreach;

namespace {

struct RuleCase {
    const char* name;
    std::vector<std::vector<long long>> steps;
    RuleBreach expected;
};

const RuleCase kRules[] = {
    {"no steps", {}, RuleBreach::None},
    {"a step without actions", {{}}, RuleBreach::None},
    {"disposal last", {{5, 3}}, RuleBreach::None},
    {"disposal first, then more", {{3, 5}}, RuleBreach::FileKept},
    {"empty last step after a disposal", {{5, 3}, {}}, RuleBreach::None},
    {"a disposal in an earlier step", {{3}, {5, 16}}, RuleBreach::ActionAfterDisposal},
    {"two disposals in a row", {{16, 17}}, RuleBreach::ActionAfterDisposal},
    {"no disposal at all", {{1, 2}, {5}}, RuleBreach::FileKept},
    {"each of the three ends a return", {{1}, {17}}, RuleBreach::None},
    {"archive last", {{1, 16}}, RuleBreach::None},
};

} // namespace

TEST(RuleCheck, ActionListsAgainstTheRule) {
    for (const RuleCase& c : kRules) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rs::CheckRule(c.steps), c.expected);
    }
}

class RuleOnDatabase : public ScriptsTest {};

TEST_F(RuleOnDatabase, OnlyTheLastReturnIsReadInItsOrder) {
    const long long first = AddReturnRow(1), last = AddReturnRow(2);
    const long long s1 = AddStepRow(first, 1);
    AddThen(s1, 1, 3);
    AddThen(s1, 2, 5); // breaks the rule, but in an earlier return
    // Steps and actions stored out of order are read in their orders.
    const long long later = AddStepRow(last, 2), earlier = AddStepRow(last, 1);
    AddThen(later, 2, 17);
    AddThen(later, 1, 5);
    AddThen(earlier, 1, 1);
    EXPECT_EQ(rs::LastReturnActions(config), (std::vector<std::vector<long long>>{{1}, {5, 17}}));
    common::DialogScript none;
    EXPECT_TRUE(rs::ScriptPassedCheck(config));

    AddThen(earlier, 2, 16);
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_FALSE(rs::ScriptPassedCheck(config));
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Not so fast...");
    EXPECT_EQ(script.asked()[0].text.toStdString(), rs::ActionAfterDisposalMessage());
}

TEST_F(RuleOnDatabase, AnUnreadableDatabaseIsReportedAndLetsThePageGo) {
    const long long ret = AddReturnRow(1);
    AddThen(AddStepRow(ret, 1), 1, 5);
    console::RunWorkflow("DROP TABLE ThenActions");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    EXPECT_TRUE(rs::ScriptPassedCheck(config));
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in ScriptPassedCheck");
    EXPECT_NE(consoletest::FileText(working() + "Console.log").find("Error in ScriptPassedCheck: "), std::string::npos);
}
