// Prompt tokens: the next free one, duplicates between fields, the preview's questions and the answers
// put into the statement, and the splices a published page makes.
#include "ReportFixture.h"

#include "console/webreports/ReportPrompts.h"
#include "common/dialogs/Dialogs.h"

using namespace reporttest;
namespace rp = console::reports;

namespace {

using Prompts = ReportTest;

// A token counts as taken when it stands in the first or the second value of a stored field, amid
// other text, or in either box passed in. The lowest free number wins: with {Prompt01} and
// {Prompt03} stored, the gap gives {Prompt02}.
TEST_F(Prompts, NextFreeTokenCountsStoredAndTypedValues) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> stored;
        std::string box1, box2;
        std::string next;
    };
    const Case cases[] = {
        {{}, "<GET PROMPT>", "", "{Prompt01}"},
        {{{"{Prompt01}", ""}, {"", "{Prompt03}"}}, "<GET PROMPT>", "", "{Prompt02}"},
        {{{"{Prompt01}", ""}}, "<GET PROMPT>", "{Prompt02}", "{Prompt03}"},  // typed, not yet saved
        {{{"abc{Prompt01}xyz", " {Prompt02} "}}, "", "<GET PROMPT>", "{Prompt03}"},
    };
    for (const Case& c : cases) {
        // The stored fields are cleared first, or the tokens of the case before would count as
        // taken in this one.
        console::RunWorkflow("DELETE FROM ReportTableFields");
        const long t = Table("ORDERS", "Parent");
        for (const auto& [v1, v2] : c.stored)
            Field(t, {"C", "", "", "Show", "", "", "=", v1, "", "=", v2});
        EXPECT_EQ(rp::GetLatestPrompt(report, c.box1, c.box2), c.next) << c.box1 << c.box2;
    }
    // Another report's tokens are its own.
    const long other = console::RunWorkflow("INSERT INTO Reports (REPORT_NAME) VALUES ('x')").lastInsertId().toLongLong();
    // The last case left {Prompt01} and {Prompt02} stored under the fixture's report, so a search
    // across reports would answer {Prompt03} here.
    EXPECT_EQ(rp::GetLatestPrompt(other, "", ""), "{Prompt01}");
}

