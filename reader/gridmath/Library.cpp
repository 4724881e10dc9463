/*
 * Computes the numeric functions that ComputeEntry and EvaluateListFunction dispatch to. The
 * routines share no state: an argument without a result, or a value out of range, throws MathError
 * through the helpers of Failure.h, and ComputeStep turns that into the failure record. Counting
 * and divisor routines first pass their arguments through IntegerArgument. The list functions
 * build on one another: Fold chains a pair routine over the values, and the sum feeds the mean,
 * the mean the variance and the variance the deviation.
 */
#include "reader/gridmath/Library.h"

#include "reader/gridmath/Failure.h"
#include "reader/gridmath/Names.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace reader::gridmath {

using special::kDomain;

// The tolerance is absolute, so it forgives the rounding noise of small values; callers go on with
// the rounded number.
double IntegerArgument(double value) {
    const double r = std::nearbyint(value);
    if (std::fabs(r - value) > 5e-14)
        Fail(kDomain, "not a whole number");
    return r;
}

double ArcSin(double x) {
    // At 1 and -1 the formula below would divide by zero. Beyond them SquareRoot fails.
    if (std::fabs(x) == 1)
        return (x > 0 ? 1 : -1) * kPi / 2;
    return Checked(std::atan(Divide(x, SquareRoot(1 - x * x))));
}

double ArcCos(double x) {
    if (x == 1)
        return 0;
    if (x == -1)
        return kPi;
    // The last term is a quarter turn, pi / 2, so x = 0 gives pi / 2.
    return Checked(std::atan(Divide(-x, SquareRoot(1 - x * x))) + 2 * std::atan(1.0));
}

double HypCos(double x) {
    return Checked((Exponential(x) + Exponential(-x)) / 2);
}
double HypSin(double x) {
    return Checked((Exponential(x) - Exponential(-x)) / 2);
}

double HypTan(double x) {
    const double a = Exponential(x);
    const double b = Exponential(-x);
    return Divide(a - b, Checked(a + b));
}

double ArcHypCos(double x) {
    return NaturalLog(Checked(x + SquareRoot(Checked(x * x) - 1)));
}
double ArcHypSin(double x) {
    return NaturalLog(Checked(x + SquareRoot(Checked(x * x) + 1)));
}
// 1 fails as a division by zero, -1 as the logarithm of zero, and anything beyond them as the
// logarithm of a negative number.
double ArcHypTan(double x) {
    return NaturalLog(Divide(1 + x, 1 - x)) / 2;
}

// Negative decimals round before the point: 1234 to -2 scales to 12.34, floors to 12 and gives
// 1200. An exact half goes to the lower neighbour.
double RoundTo(double x, double decimals) {
    const int32_t n = ToInt32(IntegerArgument(decimals));
    const double p = Checked(std::pow(10.0, n));
    const double e = Checked(x * p);
    double f = std::floor(e);
    if (e - f > 0.5)
        f += 1;
    return Divide(f, p);
}

double FractionPart(double x) {
    const double f = x - std::trunc(x);
    // Digits before the point; they and the decimals kept make 15. For 12.345 that is 2 and 13,
    // which drops the noise the subtraction leaves behind 0.345.
    const double digits = std::floor(Divide(NaturalLog(std::fabs(x)), std::log(10.0))) + 1;
    const int32_t places = 15 - ToInt32(digits);
    if (places < 0)
        Fail(kDomain, "rounding to a negative number of decimal places");
    // Decimal rounding of the value itself (not of a scaled copy), independent of the locale.
    char buf[400];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, places > 340 ? 340 : places);
    double v = 0;
    std::from_chars(buf, written.ptr, v);
    return v;
}

// The sign of b is ignored. For -7 and 3 the remainder 1 becomes 3 - 1 = 2.
double IntMod(double a, double b) {
    const double A = std::floor(std::fabs(a));
    const double B = std::floor(std::fabs(b));
    if (B == 0)
        Fail(special::kDivisionByZero, "modulus 0");
    const double multiple = std::floor(A / B) * B;
    // Next to the largest double the multiple of B rounds up beyond the range.
    if (!std::isfinite(multiple))
        Fail(special::kOverflow, "overflow");
    double r = std::nearbyint(A - multiple);
    // A negative a counts down from B, so the remainder keeps the range 0 to B - 1.
    if (a < 0 && r != 0)
        r = B - r;
    return r;
}

double NthRoot(double x, double n) {
    const double k = std::floor(n);
    if (k == 0)
        Fail(special::kDivisionByZero, "root of degree 0");
    if (IntMod(k, 2) == 0) {
        if (x < 0)
            Fail(special::kInvalid, "even root of a negative number");
        return Power(x, 1 / k);
    }
    // Power refuses a negative base with a fractional exponent, so the root is taken of the
    // magnitude and the sign put back: -8 with degree 3 gives -2.
    return Power(std::fabs(x), 1 / k) * (x > 0 ? 1 : (x < 0 ? -1 : 0));
}

double Factorial(double x) {
    if (x < 0)
        Fail(kDomain, "factorial of a negative number");
    const double n = IntegerArgument(x);
    double r = 1;
    // For a huge x the overflow check ends this loop, at i = 171.
    for (double i = 2; i <= n; ++i)
        r = Checked(r * i);
    return r;
}

