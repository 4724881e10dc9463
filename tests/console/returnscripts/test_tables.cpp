// The rows of the return scripts: the orders of returns and steps after adds and deletes, and a delete
// that takes along everything hanging from the deleted row.
#include "ScriptsFixture.h"

#include "console/returnscripts/RuleCheck.h"
#include "console/returnscripts/ScriptTables.h"

using namespace scriptstest;
namespace rs = console::scripts;

namespace {

// Reads back just the order numbers, in the sequence in which ListSteps and ListReturns give the
// rows. A gap, a duplicate or a wrong sequence therefore shows up as a different vector.
class Tables : public ScriptsTest {
protected:
    std::vector<long long> StepOrders(long long ret) {
        std::vector<long long> out;
        for (const auto& s : rs::ListSteps(ret))
            out.push_back(s.order);
        return out;
    }
    std::vector<long long> ReturnOrders() {
        std::vector<long long> out;
        for (const auto& r : rs::ListReturns(config))
            out.push_back(r.order);
        return out;
    }
};

// One case of the numbering test, applied alike to steps and to returns: store the orders, delete
// a row if asked, add one if asked, then compare.
struct Renumbering {
    const char* name;
    std::vector<long long> orders;   // the rows as stored
    int deleteAt;                    // index of the row deleted first, -1 for none
    bool addAfter;                   // then one row added
    std::vector<long long> expected; // the orders read back
    int newAt;                       // where the added row stands in `expected`, -1 for none
};

// In the second case 1, 2, 5 plus a new row reads back as 1, 2, 3, 4: the 5 closes up to 3 and the
// new row gets 4. In the last case the two rows stored as 2 become 1 and 2, and the 7 becomes 3.
const Renumbering kRenumbering[] = {
    {"first row of an empty list", {}, -1, true, {1}, 0},
    {"gaps closed by an add", {1, 2, 5}, -1, true, {1, 2, 3, 4}, 3},
    {"delete in the middle", {1, 2, 3}, 1, false, {1, 2}, -1},
    {"delete then add", {1, 2, 3}, 1, true, {1, 2, 3}, 2},
    {"delete the last one", {1}, 0, false, {}, -1},
    {"equal orders kept in key order", {2, 2, 7}, -1, true, {1, 2, 3, 4}, 3},
};

} // namespace

TEST_F(Tables, StepsAndReturnsAreNumberedWithoutGaps) {
    for (const Renumbering& c : kRenumbering) {
        SCOPED_TRACE(c.name);
        // Both tables start empty for each case, or rows of the case before would be numbered
        // along.
        console::RunWorkflow("DELETE FROM Returns");
        console::RunWorkflow("DELETE FROM Steps");
        // The same case on the steps of one return and on the returns of the configuration.
        const long long ret = AddReturnRow(1, config + 1000);
        std::vector<long long> steps, returns;
        for (long long o : c.orders) {
            steps.push_back(AddStepRow(ret, o));
            returns.push_back(AddReturnRow(o));
        }
        // The two vectors are filled in step, so one index picks the same row in both.
        if (c.deleteAt >= 0) {
            rs::DeleteStep(steps[c.deleteAt]);
            rs::DeleteReturn(config, returns[c.deleteAt]);
        }
        long long newStep = 0, newReturn = 0;
        if (c.addAfter) {
            newStep = rs::AddStep(ret);
            newReturn = rs::AddReturn(config);
        }
        EXPECT_EQ(StepOrders(ret), c.expected);
        EXPECT_EQ(ReturnOrders(), c.expected);
        // The key returned by the add must be that of the row standing at newAt, the last place in
        // every case that adds one.
        if (c.newAt >= 0) {
            EXPECT_EQ(rs::ListSteps(ret)[c.newAt].id, newStep);
            EXPECT_EQ(rs::ListReturns(config)[c.newAt].id, newReturn);
        }
    }
}

