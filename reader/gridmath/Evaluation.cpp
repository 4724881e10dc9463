// The walk over the planned table: each entry computed once, in step order, its result written straight
// into the operand of the entry that needs it. Any failure of a computation is caught here, in one place.
#include "reader/gridmath/GridMath.h"

#include "reader/gridmath/Calendar.h"
#include "reader/gridmath/Failure.h"
#include "reader/gridmath/Library.h"
#include "reader/gridmath/Names.h"
#include "reader/gridmath/functions/Functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>

namespace reader::gridmath {

namespace {

// An identifier that the language knows but that has nothing to compute.
struct NoComputation {
    int code;
};

double Sign(double a) {
    return a > 0 ? 1 : (a < 0 ? -1 : 0);
}
double Truth(bool b) {
    return b ? 1 : 0;
}

// A pseudo-random single-precision number in [0, 1).
double NextRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f);
}

} // namespace

void GridMath::PlanEvaluation() {
    known_ = false;
    unchanging_ = false;
    restart_ = false;
    steps_.clear();
    numbers_.clear();
    resets_.clear();
    if (!parsed_)
        return;
    const size_t n = table_.size() - 1;
    // Each entry's operands get room for what it reads (at least two) and for what a result fills, and
    // slot 0 left unused so that operand k sits at its first slot + k. `first` holds the widths first;
    // `stepOf` the step at which each entry is computed. Typical tables fit on the stack, as a parse
    // made for one evaluation should not allocate for it.
    std::array<int32_t, 128> small;
    std::vector<int32_t> large;
    if (2 * (n + 1) > small.size())
        large.resize(2 * (n + 1));
    int32_t* const first = large.empty() ? small.data() : large.data();
    int32_t* const stepOf = first + n + 1;
    std::fill(first, first + n + 1, 2);
    for (size_t i = 1; i <= n; ++i) {
        const Entry& e = table_[i];
        first[i] = std::max(first[i], std::min(e.OperandCount, kMaxOperands));
        if (e.ResultEntry > 0 && static_cast<size_t>(e.ResultEntry) <= n)
            first[static_cast<size_t>(e.ResultEntry)] =
                std::max(first[static_cast<size_t>(e.ResultEntry)], e.ResultOperand);
    }
    int32_t at = 0;
    for (size_t i = 1; i <= n; ++i)
        at += std::exchange(first[i], at) + 1;
    // The results, by entry, follow the operands.
    resultsAt_ = static_cast<size_t>(at);
    numbers_.assign(resultsAt_ + n + 1, 0.0);
    const bool withVariables = variables_.size() > 1;
    for (size_t i = 1; i <= n; ++i) {
        const Entry& e = table_[i];
        const int32_t width = (i < n ? first[i + 1] : at) - first[i] - 1;
        for (int k = 1; k <= std::min(width, kMaxOperands); ++k) {
            const Operand& op = e.Operands[static_cast<size_t>(k)];
            double& number = numbers_[static_cast<size_t>(first[i] + k)];
            number = op.Number;
            // A variable's value is loaded once: nothing sets it after the parse.
            if (op.VarNumber != 0 && k <= e.OperandCount && withVariables)
                number = op.Factor * variables_[static_cast<size_t>(op.VarNumber)].Number;
        }
    }
    for (size_t k = 1; k <= n; ++k)
        stepOf[table_[k].StepEntry] = static_cast<int32_t>(k);
    steps_.reserve(n);
    for (size_t k = 1; k <= n; ++k) {
        const size_t i = static_cast<size_t>(table_[k].StepEntry);
        const Entry& e = table_[i];
        Step s;
        s.code = e.OpCode;
        s.count = std::min(e.OperandCount, kMaxOperands);
        s.entry = static_cast<int32_t>(i);
        s.operands = first[i];
        s.guardAt = e.GuardEntry != 0 ? static_cast<int32_t>(resultsAt_) + e.GuardEntry : 0;
        s.resultAt = static_cast<int32_t>(resultsAt_) + s.entry;
        s.negate = e.ResultSign == -1;
        if (e.ResultEntry != 0) {
            s.resultAt = first[static_cast<size_t>(e.ResultEntry)] + e.ResultOperand;
            resets_.push_back({s.resultAt, numbers_[static_cast<size_t>(s.resultAt)]});
            // The entry that reads this result is computed before it, or at the same step.
            const bool inTable = e.ResultEntry > 0 && static_cast<size_t>(e.ResultEntry) <= n;
            restart_ = restart_ || !inTable || stepOf[e.ResultEntry] <= static_cast<int32_t>(k);
        }
        // The guarding result is read before its entry is computed.
        restart_ = restart_ || (e.GuardEntry != 0 && stepOf[e.GuardEntry] >= static_cast<int32_t>(k));
        steps_.push_back(s);
    }
    if (!restart_)
        resets_.clear();
    numbers_[0] = 1; // what an unguarded step finds in place of a guarding result

    // Without rnd nothing changes from one evaluation to the next: the first value that comes out is
    // the value of every later evaluation (until the angle unit changes).
    unchanging_ = std::none_of(steps_.begin(), steps_.end(), [](const Step& s) { return s.code == kRandomCode; });
}

