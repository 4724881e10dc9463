// Continuation pages inserted by push buttons on a compiled form with add pages: where the copy goes,
// its rows following those of the other pages table by table, the references in its command lists,
// the form that returns to its start page, and keys and navigations that are refused.
#include "tests/reader/fillin/CommandFixture.h"

#include "reader/fillin/ContinuationRows.h"
#include "reader/fillin/FieldReferences.h"

using namespace fixture;

namespace {

std::string Item(int n, const std::string& field, int row, const std::string& table = "Items",
                 const std::string& repeating = "-1") {
    return With(TextBox(n, field, "L", 20, 40, 40 + 30 * n, n),
                {{"TableName", table}, {"IsRepeatingField", repeating}, {"RowNumber", std::to_string(row)}});
}

// The add page: Qty rows 1 and 2 of Items, Code row 1 of Parts, and a button whose list names them,
// a parent field of another page and, when `again` names a key, adds another copy.
std::string AddPage(const std::string& again) {
    return PageText(Item(1, "Qty", 1) + Item(2, "Qty", 2) + Item(3, "Code", 1, "Parts") +
                        Button(1, "Sum", "InsertText:Note(0)^[Qty(1)][Qty(2)][Code(1)][Name(0)]") +
                        (again.empty() ? "" : Button(2, "Add", again, 440)),
                    700, 600);
}

// "Page n^size" with the size of the page text that holds the key itself.
std::string KeyedAddPage(int number, std::string& key) {
    std::size_t size = 0;
    std::string text;
    for (int round = 0; round < 4; ++round) {
        key = "InsertContinuationPage:Page " + std::to_string(number) + "^" + std::to_string(size);
        text = AddPage(key);
        size = text.size();
    }
    return text;
}

class ContinuationTest : public CommandTest {
protected:
    // Pages 1 to `ordinary` (page 1 with Qty rows 1 and 2 and the parent field Name, the others one
    // Note field each named by its design number), then the add page. `startPage` holds the button.
    void OpenForm(int ordinary, int startPage, const std::string& list) {
        std::vector<std::string> pages;
        for (int p = 1; p <= ordinary; ++p) {
            std::string controls = p == 1 ? Item(1, "Qty", 1, "Items", pageOneFlag) +
                                                Item(2, "Qty", 2, "Items", pageOneFlag) +
                                                TextBox(3, "Name", "L", 20, 300, 40, 3)
                                          : TextBox(1, "Note" + std::to_string(p), "L", 20, 40, 40, 1);
            if (p == startPage)
                controls += Button(1, "Run", list);
            pages.push_back(PageText(controls, 700, 600));
        }
        pages.push_back(KeyedAddPage(ordinary + 1, addKey));
        ASSERT_TRUE(doc->DocumentSetUp(CompileForm(pages, "Intake", 1, {}, {ordinary + 1})));
        events = std::make_unique<reader::SurfaceEvents>(*surface, shell);
        surface->show();
        shell.window.show();
        shell.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window));
        if (startPage != 1)
            doc->GoToPage(startPage);
    }
    // The first field name of each stored page, the shown page read from its controls.
    std::vector<QString> PageNames() {
        std::vector<QString> names;
        for (int p = 1; p <= doc->Pages().Count(); ++p) {
            doc->GoToPage(p);
            names.push_back(surface->txt(1).FieldName());
        }
        return names;
    }
    std::vector<int> Rows() {
        std::vector<int> rows;
        for (int i = 1; i <= surface->txt.UBound(); ++i)
            if (surface->txt.Find(i))
                rows.push_back(surface->txt(i).RowNumber());
        return rows;
    }
    QString SumList() {
        for (auto& e : page().PageControls().PushButtons())
            if (e->vbControl->text() == "Sum")
                return QString::fromStdString(e->values.Formula);
        return {};
    }
    bool HasButton(const QString& caption) {
        for (auto& e : page().PageControls().PushButtons())
            if (e->vbControl->text() == caption)
                return true;
        return false;
    }
    std::string addKey;
    std::string pageOneFlag = "-1"; // the repeating flag of page 1's Items rows
};

