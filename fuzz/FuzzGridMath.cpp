/*
 * Evaluates one fuzzed expression twice on the same GridMath object and throws if the answers
 * differ, unless the parsed table calls rnd. The first input byte picks the angle unit and two
 * conversion switches, and the rest is the expression, stored once before both evaluations.
 */
#include "fuzz/Harnesses.h"

#include "reader/gridmath/GridMath.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <variant>

namespace fuzz {

namespace {

// Whether the parsed table calls rnd, however the text spelled it ("rn%d(8)" parses as a call of rnd).
bool CallsRandom(const reader::gridmath::GridMath& math) {
    // A table that cannot be dumped counts as having no rnd, so differing answers are then still
    // reported.
    reader::gridmath::DumpGrid table;
    if (!math.DumpExpressionTable(table))
        return false;
    for (const auto& row : table)
        for (const auto& cell : row)
            if (const auto* text = std::get_if<std::string>(&cell)) {
                std::string lower(*text);
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                if (lower == "rnd")
                    return true;
            }
    return false;
}

// NaN never equals itself, so without the second test an expression giving NaN twice would count
// as a disagreement.
bool SameAnswer(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

int FuzzGridMath(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    if (size == 0)
        return 0;
    static constexpr const char* kUnits[] = {"RAD", "DEG", "GRAD", "deg"};
    reader::gridmath::GridMath math;
    // A first byte of 6 gives 6 & 3 = 2, GRAD, with bit 4 set and bit 8 clear.
    math.SetAngleUnit(kUnits[data[0] & 3]);
    math.SetOpUnitConv((data[0] & 4) != 0);
    math.SetOpDMSConv((data[0] & 8) != 0);
    const std::string expression = Bytes(data + 1, size - 1);
    math.StoreExpression(expression);
    const double first = math.Eval();
    const double second = math.Eval();
    if (!SameAnswer(first, second) && !CallsRandom(math))
        throw HarnessFailure("one stored expression evaluates to " + std::to_string(first) + ", then to " +
                             std::to_string(second));
    return 0;
}

} // namespace fuzz
