#pragma once
// The parsed form of an expression: one entry per operator, function and argument separator, in text order,
// each with its operands, its priority and, once planned, where its result goes and when it is computed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reader::gridmath {

inline constexpr int kMaxOperands = 20;
inline constexpr int kMaxEntries = 198; // entries a parse may make
inline constexpr int kMaxVariables = 100;
inline constexpr int kMaxOpenFunctions = 20;

// An operand of an entry, also a row of the variable table.
struct Operand {
    int32_t VarNumber = 0; // the referenced variable; 0 for a fixed value
    std::string VarText;
    double Number = 0;
    int32_t Factor = 0; // applied to the variable's value when it is loaded
    int16_t IsSet = 0;  // variable table only
};

struct Entry {
    std::string OpName;
    int32_t OpCode = 0;
    std::array<Operand, kMaxOperands + 1> Operands{}; // 1-based
    int32_t OperandCount = 0;
    int32_t ResultEntry = 0; // 0 for the entry evaluated last
    int32_t ResultOperand = 0;
    double Result = 0;
    int32_t ResultSign = 0;
    int32_t TextPos = 0;
    int32_t Priority = 0;
    int32_t StepEntry = 0;  // the entry evaluated at the step with this entry's number
    int32_t GuardEntry = 0; // 0: always computed

    // The operand that the text after this entry fills: the second, or the only one.
    int LastOperand() const { return OperandCount == 1 ? 1 : 2; }
};

// Row 0 stays blank and stands for "no entry".
using ExpressionTable = std::vector<Entry>;

// The evaluation plan, fixed once after a parse.
void SortByPriority(ExpressionTable& table);
void LinkResults(ExpressionTable& table);
int SetComparisonGuards(ExpressionTable& table);
void CollectListArguments(ExpressionTable& table);
void ClearResultOperands(ExpressionTable& table);

} // namespace reader::gridmath