TEST_F(ContinuationTest, ACopyAfterTheLastPageTakesTheNextRowsOfEachTable) {
    OpenForm(1, 1, "");
    page().PageControls().PushButtons().Item(1)->values.Formula = addKey;
    QTest::mouseClick(surface->cmd[1], Qt::LeftButton);
    ASSERT_EQ(doc->Pages().Count(), 2);
    EXPECT_EQ(doc->CurrentPageNumber(), 2);
    EXPECT_TRUE(surface->isVisible());
    EXPECT_EQ(Rows(), (std::vector<int>{3, 4, 1})); // Items after rows 1 and 2; Parts starts at 1
    // each reference follows the table of its field, once; other pages' parent fields keep (0)
    EXPECT_EQ(SumList(), "InsertText:Note(0)^[Qty(3)][Qty(4)][Code(1)][Name(0)]");
    EXPECT_TRUE(page().IsDirty());
    EXPECT_TRUE(doc->IsDirty());

    // the copy's own button adds the next copy, and only that button leaves its page
    for (auto& e : page().PageControls().PushButtons())
        if (e->vbControl->text() == "Add")
            QTest::mouseClick(e->vbControl, Qt::LeftButton);
    ASSERT_EQ(doc->Pages().Count(), 3);
    EXPECT_EQ(doc->CurrentPageNumber(), 3);
    EXPECT_EQ(Rows(), (std::vector<int>{5, 6, 2}));
    doc->GoToPage(2);
    EXPECT_FALSE(HasButton("Add"));
    EXPECT_TRUE(HasButton("Sum"));
    EXPECT_EQ(Rows(), (std::vector<int>{3, 4, 1}));
    doc->GoToPage(1);
    EXPECT_FALSE(HasButton("Run"));
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 0}));
}

TEST_F(ContinuationTest, ACopyFromPageTwoOfFiveMovesTheLaterPagesBack) {
    for (const bool noNav : {false, true}) {
        SCOPED_TRACE(noNav ? "NoNav" : "shown");
        TearDown();
        SetUp();
        OpenForm(5, 2, "");
        std::string key = addKey;
        if (noNav)
            key.replace(0, std::string("InsertContinuationPage").size(), "InsertContinuationPageNoNav");
        page().PageControls().PushButtons().Item(1)->values.Formula = key;
        QTest::mouseClick(surface->cmd[1], Qt::LeftButton);
        ASSERT_EQ(doc->Pages().Count(), 6);
        EXPECT_EQ(doc->CurrentPageNumber(), noNav ? 2 : 3);
        EXPECT_TRUE(surface->isVisible());
        EXPECT_EQ(shell.pageLabel.toStdString(), noNav ? "2 of 6" : "3 of 6");
        EXPECT_TRUE(page().IsDirty());
        EXPECT_TRUE(doc->IsDirty());
        EXPECT_EQ(PageNames(), (std::vector<QString>{"Qty", "Note2", "Qty", "Note3", "Note4", "Note5"}));
        doc->GoToPage(3);
        EXPECT_EQ(Rows(), (std::vector<int>{3, 4, 1}));
        EXPECT_EQ(SumList(), "InsertText:Note(0)^[Qty(3)][Qty(4)][Code(1)][Name(0)]");
    }
}

// The wizards write a repeating flag as 1, other pages carry -1: both count as repeating.
TEST_F(ContinuationTest, TheRowsOfAStoredPageCountWhetherItsRepeatingFlagIsOneOrMinusOne) {
    for (const char* flag : {"1", "-1"}) {
        SCOPED_TRACE(flag);
        TearDown();
        SetUp();
        pageOneFlag = flag;
        OpenForm(2, 2, "");
        page().PageControls().PushButtons().Item(1)->values.Formula = addKey;
        QTest::mouseClick(surface->cmd[1], Qt::LeftButton);
        ASSERT_EQ(doc->Pages().Count(), 3);
        ASSERT_EQ(doc->CurrentPageNumber(), 3);
        EXPECT_EQ(Rows(), (std::vector<int>{3, 4, 1}));
        EXPECT_EQ(SumList().toStdString(), "InsertText:Note(0)^[Qty(3)][Qty(4)][Code(1)][Name(0)]");
    }
}

TEST_F(ContinuationTest, AKeyTheFormCannotServeLeavesTheStoreAsItWas) {
    OpenForm(1, 1, "");
    const std::string size = addKey.substr(addKey.find('^') + 1);
    const std::vector<std::string> keys = {
        "InsertContinuationPage:Page 9^" + size, "InsertContinuationPage:Page 2",
        "InsertContinuationPage:Page 2^abc",     "InsertContinuationPage:page 2^" + size,
        "InsertContinuationPage: Page 2^" + size,
    };
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        page().PageControls().PushButtons().Item(1)->values.Formula = key;
        QTest::mouseClick(surface->cmd[1], Qt::LeftButton);
        EXPECT_EQ(doc->Pages().Count(), 1);
        EXPECT_EQ(doc->CurrentPageNumber(), 1);
        EXPECT_TRUE(HasButton("Run"));
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Macro Switch Procedure");
    }
    // a bare number finds the add page as well
    page().PageControls().PushButtons().Item(1)->values.Formula = "InsertContinuationPage:2^" + size;
    QTest::mouseClick(surface->cmd[1], Qt::LeftButton);
    EXPECT_EQ(doc->Pages().Count(), 2);
}

