// The grid's calculations over a row's or a column's cells, and the number patterns they write in.
#include "tests/designer/grid/GridFixture.h"

#include "designer/grid/GridCalc.h"

#include "common/text/ValueRules.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using gridtest::Grid;

// Each value is formatted with its pattern and the text compared exactly; the second loop feeds
// patterns that must be refused instead of being read in part.
TEST(GridNumberPattern, DigitsPlacesAndThousandsRoundAsTheNumberReads) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // An empty pattern gives the number's plain text, and negative zero loses its sign there, as
    // does -0.004 once two places round it to 0.00. Halves round away from zero, so 2.5 gives 3
    // and -2.5 gives -3. Rounding comes before grouping: 999.995 becomes 1000.00 and only then
    // gains its comma. A # place is dropped when it has nothing to show, along with a point left
    // bare, so 3 in "0.##" is "3", yet zero in "#" still writes one digit.
    const Case cases[] = {
        {1234.5, "", "1234.5"},
        {0.1, "", "0.1"},
        {-0.0, "", "0"},
        {1e21, "", "1e+21"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {2.675, "0.00", "2.68"}, // the double lies below 2.675; the number as written rounds up
        {1.005, "0.00", "1.01"},
        {-0.004, "0.00", "0.00"},
        {0.0000015, "0.000000", "0.000002"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {999.995, "#,##0.00", "1,000.00"},
        {123, "#,##0", "123"},
        {-1234, "#,##0", "-1,234"},
        {1e20, "#,##0", "100,000,000,000,000,000,000"},
        {7, "000", "007"},
        {3, "0.##", "3"},
        {3.14159, "0.0#", "3.14"},
        {3.1, "0.0#", "3.1"},
        {0.5, "#.##", ".5"},
        {0, "#", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(designer::FormatCellNumber(c.value, c.pattern), c.text) << c.value << " in \"" << c.pattern << "\"";
    // Among these are a second point, a comma without digit places on both sides, a comma after
    // the point, a 0 following a # in the decimals, and signs or blanks around the digits.
    for (const char* bad : {"abc", "0.0.0", "0,", ",0", "#,,0", "0.#0", "0.0,0", ".", "0%", "$0", " 0"})
        EXPECT_THROW(designer::FormatCellNumber(1, bad), std::invalid_argument) << bad;
}

class GridCalc : public gridtest::GridPage {
protected:
    // The values run row by row, so column 1 holds 1, 10 and 1e308, and column 3 holds only "x"
    // between two empty cells. Both tests' expected results depend on these positions.
    designer::AXGridBox& Sample() {
        designer::GridBoxValues v = Grid(3, 4, 80, 30);
        v.CellValues = pagetest::GridList({"1", "2.5", "", " 4 ",            //
                                           "10", "-3", "x", "1e3",           //
                                           "1e308", "1e308", "", "inf"});
        return Add(v);
    }
    // A row (across) or a column's cells.
    struct Run {
        const char* operation;
        bool across;
        // The line is a row when across is set and a column otherwise; from and to are the cells'
        // positions along it, counted from 1, and from may be the larger.
        int line, from, to;
        const char* format;
    };
    static std::string Calc(const designer::AXGridBox& g, const Run& r) {
        return r.across ? g.CalcHorizontal(r.operation, r.line, r.from, r.to, r.format)
                        : g.CalcVertical(r.operation, r.line, r.from, r.to, r.format);
    }
    static std::string What(const Run& r) {
        return std::string(r.operation) + (r.across ? " row " : " column ") + std::to_string(r.line) + ", " +
               std::to_string(r.from) + " to " + std::to_string(r.to) + " in \"" + r.format + "\"";
    }
};

TEST_F(GridCalc, EachOperationOverARowOrAColumnSkipsTheEmptyCells) {
    designer::AXGridBox& g = Sample();
    // Saved before any calculation so that the comparison at the end catches a write to any cell
    // the saved text covers.
    const std::string before = g.SaveGrid();
    struct Case {
        Run run;
        const char* result;
    };
    // Row 1 adds 1, 2.5 and 4 to 7.5, the blanks around the 4 being ignored, and its average
    // divides by 3, not 4. Over a run of empty cells, count and sum both give zero.
    const Case cases[] = {
        {{"sum", true, 1, 1, 4, ""}, "7.5"},
        {{"SUM", true, 1, 4, 1, ""}, "7.5"}, // backwards, any case
        {{"Average", true, 1, 1, 4, "0.00"}, "2.50"}, // over the three filled cells
        {{"avg", false, 1, 1, 2, "0.0"}, "5.5"},
        {{"min", false, 2, 1, 2, ""}, "-3"},
        {{"Minimum", true, 1, 2, 4, ""}, "2.5"},
        {{"MAXIMUM", false, 4, 1, 2, "#,##0"}, "1,000"},
        {{"max", true, 3, 1, 2, ""}, "1e+308"},
        {{"count", true, 2, 1, 4, ""}, "4"}, // filled cells, whatever they hold
        {{"count", true, 1, 1, 4, "0.00"}, "3.00"},
        {{"count", false, 3, 1, 1, ""}, "0"},
        {{"sum", false, 3, 1, 1, "0.00"}, "0.00"}, // nothing to add
        {{"product", false, 2, 2, 1, ""}, "-7.5"},
        {{"Product", true, 1, 1, 2, "#,##0.00"}, "2.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calc(g, c.run), c.result) << What(c.run);
    EXPECT_EQ(g.SaveGrid(), before) << "no cell takes the result";
}

TEST_F(GridCalc, WhatGivesNoTrueNumberFailsWithItsReason) {
    designer::AXGridBox& g = Sample();
    // Sorts the exception types, so that a case fails when the right message arrives in the wrong
    // type.
    enum Kind { Argument, Range, Value, Other };
    struct Case {
        Run run;
        Kind kind;
        const char* says;
    };
    // Messages name a cell as row~column, so column 5 is reported as 1~5, even though that run
    // goes from 3 down to 1. Adding 1e308 twice passes the largest double, about 1.8e308, and must
    // fail rather than give infinity. Unlike sum, a product over empty cells has no result.
    const Case cases[] = {
        {{"median", true, 1, 1, 4, ""}, Argument, "\"median\""},
        {{"", true, 1, 1, 4, ""}, Argument, "\"\""},
        {{"sum", true, 1, 1, 4, "0.0.0"}, Argument, "\"0.0.0\""},
        {{"sum", true, 4, 1, 2, ""}, Range, "no cell 4~1"},
        {{"sum", true, 1, 0, 2, ""}, Range, "no cell 1~0"},
        {{"sum", false, 5, 3, 1, ""}, Range, "no cell 1~5"},
        {{"count", true, 1, 1, 30000, ""}, Range, "more cells than the grid holds"},
        {{"sum", true, 2, 1, 4, ""}, Value, "cell 2~3 holds \"x\""},
        {{"max", false, 4, 1, 3, ""}, Value, "cell 3~4 holds \"inf\""},
        {{"product", true, 3, 1, 2, ""}, Value, "Overflow"},
        {{"sum", true, 3, 1, 2, ""}, Value, "Overflow"},
        {{"average", false, 3, 1, 1, ""}, Value, "no cell of the range holds a number"},
        {{"min", false, 3, 1, 1, ""}, Value, "no cell of the range holds a number"},
        {{"product", false, 3, 1, 1, ""}, Value, "no cell of the range holds a number"},
    };
    for (const Case& c : cases) {
        try {
            const std::string result = Calc(g, c.run);
            // Reached only when the calculation returned although it should have thrown.
            ADD_FAILURE() << What(c.run) << " gave " << result;
        } catch (const std::exception& e) {
            // The first matching type wins.
            const Kind kind = dynamic_cast<const std::invalid_argument*>(&e) ? Argument
                              : dynamic_cast<const std::out_of_range*>(&e)   ? Range
                              : dynamic_cast<const common::ValueError*>(&e)  ? Value
                                                                             : Other;
            EXPECT_EQ(kind, c.kind) << What(c.run) << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << What(c.run) << ": " << e.what();
        }
    }
}

} // namespace
