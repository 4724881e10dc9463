// The field validation dialog on a real workflow database: the catalogue and the field rows it lists,
// the ticks it stores (one row, or a whole repeating column on Yes), and the columns it refuses.
#include "Mapping.h"
#include "tests/console/core/ConsoleFixture.h"

#include "console/webfrontend/Validation.h"
#include "console/webfrontend/frmAttributes.h"

#include <QListWidget>
#include <QTest>

using namespace consoletest;
using namespace webfronttest;
namespace wf = console::webfront;

namespace {

class Attributes : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_EQ(StartWithDatabase(), 0);
        AddConfiguration("Orders", "Lite", "SQLite");
        // A single Amount and Qty, and a repeating Qty of twelve rows.
        MapTable("Orders", {{"Amount", "I"}, {"Qty", "I"}}, 0, true);
        MapTable("Items", {{"Qty", "I"}}, 12, false);
    }

    static QStringList Texts(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QListWidgetItem* Item(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    static void Choose(wf::frmAttributes& dlg, const QString& validation) {
        QListWidgetItem* item = Item(dlg.LstMain, validation);
        ASSERT_TRUE(item) << validation.toStdString();
        dlg.LstMain->setCurrentItem(item);
        dlg.LstMain_Click();
    }
    // Sets the tick of a field item and releases the mouse over the list, as a click on its box does.
    static void Tick(wf::frmAttributes& dlg, const QString& text, bool on) {
        QListWidgetItem* item = Item(dlg.LstFields, text);
        ASSERT_TRUE(item) << text.toStdString();
        dlg.LstFields->setCurrentItem(item);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        QTest::mouseRelease(dlg.LstFields->viewport(), Qt::LeftButton, {},
                            dlg.LstFields->visualItemRect(item).center());
    }
    // "table.row" of every row whose column is true, in ID order.
    static QStringList Ticked(const char* column) {
        QStringList out;
        QSqlQuery q = console::RunWorkflow(QString("SELECT FormTableName, FormFieldName, FormRow FROM FormDatabaseMatch "
                                                   "WHERE %1 <> 0 ORDER BY ID").arg(column));
        while (q.next())
            out << q.value(0).toString() + "." + q.value(1).toString() + "." + q.value(2).toString();
        return out;
    }
};

} // namespace