TEST_F(Tables, DeletingAReturnOrAStepTakesWhatHangsFromIt) {
    // Two returns of two steps, each step with a condition, a Then and an Else action.
    std::vector<long long> returns, steps;
    // The first return gets steps[0] and steps[1], the second steps[2] and steps[3]. Each step
    // owns one row in every dependent table.
    for (int r = 1; r <= 2; ++r) {
        returns.push_back(AddReturnRow(r));
        for (int s = 1; s <= 2; ++s) {
            const long long step = AddStepRow(returns.back(), s);
            steps.push_back(step);
            Insert("INSERT INTO Conditions (StepID, Conjunction, Subject, Verb, Object, ConditionOrder) "
                   "VALUES (?, 'IF', '[Age]', 'equals', '4', 1)",
                   {V(step)});
            AddThen(step, 1, 3);
            Insert("INSERT INTO ElseActions (ElseStep, ElseOrder, ElseAction, ElseActionID, ElseTarget) "
                   "VALUES (?, 1, 'a', 17, '')",
                   {V(step)});
        }
    }
    // One list over four tables: a letter for the table followed by the key of the owning step,
    // sorted as text.
    auto owners = [] {
        return Stored("SELECT 'C' || StepID FROM Conditions UNION ALL SELECT 'T' || ThenStep FROM ThenActions "
                    "UNION ALL SELECT 'E' || ElseStep FROM ElseActions UNION ALL SELECT 'S' || StepID FROM Steps "
                    "ORDER BY 1");
    };
    auto expectOnly = [&](std::vector<long long> kept) {
        std::vector<std::string> want;
        for (const char* kind : {"C", "E", "S", "T"})
            for (long long s : kept)
                want.push_back(kind + std::to_string(s));
        // The query sorts as text, where C10 comes before C9, so the expected list has to be
        // sorted the same way and not by number.
        std::sort(want.begin(), want.end());
        EXPECT_EQ(owners(), want);
    };
    rs::DeleteStep(steps[1]);
    expectOnly({steps[0], steps[2], steps[3]});
    // Deleting the second return must take its two steps and their conditions and actions; just
    // the four rows around steps[0] remain.
    rs::DeleteReturn(config, returns[1]);
    expectOnly({steps[0]});
    EXPECT_EQ(Stored("SELECT ReturnID, ReturnOrder FROM Returns"),
              std::vector<std::string>{std::to_string(returns[0]) + "|1"});
}

TEST_F(Tables, KeysBeyondThirtyTwoBitsAreCarriedWhole) {
    // Must come before the first add, since it makes these tables hand out keys above
    // 5,000,000,000. Cut to 32 bits, 5,000,000,001 would become 705,032,705 and match no row.
    LargeKeys({"Returns", "Steps", "ThenActions", "Conditions"});
    const long long ret = rs::AddReturn(config);
    const long long step = rs::AddStep(ret);
    ASSERT_GT(step, 5000000000LL);
    const long long then = rs::SaveAction(rs::kThen, step, {0, "1", "Delete File", "", 17});
    // A key of 0 in the first field adds a row, and an existing key changes that row. The two
    // saves therefore leave one action, with order 2 and target "gone".
    rs::SaveAction(rs::kThen, step, {then, "2", "Delete File", "gone", 17});
    const long long cond = rs::SaveCondition(step, {0, "IF", "[Age]", "equals", "4", "1"});
    EXPECT_EQ(rs::ReadCondition(cond).object, "4");
    EXPECT_EQ(Stored("SELECT ThenStep, ThenOrder, ThenTarget FROM ThenActions"),
              std::vector<std::string>{std::to_string(step) + "|2|gone"});
    EXPECT_EQ(rs::LastReturnActions(config), (std::vector<std::vector<long long>>{{17}}));
    rs::DeleteReturn(config, ret);
    // UNION ALL needs equal column counts, so six zeros pad ThenID to the seven columns of
    // Conditions.
    EXPECT_TRUE(Stored("SELECT * FROM Conditions UNION ALL SELECT ThenID, 0, 0, 0, 0, 0, 0 FROM ThenActions").empty());
}
