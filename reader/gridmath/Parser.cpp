// One left-to-right pass over the expression text that writes the expression table directly. The text
// between two operators stays pending until the next operator, bracket or the end decides what it belongs to.
#include "reader/gridmath/GridMath.h"

#include "reader/gridmath/Names.h"
#include "reader/gridmath/Scanning.h"

#include "common/text/Text.h"

namespace reader::gridmath {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigitChar(char c) {
    return c >= '0' && c <= '9';
}

// The last non-blank character before the 1-based position; 0 when there is none.
char PreviousChar(int pos, std::string_view text) {
    for (int i = pos - 1; i >= 1; --i)
        if (text[static_cast<size_t>(i - 1)] != ' ')
            return text[static_cast<size_t>(i - 1)];
    return '\0';
}

// Tells the sign in "2E-3" from a subtraction: the text before the E must itself be a number, so
// in "xE-3" the minus is an operator.
bool IsExponentStart(std::string_view pending) {
    return pending.size() >= 2 && (pending.back() == 'E' || pending.back() == 'e') &&
           IsPlainNumber(pending.substr(0, pending.size() - 1));
}

} // namespace

// Appends an entry, so the table keeps the order of the text. It must run before StoreOperand,
// which writes to the last entry. Priorities are 10 times the bracket depth plus a rank: 1 for
// comparisons, 2 for + and -, 3 for *, / and \, 4 for ^, 9 for ! and %. A function has rank 0 at
// its inner depth, below the operators of its arguments and above those outside its bracket.
void GridMath::MakeEntry(std::string_view name, int operandCount, int priority, int position) {
    Entry& e = table_.emplace_back();
    e.OpName = std::string(name);
    e.OpCode = FunctionCode(name);
    e.OperandCount = operandCount;
    e.TextPos = position;
    e.Priority = priority;
}

