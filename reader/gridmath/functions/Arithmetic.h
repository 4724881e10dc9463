#pragma once

// Shared helpers of the special-function routines: the evaluator's pi, failures, whole-number checks and
// the guard that turns overflowing, dividing-by-zero or invalid floating steps into failures.

#include "reader/gridmath/functions/Functions.h"

#include <cmath>
#include <functional>
#include <string>

namespace reader::gridmath::special::detail {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
// The evaluator's own pi, of which its angle factors are made: an amplitude in degrees is read back with it.
inline constexpr double kEvaluatorPi = 3.14159265358979;

[[noreturn]] void Fail(int code, const std::string& message);

// Runs a computation with the floating-point status cleared and fails when any step raised overflow,
// division by zero or an invalid operation, or when the result is not finite. Underflow is no failure.
double Guarded(const std::function<double()>& compute);

// Runs a routine of a numerical library (Boost.Math, libstdc++) and turns its reports into failures: a
// domain or pole error fails as kDomain, an overflow as kOverflow, a series that did not converge as
// kNotConverged. The floating-point status it leaves is set aside, since such a routine may overflow or
// divide on a path it then leaves; what counts is what it reports and returns.
double LibraryValue(const std::function<double()>& compute);

// The nearest whole number of value; fails when value is more than 5e-14 away from it.
double WholeArgument(double value);

// A whole-valued double as a 32-bit integer; fails outside that range.
int ToInt32(double wholeValue);

// Round to nearest, halves to even.
double RoundHalfEven(double value);

// The longest three-term recurrence run: a million steps end well within a keystroke, the 2^31 steps an
// order or degree may ask for would hold the reader for seconds.
inline constexpr int kMaxRecurrenceIndex = 1000000;

// Runs v(i) = next(i, v(i-1), v(i-2)) for i = first..n from the values before first and returns v(n). An
// index beyond kMaxRecurrenceIndex fails with tooLarge; the first value beyond the double range fails as an
// overflow at once, since carrying infinities on could only end in that failure.
template <typename Next>
double ThreeTermRecurrence(int first, int n, double before, double current, const char* tooLarge, Next next) {
    for (int i = first; i <= n; ++i) {
        if (i > kMaxRecurrenceIndex)
            Fail(kDomain, tooLarge);
        const double value = next(i, current, before);
        if (!std::isfinite(value))
            Fail(kOverflow, "overflow");
        before = current;
        current = value;
    }
    return current;
}

} // namespace reader::gridmath::special::detail
