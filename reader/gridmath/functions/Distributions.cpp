// Normal, binomial and Poisson distributions, in density and cumulative form.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <cmath>
#include <utility>

namespace reader::gridmath::special {

using namespace detail;

namespace {

// Binomial coefficient of whole n and k, multiplying then dividing in doubles.
double Choose(double n, double k) {
    if (n < 0 || k < 0)
        Fail(kDomain, "negative binomial coefficient argument");
    const int bigN = ToInt32(WholeArgument(n));
    int bigK = ToInt32(WholeArgument(k));
    if (bigK == 0)
        return 1;
    if (bigN < 1 || bigK > bigN)
        return 0;
    if (bigK == bigN)
        return 1;
    if (bigN / 2 < bigK)
        bigK = bigN - bigK;
    // With k at most n / 2 the partial products are binomial coefficients of at least 2^i, so they leave the
    // double range before i reaches about 1030; the overflow is the answer then, however many steps were
    // left.
    double r = bigN;
    for (int i = 2; i <= bigK; ++i) {
        r = r * (bigN - i + 1) / i;
        if (std::isinf(r))
            Fail(kOverflow, "overflow");
    }
    return r;
}

double BinomTerm(double k, double n, double p) {
    const double bigK = WholeArgument(k);
    const double bigN = WholeArgument(n);
    return Choose(bigN, bigN - bigK) * std::pow(p, bigK) * std::pow(1 - p, bigN - bigK);
}

void CheckProbability(double p) {
    if (!(p >= 0 && p <= 1))
        Fail(kDomain, "probability outside 0..1");
}

double PoissonTerm(int k, double lambda) {
    if (lambda <= 0)
        Fail(kDomain, "Poisson mean at or below 0");
    return std::exp(k * std::log(lambda) - lambda - GammaLn(k + 1.0));
}

// Sums longer than these take the closed forms below: the term-by-term sums cost a binomial coefficient or
// a log-gamma per term.
constexpr int kBinomSumLimit = 1000;
constexpr double kPoissonSumLimit = 20000;
constexpr int kMaxFractionTerms = 1000000;
constexpr double kTiny = 1e-300;

double NoZero(double v) {
    return std::fabs(v) < kTiny ? kTiny : v;
}

// Regularised incomplete beta I_x(a, b) by the modified Lentz continued fraction; the prefactor is taken in
// logarithms so that large a and b do not overflow on the way to a result that is fine.
double RegularisedBeta(double a, double b, double x) {
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    const bool mirrored = x > (a + 1) / (a + b + 2);
    if (mirrored) {
        std::swap(a, b);
        x = 1 - x;
    }
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) +
                                  b * std::log1p(-x)) /
                         a;
    double c = 1, d = 1 / NoZero(1 - (a + b) * x / (a + 1)), h = d;
    for (int m = 1; m <= kMaxFractionTerms; ++m) {
        const double m2 = 2.0 * m;
        double step = m * (b - m) * x / ((a + m2 - 1) * (a + m2));
        d = 1 / NoZero(1 + step * d);
        c = NoZero(1 + step / c);
        h *= d * c;
        step = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1));
        d = 1 / NoZero(1 + step * d);
        c = NoZero(1 + step / c);
        const double factor = d * c;
        h *= factor;
        if (std::fabs(factor - 1) < 1e-16) {
            const double r = front * h;
            return mirrored ? 1 - r : r;
        }
    }
    Fail(kNotConverged, "incomplete beta fraction did not converge");
}

// Regularised upper incomplete gamma Q(a, x): the series of P below a + 1, the continued fraction above.
double RegularisedGammaQ(double a, double x) {
    if (x <= 0)
        return 1;
    const double front = std::exp(a * std::log(x) - x - std::lgamma(a));
    if (x < a + 1) {
        double denominator = a, term = 1 / a, sum = term;
        for (int n = 1; n <= kMaxFractionTerms; ++n) {
            denominator += 1;
            term *= x / denominator;
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-16)
                return 1 - sum * front;
        }
    } else {
        double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
        for (int i = 1; i <= kMaxFractionTerms; ++i) {
            const double an = -i * (i - a);
            b += 2;
            d = 1 / NoZero(an * d + b);
            c = NoZero(b + an / c);
            const double factor = d * c;
            h *= factor;
            if (std::fabs(factor - 1) < 1e-16)
                return front * h;
        }
    }
    Fail(kNotConverged, "incomplete gamma did not converge");
}

} // namespace

double NormDensity(double x, double mu, double sigma) {
    return Guarded([&] {
        if (!(sigma > 0))
            Fail(kDomain, "standard deviation at or below 0");
        return std::exp(-(x - mu) * (x - mu) / (2 * sigma * sigma)) / std::sqrt(kTwoPi) / sigma;
    });
}

double NormCumulative(double x, double mu, double sigma) {
    return Guarded([&] {
        if (!(sigma > 0))
            Fail(kDomain, "standard deviation at or below 0");
        return (1 + ErrorFunction((x - mu) / (std::sqrt(2.0) * sigma))) / 2;
    });
}

double BinomDensity(double k, double n, double p) {
    return Guarded([&] {
        CheckProbability(p);
        return BinomTerm(k, n, p);
    });
}

double BinomCumulative(double k, double n, double p) {
    return Guarded([&] {
        CheckProbability(p);
        const int bigK = ToInt32(WholeArgument(k));
        const double bigN = WholeArgument(n);
        if (bigK > kBinomSumLimit) {
            // The terms' own rules: n beyond 32 bits, a negative n, or k above n fail.
            ToInt32(bigN);
            if (bigN < bigK)
                Fail(kDomain, "negative binomial coefficient argument");
            if (bigK == bigN)
                return 1.0;
            return RegularisedBeta(bigN - bigK, bigK + 1.0, 1 - p);
        }
        double sum = 0;
        for (int i = 0; i <= bigK; ++i)
            sum += BinomTerm(i, bigN, p);
        return sum;
    });
}

double PoissonDensity(double k, double lambda) {
    return Guarded([&] {
        const double bigK = WholeArgument(k);
        if (lambda <= 0)
            Fail(kDomain, "Poisson mean at or below 0");
        return std::exp(bigK * std::log(lambda) - lambda - GammaLn(bigK + 1));
    });
}

double PoissonCumulative(double k, double lambda) {
    return Guarded([&] {
        const int bigK = ToInt32(WholeArgument(k));
        if (lambda <= 0)
            Fail(kDomain, "Poisson mean at or below 0");
        if (bigK > kPoissonSumLimit && lambda > kPoissonSumLimit)
            return bigK < 0 ? 0 : RegularisedGammaQ(bigK + 1.0, lambda);
        double sum = 0;
        for (int i = 0; i <= bigK; ++i) {
            const double term = PoissonTerm(i, lambda);
            sum += term;
            // Past the mode the terms only shrink; once they no longer change the sum, the rest cannot.
            if (i > lambda && term < sum * 1e-17)
                break;
        }
        return sum;
    });
}

} // namespace reader::gridmath::special
