#include "reader/gridmath/GridMath.h"

#include "reader/gridmath/Names.h"

#include <algorithm>

namespace reader::gridmath {

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The units of angles, as AngleUnit() names them, and the factor that turns each into radians.
const std::string kUnitNames[] = {"RAD", "DEG", "GRAD"};
constexpr double kUnitFactors[] = {1.0, kPi / 180, kPi / 200};

// Whether text is name (in upper case) in any case. Only ASCII letters spell a unit, and no other
// character turns into one in upper case.
bool SameUnit(std::string_view text, const std::string& name) {
    return text.size() == name.size() && std::equal(text.begin(), text.end(), name.begin(), [](char c, char n) {
               return (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == n;
           });
}

} // namespace

GridMath::GridMath() = default;

const std::string& GridMath::AngleUnit() const {
    return kUnitNames[angleUnit_];
}

void GridMath::SetAngleUnit(std::string_view unit) {
    // Compared without building a text: a calculation sets its unit before every evaluation.
    for (int k = 0; k < 3; ++k) {
        if (SameUnit(unit, kUnitNames[k])) {
            angleUnit_ = k;
            angleFactor_ = kUnitFactors[k];
            known_ = false; // it was computed in the old unit
            return;
        }
    }
}

bool GridMath::StoreExpression(std::string_view text) {
    expression_ = std::string(TrimBlanks(text));
    parsed_ = ParseExpression(expression_);
    PlanEvaluation();
    return parsed_;
}

bool GridMath::Fail(int id, int position, std::initializer_list<Detail> details) {
    errorId_ = id;
    errorDescription_ = BuildMessage(id, details);
    errorPos_ = position;
    return false;
}

} // namespace reader::gridmath
