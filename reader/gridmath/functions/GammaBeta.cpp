// Gamma, log-gamma, beta, digamma and the incomplete gamma and beta functions, by Boost.Math: a Lanczos
// table of 15 digits, a reflection with a 15-digit pi and fixed term counts fall short of double precision.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/math/special_functions/expm1.hpp>
#include <boost/math/special_functions/gamma.hpp>

#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

bool IsWholeAtOrBelowZero(double x) {
    return x <= 0 && x == std::floor(x);
}

// x^a e^-x, by its factors where both are in range: exp(a ln x - x) would carry the rounding of an exponent
// of some hundreds.
double PowerTimesExp(double a, double x) {
    if (x < 700 && std::fabs(a * std::log(x)) < 700)
        return std::pow(x, a) * std::exp(-x);
    return std::exp(a * std::log(x) - x);
}

// Gamma(a, x) for -1 < a <= 0 and 0 < x < 1.
double UpperIncompleteGammaNearZero(double a, double x) {
    if (a == 0)
        return LibraryValue([x] { return boost::math::expint(1, x); });
    if (a < -0.5) {
        // One step down from a + 1 in (0, 1/2): its two terms do not cancel below x = 1.
        const double above = LibraryValue([=] { return boost::math::tgamma(a + 1, x); });
        return (above - PowerTimesExp(a, x)) / a;
    }
    // Gamma(a) - gamma(a, x) with the poles at a = 0 of both taken out together, (Gamma(1 + a) - x^a) / a =
    // (tgamma1pm1(a) - expm1(a ln x)) / a; the rest of gamma(a, x) by its series.
    const double front = LibraryValue([=] {
        return (boost::math::tgamma1pm1(a) - boost::math::expm1(a * std::log(x))) / a;
    });
    double sum = 0, term = 1;
    for (int k = 1; k <= 200; ++k) {
        term *= -x / k;
        const double add = term / (a + k);
        sum += add;
        if (std::fabs(add) < std::fabs(sum) * 1e-17)
            break;
    }
    return front - std::pow(x, a) * sum;
}

// Gamma(a, x) for a <= 0 < x, which the library does not take.
double UpperIncompleteGammaBelowZero(double a, double x) {
    if (a == 0)
        return LibraryValue([x] { return boost::math::expint(1, x); });
    if (x >= 1) {
        // Legendre's continued fraction (modified Lentz) converges fast wherever x >= a + 1.
        constexpr double tiny = 1e-300;
        double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
        for (int i = 1; i <= 100000; ++i) {
            const double an = -i * (i - a);
            b += 2;
            d = an * d + b;
            d = 1 / (std::fabs(d) < tiny ? tiny : d);
            c = b + an / c;
            c = std::fabs(c) < tiny ? tiny : c;
            const double step = d * c;
            h *= step;
            if (std::fabs(step - 1) < 4.5e-16)
                return PowerTimesExp(a, x) * h;
        }
        Fail(kNotConverged, "incomplete gamma did not converge");
    }
    // Below x = 1: from a + n in (-1, 0] down by Gamma(s, x) = (Gamma(s + 1, x) - x^s e^-x) / s, whose
    // second term leads there.
    const double steps = std::floor(-a);
    if (steps > kMaxRecurrenceIndex)
        Fail(kDomain, "incomplete gamma of an a too far below 0 to compute");
    const int n = static_cast<int>(steps);
    double value = UpperIncompleteGammaNearZero(a + n, x);
    for (int k = n - 1; k >= 0; --k) {
        const double s = a + k;
        value = (value - PowerTimesExp(s, x)) / s;
        if (!std::isfinite(value))
            Fail(kOverflow, "overflow");
    }
    return value;
}

} // namespace

double GammaValue(double x) {
    if (IsWholeAtOrBelowZero(x))
        Fail(kDomain, "gamma pole");
    // Below -200 |gamma| is under 1e-370 between the poles: 0, where the library would report an underflow.
    if (x < -200)
        return 0.0;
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
    if (x == 0) {
        // Gamma(a, 0) = Gamma(a) for a > 0; for a <= 0 the integral diverges at 0.
        if (a <= 0)
            Fail(kDivisionByZero, "incomplete gamma diverges at 0");
        return GammaValue(a);
    }
    if (a > 0)
        return LibraryValue([=] { return boost::math::tgamma(a, x); });
    return UpperIncompleteGammaBelowZero(a, x);
}

double IncompleteBeta(double a, double b, double x) {
    // With both parameters beyond 1e10 the library's method takes seconds and loses its digits. The
    // distribution is then nearly normal and narrower than 4e-6: 40 deviations from its mean it is 0 or 1
    // to within the smallest double; nearer, no value is computed.
    if (std::fmin(a, b) > 1e10) {
        const double sum = a + b, mean = a / sum;
        const double deviation = std::sqrt(a / sum * (b / sum) / (sum + 1));
        if (x < mean - 40 * deviation)
            return 0;
        if (x > mean + 40 * deviation)
            return 1;
        Fail(kNotConverged, "incomplete beta parameters too large");
    }
    return LibraryValue([=] { return boost::math::ibeta(a, b, x); });
}

} // namespace reader::gridmath::special::detail
