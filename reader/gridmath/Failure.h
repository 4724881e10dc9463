#pragma once
// Checked arithmetic for the evaluator's routines: every step that overflows, divides by zero or has no real
// result throws MathError instead of letting an infinity or NaN reach a result. Underflow to zero is fine.
#include "reader/gridmath/functions/Functions.h"

#include <cmath>
#include <cstdint>

namespace reader::gridmath {

using special::MathError;

[[noreturn]] void Fail(int code, const char* why);

inline double Checked(double v) {
    if (!std::isfinite(v))
        Fail(std::isnan(v) ? special::kInvalid : special::kOverflow, "result out of range");
    return v;
}

inline double Divide(double a, double b) {
    if (b == 0)
        Fail(special::kDivisionByZero, "division by zero");
    return Checked(a / b);
}

inline double SquareRoot(double x) {
    if (x < 0)
        Fail(special::kInvalid, "square root of a negative number");
    return std::sqrt(x);
}

inline double NaturalLog(double x) {
    if (x == 0)
        Fail(special::kDivisionByZero, "logarithm of zero");
    if (x < 0)
        Fail(special::kInvalid, "logarithm of a negative number");
    return Checked(std::log(x));
}

inline double Exponential(double x) {
    return Checked(std::exp(x));
}

// a raised to b; a negative base needs a whole exponent, and 0 to a negative power is a division by zero.
inline double Power(double a, double b) {
    if (a == 0 && b < 0)
        Fail(special::kDivisionByZero, "zero to a negative power");
    if (a < 0 && b != std::floor(b))
        Fail(special::kInvalid, "negative base to a fractional power");
    return Checked(std::pow(a, b));
}

// Nearest 32-bit integer, halves to the even neighbour; out of range is a failure.
inline int32_t ToInt32(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        Fail(special::kOverflow, "integer out of range");
    return static_cast<int32_t>(r);
}

// Nearest 16-bit integer, halves to the even neighbour; out of range is a failure.
inline int16_t ToInt16(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        Fail(special::kOverflow, "integer out of range");
    return static_cast<int16_t>(r);
}

} // namespace reader::gridmath
