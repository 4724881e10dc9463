// The controls a merge can fill, read from a target form compiled here.
#include "console/configurations/MergeTargets.h"

#include "tests/processor/FormDocuments.h"
#include "tests/support/TempFolder.h"

#include "common/dialogs/Dialogs.h"

#include <gtest/gtest.h>

namespace {

using testdocs::Block;

// The field name is stored with a leading blank and a trailing tab, so an expected entry such as
// "Paid (0)" also shows that the reader trims it.
std::string Check(int i, const std::string& field, const std::string& row = "0") {
    return Block("CheckBox", i, {{"FieldName", " " + field + "\t"}, {"RowNumber", row}});
}
// Names and rows are parallel lists split by bars: the first name belongs to the first row number,
// and so on. The cases use the lists both with and without a closing bar.
std::string Grid(int i, const std::string& names, const std::string& rows) {
    return Block("GridBox", i, {{"CellFieldNames", names}, {"CellRowNums", rows}});
}

// Runs a form through a real file: one text per page is compiled, written, read back and turned
// into entries. The entries are plain strings, so they stay valid after the temporary folder is
// gone.
std::vector<std::string> Entries(const std::vector<std::string>& pages, const std::string& workflow = "Orders") {
    testsupport::TempFolder tmp;
    testdocs::DocumentPlan plan;
    plan.workflow = workflow;
    for (const std::string& p : pages)
        plan.pages.push_back(testdocs::PageText(p));
    const std::string path = tmp.str() + "/order.kwf";
    testdocs::Write(path, testdocs::Document(plan));
    std::vector<std::string> out;
    for (const console::MergeTarget& t : console::ReadMergeTargets(path).targets)
        out.push_back(console::TargetEntry(t));
    return out;
}

class MergeTargets : public ::testing::Test {
protected:
    // The keys are set before a test compiles or reads a form, since both go through the document
    // format.
    void SetUp() override { testdocs::UseSuiteKeys(); }
};

// Within a page, targets are grouped by kind and then by number, not by their place in the form.
// Counting stops at the first missing number, so TextBox_3 is not found when TextBox_2 is absent.
TEST_F(MergeTargets, KindsInFixedOrderPagesInTurnNumbersUpToTheFirstGap) {
    struct Case {
        const char* what;
        std::vector<std::string> pages;
        std::vector<std::string> entries;
    };
    // The grid "|Item|Qty|Item|" with rows "|1|1|2|" gives Item (1), Qty (1) and Item (2). As the
    // first target of a form, a grid also gives an entry for itself with an empty name and row. A
    // label has no row part at all, while a rich text keeps empty parentheses.
    const Case cases[] = {
        {"check box before text boxes, whatever the page order",
         {testdocs::TextBox(1, "Last", "Main", "") + testdocs::TextBox(2, "First", "Main", "") + Check(1, "Paid")},
         {"Page 1|CheckBox_1|Paid (0)", "Page 1|TextBox_1|Last (0)", "Page 1|TextBox_2|First (0)"}},
        {"numbers after a gap are not read",
         {testdocs::TextBox(1, "A", "Main", "") + testdocs::TextBox(3, "C", "Main", "")},
         {"Page 1|TextBox_1|A (0)"}},
        {"page 1 before page 2",
         {testdocs::TextBox(1, "A", "Main", ""), Check(1, "B", "2")},
         {"Page 1|TextBox_1|A (0)", "Page 2|CheckBox_1|B (2)"}},
        {"grid after another target: one entry per cell",
         {Check(1, "Paid") + Grid(1, "|Item|Qty|Item|", "|1|1|2|")},
         {"Page 1|CheckBox_1|Paid (0)", "Page 1|GridBox_1|Item (1)", "Page 1|GridBox_1|Qty (1)",
          "Page 1|GridBox_1|Item (2)"}},
        {"grid as the first target: the grid itself first",
         {Grid(1, "|Item|Qty", "|1|1")},
         {"Page 1|GridBox_1| ()", "Page 1|GridBox_1|Item (1)", "Page 1|GridBox_1|Qty (1)"}},
        {"label without a row, rich text with an empty one",
         {Block("LabelBox", 1, {{"Text", " Total | due "}}) + Block("RichTextBox", 1, {{"TextRTF", "{\\rtf1 x}"}})},
         {"Page 1|LabelBox_1|Total | due", "Page 1|RichTextBox_1|{\\rtf1 x} ()"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entries(c.pages), c.entries) << c.what;
}

// The name is read from inside the document; the file is called f.kwf, so Orders cannot come from
// its name.
TEST_F(MergeTargets, ConfigurationNameComesFromTheMarker) {
    testsupport::TempFolder tmp;
    testdocs::DocumentPlan plan;
    plan.workflow = "Orders";
    plan.pages = {testdocs::PageText(testdocs::TextBox(1, "A", "Main", ""))};
    testdocs::Write(tmp.str() + "/f.kwf", testdocs::Document(plan));
    EXPECT_EQ(console::ReadMergeTargets(tmp.str() + "/f.kwf").configName, std::optional<std::string>("Orders"));
}

// Forms that need a password give one message and stop. A file that cannot be read as a form
// offers another try, so OK leads to the same question again and Cancel ends it.
TEST_F(MergeTargets, FormsThatDoNotOpenListNothing) {
    testsupport::TempFolder tmp;
    const std::string page = testdocs::PageText(testdocs::TextBox(1, "A", "Main", ""));
    testdocs::DocumentPlan marked;
    marked.passwordMarker = true;
    marked.bodyPassword = "secret";
    marked.pages = {page};
    testdocs::DocumentPlan level2;
    level2.level = 2;
    level2.headerPassword = "x";
    level2.pages = {page};
    // An empty bytes text stands for a file that does not exist, and asked holds the expected
    // message texts in order.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<common::MsgAnswer> answers;
        std::vector<QString> asked;
    };
    const Case cases[] = {
        {"password mark", testdocs::Document(marked), {common::MsgAnswer::OK}, {"You need a password."}},
        {"protection level 2", testdocs::Document(level2), {common::MsgAnswer::OK}, {"You need a password."}},
        {"not a form, tried again then cancelled", std::string(300, 'x'),
         {common::MsgAnswer::OK, common::MsgAnswer::Cancel},
         {"You may either try again or cancel.", "You may either try again or cancel."}},
        {"missing file", "", {common::MsgAnswer::Cancel}, {"You may either try again or cancel."}},
    };
    for (const Case& c : cases) {
        const std::string path = tmp.str() + "/t.kwf";
        // The cases share one path, so the file of the case before must go first, or the
        // missing-file case would read the 300 bytes written just before it.
        QFile::remove(QString::fromStdString(path));
        if (!c.bytes.empty())
            testdocs::Write(path, c.bytes);
        common::DialogScript script;
        for (common::MsgAnswer a : c.answers)
            script.answer(a);
        EXPECT_TRUE(console::ReadMergeTargets(path).targets.empty()) << c.what;
        std::vector<QString> asked;
        for (const auto& r : script.asked())
            asked.push_back(r.text);
        // The whole list is compared, so a question too many or too few fails as surely as a wrong
        // text.
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

} // namespace