namespace {

void SelectionArguments(double n, double k, int32_t& N, int32_t& K) {
    if (n < 0 || k < 0)
        Fail(kDomain, "negative count");
    N = ToInt32(IntegerArgument(n));
    K = ToInt32(IntegerArgument(k));
}

} // namespace

double Combinations(double n, double k) {
    int32_t N = 0;
    int32_t K = 0;
    SelectionArguments(n, k, N, K);
    if (K > N)
        return 0;
    if (K == 0 || K == N)
        return 1; // choosing none or all is one way
    // Choosing K or leaving out K is the same count, so the shorter loop is taken: 5 over 3 runs
    // as 5 over 2, 5 * 4 / 2 = 10.
    if (N / 2 < K)
        K = N - K;
    double r = N;
    // Multiplying before dividing keeps r a whole number, the count for i, as long as a double
    // holds the product exactly.
    for (int32_t i = 2; i <= K; ++i)
        r = Checked(r * (N - i + 1)) / i;
    return r;
}

double Permutations(double n, double k) {
    int32_t N = 0;
    int32_t K = 0;
    SelectionArguments(n, k, N, K);
    if (K > N)
        return 0;
    // The product below starts at N, which is already the answer for K = 1.
    if (K == 0)
        return 1;
    double r = N;
    for (int32_t i = 2; i <= K; ++i)
        r = Checked(r * (N - i + 1));
    return r;
}

double GcdPair(double a, double b) {
    if (a < 0 || b < 0)
        Fail(kDomain, "negative argument");
    int32_t x = ToInt32(IntegerArgument(a));
    int32_t y = ToInt32(IntegerArgument(b));
    // Euclid's algorithm; if x is the smaller, the first round just swaps the two. With one
    // argument 0 the other is the answer.
    while (y != 0) {
        const int32_t r = x % y;
        x = y;
        y = r;
    }
    return x;
}

double LcmPair(double a, double b) {
    if (a < 0 || b < 0)
        Fail(kDomain, "negative argument");
    const int32_t m = ToInt32(IntegerArgument(std::fabs(a)));
    const int32_t n = ToInt32(IntegerArgument(std::fabs(b)));
    const int64_t product = static_cast<int64_t>(m) * n;
    // The limit applies to the product, before the divisor is taken out. 4 and 6 give 24 / 2 = 12;
    // two zeros fail in Divide.
    if (product > INT32_MAX)
        Fail(special::kOverflow, "integer out of range");
    return Divide(static_cast<double>(product), GcdPair(m, n));
}

double MaxPair(double a, double b) {
    return a > b ? a : b;
}
double MinPair(double a, double b) {
    return a >= b ? b : a;
}

double Clip(double x, double low, double high) {
    if (low > high)
        Fail(kDomain, "empty range");
    if (x < low)
        return low;
    if (x > high)
        return high;
    return x;
}

double StepAt(double x, double a) {
    return x >= a ? 1 : 0;
}

namespace {

// Starts from the first value, so a single value comes back without a call of pair.
template <typename Pair> double Fold(ValueList v, Pair pair) {
    if (v.empty())
        Fail(kDomain, "no values");
    double r = v[0];
    for (size_t i = 1; i < v.size(); ++i)
        r = pair(r, v[i]);
    return r;
}

} // namespace

double GcdList(ValueList v) {
    return Fold(v, GcdPair);
}
double LcmList(ValueList v) {
    return Fold(v, LcmPair);
}
// QuickResult calls MaxList, MinList and SumInRange outside any try block, so they must not throw
// for a list that has values.
double MaxList(ValueList v) {
    return Fold(v, MaxPair);
}
double MinList(ValueList v) {
    return Fold(v, MinPair);
}

bool SumInRange(ValueList v, double& sum) {
    // Once a partial sum leaves the range it stays out: the sum is in range when every partial sum is.
    double s = 0;
    for (double x : v)
        s += x;
    // Set even when out of range, so that ListSum can let Checked tell an overflow from a NaN.
    sum = s;
    return std::isfinite(s);
}

double ListSum(ValueList v) {
    double s = 0;
    if (!SumInRange(v, s))
        Checked(s);
    return s;
}

double ListMean(ValueList v) {
    return Divide(ListSum(v), static_cast<double>(v.size()));
}

double ListGeoMean(ValueList v) {
    const double n = static_cast<double>(v.size());
    double r = 1;
    // Taking each root before multiplying keeps the product in range: two values of 1e200 multiply
    // as 1e100 each.
    for (double x : v)
        r = Checked(r * Power(x, Divide(1, n)));
    return r;
}

double ListQuadMean(ValueList v) {
    double s = 0;
    for (double x : v)
        s = Checked(s + Checked(x * x));
    return SquareRoot(Divide(s, static_cast<double>(v.size())));
}

double ListVarP(ValueList v) {
    const double m = ListMean(v);
    double s = 0;
    for (double x : v)
        s = Checked(s + Checked((x - m) * (x - m)));
    return Divide(s, static_cast<double>(v.size()));
}

// Rescales the population variance to the divisor n - 1: 2, 4 and 6 give 8 / 3, then 4. A single
// value fails as a division by zero.
double ListVar(ValueList v) {
    const double n = static_cast<double>(v.size());
    return Divide(Checked(n * ListVarP(v)), n - 1);
}

double ListStdevP(ValueList v) {
    return SquareRoot(ListVarP(v));
}
double ListStdev(ValueList v) {
    return SquareRoot(ListVar(v));
}

} // namespace reader::gridmath
