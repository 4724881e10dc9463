// The highest row number of a table's fields, which numbers new and pasted fields and the shell's
// question, read from the surface's controls.
#include "tests/designer/elements/PagePopulate.h"

#include "designer/elements/OwnFields.h"

using namespace pagetest;

using RowNumbers = PageFixture;

TEST_F(RowNumbers, TheHighestRowOfATableCountsOnlyTheBoxesThatNameTheirOwnField) {
    pc().TextBoxes().Add(
        0, {.Width = 10, .Height = 10, .RowNumber = 4, .TableName = "ORDERS", .FieldName = "A"});
    pc().DropDownBoxes().Add(
        0, {.Width = 10, .Height = 10, .FieldName = "B", .RowNumber = 6, .TableName = "ORDERS"});
    pc().CheckBoxes().Add(
        0, {.Width = 10, .Height = 10, .FieldName = "C", .TableName = "orders", .RowNumber = 9});
    pc().TextBoxes().Add(0, {.Width = 10, .Height = 10, .RowNumber = 3, .TableName = "", .FieldName = "D"});
    pc().TextBoxes().Add(
        0, {.Width = 10, .Height = 10, .RowNumber = 5, .TableName = "ORDERS ", .FieldName = "E"});
    // Neither a signature box nor a grid's cells are numbered by row.
    pc().AudioSignBoxes().Add(
        0, {.Width = 10, .Height = 10, .FieldName = "S", .TableName = "ORDERS", .RowNumber = 20});
    designer::GridBoxValues grid = TwoByTwoGrid("ORDERS");
    grid.CellTableNames = "|ORDERS|ORDERS|ORDERS|ORDERS";
    grid.CellRowNums = "|30|30|31|31";
    pc().GridBoxes().Add(0, grid);
    // A control that shows no element counts as well; the hidden template of an array never does.
    designer::AXCheckBox& loose = *surface.chk().Load(7);
    loose.Values().TableName = "ITEMS";
    loose.SetRowNumber(2);
    surface.txt()(0).Values().TableName = "ITEMS";
    surface.txt()(0).SetRowNumber(40);

    struct Case {
        const char* table;
        int highest;
    };
    const Case cases[] = {
        {"ORDERS", 6},               // the largest of several kinds
        {"orders", 9},               // case counts
        {"ORDERS ", 5}, {"", 3},     // blanks count, and an empty name is a table name like any other
        {"ITEMS", 2},   {"NONE", 0}, // no field of the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("table \"") + c.table + "\"");
        EXPECT_EQ(designer::HighestRowNumber(surface, c.table), c.highest);
    }
}