namespace {

// The operators and functions computed in the walk itself, without a call of ComputeEntry: true with
// the result where its arguments cannot fail and the result is a number. Any other case, every failing
// one too, is left to ComputeEntry, which computes the same value or reports the failure.
inline bool QuickResult(int32_t code, int32_t count, const double* x, double angleFactor, double& result) {
    const double a = x[1];
    const double b = x[2];
    switch (code) {
    case 0:
        result = a + b;
        break;
    case 1:
        result = a - b;
        break;
    case 2:
        result = a * b;
        break;
    case 3:
        if (b == 0)
            return false;
        result = a / b;
        break;
    case 6:
        if (!(a > 0))
            return false;
        result = std::pow(a, b);
        break;
    case kRightCode:
        result = b;
        return true;
    case 75:
        result = -a;
        return true;
    case 7:
        result = std::fabs(a);
        return true;
    case 19:
        if (!(a >= 0))
            return false;
        result = std::sqrt(a);
        return true;
    case 12:
        result = std::exp(a);
        break;
    case 15:
    case 16:
        if (!(a > 0))
            return false;
        result = std::log(a);
        break;
    case 9:
    case 11: {
        const double radians = a * angleFactor;
        if (!std::isfinite(radians))
            return false;
        result = code == 9 ? std::cos(radians) : std::sin(radians);
        break;
    }
    case 301:
    case 302:
        if (count < 1)
            return false;
        result = code == 301 ? MinList(ValueList(x + 1, static_cast<size_t>(count)))
                               : MaxList(ValueList(x + 1, static_cast<size_t>(count)));
        return true;
    case 303:
    case 304:
        if (count < 1 || !SumInRange(ValueList(x + 1, static_cast<size_t>(count)), result))
            return false;
        if (code == 304)
            result /= count;
        break;
    case 36:
        result = Truth(a > b);
        return true;
    case 37:
        result = Truth(a >= b);
        return true;
    case 38:
        result = Truth(a < b);
        return true;
    case 39:
        result = Truth(a <= b);
        return true;
    case 40:
        result = Truth(a == b);
        return true;
    case 41:
        result = Truth(a != b);
        return true;
    default:
        return false;
    }
    return std::isfinite(result);
}

} // namespace

double GridMath::Eval() {
    if (!parsed_)
        return 0;
    ClearError();
    if (known_)
        return knownValue_;
    double* const numbers = numbers_.data();
    double* const results = numbers + resultsAt_;
    if (restart_) {
        // Some step reads what a later one fills: everything starts again from the parse, so that
        // every evaluation gives the same answer.
        for (const Reset& r : resets_)
            numbers[r.at] = r.number;
        std::fill(results, numbers + numbers_.size(), 0.0);
    }
    double result = 0;
    for (const Step& s : steps_) {
        const double* const x = numbers + s.operands;
        if (numbers[s.guardAt] == 0) {
            result = 0;
        } else {
            if (!QuickResult(s.code, s.count, x, angleFactor_, result) && !ComputeStep(s, x, result))
                return 0; // a failure walks again next time, so that each evaluation reports it
            if (s.negate)
                result = -result;
        }
        results[s.entry] = result;
        numbers[s.resultAt] = result;
    }
    known_ = unchanging_;
    knownValue_ = result;
    return result;
}

bool GridMath::ComputeStep(const Step& s, const double* x, double& result) {
    const Entry& e = table_[static_cast<size_t>(s.entry)];
    try {
        result = ComputeEntry(e, x);
        return true;
    } catch (const NoComputation& missing) {
        errorId_ = 13;
        errorDescription_ = BuildMessage(13, {missing.code});
    } catch (...) {
        ReportEvaluationFailure(e, x);
    }
    return false;
}

void GridMath::ReportEvaluationFailure(const Entry& e, const double* x) {
    const int pos = e.TextPos;
    const double a = x[1];
    const double b = x[2];
    if (e.OpCode >= kFirstMultiCode) {
        std::string values;
        for (int k = 1; k <= e.OperandCount && k <= kMaxOperands; ++k) {
            if (k > 1)
                values += ',';
            values += NumberForMessage(x[k]);
        }
        Fail(17, pos, {e.OpName, values, pos});
    } else if (e.OperandCount == 1) {
        Fail(14, pos, {e.OpName, a, pos});
    } else if (IsInList(e.OpName, kTwoArgumentFunctions)) {
        Fail(15, pos, {e.OpName, a, b, pos});
    } else {
        Fail(16, pos, {a, e.OpName, b, pos});
    }
}

