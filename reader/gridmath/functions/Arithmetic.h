#pragma once

// Shared helpers of the special-function routines: the evaluator's pi, failures, whole-number checks and
// the guard that turns overflowing, dividing-by-zero or invalid floating steps into failures.

#include <functional>
#include <string>

namespace reader::gridmath::special::detail {

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;

[[noreturn]] void Fail(int code, const std::string& message);

// Runs a computation with the floating-point status cleared and fails when any step raised overflow,
// division by zero or an invalid operation, or when the result is not finite. Underflow is no failure.
double Guarded(const std::function<double()>& compute);

// The nearest whole number of value; fails when value is more than 5e-14 away from it.
double WholeArgument(double value);

// A whole-valued double as a 32-bit integer; fails outside that range.
int ToInt32(double wholeValue);

// Round to nearest, halves to even.
double RoundHalfEven(double value);

} // namespace reader::gridmath::special::detail