// In "2+3*x" the plus makes entry 1 with first operand 2 and the star entry 2 with first operand
// 3. At the end entry 1 gets a copy of the 3 as its last operand, and x goes into entry 2. Index 0
// of the table, the variables and the open functions is a placeholder, so real numbering starts at
// 1.
bool GridMath::ParseExpression(const std::string& text) {
    table_.clear();
    table_.reserve(16);
    table_.emplace_back();
    variables_.assign(1, Operand{});
    variableKeys_.assign(1, std::string());
    openFunctions_.assign(1, OpenFunction{});
    ClearError();
    errorPos_ = 0;
    // An opening bar looks the same as a closing one, and an odd number of them cannot pair up.
    if (CountBars(text) % 2 != 0)
        return Fail(4, 1, {});

    int depth = 0;
    std::string pending;
    std::string comparison;
    // Set after a closing bracket, closing bar or "!" and kept across blanks until an operator
    // follows.
    bool justClosed = false;
    bool operatorMade = false;
    const int length = static_cast<int>(text.size());
    auto entryCount = [&] { return static_cast<int>(table_.size()) - 1; };
    auto handOver = [&] {
        if (!StoreOperand(pending, 1, false))
            return false;
        pending.clear();
        return true;
    };
    // Here the text stays pending, because the next entry needs it as its first operand too. In
    // "3!+2" both "!" and "+" store the 3, and the factorial later takes the place of the one in
    // "+".
    auto handOverCopy = [&] { return StoreOperand(pending, 1, false); };

    for (int pos = 1; pos <= length; ++pos) {
        errorPos_ = pos;
        const char c = text[static_cast<size_t>(pos - 1)];
        bool readAgain = false;
        switch (c) {
        case ' ':
            break;
        case '(':
        case '[':
        case '{':
            ++depth;
            if (!pending.empty()) {
                if (IsInList(pending, kOneArgumentFunctions)) {
                    MakeEntry(pending, 1, 10 * depth, pos);
                    table_.back().ResultSign = 1;
                    pending.clear();
                    break;
                }
                int total = 0;
                if (IsInList(pending, kTwoArgumentFunctions))
                    total = 2;
                else if (IsInList(pending, kThreeArgumentFunctions))
                    total = 3;
                else if (IsInList(pending, kFourArgumentFunctions))
                    total = 4;
                else if (IsInList(pending, kListFunctions)) {
                    total = CountArguments(std::string_view(text).substr(static_cast<size_t>(pos - 1)));
                    if (total > kMaxOperands)
                        return Fail(9, pos, {pos});
                }
                if (total > 0) {
                    if (static_cast<int>(openFunctions_.size()) - 1 >= kMaxOpenFunctions)
                        return Fail(9, pos, {pos});
                    // No entry is made yet: each separator makes one, so a function of n arguments
                    // takes up n - 1 entries.
                    openFunctions_.push_back({pending, total, total - 1, 1, pos});
                    pending.clear();
                } else if (IsPlainNumber(pending)) {
                    return Fail(5, pos, {pos});
                } else {
                    const int first = pos - static_cast<int>(pending.size());
                    return Fail(6, first, {pending, first});
                }
            }
            break;
        case ')':
        case ']':
        case '}':
            --depth;
            // The pending text is kept: in "(a+b)*c" the star stores b as its first operand, which
            // the result of the plus replaces later.
            justClosed = true;
            if (depth < 0)
                return Fail(9, pos, {pos});
            break;
        case '+':
        case '-':
            if (IsExponentStart(pending)) {
                pending += c;
                break;
            }
            if (pending.empty()) {
                // A sign stands before an operand only at the start or after an opening bracket, bar or
                // separator; it then reads as 0 minus (or plus) the operand.
                const char prev = PreviousChar(pos, text);
                if (prev != '\0' && prev != '(' && prev != '[' && prev != '{' && prev != '|' && prev != ',')
                    return Fail(8, pos, {});
                // With 0 as the left operand "-3^2" is 0 - 3^2 = -9, since ^ has the higher
                // priority.
                pending = "0";
            }
            MakeEntry(std::string_view(&c, 1), 2, 10 * depth + 2, pos);
            operatorMade = true;
            if (!handOver())
                return false;
            break;
        case '*':
        case '/':
        case '\\':
            MakeEntry(std::string_view(&c, 1), 2, 10 * depth + 3, pos);
            operatorMade = true;
            if (!handOver())
                return false;
            break;
        case '^':
            // Equal priorities run in text order, so "2^3^2" is (2^3)^2 = 64.
            MakeEntry("^", 2, 10 * depth + 4, pos);
            operatorMade = true;
            if (!handOver())
                return false;
            break;
        case '!':
            MakeEntry("!", 1, 10 * depth + 9, pos);
            if (!handOverCopy())
                return false;
            justClosed = true;
            break;
        case '%':
            // Not a closing character: digits after it still belong to the pending operand.
            MakeEntry("%", 1, 10 * depth + 9, pos);
            operatorMade = true;
            if (!handOverCopy())
                return false;
            break;
        case ',': {
            // Only the placeholder is left, so this separator belongs to no function.
            if (openFunctions_.size() == 1)
                return Fail(9, pos, {pos});
            OpenFunction& f = openFunctions_.back();
            MakeEntry(f.FuncName, f.ArgTotal, 10 * depth, f.OpenPos);
            table_.back().ResultSign = f.FuncSign;
            if (f.FuncSign < 0)
                f.FuncSign = 1;
            operatorMade = true;
            if (!handOver())
                return false;
            // A function is dropped at its last separator, not at its bracket. In
            // "mod(max(1,2),3)" the first separator finishes max, so the second finds mod on top.
            if (--f.SeparatorsLeft == 0)
                openFunctions_.pop_back();
            break;
        }
        case '|':
            // The pending text decides the direction: in "2*|x|" the star has emptied it, so the
            // first bar opens, and x makes the second one close.
            if (pending.empty()) {
                ++depth;
                MakeEntry("abs", 1, 10 * depth, pos);
                table_.back().ResultSign = 1;
            } else {
                --depth;
                justClosed = true;
                if (depth < 0)
                    return Fail(5, pos, {pos});
            }
            break;
        case '=':
        case '<':
        case '>': {
            if (comparison.empty()) {
                // The product gets the priority of one written a bracket level further out, 10 *
                // (depth - 1) + 3, so both comparisons run before it. In "1<x<5" the x is stored
                // in the "*" and again in the second "<", which gives (1<x)*(x<5).
                if (entryCount() > 0 && IsComparisonName(table_.back().OpName)) {
                    // A chained comparison: both comparisons are multiplied.
                    MakeEntry("*", 2, 10 * depth - 7, pos);
                    if (!handOverCopy())
                        return false;
                }
                // The symbol may have two characters, so the entry starts without a name and is
                // named again after each one: "<" gets code 38, then "<=" code 39.
                MakeEntry("", 2, 10 * depth + 1, pos);
                operatorMade = true;
                if (!handOver())
                    return false;
            }
            comparison += c;
            Entry& e = table_.back();
            e.OpName = comparison;
            e.OpCode = FunctionCode(comparison);
            e.OperandCount = 2;
            e.Priority = 10 * depth + 1;
            e.TextPos = pos;
            // Pairs such as "==" and "><" have no code and end here.
            if (e.OpCode < 0)
                return Fail(5, pos, {pos});
            break;
        }
        case 'x':
        case 'y':
        case 'z':
        case 'X':
        case 'Y':
        case 'Z':
            // A number directly before one of these letters implies a product: "2x" becomes 2*x.
            // The number is handed over, and the letter is read again as the start of the next
            // operand.
            if (IsPlainNumber(pending)) {
                MakeEntry("*", 2, 10 * depth + 3, pos);
                operatorMade = true;
                if (!handOver())
                    return false;
                readAgain = true;
            } else {
                pending += c;
            }
            break;
        default:
            pending += c;
            break;
        }

        if (entryCount() > kMaxEntries)
            return Fail(20, 1, {});
        // Has to come before the reset below: in "(2)x" the x has just made an implied product,
        // yet the missing operator after the bracket must still fail.
        if (justClosed && (IsAsciiLetter(c) || IsDigitChar(c) || c == '.'))
            return Fail(5, pos, {pos});
        if (operatorMade) {
            operatorMade = false;
            justClosed = false;
        } else {
            // The two characters of a comparison must be adjacent; a blank between them already
            // ends the symbol.
            comparison.clear();
        }
        if (readAgain)
            --pos;
    }

    if (depth > 0)
        return Fail(11, 1, {});
    // A lone operand such as "5" still needs an entry to be stored in.
    if (entryCount() == 0)
        MakeEntry("+", 2, 1, 1);
    // Every operand between two operators sits in both entries; the plan decides which one a result replaces.
    const int count = entryCount();
    for (int i = 1; i <= count; ++i) {
        Entry& e = table_[static_cast<size_t>(i)];
        e.Operands[e.LastOperand()] = i < count ? table_[static_cast<size_t>(i + 1)].Operands[1] : Operand{};
    }
    if (pending.empty())
        return Fail(8, errorPos_, {});
    // Has to follow the loop, which resets the last operand of the final entry.
    if (!StoreOperand(pending, table_.back().LastOperand(), true))
        return false;
    // A function still open had too few separators, as in "clip(1,2)".
    if (openFunctions_.size() > 1)
        return Fail(8, errorPos_, {});

    // The order of these calls matters. LinkResults follows the sorted steps, the guards follow
    // the links and raise priorities, and each sort numbers the steps from scratch, so
    // CollectListArguments may swap steps only after the last sort.
    SortByPriority(table_);
    LinkResults(table_);
    if (SetComparisonGuards(table_) > 0)
        SortByPriority(table_);
    CollectListArguments(table_);
    ClearResultOperands(table_);
    return true;
}

