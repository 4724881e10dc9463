/*
 * Turns the table, which stands in text order, into an evaluation plan. Sorting fills StepEntry
 * with the order of evaluation, and linking tells each entry which operand of which other entry
 * takes its result. The later passes work on these links: they mark the entries multiplied by a
 * comparison, join the entries of functions with more than two arguments and clear the operands
 * that results will fill. Entries never move, and index 0 is not used.
 */
#include "reader/gridmath/ExpressionTable.h"
#include "reader/gridmath/Names.h"

#include <utility>

namespace reader::gridmath {

namespace {
int Count(const ExpressionTable& t) {
    return static_cast<int>(t.size()) - 1;
}
} // namespace

// StepEntry at index k names the entry to run at step k. "2+3*x" has the priorities 2 and 3 and
// gets the steps 2, 1.
void SortByPriority(ExpressionTable& table) {
    const int n = Count(table);
    std::vector<int32_t> priority(static_cast<size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        table[k].StepEntry = k;
        priority[k] = table[k].Priority;
    }
    // Odd-even transposition, swapping only strictly lower priorities: equal ones keep their text order.
    for (;;) {
        for (int k = 1; k + 1 <= n; k += 2) {
            if (priority[k] < priority[k + 1]) {
                std::swap(priority[k], priority[k + 1]);
                std::swap(table[k].StepEntry, table[k + 1].StepEntry);
            }
        }
        // Watching this pass alone is enough: the odd pairs were ordered just before, so no swap
        // here means that every neighbouring pair is in order.
        bool swapped = false;
        for (int k = 2; k + 1 <= n; k += 2) {
            if (priority[k] < priority[k + 1]) {
                std::swap(priority[k], priority[k + 1]);
                std::swap(table[k].StepEntry, table[k + 1].StepEntry);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

void LinkResults(ExpressionTable& table) {
    const int n = Count(table);
    for (int k = 1; k <= n; ++k) {
        const int e = table[k].StepEntry;
        // Entries that already have a target are used up; skipping them finds the nearest open
        // entry on each side.
        int l = e - 1;
        while (l > 0 && table[l].ResultEntry != 0)
            --l;
        int r = e + 1;
        while (r <= n && table[r].ResultEntry != 0)
            ++r;
        const bool hasRight = r <= n;
        if (l == 0 && !hasRight)
            return; // e is evaluated last
        Entry& entry = table[e];
        // The neighbour with the higher priority takes the result, and a tie goes left. In
        // "1+2*3-4" the product goes to the plus, whose sum then goes to the minus.
        if (l == 0 || (hasRight && table[l].Priority < table[r].Priority)) {
            entry.ResultEntry = r;
            entry.ResultOperand = 1;
        } else {
            entry.ResultEntry = l;
            entry.ResultOperand = table[l].LastOperand();
        }
    }
}

// In "(x>0)*x^2" the power gets the comparison as its GuardEntry, and the comparison gains
// priority so that the next sort puts it first. The return value counts all chains, whether or not
// they feed a product.
int SetComparisonGuards(ExpressionTable& table) {
    const int n = Count(table);
    enum Mark : unsigned char { None, ChainMember, Unrelated, Guarded };
    struct Chain {
        int head;
        int target;
    };
    std::vector<Mark> base(static_cast<size_t>(n) + 1, None);
    std::vector<Chain> chains;
    for (int i = 1; i <= n; ++i) {
        if (!IsComparisonName(table[i].OpName))
            continue;
        base[i] = ChainMember;
        bool grown = false;
        for (Chain& c : chains) {
            // Comparisons that feed the same entry merge: in "(1<x<5)*x^2" the inner product
            // becomes the head and the outer one the target.
            if (c.target != 0 && c.target == table[i].ResultEntry) {
                c.head = c.target;
                c.target = table[c.head].ResultEntry;
                base[c.head] = ChainMember;
                grown = true;
                break;
            }
        }
        if (!grown)
            chains.push_back({i, table[i].ResultEntry});
    }

    for (const Chain& c : chains) {
        if (c.target == 0 || table[c.target].OpName != "*")
            continue;
        // Guarded and Unrelated depend on the target, so each chain starts again from the chain
        // members alone.
        std::vector<Mark> marks = base;
        for (int m = 1; m <= n; ++m) {
            int at = m;
            for (int step = 0; step < n; ++step) {
                const Entry& cur = table[at];
                if (marks[at] == Unrelated || cur.ResultEntry == 0) {
                    marks[m] = Unrelated;
                    break;
                }
                if (marks[at] == ChainMember) {
                    // Entries that compute a comparison's operands rise with it, so they still run
                    // before it.
                    table[m].Priority += 100;
                    break;
                }
                if (marks[at] == Guarded || cur.ResultEntry == c.target) {
                    marks[m] = Guarded;
                    table[m].GuardEntry = c.head;
                    break;
                }
                at = cur.ResultEntry;
            }
        }
    }
    return static_cast<int>(chains.size());
}

// "clip(x,0,1)" arrives as two entries, the first holding x and 0, the second 0 and 1. The second
// becomes a pass-through that delivers the 1 to operand 3 of the first, and their steps are
// swapped.
void CollectListArguments(ExpressionTable& table) {
    const int n = Count(table);
    for (int i = 1; i <= n; ++i) {
        Entry& fn = table[i];
        if (fn.OperandCount <= 2)
            continue;
        int last = 0;
        for (int j = 3; j <= fn.OperandCount; ++j) {
            const int a = fn.ResultEntry;
            if (a <= 0 || a > n)
                break;
            Entry& arg = table[a];
            // Taking over the target of the absorbed entry leads the next round to the next
            // argument.
            fn.ResultEntry = arg.ResultEntry;
            fn.ResultOperand = arg.ResultOperand;
            arg.ResultEntry = i;
            arg.ResultOperand = j;
            arg.OpName = "@Right";
            arg.OpCode = kRightCode;
            arg.OperandCount = 2;
            last = a;
        }
        if (last == 0)
            continue;
        // The function entry must come after all the entries that deliver its arguments.
        int stepOfFn = 0;
        int stepOfLast = 0;
        for (int k = 1; k <= n; ++k) {
            if (table[k].StepEntry == i)
                stepOfFn = k;
            if (table[k].StepEntry == last)
                stepOfLast = k;
        }
        std::swap(table[stepOfFn].StepEntry, table[stepOfLast].StepEntry);
    }
}

// Must follow CollectListArguments, which changes targets. In "2+x^2" the plus still holds a copy
// of x where the power's result belongs, so its link to the variable is removed.
void ClearResultOperands(ExpressionTable& table) {
    const int n = Count(table);
    for (int i = 1; i <= n; ++i) {
        const Entry& e = table[i];
        if (e.ResultEntry == 0)
            continue;
        Operand& op = table[e.ResultEntry].Operands[e.ResultOperand];
        op.VarNumber = 0;
        op.VarText.clear();
    }
}

} // namespace reader::gridmath
