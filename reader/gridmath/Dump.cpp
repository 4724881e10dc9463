/*
 * Copies the parsed expression table into a grid of cells, one row for each table entry below a
 * row of titles, and returns whether there was a parsed expression to show.
 */
#include "reader/gridmath/GridMath.h"

namespace reader::gridmath {

bool GridMath::DumpExpressionTable(DumpGrid& grid) const {
    static const char* const kTitles[] = {"Fun",    "ArgTop",    "A1 Idx",     "Arg1 Name", "Arg1 Value",
                                          "A2 Idx", "Arg2 Name", "Arg2 Value", "ArgOf",     "ArgIdx",
                                          "Value",  "PriLvl",    "PosInExpr",  "PriIdx",    "Cond"};
    // Entry 0 is left out. Without a parsed expression the count is 0, so the grid still gets its
    // title row.
    const size_t count = parsed_ ? table_.size() - 1 : 0;
    // Replaces whatever the grid held; column 0 keeps default cells, since titles and data start
    // at column 1.
    grid.assign(count + 1, std::vector<DumpCell>(16));
    for (size_t c = 1; c <= 15; ++c)
        grid[0][c] = std::string(kTitles[c - 1]);
    for (size_t i = 1; i <= count; ++i) {
        const Entry& e = table_[i];
        auto& row = grid[i];
        row[1] = e.OpName;
        row[2] = e.OperandCount;
        row[3] = e.Operands[1].VarNumber;
        row[4] = e.Operands[1].VarText;
        row[5] = e.Operands[1].Number;
        row[6] = e.Operands[2].VarNumber;
        row[7] = e.Operands[2].VarText;
        row[8] = e.Operands[2].Number;
        row[9] = e.ResultEntry;
        row[10] = e.ResultOperand;
        row[11] = e.Result;
        row[12] = e.Priority;
        row[13] = e.TextPos;
        row[14] = e.StepEntry;
        row[15] = e.GuardEntry;
    }
    return parsed_;
}

} // namespace reader::gridmath