double GridMath::ComputeEntry(const Entry& e, const double* x) {
    namespace sf = special;
    const double a = x[1];
    const double b = x[2];
    const double f = angleFactor_;
    switch (e.OpCode) {
    case 0:
        return Checked(a + b);
    case 1:
        return Checked(a - b);
    case 2:
        return Checked(a * b);
    case 3:
        return Divide(a, b);
    case 4:
        return a / 100;
    case 5: {
        const int64_t divisor = ToInt32(b);
        const int64_t dividend = ToInt32(a);
        if (divisor == 0)
            gridmath::Fail(sf::kDivisionByZero, "integer division by zero");
        return static_cast<double>(dividend / divisor);
    }
    case 6:
        if (a == 0 && b == 0)
            gridmath::Fail(sf::kInvalid, "0 to the power 0");
        return Power(a, b);
    case kRightCode:
        return b;
    case 75:
        return -a;
    case 7:
        return std::fabs(a);
    case 13:
        return std::trunc(a);
    case 14:
        return std::floor(a);
    case 18:
        return Sign(a);
    case 19:
        return SquareRoot(a);
    case 65:
        return Power(std::fabs(a), 1.0 / 3) * Sign(a);
    case 12:
        return Exponential(a);
    case 15:
    case 16:
        return NaturalLog(a);
    case 77:
        return Divide(NaturalLog(a), NaturalLog(b));
    case kRandomCode:
        return a * NextRandom();
    case 36:
        return Truth(a > b);
    case 37:
        return Truth(a >= b);
    case 38:
        return Truth(a < b);
    case 39:
        return Truth(a <= b);
    case 40:
        return Truth(a == b);
    case 41:
        return Truth(a != b);
    case 44:
        return Truth(a == 0);
    case 42:
        return Truth(a != 0 && b != 0);
    case 43:
        return Truth(a != 0 || b != 0);
    case 45:
        return Truth((a != 0) != (b != 0));
    case 72:
        return Truth(!(a != 0 && b != 0));
    case 73:
        return Truth(a == 0 && b == 0);
    case 74:
        return Truth((a != 0) == (b != 0));

    case 9:
        return Checked(std::cos(Checked(a * f)));
    case 11:
        return Checked(std::sin(Checked(a * f)));
    case 20:
        return Checked(std::tan(Checked(a * f)));
    case 53:
        return Divide(1, std::sin(Checked(a * f)));
    case 54:
        return Divide(1, std::cos(Checked(a * f)));
    case 55:
        return Divide(1, std::tan(Checked(a * f)));
    case 8:
        return Divide(std::atan(a), f);
    case 22:
        return Divide(ArcSin(a), f);
    case 21:
        return Divide(ArcCos(a), f);
    case 56:
        return Divide(ArcSin(Divide(1, a)), f);
    case 57:
        return Divide(ArcCos(Divide(1, a)), f);
    case 58:
        return Divide(kPi / 2 - std::atan(a), f);
    case 68:
        return Divide(a, f);
    case 69:
        return Checked(Divide(a, f) * kPi / 180);
    case 71:
        return Checked(Divide(a, f) * kPi / 200);

    case 23:
        return HypCos(a);
    case 24:
        return HypSin(a);
    case 25:
        return HypTan(a);
    case 26:
        return ArcHypCos(a);
    case 27:
        return ArcHypSin(a);
    case 28:
        return ArcHypTan(a);
    case 59:
        return Divide(1, HypSin(a));
    case 60:
        return Divide(1, HypCos(a));
    case 61:
        return Divide(1, HypTan(a));
    case 62:
        return ArcHypSin(Divide(1, a));
    case 63:
        return ArcHypCos(Divide(1, a));
    case 64:
        return ArcHypTan(Divide(1, a));

    case 150:
        return DatePartOf(a, DatePart::Year);
    case 151:
        return DatePartOf(a, DatePart::Month);
    case 152:
        return DatePartOf(a, DatePart::Day);
    case 153:
        return DatePartOf(a, DatePart::Hour);
    case 154:
        return DatePartOf(a, DatePart::Minute);
    case 155:
        return DatePartOf(a, DatePart::Second);

    case 30:
        return Factorial(a);
    case 67:
        return FractionPart(a);
    case 29:
        return IntMod(a, b);
    case 31:
        return Combinations(a, b);
    case 76:
        return Permutations(a, b);
    case 66:
        return NthRoot(a, b);
    case 70:
        return RoundTo(a, b);
    case 108:
        return StepAt(a, b);

    // The special functions report their own failures; a stray infinity or NaN is refused all the same.
    case 46:
        return Checked(sf::SpecErf(a));
    case 47:
        return Checked(sf::SpecGamma(a));
    case 48:
        return Checked(sf::SpecGammaLn(a));
    case 49:
        return Checked(sf::SpecDigamma(a));
    case 51:
        return Checked(sf::SpecZeta(a));
    case 52:
        return Checked(sf::SpecEi(a));
    case 81:
        return Checked(sf::SpecSi(a));
    case 82:
        return Checked(sf::SpecCi(a));
    case 83:
        return Checked(sf::SpecFresnelS(a));
    case 84:
        return Checked(sf::SpecFresnelC(a));
    case 99:
        return Checked(sf::SpecAiryA(a));
    case 100:
        return Checked(sf::SpecAiryB(a));
    case 50:
        return Checked(sf::SpecBeta(a, b));
    case 94:
        return Checked(sf::SpecGammaI(a, b));
    case 78:
        return Checked(sf::PoissonDensity(a, b));
    case 79:
        return Checked(sf::PoissonCumulative(a, b));
    case 80:
        return Checked(sf::SpecEin(a, b));
    case 85:
        return Checked(sf::SpecBesselJ(a, b));
    case 86:
        return Checked(sf::SpecBesselY(a, b));
    case 87:
        return Checked(sf::SpecBesselI(a, b));
    case 88:
        return Checked(sf::SpecBesselK(a, b));
    case 89:
        return Checked(sf::SpecBesselJ(a, 0));
    case 90:
        return Checked(sf::SpecBesselY(a, 0));
    case 92:
        return Checked(sf::SpecBesselI(a, 0));
    case 91:
        return Checked(sf::SpecBesselK(a, 0));
    case 95:
        return Checked(sf::SpecPolyLe(a, b));
    case 96:
        return Checked(sf::SpecPolyLa(a, b));
    case 97:
        return Checked(sf::SpecPolyHe(a, b));
    case 98:
        return Checked(sf::SpecPolyCh(a, b));
    case 101:
        return Checked(sf::SpecElli1(a, Checked(b * f)));
    case 102:
        return Checked(sf::SpecElli2(a, Checked(b * f)));

    default:
        if (e.OpCode >= kFirstMultiCode)
            return EvaluateListFunction(e, x);
        throw NoComputation{e.OpCode};
    }
}

