// Normal, binomial and Poisson distributions, in density and cumulative form. The binomial and Poisson
// values come from Boost.Math's distributions: a product of a binomial coefficient and powers, or a sum of
// such terms, carries a rounding for every factor and term.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/poisson.hpp>

#include <cmath>

namespace reader::gridmath::special {

using namespace detail;

namespace {

// In long double: 1 - p is then exact for every double p that matters, and (1 - p)^n keeps its digits.
using Binomial = boost::math::binomial_distribution<long double>;

// p outside 0..1 fails: its powers would make probabilities below 0 or above 1.
void CheckProbability(double p) {
    if (!(p >= 0 && p <= 1))
        Fail(kDomain, "probability outside 0..1");
}

// A standard deviation below 0 fails as 0 does: it would give a negative density, no distribution's.
void CheckDeviation(double sigma) {
    if (!(sigma > 0))
        Fail(kDomain, "standard deviation at or below 0");
}

// Beyond this many deviations from the mean both tails are exactly 0 and 1 in doubles.
constexpr double kFarTail = 40;

// (x - mu) / sigma, or a signed infinity where it is beyond the far tail: the difference and the quotient of
// doubles far apart leave the double range on the way, which would count as an overflow.
double Deviate(double x, double mu, double sigma) {
    const double half = x / 2 - mu / 2;
    if (std::fabs(half) / kFarTail > sigma / 2)
        return half > 0 ? INFINITY : -INFINITY;
    return (x - mu) / sigma;
}

// Whole k and n with 0 <= n < 2^31 and k <= n, as the binomial coefficient of n over n - k takes them.
void CheckBinomial(double k, double n) {
    if (n < 0 || k > n)
        Fail(kDomain, "negative binomial coefficient argument");
    ToInt32(n);
}

void CheckPoissonMean(double lambda) {
    if (lambda <= 0)
        Fail(kDomain, "Poisson mean at or below 0");
}

// Whether the Poisson term of k and every later one lie below the smallest double: far above a small mean
// the library's prefactor overflows on its way to such a term.
bool BeyondPoissonTail(double k, double lambda) {
    return k > lambda && k * std::log(lambda) - lambda - std::lgamma(k + 1) < -800;
}

} // namespace

double NormDensity(double x, double mu, double sigma) {
    return Guarded([&] {
        CheckDeviation(sigma);
        // z^2 / 2 reaches several hundred in the tails; its rounding error is carried as a second part.
        const double z = Deviate(x, mu, sigma);
        if (std::isinf(z))
            return 0.0; // below the smallest double
        const double square = z * z;
        const double rest = std::fma(z, z, -square);
        return std::exp(-square / 2) * std::exp(-rest / 2) / std::sqrt(kTwoPi) / sigma;
    });
}

double NormCumulative(double x, double mu, double sigma) {
    return Guarded([&] {
        CheckDeviation(sigma);
        // erfc keeps the lower tail relative, where 1 + erf cancels to nothing. Its argument -z / sqrt 2 is
        // taken as a rounded part and a rest, since in the tail erfc magnifies a relative error by 2 z^2: the
        // rest enters by the derivative, -2 / sqrt(pi) exp(-t^2).
        constexpr double rootHalf = 0.7071067811865476, rootHalfRest = -4.833646656726457e-17;
        constexpr double twoOverRootPi = 1.1283791670955126;
        const double z = Deviate(x, mu, sigma);
        if (std::isinf(z))
            return z > 0 ? 1.0 : 0.0;
        const double t = -z * rootHalf;
        const double rest = std::fma(-z, rootHalf, -t) - z * rootHalfRest;
        return (std::erfc(t) - rest * twoOverRootPi * std::exp(-t * t)) / 2;
    });
}

double BinomDensity(double k, double n, double p) {
    return Guarded([&] {
        CheckProbability(p);
        const double bigK = WholeArgument(k);
        const double bigN = WholeArgument(n);
        CheckBinomial(bigK, bigN);
        if (bigK < 0)
            return 0.0;
        return LibraryValue([=] { return static_cast<double>(boost::math::pdf(Binomial(bigN, p), bigK)); });
    });
}

double BinomCumulative(double k, double n, double p) {
    return Guarded([&] {
        CheckProbability(p);
        const double bigK = ToInt32(WholeArgument(k));
        const double bigN = WholeArgument(n);
        // A sum up to k below 0 has no term, whatever n is.
        if (bigK < 0)
            return 0.0;
        CheckBinomial(bigK, bigN);
        return LibraryValue([=] { return static_cast<double>(boost::math::cdf(Binomial(bigN, p), bigK)); });
    });
}

double PoissonDensity(double k, double lambda) {
    return Guarded([&] {
        const double bigK = WholeArgument(k);
        CheckPoissonMean(lambda);
        if (bigK < 0)
            Fail(kDomain, "log-gamma of an argument at or below 0");
        if (BeyondPoissonTail(bigK, lambda))
            return 0.0;
        return LibraryValue([=] { return boost::math::pdf(boost::math::poisson(lambda), bigK); });
    });
}

double PoissonCumulative(double k, double lambda) {
    return Guarded([&] {
        const int bigK = ToInt32(WholeArgument(k));
        CheckPoissonMean(lambda);
        if (bigK < 0)
            return 0.0;
        if (BeyondPoissonTail(bigK + 1.0, lambda))
            return 1.0;
        return LibraryValue([=] { return boost::math::cdf(boost::math::poisson(lambda), double(bigK)); });
    });
}

} // namespace reader::gridmath::special
