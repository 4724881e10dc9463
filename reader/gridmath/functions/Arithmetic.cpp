#include "reader/gridmath/functions/Arithmetic.h"

#include "reader/gridmath/functions/Functions.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace reader::gridmath::special::detail {

void Fail(int code, const std::string& message) {
    throw MathError{code, message};
}

double Guarded(const std::function<double()>& compute) {
    // The computation runs behind an opaque call, so none of its floating steps can be moved across the
    // status checks.
    std::feclearexcept(FE_ALL_EXCEPT);
    const double result = compute();
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    // An overflow often leads on to an invalid step (infinity minus infinity); it is the cause to report.
    if (raised & FE_OVERFLOW)
        Fail(kOverflow, "overflow");
    if (raised & FE_DIVBYZERO)
        Fail(kDivisionByZero, "division by zero");
    if (raised & FE_INVALID)
        Fail(kInvalid, "invalid operation");
    if (std::isnan(result))
        Fail(kInvalid, "invalid operation");
    if (std::isinf(result))
        Fail(kOverflow, "overflow");
    return result;
}

double LibraryValue(const std::function<double()>& compute) {
    std::fenv_t saved;
    std::feholdexcept(&saved);
    double value = 0;
    int code = 0;
    try {
        value = compute();
    } catch (const std::domain_error&) {
        code = kDomain;
    } catch (const std::overflow_error&) {
        code = kOverflow;
    } catch (const std::exception&) {
        code = kNotConverged;
    } catch (const MathError&) {
        std::fesetenv(&saved); // a failure of the routine's own steps inside the computation
        throw;
    }
    std::fesetenv(&saved);
    if (code == kDomain)
        Fail(kDomain, "argument outside the function's domain");
    if (code == kOverflow || std::isinf(value))
        Fail(kOverflow, "overflow");
    if (code != 0)
        Fail(kNotConverged, "the library's method did not converge");
    if (std::isnan(value))
        Fail(kInvalid, "invalid operation");
    return value;
}

double RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff > 0.5)
        return down + 1;
    if (diff < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

double WholeArgument(double value) {
    if (!std::isfinite(value))
        Fail(kDomain, "not a whole number");
    const double r = std::round(value);
    if (std::fabs(r - value) > 5e-14)
        Fail(kDomain, "not a whole number");
    return r;
}

int ToInt32(double wholeValue) {
    if (!(wholeValue >= std::numeric_limits<int>::min() && wholeValue <= std::numeric_limits<int>::max()))
        Fail(kOverflow, "whole number out of range");
    return static_cast<int>(wholeValue);
}

} // namespace reader::gridmath::special::detail