TEST(FieldItemText, RowNumbersAndTheRowsTheListCannotShow) {
    const struct {
        const char* field;
        int row;
        const char* text;
    } cases[] = {
        {"Amount", 0, "amount [0]"}, {"Qty", 1, "qty [01]"},   {"Qty", 7, "qty [07]"},  {"Qty", 12, "qty [12]"},
        {"Qty", 99, "qty [99]"},     {"Qty", 150, "qty [150]"}, {"Qty", 999, "qty [999]"}, {"Qty", 1000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wf::FieldItemText(c.field, c.row), QString(c.text)) << c.field << " " << c.row;
}

TEST_F(Attributes, CatalogueAndTheFieldsOfTheChosenValidation) {
    Map("Items", "Qty", "I", 4, 1000, false); // beyond what the list shows
    console::RunWorkflow("UPDATE FormDatabaseMatch SET JS_Date = -1 WHERE FormFieldName = 'Amount'");
    wf::frmAttributes dlg;
    EXPECT_EQ(Texts(dlg.LstMain), QStringList({"Required", "Numeric", "Date", "Email"}));
    EXPECT_EQ(dlg.LstFields->count(), 0);
    EXPECT_EQ(dlg.GetFieldName(2), "JS_Numeric");
    EXPECT_EQ(dlg.GetFieldName(99), "-1");

    Choose(dlg, "Date");
    EXPECT_EQ(dlg.lblExplanation->text(), "\nDate A date");
    // By text: no system field, no row 1000, and "]" after the digits.
    const QStringList items = Texts(dlg.LstFields);
    EXPECT_EQ(items, QStringList({"amount [0]", "qty [01]", "qty [02]", "qty [03]", "qty [04]", "qty [05]", "qty [06]",
                                  "qty [07]", "qty [08]", "qty [09]", "qty [0]", "qty [10]", "qty [11]", "qty [12]"}));
    EXPECT_EQ(Item(dlg.LstFields, "amount [0]")->checkState(), Qt::Checked);

    // Another validation clears the list and shows its own ticks.
    Choose(dlg, "Numeric");
    EXPECT_EQ(Texts(dlg.LstFields), items);
    EXPECT_EQ(Item(dlg.LstFields, "amount [0]")->checkState(), Qt::Unchecked);
}

TEST_F(Attributes, ATickOfALaterRowStoresThatRowOnly) {
    wf::frmAttributes dlg;
    Choose(dlg, "Numeric");
    Tick(dlg, "qty [03]", true);
    EXPECT_EQ(Ticked("JS_Numeric"), QStringList({"Items.Qty.3"}));
    Tick(dlg, "qty [03]", false);
    EXPECT_TRUE(Ticked("JS_Numeric").isEmpty());
    // A tick changed without the mouse is not stored until the next release over the list.
    Item(dlg.LstFields, "amount [0]")->setCheckState(Qt::Checked);
    EXPECT_TRUE(Ticked("JS_Numeric").isEmpty());
}

TEST_F(Attributes, TheFirstRowOfARepeatingFieldAsksAboutTheWholeColumn) {
    const QStringList everyQty = {"Orders.Qty.0", "Items.Qty.1", "Items.Qty.2", "Items.Qty.3", "Items.Qty.4",
                                  "Items.Qty.5", "Items.Qty.6", "Items.Qty.7", "Items.Qty.8", "Items.Qty.9",
                                  "Items.Qty.10", "Items.Qty.11", "Items.Qty.12"};
    QStringList allButRowOne = everyQty;
    allButRowOne.removeAll("Items.Qty.1");
    const struct {
        bool on;
        common::MsgAnswer answer;
        const char* question;
        QStringList stored;
    } cases[] = {
        {true, common::MsgAnswer::Yes, "Select Entire Column for qty?", everyQty},
        {true, common::MsgAnswer::No, "Select Entire Column for qty?", {"Items.Qty.1"}},
        {false, common::MsgAnswer::Yes, "Deselect Entire Column for qty?", {}},
        {false, common::MsgAnswer::No, "Deselect Entire Column for qty?", allButRowOne},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question + std::string(c.answer == common::MsgAnswer::Yes ? " Yes" : " No"));
        console::RunWorkflow("UPDATE FormDatabaseMatch SET JS_Email = ? WHERE FormFieldName = 'Qty'", {c.on ? 0 : -1});
        wf::frmAttributes dlg;
        Choose(dlg, "Email");
        common::DialogScript script;
        script.answer(c.answer);
        Tick(dlg, "qty [01]", c.on);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, c.question);
        EXPECT_EQ(script.asked()[0].title, "This is a repeating field.");
        EXPECT_EQ(script.asked()[0].buttons, common::MsgButtons::YesNo);
        EXPECT_EQ(script.asked()[0].icon, common::MsgIcon::Question);
        EXPECT_EQ(Ticked("JS_Email"), c.stored);
        // On Yes every qty item follows; on No the others keep what they showed.
        const Qt::CheckState others =
            c.answer == common::MsgAnswer::Yes ? (c.on ? Qt::Checked : Qt::Unchecked) : (c.on ? Qt::Unchecked : Qt::Checked);
        EXPECT_EQ(Item(dlg.LstFields, "qty [07]")->checkState(), others);
        EXPECT_EQ(Item(dlg.LstFields, "qty [0]")->checkState(), others);
        EXPECT_EQ(Item(dlg.LstFields, "amount [0]")->checkState(), Qt::Unchecked);
    }
}