double GridMath::EvaluateListFunction(const Entry& e, const double* x) {
    namespace sf = special;
    const auto arg = [&](size_t k) { return x[k]; };
    if (e.OpCode < 300) {
        switch (e.OpCode) {
        case 201:
            return Checked(sf::NormDensity(arg(1), arg(2), arg(3)));
        case 202:
            return Checked(sf::NormCumulative(arg(1), arg(2), arg(3)));
        case 203:
            return Checked(sf::BinomDensity(arg(1), arg(2), arg(3)));
        case 204:
            return Checked(sf::BinomCumulative(arg(1), arg(2), arg(3)));
        case 205:
            return Checked(sf::SpecHypGeom(arg(1), arg(2), arg(3), arg(4)));
        case 206:
            return Checked(sf::SpecBetaI(arg(1), arg(2), arg(3)));
        case 207:
            return Clip(arg(1), arg(2), arg(3));
        case 220:
            return DateSerial(arg(1), arg(2), arg(3));
        case 221:
            return TimeSerial(arg(1), arg(2), arg(3));
        default:
            break;
        }
    } else {
        // The arguments lie side by side from x[1] on.
        const ValueList list(x + 1, static_cast<size_t>(std::min(e.OperandCount, kMaxOperands)));
        switch (e.OpCode) {
        case 301:
            return MinList(list);
        case 302:
            return MaxList(list);
        case 303:
            return ListSum(list);
        case 304:
            return ListMean(list);
        case 305:
            return ListQuadMean(list);
        case 306:
            return ListGeoMean(list);
        case 307:
            return ListVar(list);
        case 308:
            return ListVarP(list);
        case 309:
            return ListStdev(list);
        case 310:
            return ListStdevP(list);
        case 311:
            return GcdList(list);
        case 312:
            return LcmList(list);
        default:
            break;
        }
    }
    // Known to the parser, nothing to compute: reported as this entry's evaluation error.
    errorId_ = 13;
    errorDescription_ = BuildMessage(13, {e.OpCode});
    gridmath::Fail(sf::kDomain, "function without computation");
}

} // namespace reader::gridmath
