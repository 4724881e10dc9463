// Gamma, log-gamma, digamma, beta and the incomplete gamma and beta functions against GSL.

#include "OracleGrid.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_psi.h>

#include <cmath>

using namespace reader::gridmath::special;
using oracle::Args;
using oracle::Span;

namespace {

// Non-whole negative arguments, kept away from the poles.
std::vector<double> NegativeGrid(double lo) {
    std::vector<double> v;
    for (double x = lo; x < 0; x += 0.37) {
        if (std::fabs(x - std::round(x)) > 0.05)
            v.push_back(x);
    }
    return v;
}

} // namespace

TEST(SpecialGamma, AgreesWithReference) {
    const std::vector<oracle::Row> rows = {
        // GSL, the reference here, is good to some 1e-15 to 1e-14; the 50-digit table measures the last digits.
        {"gamma, 0 < x <= 20",
         {Span(0.01, 20, 157)},
         [](const Args& a) { return SpecGamma(a[0]); },
         [](const Args& a) { return gsl_sf_gamma(a[0]); },
         1e-14},
        {"gamma, 20 < x <= 171",
         {Span(20.3, 171, 97)},
         [](const Args& a) { return SpecGamma(a[0]); },
         [](const Args& a) { return gsl_sf_gamma(a[0]); },
         5e-15},
        {"gamma, reflection -30 < x < 0",
         {NegativeGrid(-30)},
         [](const Args& a) { return SpecGamma(a[0]); },
         [](const Args& a) { return gsl_sf_gamma(a[0]); },
         2e-14},
        {"gammaln, 0 < x <= 1000",
         {Span(0.05, 1000, 211)},
         [](const Args& a) { return SpecGammaLn(a[0]); },
         [](const Args& a) { return gsl_sf_lngamma(a[0]); },
         1e-14,
         1.0},
        {"gammaln, 1e3 < x <= 1e6",
         {Span(1e3, 1e6, 50)},
         [](const Args& a) { return SpecGammaLn(a[0]); },
         [](const Args& a) { return gsl_sf_lngamma(a[0]); },
         1e-14},
        {"digamma, 0 < x <= 100",
         {Span(0.02, 100, 301)},
         [](const Args& a) { return SpecDigamma(a[0]); },
         [](const Args& a) { return gsl_sf_psi(a[0]); },
         1e-14,
         1.0},
        {"digamma, reflection -20 < x < 0",
         {NegativeGrid(-20)},
         [](const Args& a) { return SpecDigamma(a[0]); },
         [](const Args& a) { return gsl_sf_psi(a[0]); },
         1e-13,
         1.0},
        {"beta, 0 < a, b <= 30",
         {Span(0.1, 30, 23), Span(0.15, 30, 19)},
         [](const Args& a) { return SpecBeta(a[0], a[1]); },
         [](const Args& a) { return gsl_sf_beta(a[0], a[1]); },
         2e-13},
        // Upper incomplete gamma, near 0 as against a floor of 1e-300.
        {"gammai, 0 < a <= 20, 0 <= x <= 40",
         {Span(0.1, 20, 21), Span(0, 40, 41)},
         [](const Args& a) { return SpecGammaI(a[0], a[1]); },
         [](const Args& a) { return gsl_sf_gamma_inc(a[0], a[1]); },
         5e-13,
         1e-300},
        // Near x = a, where series and fraction meet.
        {"gammai, 20 < a <= 100, near x = a",
         {Span(25, 100, 7), Span(0.7, 1.3, 7)},
         [](const Args& a) { return SpecGammaI(a[0], a[0] * a[1]); },
         [](const Args& a) { return gsl_sf_gamma_inc(a[0], a[0] * a[1]); },
         5e-14},
        // Across the switch point x = (a + 1) / (a + b + 2) and for growing a and b.
        {"betai, 0.5 <= a, b <= 5",
         {Span(0, 1, 41), Span(0.5, 5, 10), Span(0.5, 5, 10)},
         [](const Args& a) { return SpecBetaI(a[0], a[1], a[2]); },
         [](const Args& a) { return gsl_sf_beta_inc(a[1], a[2], a[0]); },
         5e-14,
         1e-3},
        {"betai, 5 < a, b <= 40",
         {Span(0, 1, 41), Span(6, 40, 6), Span(6, 40, 6)},
         [](const Args& a) { return SpecBetaI(a[0], a[1], a[2]); },
         [](const Args& a) { return gsl_sf_beta_inc(a[1], a[2], a[0]); },
         2e-13,
         1e-3},
    };
    for (const auto& row : rows)
        oracle::Check(row);
}

