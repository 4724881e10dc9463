// Gamma, log-gamma, beta, digamma and the incomplete gamma and beta functions, by Boost.Math: a Lanczos
// table of 15 digits, a reflection with a 15-digit pi and fixed term counts fall short of double precision.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

bool IsWholeAtOrBelowZero(double x) {
    return x <= 0 && x == std::floor(x);
}

} // namespace

double GammaValue(double x) {
    if (IsWholeAtOrBelowZero(x))
        Fail(kDomain, "gamma pole");
    return LibraryValue([x] { return boost::math::tgamma(x); });
}

double GammaLn(double x) {
    // No reflection: below 0 gamma takes both signs, and a negative value has no real logarithm.
    if (!(x > 0))
        Fail(kDomain, "log-gamma of an argument at or below 0");
    return LibraryValue([x] { return boost::math::lgamma(x); });
}

double BetaFunction(double a, double b) {
    if (!(a > 0 && b > 0))
        Fail(kDomain, "beta function of an argument at or below 0");
    return LibraryValue([=] { return boost::math::beta(a, b); });
}

// Every argument off the poles has its value, below -7 as well: the reflection holds there too.
double Digamma(double x) {
    if (IsWholeAtOrBelowZero(x))
        Fail(kDivisionByZero, "digamma pole");
    return LibraryValue([x] { return boost::math::digamma(x); });
}

double UpperIncompleteGamma(double a, double x, std::string& message) {
    message.clear();
    if (a > 170 || (x > 0 && a * std::log(x) - x > 700)) {
        message = "a and/or x too large";
        return 0;
    }
    if (x < 0)
        Fail(kInvalid, "incomplete gamma of a negative x");
    if (x == 0)
        return GammaValue(a);
    return LibraryValue([=] { return boost::math::tgamma(a, x); });
}

double IncompleteBeta(double a, double b, double x) {
    // With both parameters beyond 1e10 the library's method takes seconds and loses its digits.
    if (std::fmin(a, b) > 1e10)
        Fail(kNotConverged, "incomplete beta parameters too large");
    return LibraryValue([=] { return boost::math::ibeta(a, b, x); });
}

} // namespace reader::gridmath::special::detail