// Each kind of field on a copy holds its new row wherever the row is read: the lookups by name and
// row find it there and no longer under its old row, and the page text the copy is saved as holds it.
TEST_F(ContinuationTest, EveryFieldKindOfACopyIsFoundAndSavedUnderItsNewRow) {
    const Tags items{{"TableName", "Items"}, {"IsRepeatingField", "-1"}, {"RowNumber", "1"}};
    const std::string add =
        PageText(Item(1, "Qty", 1) + With(DropDown(1, "Red|Blue"), Join(items, {{"FieldName", "Colour"}})) +
                     With(CheckBox(1, "Paid", "", 300), items),
                 700, 600);
    const std::string first = PageText(Item(1, "Qty", 1) + Item(2, "Qty", 2) + Button(1, "Run", ""), 700,
                                                                                      600);
    ASSERT_TRUE(doc->DocumentSetUp(CompileForm({first, add}, "Intake", 1, {}, {2})));
    events = std::make_unique<reader::SurfaceEvents>(*surface, shell);
    surface->show();
    shell.window.show();
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window));
    page().PageControls().PushButtons().Item(1)->values.Formula =
        "InsertContinuationPage:Page 2^" + std::to_string(add.size());
    QTest::mouseClick(surface->cmd[1], Qt::LeftButton);
    ASSERT_EQ(doc->Pages().Count(), 2);
    ASSERT_EQ(doc->CurrentPageNumber(), 2);

    surface->txt(1).SetText("7");
    surface->cbo(1).SetText("Red");
    surface->chk(1).SetValue(-1);
    const std::string saved = page().BuildPageText();
    struct Case {
        const char* name;
        QWidget* control;
        QString value;
    };
    const Case cases[] = {
        {"Qty", &surface->txt(1), "7"},
        {"Colour", &surface->cbo(1), "Red"},
        {"Paid", &surface->chk(1), "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString now = QString(c.name) + "(3)", before = QString(c.name) + "(1)";
        EXPECT_EQ(reader::GetControlObject(page(), now), c.control);
        EXPECT_EQ(reader::GetControlObject(page(), before), nullptr);
        EXPECT_EQ(reader::GetCurrentPageFieldValue(page(), now), c.value);
        EXPECT_EQ(reader::GetStoredPageFieldValue(saved, now), c.value);
        EXPECT_EQ(reader::GetStoredPageFieldValue(saved, before), "");
    }
}

class RefusingHost : public RecordingCommandHost {
public:
    void NavigateToPage(int) override {}
};

TEST_F(ContinuationTest, ARefusedNavigationRenumbersNothingAndLeavesThePageShown) {
    RefusingHost refusing;
    refusing.document = doc.get();
    commands = std::make_unique<reader::CommandInterpreter>(refusing, state);
    OpenForm(2, 1, "");
    std::string key = addKey;
    key.replace(0, std::string("InsertContinuationPage").size(), "InsertContinuationPageNoNav");
    page().PageControls().PushButtons().Item(1)->values.Formula = key;
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    QTest::mouseClick(surface->cmd[1], Qt::LeftButton);
    EXPECT_EQ(doc->Pages().Count(), 2);
    EXPECT_EQ(doc->CurrentPageNumber(), 1);
    EXPECT_TRUE(surface->isVisible());
    EXPECT_EQ(Rows(), (std::vector<int>{1, 2, 0}));
    ASSERT_EQ(script.asked().size(), 1u);
    doc->GoToPage(2);
    EXPECT_EQ(surface->txt(1).FieldName(), "Note2");
}

TEST(ContinuationReferences, EachReferenceIsMappedOnceByItsFieldsTable) {
    const QMap<QString, QString> tables{{"QTY", "Items"}, {"CODE", "Parts"}, {"TOTAL", "Person"}};
    const QMap<QString, QMap<int, int>> rows{{"Items", {{1, 2}, {2, 3}, {3, 4}}}, {"Parts", {{1, 7}}}};
    struct Case {
        QString formula, renumbered;
    };
    const Case cases[] = {
        // rows that become other old rows move once
        {"[Qty(1)]+[Qty(2)]+[Qty(3)]", "[Qty(2)]+[Qty(3)]+[Qty(4)]"},
        {"[qty(1)]*[Code(1)]", "[qty(2)]*[Code(7)]"},
        {"[Total(0)]=[Other(1)]+[Qty(9)]", "[Total(0)]=[Other(1)]+[Qty(9)]"},
        {"ShowMessageBox:(1) and Qty (1)", "ShowMessageBox:(1) and Qty (1)"},
        {"max([Qty(1)],[Code(1)])", "max([Qty(2)],[Code(7)])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reader::RenumberReferences(c.formula, tables, rows), c.renumbered) << c.formula.toStdString();
}

} // namespace