// Tries the readings in a fixed order: constant, number with unit, plain number, angle and finally
// variable. The sign is split off first and applied to whichever reading fits.
bool GridMath::StoreOperand(std::string text, int operand, bool lastOperand) {
    if (text.empty())
        return Fail(8, errorPos_, {});
    const std::string written = text;
    const int sign = SplitSign(text);
    Operand& op = table_.back().Operands[static_cast<size_t>(operand)];

    const ConstantReading constant = ReadConstant(text);
    if (constant.found) {
        if (constant.unknown) {
            const std::string_view name = text.back() == '#'
                                              ? std::string_view(text).substr(0, text.size() - 1)
                                              : std::string_view(text);
            return Fail(19, errorPos_, {name});
        }
        op.Number = sign * constant.value;
    } else if (const UnitReading unit = opUnitConv_ ? ReadUnitNumber(text) : UnitReading{}; unit.found) {
        op.Number = sign * unit.value;
    } else if (IsPlainNumber(text)) {
        op.Number = sign * PlainNumberValue(text);
    } else {
        bool angle = false;
        if (opDMSConv_) {
            const DmsReading dms = ParseDMS(text);
            // A failure without found is provisional: the text may still be a variable name, and
            // the ClearError at the end then removes the recorded error.
            if (dms.failure != 0) {
                errorId_ = dms.failure;
                errorDescription_ = MessageText(dms.failure);
            }
            if (dms.found) {
                if (dms.failure != 0)
                    return false;
                op.Number = sign * dms.degrees;
                angle = true;
            }
        }
        if (!angle) {
            if (!IsValidName(text))
                return Fail(12, errorPos_, {written});
            if (!AddVariable(text, lastOperand, sign))
                return Fail(1, errorPos_, {});
        }
    }
    ClearError();
    return true;
}

// Case does not tell variables apart: "X+x" registers one, listed under its first spelling, while
// each operand keeps its own. variables_ and variableKeys_ must grow together, since one index
// serves both.
bool GridMath::AddVariable(const std::string& name, bool lastOperand, int factor) {
    const std::string key = common::Lower(name);
    int number = 0;
    for (size_t i = 1; i < variableKeys_.size(); ++i) {
        if (variableKeys_[i] == key) {
            number = static_cast<int>(i);
            break;
        }
    }
    if (number == 0) {
        if (static_cast<int>(variables_.size()) - 1 >= kMaxVariables)
            return false;
        Operand v;
        v.VarText = name;
        variables_.push_back(std::move(v));
        variableKeys_.push_back(key);
        number = static_cast<int>(variables_.size()) - 1;
    }
    Entry& e = table_.back();
    Operand& op = e.Operands[static_cast<size_t>(lastOperand ? e.LastOperand() : 1)];
    op.VarNumber = number;
    op.VarText = name;
    // The variable has no value yet, so the sign is kept as a factor.
    op.Factor = factor;
    return true;
}

} // namespace reader::gridmath