TEST(SpecialGamma, ValuesAndFailures) {
    constexpr double pi = 3.14159265358979323846;
    EXPECT_NEAR(SpecGamma(5), 24, 24 * 1e-14);
    EXPECT_NEAR(SpecGamma(-0.5), -2 * std::sqrt(pi), 1e-13);
    // Near 0 and next to a negative whole number, where a short pi in the reflection would dominate.
    EXPECT_NEAR(SpecGamma(1e-300) / 1e300, 1, 1e-15);
    EXPECT_NEAR(SpecGamma(-15.999999999999998) / 26.906065416457085, 1, 1e-12);
    EXPECT_EQ(SpecGamma(-1e13 - 0.5), 0); // far below the smallest double
    // Far from the mean of so narrow a distribution, and far above a tiny Poisson mean: 0 and 1.
    EXPECT_EQ(SpecBetaI(0.066, 3.3e99, 6.1e17), 0);
    EXPECT_EQ(SpecBetaI(0.5, 1e11, 1e20), 1);
    EXPECT_EQ(PoissonCumulative(10642, 1.28e-20), 1);
    EXPECT_EQ(SpecEin(0.3, 1.7e71), std::exp(-0.3) / (0.3 + 1.7e71));
    EXPECT_NEAR(SpecGammaLn(0.5), std::log(std::sqrt(pi)), 1e-14);
    EXPECT_NEAR(SpecGammaLn(1000), 5905.220423209181, 1e-9);
    EXPECT_NEAR(SpecDigamma(1), -0.5772156649015329, 1e-14);
    EXPECT_NEAR(SpecDigamma(-0.5), 0.03648997397857652, 1e-13);
    EXPECT_NEAR(SpecBeta(2, 3), 1.0 / 12, 1e-15);
    EXPECT_NEAR(SpecGammaI(3.5, 0), SpecGamma(3.5), 1e-15);
    EXPECT_NEAR(SpecGammaI(1, 2.5), std::exp(-2.5), 1e-15);
    // At and below a = 0, where the library stops: E1 at 0, below it the fraction and the recurrence.
    EXPECT_NEAR(SpecGammaI(0, 1), 0.21938393439552027, 1e-16);
    EXPECT_NEAR(SpecGammaI(-0.5, 2) / 0.030098757100186466, 1, 1e-14);
    EXPECT_NEAR(SpecGammaI(-2.5, 0.5) / 1.0724658257534471, 1, 1e-14);
    EXPECT_EQ(SpecBetaI(0, 2.5, 3), 0);
    EXPECT_NEAR(SpecBetaI(1, 2.5, 3), 1, 1e-15);
    EXPECT_NEAR(SpecBetaI(0.5, 2, 2), 0.5, 1e-15);

    struct Case {
        const char* what;
        std::function<double()> call;
        int code;
    };
    const std::vector<Case> failures = {
        {"gamma(0)", [] { return SpecGamma(0); }, kDomain},
        {"gamma(-3)", [] { return SpecGamma(-3); }, kDomain},
        {"gamma(172) overflows", [] { return SpecGamma(172); }, kOverflow},
        {"gamma(1000)", [] { return SpecGamma(1000); }, kOverflow},
        {"gammaln(0)", [] { return SpecGammaLn(0); }, kDomain},
        {"gammaln(-4.1) has no real logarithm", [] { return SpecGammaLn(-4.1); }, kDomain},
        {"digamma(0)", [] { return SpecDigamma(0); }, kDivisionByZero},
        {"digamma(-7)", [] { return SpecDigamma(-7); }, kDivisionByZero},
        {"beta(-0.5, 2)", [] { return SpecBeta(-0.5, 2); }, kDomain},
        {"gammai(200, 1): a too large", [] { return SpecGammaI(200, 1); }, kTooLarge},
        {"gammai(170, 170): a ln x - x too large", [] { return SpecGammaI(170, 170); }, kTooLarge},
        {"gammai(2, -1)", [] { return SpecGammaI(2, -1); }, kInvalid},
        {"gammai(-0.5, 0) diverges", [] { return SpecGammaI(-0.5, 0); }, kDivisionByZero},
        {"betai(1.5, 2, 2)", [] { return SpecBetaI(1.5, 2, 2); }, kDomain},
        {"betai(-0.1, 2, 2)", [] { return SpecBetaI(-0.1, 2, 2); }, kDomain},
        {"betai(0.5, 1e300, 1e300): beyond the library's reach", [] { return SpecBetaI(0.5, 1e300, 1e300); },
         kNotConverged},
    };
    for (const auto& c : failures)
        EXPECT_EQ(oracle::FailureCode(c.call), c.code) << c.what;
}

// Past the term-by-term sums the cumulative binomial and Poisson sums take the regularised incomplete beta
// and gamma functions.
TEST(SpecialDistributions, LongCumulativeSumsAgreeWithReference) {
    // Arguments of 1e7 and more leave the log-gamma prefactor an error of about 1e-7 to 1e-6.
    struct Case {
        double k, n, p, tolerance;
    };
    const std::vector<Case> binomial = {
        {1001, 2000, 0.5, 1e-9},    {5000, 10000, 0.49, 1e-9},  {49990, 100000, 0.4999, 1e-9},
        {3000, 1e6, 0.003, 1e-9},   {1500, 1501, 0.999, 1e-9},  {4999000, 1e7, 0.4999, 2e-6},
    };
    for (const auto& c : binomial) {
        // GSL's own binomial sum gives up on large n; its incomplete beta does not.
        const double ref = gsl_sf_beta_inc(c.n - c.k, c.k + 1, 1 - c.p);
        EXPECT_NEAR(BinomCumulative(c.k, c.n, c.p), ref, c.tolerance * std::max(ref, 1e-3))
            << "cbinom(" << c.k << ", " << c.n << ", " << c.p << ")";
    }
    struct PoissonCase {
        double k, lambda, tolerance;
    };
    const std::vector<PoissonCase> poisson = {
        {20001, 20500, 1e-9}, {30000, 29000, 1e-9},   {5e5, 5.001e5, 1e-8},
        {1e8, 1.0001e8, 1e-6}, {5e7, 5e7, 1e-6}, {2147483647, 2.1e9, 1e-6},
    };
    for (const auto& c : poisson) {
        const double ref = gsl_cdf_poisson_P(static_cast<unsigned>(c.k), c.lambda);
        EXPECT_NEAR(PoissonCumulative(c.k, c.lambda), ref, c.tolerance * std::max(ref, 1e-3))
            << "cpoisson(" << c.k << ", " << c.lambda << ")";
    }
}
