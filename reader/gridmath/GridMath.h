#pragma once
// The expression evaluator behind the reader's calculation commands: an expression text becomes a table of
// entries once, then a double. Failures never escape: StoreExpression answers false, Eval answers 0, and the
// failure record keeps the number, message and 1-based position of what went wrong.
#include "reader/gridmath/ErrorTexts.h"
#include "reader/gridmath/ExpressionTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace reader::gridmath {

// One cell of a table dump: nothing, a text, a whole number or a double.
using DumpCell = std::variant<std::monostate, std::string, int32_t, double>;
using DumpGrid = std::vector<std::vector<DumpCell>>;

class GridMath {
public:
    GridMath();

    // Trims the text, keeps it as Expression() and parses it; true when it parsed.
    bool StoreExpression(std::string_view text);
    // The value of the stored expression; 0 when nothing parsed or the evaluation failed.
    double Eval();

    const std::string& Expression() const { return expression_; }
    int32_t ErrorID() const { return errorId_; }
    const std::string& ErrorDescription() const { return errorDescription_; }
    int32_t ErrorPos() const { return errorPos_; }

    bool OpUnitConv() const { return opUnitConv_; }
    void SetOpUnitConv(bool on) { opUnitConv_ = on; }
    bool OpDMSConv() const { return opDMSConv_; }
    void SetOpDMSConv(bool on) { opDMSConv_ = on; }
    // "RAD", "DEG" or "GRAD" in any case; other texts are ignored.
    const std::string& AngleUnit() const;
    void SetAngleUnit(std::string_view unit);
    double AngleFactor() const { return angleFactor_; }

    // Number of entries of the stored expression's table.
    int TokenCount() const { return parsed_ ? static_cast<int>(table_.size()) - 1 : 0; }
    // Copies the parsed table into grid: titles in row 0, one row per entry. After a failed parse there is
    // no table to copy: grid gets the title row only and the answer is false.
    bool DumpExpressionTable(DumpGrid& grid) const;

private:
    struct OpenFunction {
        std::string FuncName;
        int32_t ArgTotal = 0;
        int32_t SeparatorsLeft = 0;
        int32_t FuncSign = 0;
        int32_t OpenPos = 0;
    };

    bool ParseExpression(const std::string& text);
    bool StoreOperand(std::string text, int operand, bool lastOperand);
    bool AddVariable(const std::string& name, bool lastOperand, int factor);
    void MakeEntry(std::string_view name, int operandCount, int priority, int position);

    // One step of the walk: the entry computed, its identifier and its number of operands, where its
    // operands lie among the working numbers (its operand k at operands + k), the working number whose
    // zero skips it (the guarding entry's result, or slot 0, which holds 1), and the working number its
    // result goes to (its own result for the entry evaluated last).
    struct Step {
        int32_t code = 0;
        int32_t count = 0;
        int32_t operands = 0;
        int32_t guardAt = 0;
        int32_t resultAt = 0;
        int32_t entry = 0;
        bool negate = false;
    };
    // A working number that a result fills, and the value parsing left there.
    struct Reset {
        int32_t at = 0;
        double number = 0;
    };

    void PlanEvaluation();
    // A step that the walk does not compute itself; false with the failure recorded.
    bool ComputeStep(const Step& s, const double* x, double& result);
    double ComputeEntry(const Entry& e, const double* x);
    double EvaluateListFunction(const Entry& e, const double* x);
    void ReportEvaluationFailure(const Entry& e, const double* x);

    bool Fail(int id, int position, std::initializer_list<Detail> details);
    void ClearError() {
        errorId_ = 0;
        errorDescription_.clear();
    }

    std::string expression_;
    bool parsed_ = false;
    ExpressionTable table_; // as parsing left it: an evaluation never writes into it
    // The plan of a parsed table and the operands' numbers, evaluated in place: an evaluation writes
    // only the numbers that results fill, and the results, and allocates nothing. The variables' values
    // are in their places from the plan on.
    std::vector<Step> steps_;
    std::vector<double> numbers_; // the operands, then from resultsAt_ the results by entry
    size_t resultsAt_ = 0;
    // Where a step reads a number or a result that only a later step fills, each evaluation starts
    // again from the numbers parsing left and from zero results; where every result flows to a later
    // step, as it does in most tables, each evaluation overwrites all it reads and starts from nothing.
    bool restart_ = false;
    std::vector<Reset> resets_;
    bool unchanging_ = false; // no rnd: every evaluation gives what the first gave
    bool known_ = false;      // knownValue_ holds that value
    double knownValue_ = 0;
    std::vector<Operand> variables_;          // row 0 blank
    std::vector<std::string> variableKeys_;   // lower-cased names, by variable number
    std::vector<OpenFunction> openFunctions_; // row 0 blank: no function open
    int32_t errorId_ = 0;
    std::string errorDescription_;
    int32_t errorPos_ = 0;
    double angleFactor_ = 1.0;
    int angleUnit_ = 0; // of RAD, DEG and GRAD
    bool opUnitConv_ = true;
    bool opDMSConv_ = true;
};

} // namespace reader::gridmath