TEST_F(Attributes, AColumnThatIsNoValidationColumnIsRefusedAndNothingStored) {
    // A missing column, a mapping column, and a name that would change the statement.
    const char* columns[] = {"JS_Missing", "IsMatched", "JS_Email = 1, FormFieldName"};
    for (const char* column : columns) {
        SCOPED_TRACE(column);
        console::RunWorkflow("DELETE FROM JavaScript WHERE JS_Order_Number = 9");
        console::RunWorkflow("INSERT INTO JavaScript VALUES (9, 'Odd', 'Never', ?, 'Submit', 'checkOdd')",
                             {QString(column)});
        console::RunWorkflow("UPDATE FormDatabaseMatch SET IsMatched = -1 WHERE FormFieldName = 'Amount'");
        wf::frmAttributes dlg;
        Choose(dlg, "Odd");
        EXPECT_EQ(Item(dlg.LstFields, "amount [0]")->checkState(), Qt::Unchecked);
        common::DialogScript script;
        script.answer(common::MsgAnswer::OK);
        Tick(dlg, "qty [05]", true);
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Error in LstFields_MouseUp");
        EXPECT_EQ(Ticked("IsMatched"), QStringList({"Orders.Amount.0"}));
        EXPECT_TRUE(Ticked("JS_Email").isEmpty());
        QSqlQuery names = console::RunWorkflow("SELECT count(*) FROM FormDatabaseMatch WHERE FormFieldName = 'Qty'");
        ASSERT_TRUE(names.next());
        EXPECT_EQ(names.value(0).toInt(), 13);
    }
}

TEST_F(Attributes, ACatalogueRowWithoutANameEndsTheList) {
    console::RunWorkflow("UPDATE JavaScript SET JS_List_Name = NULL WHERE JS_Order_Number = 3");
    common::DialogScript script;
    script.answer(common::MsgAnswer::OK);
    wf::frmAttributes dlg;
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "Error in Form_Load");
    EXPECT_EQ(Texts(dlg.LstMain), QStringList({"Required", "Numeric"}));
}

TEST_F(Attributes, TicksBecomeTheCallsOfTheGeneratedPages) {
    // The first validation column follows the mapping columns at once.
    wf::frmAttributes dlg;
    Choose(dlg, "Required");
    Tick(dlg, "amount [0]", true);
    Choose(dlg, "Numeric");
    Tick(dlg, "amount [0]", true);
    const std::string list = "Orders_xqx_Amount_xqx_0|Orders_xqx_Qty_xqx_0|";
    EXPECT_EQ(wf::SubmitCalls(list), "i = i + checkRequired(parent.DataEntry.document.Main.Orders_xqx_Amount_xqx_0);\r\n");
    EXPECT_EQ(wf::LostFocusCases(list),
              "if (FormControl.name == \"Orders_xqx_Amount_xqx_0\") checkNumeric(FormControl);\r\n");
    EXPECT_EQ(wf::GetOnLostFocusReference("Orders", "Amount", 0), " onBlur=\"FixOnTheFly(this);\" ");
    EXPECT_EQ(wf::GetOnLostFocusReference("Orders", "Qty", 0), "");
}

// A run reads the ticks once for every field of its pages: each field's answer comes from its own form
// row, and from the first of two rows that name the same field and row.
TEST_F(Attributes, OneReadOfTheTicksAnswersEachFieldByItsFormRow) {
    console::RunWorkflow("UPDATE FormDatabaseMatch SET JS_Numeric = -1 WHERE DB_Table = 'Items' AND FormRow = 3");
    Map("Items", "Qty", "I", 4, 3, false); // a later row for the same field and row, ticked otherwise
    console::RunWorkflow("UPDATE FormDatabaseMatch SET JS_Required = -1 WHERE ID = (SELECT max(ID) FROM FormDatabaseMatch)");
    const wf::ValidationLookup lookup;
    const struct {
        const char* table;
        const char* field;
        long row;
        const char* attribute;
    } cases[] = {{"Items", "Qty", 3, " onBlur=\"FixOnTheFly(this);\" "},
                 {"Items", "Qty", 4, ""},
                 {"Items", "qty", 3, ""},
                 {"Orders", "Qty", 3, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(lookup.OnLostFocusReference(c.table, c.field, c.row), c.attribute) << c.field << " " << c.row;
        EXPECT_EQ(wf::GetOnLostFocusReference(c.table, c.field, static_cast<int>(c.row)), c.attribute);
    }
    const std::string list = "Items_xqx_Qty_xqx_3|Items_xqx_Qty_xqx_4|";
    EXPECT_EQ(lookup.SubmitCalls(list), "");
    EXPECT_EQ(lookup.LostFocusCases(list), "if (FormControl.name == \"Items_xqx_Qty_xqx_3\") checkNumeric(FormControl);\r\n");
}