// The first box is compared with first values and the second box with second values, in the fields
// of other columns of either table. So {Prompt02} typed in the first box passes although NAME
// holds it as its second value, while the same token in the second box is reported.
TEST_F(Prompts, DuplicateTokenOfAnotherColumnStopsTheSave) {
    const long orders = Table("ORDERS", "Parent");
    const long items = Table("ITEMS", "Child");
    Field(orders, {"NAME", "", "", "Show", "", "", "=", "{Prompt01}", "Or", "=", "{Prompt02}"});
    Field(items, {"CITY", "", "", "Show", "", "", "=", "{Prompt03}"});
    struct Case {
        std::string box1, box2, column;
        std::vector<QString> shown;
    };
    const Case cases[] = {
        {"{Prompt01}", "", "CITY", {"You have a duplicate parameter prompt: {Prompt01}. Please correct."}},
        {"{Prompt02}", "", "CITY", {}},   // held by another field's second value only
        {"{Prompt01}", "", "NAME", {}},   // the same column name is not compared
        {"{Prompt03}", "{Prompt02}", "ZIP",
         {"You have a duplicate parameter prompt: {Prompt03}. Please correct.",
          "You have a duplicate parameter prompt: {Prompt02}. Please correct."}},
        {"O'Brien {Prompt", "", "Z'", {}}, // bound values: an apostrophe is just a character
    };
    for (const Case& c : cases) {
        common::DialogScript script;
        // Each duplicate raises a message of its own, so one OK is queued for each: the fourth
        // case needs two.
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            script.answer(common::MsgAnswer::OK);
        // The result is true when a duplicate was found, whatever the name suggests, so it has to
        // agree with whether a message is expected.
        EXPECT_EQ(rp::HasUniquePrompts(report, c.box1, c.box2, c.column), !c.shown.empty()) << c.box1;
        std::vector<QString> shown;
        for (const auto& r : script.asked()) {
            EXPECT_EQ(r.title, "Field Not Saved.");
            shown.push_back(r.text);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// The place of a token in the statement decides how its answer goes in. Between apostrophes it is
// text and its apostrophes are doubled; outside them it must be a number.
TEST_F(Prompts, PreviewAnswersBecomeLiteralsThatCannotChangeTheStatement) {
    rp::ReportLists lists;
    lists.Set({}, {{"ORDERS", "NAME", "Customer ", "Show", "", "", "", "{Prompt01}"},
                   {"ORDERS", "QTY", "", "Show", "", "", "", "", "{Prompt02}"},
                   {"ITEMS", "ITEM", "Item", "Show", "", "", "", "{Prompt03}"}});
    rp::PromptFilter filter(lists, "SQLite");
    common::DialogScript script;
    // Four answers serve three tokens. {Prompt01} is asked once and fills both of its places; "1
    // OR 1=1" is no number, so {Prompt02} is asked again, and " 2" goes in trimmed as 2.
    script.answer(std::optional<QString>("O'Hara' OR '1'='1"))
        .answer(std::optional<QString>("1 OR 1=1"))
        .answer(std::optional<QString>(" 2"))
        .answer(std::optional<QString>("pen"));
    EXPECT_EQ(filter.Filter("ORDERS", "SELECT NAME FROM ORDERS WHERE  NAME ='{Prompt01}' AND QTY >{Prompt02} AND "
                                      "NAME like'%{Prompt01}%';"),
              "SELECT NAME FROM ORDERS WHERE  NAME ='O''Hara'' OR ''1''=''1' AND QTY >2 AND "
              "NAME like'%O''Hara'' OR ''1''=''1%';");
    // {x} is no prompt token and stays as it stands. The filter keeps its question count between
    // calls, so this question is number 3.
    EXPECT_EQ(filter.Filter("ITEMS", "SELECT ITEM FROM ITEMS WHERE ITEM ='{Prompt03}' {x};"),
              "SELECT ITEM FROM ITEMS WHERE ITEM ='pen' {x};");
    std::vector<QString> questions;
    for (const auto& r : script.asked()) {
        EXPECT_EQ(r.title, "Parameter needed");
        questions.push_back(r.text);
    }
    // A question keeps its number when it is repeated after a refused answer, hence 2 twice. The
    // header is trimmed ("Customer "), and the column name stands in for an empty one (QTY).
    EXPECT_EQ(questions, (std::vector<QString>{"1) Please enter a value for Customer",
                                               "2) Please enter a value for QTY", "2) Please enter a value for QTY",
                                               "3) Please enter a value for Item"}));

    // A blank answer ends the statement at once; later tokens are not asked.
    common::DialogScript blank;
    // Answers are not carried over from an earlier call: {Prompt01} is asked anew, as question 4,
    // although the first call already had a value for it.
    blank.answer(std::optional<QString>("  "));
    EXPECT_EQ(filter.Filter("ORDERS", "WHERE NAME ='{Prompt01}' AND QTY ={Prompt02}"), std::nullopt);
    EXPECT_EQ(blank.asked().size(), 1u);
    EXPECT_EQ(blank.asked()[0].text, "4) Please enter a value for Customer");
    EXPECT_EQ(filter.Filter("ORDERS", "SELECT 1 FROM T WHERE A = '{MERGE_FOREIGN_KEY_VALUE}';"),
              "SELECT 1 FROM T WHERE A = '{MERGE_FOREIGN_KEY_VALUE}';");
}

// The result is the inside of a script string, so the page has to supply the opening and closing
// double quotes. Each token closes that string, adds a call and opens it again: Replace for a
// token between apostrophes, also within '%...%', and NumberParam for a bare one. Double quotes of
// the statement are doubled, and the join token is left for the page to fill.
TEST_F(Prompts, PublishedStatementsSpliceThePostedValues) {
    struct Case {
        const char* sql;
        const char* page;
    };
    const Case cases[] = {
        {"SELECT A FROM T WHERE B = '{MERGE_FOREIGN_KEY_VALUE}';", "SELECT A FROM T WHERE B = '{MERGE_FOREIGN_KEY_VALUE}';"},
        {"SELECT A FROM T WHERE  B ='{Prompt01}';",
         "SELECT A FROM T WHERE  B ='\" & Replace(Request(\"Prompt01\"), \"'\", \"''\") & \"';"},
        {"SELECT A FROM T WHERE  B like'%{Prompt02}%' AND C ={Prompt03};",
         "SELECT A FROM T WHERE  B like'%\" & Replace(Request(\"Prompt02\"), \"'\", \"''\") & \"%' AND C =\" & "
         "NumberParam(Request(\"Prompt03\")) & \";"},
        {"SELECT A FROM T WHERE  B ='say \"hi\"';", "SELECT A FROM T WHERE  B ='say \"\"hi\"\"';"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rp::PromptsInASP(c.sql), c.page) << c.sql;
}

} // namespace
