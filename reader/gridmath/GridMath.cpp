#include "reader/gridmath/GridMath.h"

#include "reader/gridmath/Names.h"

#include <algorithm>
#include <cctype>

namespace reader::gridmath {

namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

GridMath::GridMath() = default;

void GridMath::SetAngleUnit(std::string_view unit) {
    std::string u(unit);
    std::transform(u.begin(), u.end(), u.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (u == "RAD")
        angleFactor_ = 1.0;
    else if (u == "DEG")
        angleFactor_ = kPi / 180;
    else if (u == "GRAD")
        angleFactor_ = kPi / 200;
    else
        return;
    angleUnit_ = u;
    known_ = false; // it was computed in the old unit
}

bool GridMath::StoreExpression(std::string_view text) {
    expression_ = std::string(TrimBlanks(text));
    parsed_ = ParseExpression(expression_);
    PlanEvaluation();
    return parsed_;
}

double GridMath::Eval() {
    if (!parsed_)
        return 0;
    ClearError();
    if (known_)
        return knownValue_;
    double value = 0;
    if (!EvaluateSteps(value))
        return 0; // a failure walks again next time, so that each evaluation reports it
    known_ = unchanging_;
    knownValue_ = value;
    return value;
}

bool GridMath::Fail(int id, int position, std::initializer_list<Detail> details) {
    errorId_ = id;
    errorDescription_ = BuildMessage(id, details);
    errorPos_ = position;
    return false;
}

} // namespace reader::gridmath
