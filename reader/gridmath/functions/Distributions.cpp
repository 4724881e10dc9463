// Normal, binomial and Poisson distributions, in density and cumulative form.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"
#include "reader/gridmath/functions/Functions.h"

#include <cmath>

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
    double r = bigN;
    for (int i = 2; i <= bigK; ++i)
        r = r * (bigN - i + 1) / i;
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
