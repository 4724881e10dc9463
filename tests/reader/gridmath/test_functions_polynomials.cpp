// Orthogonal polynomials and the probability distributions against GSL.

#include "OracleGrid.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_hermite.h>
#include <gsl/gsl_sf_laguerre.h>
#include <gsl/gsl_sf_legendre.h>

#include <cmath>

using namespace reader::gridmath::special;
using oracle::Args;
using oracle::Span;

namespace {

std::vector<double> Degrees(int hi) {
    std::vector<double> v;
    for (int n = 0; n <= hi; ++n)
        v.push_back(n);
    return v;
}

double Chebyshev(int n, double x) {
    if (std::fabs(x) <= 1)
        return std::cos(n * std::acos(x));
    const double t = std::cosh(n * std::acosh(std::fabs(x)));
    return (x < 0 && n % 2 == 1) ? -t : t;
}

} // namespace

TEST(SpecialPolynomials, AgreesWithReference) {
    const std::vector<oracle::Row> rows = {
        {"polyle, degree 0..60, -1 <= x <= 1",
         {Span(-1, 1, 41), Degrees(60)},
         [](const Args& a) { return SpecPolyLe(a[0], a[1]); },
         [](const Args& a) { return gsl_sf_legendre_Pl(int(a[1]), a[0]); },
         3e-14,
         0.05},
        {"polyhe, degree 0..40, -6 <= x <= 6",
         {Span(-6, 6, 49), Degrees(40)},
         [](const Args& a) { return SpecPolyHe(a[0], a[1]); },
         [](const Args& a) { return gsl_sf_hermite(int(a[1]), a[0]); },
         1e-14,
         1.0},
        // n! L_n(x): GSL gives L_n(x).
        {"polyla, degree 0..30, 0 <= x <= 40",
         {Span(0, 40, 41), Degrees(30)},
         [](const Args& a) { return SpecPolyLa(a[0], a[1]); },
         [](const Args& a) { return gsl_sf_laguerre_n(int(a[1]), 0, a[0]) * gsl_sf_fact(unsigned(a[1])); },
         1e-12,
         1.0},
        {"polych, degree 0..100, -1.5 <= x <= 1.5",
         {Span(-1.5, 1.5, 61), Degrees(100)},
         [](const Args& a) { return SpecPolyCh(a[0], a[1]); },
         [](const Args& a) { return Chebyshev(int(a[1]), a[0]); },
         2e-12,
         0.05},
    };
    for (const auto& row : rows)
        oracle::Check(row);
}

TEST(SpecialPolynomials, ValuesAndFailures) {
    EXPECT_NEAR(SpecPolyLe(0.5, 2), -0.125, 1e-16);
    EXPECT_EQ(SpecPolyLe(0.3, 0), 1);
    EXPECT_NEAR(SpecPolyLe(1, 37), 1, 1e-14);
    EXPECT_EQ(SpecPolyLe(0.5, 2.00000000000001), SpecPolyLe(0.5, 2));
    EXPECT_EQ(SpecPolyHe(1, 3), -4);
    EXPECT_EQ(SpecPolyLa(1, 2), -1);
    EXPECT_NEAR(SpecPolyCh(0.5, 3), -1, 1e-15);
    EXPECT_EQ(SpecPolyCh(0.7, 1), 0.7);
    EXPECT_EQ(SpecPolyCh(0.7, 0), 1);
    struct Case {
        const char* what;
        std::function<double()> call;
        int code;
    };
    const std::vector<Case> failures = {
        {"polyle(0.5, 2.5)", [] { return SpecPolyLe(0.5, 2.5); }, kDomain},
        {"polych(2, -1)", [] { return SpecPolyCh(2, -1); }, kDomain},
        {"polyle(2, -1)", [] { return SpecPolyLe(2, -1); }, kDomain},
        {"polyhe(10, 400) overflows", [] { return SpecPolyHe(10, 400); }, kOverflow},
        {"polyla(1, 3e9): degree beyond 32 bits", [] { return SpecPolyLa(1, 3e9); }, kOverflow},
        {"polyle(0.5, 2e9): degree beyond the recurrence", [] { return SpecPolyLe(0.5, 2e9); }, kDomain},
        {"polyhe(0, 2^31 - 1) overflows", [] { return SpecPolyHe(0, 2147483647); }, kOverflow},
        {"polyla(0.21, 2^31 - 1) overflows", [] { return SpecPolyLa(0.21, 2147483647); }, kOverflow},
        {"polych(1.5, 2e9) overflows", [] { return SpecPolyCh(1.5, 2e9); }, kOverflow},
    };
    for (const auto& c : failures)
        EXPECT_EQ(oracle::FailureCode(c.call), c.code) << c.what;
}

TEST(SpecialDistributions, AgreesWithReference) {
    const std::vector<oracle::Row> rows = {
        {"dnorm",
         {Span(-8, 8, 33), Span(-2, 2, 5), Span(0.25, 4, 6)},
         [](const Args& a) { return NormDensity(a[0], a[1], a[2]); },
         [](const Args& a) { return gsl_ran_gaussian_pdf(a[0] - a[1], a[2]); },
         1e-13,
         1e-300},
        {"cnorm",
         {Span(-8, 8, 33), Span(-2, 2, 5), Span(0.25, 4, 6)},
         [](const Args& a) { return NormCumulative(a[0], a[1], a[2]); },
         [](const Args& a) { return gsl_cdf_gaussian_P(a[0] - a[1], a[2]); },
         1e-13,
         1e-3},
        {"dbinom, n <= 60",
         {Degrees(60), Span(0, 60, 13), Span(0, 1, 11)},
         [](const Args& a) { return BinomDensity(a[0], a[1], a[2]); },
         [](const Args& a) {
             return a[0] > a[1] ? NAN : gsl_ran_binomial_pdf(unsigned(a[0]), a[2], unsigned(a[1]));
         },
         1e-12,
         1e-12},
        {"cbinom, n <= 60 (sums from k = 0)",
         {Degrees(60), Span(0, 60, 13), Span(0, 1, 11)},
         [](const Args& a) { return BinomCumulative(a[0], a[1], a[2]); },
         [](const Args& a) {
             return a[0] > a[1] ? NAN : gsl_cdf_binomial_P(unsigned(a[0]), a[2], unsigned(a[1]));
         },
         1e-12,
         1e-12},
        {"dpoisson",
         {Degrees(80), Span(0.1, 50, 21)},
         [](const Args& a) { return PoissonDensity(a[0], a[1]); },
         [](const Args& a) { return gsl_ran_poisson_pdf(unsigned(a[0]), a[1]); },
         1e-12,
         1e-300},
        {"cpoisson (sums from k = 0)",
         {Degrees(80), Span(0.1, 50, 21)},
         [](const Args& a) { return PoissonCumulative(a[0], a[1]); },
         [](const Args& a) { return gsl_cdf_poisson_P(unsigned(a[0]), a[1]); },
         1e-12,
         1e-12},
    };
    for (const auto& row : rows)
        oracle::Check(row);
}

TEST(SpecialDistributions, ValuesAndFailures) {
    EXPECT_NEAR(NormDensity(0, 0, 1), 0.3989422804014327, 1e-16);
    // A binomial coefficient beyond the double range does not make its probability one.
    EXPECT_NEAR(BinomDensity(1000, 2000, 0.5), 0.01783901114585432, 1e-16);
    EXPECT_NEAR(BinomDensity(5e8, 1e9, 0.5), 2.523132521389377e-05, 1e-18);
    // A sum up to k below 0 is 0 whatever n is; a density far in the tail underflows to 0.
    EXPECT_EQ(BinomCumulative(-11, -3, 0.5), 0);
    EXPECT_EQ(NormDensity(10, 9.7e75, 4.8e13), 0);
    EXPECT_NEAR(NormCumulative(0, 0, 1), 0.5, 1e-16);
    EXPECT_NEAR(BinomDensity(0, 3, 0.5), 0.125, 1e-16);
    EXPECT_NEAR(BinomDensity(1, 3, 0.5), 0.375, 1e-16);
    EXPECT_NEAR(BinomDensity(3, 3, 0.5), 0.125, 1e-16);
    EXPECT_NEAR(BinomDensity(4, 4, 0.3), std::pow(0.3, 4), 1e-16);
    EXPECT_EQ(BinomDensity(-1, 3, 0.5), 0);
    EXPECT_NEAR(BinomCumulative(3, 3, 0.5), 1, 1e-15);
    EXPECT_NEAR(BinomCumulative(0, 3, 0.5), 0.125, 1e-16);
    EXPECT_EQ(BinomCumulative(-1, 3, 0.5), 0);
    EXPECT_NEAR(PoissonDensity(0, 2), std::exp(-2.0), 1e-15);
    EXPECT_NEAR(PoissonCumulative(0, 2), std::exp(-2.0), 1e-15);
    EXPECT_NEAR(PoissonCumulative(1, 2), 3 * std::exp(-2.0), 1e-15);
    EXPECT_EQ(PoissonCumulative(-1, 2), 0);
    // Far past the mean the sum has reached 1 and stops adding.
    EXPECT_NEAR(PoissonCumulative(2e9, 3), 1, 1e-14);

    struct Case {
        const char* what;
        std::function<double()> call;
        int code;
    };
    const std::vector<Case> failures = {
        {"dnorm(1, 0, 0)", [] { return NormDensity(1, 0, 0); }, kDomain},
        {"dnorm(1, 0, -1)", [] { return NormDensity(1, 0, -1); }, kDomain},
        {"cnorm(1, 0, 0)", [] { return NormCumulative(1, 0, 0); }, kDomain},
        {"dbinom(4, 3, 0.5)", [] { return BinomDensity(4, 3, 0.5); }, kDomain},
        {"dbinom(1, -3, 0.5)", [] { return BinomDensity(1, -3, 0.5); }, kDomain},
        {"dbinom(1.5, 3, 0.5)", [] { return BinomDensity(1.5, 3, 0.5); }, kDomain},
        {"dbinom(1, 3, 1.5)", [] { return BinomDensity(1, 3, 1.5); }, kDomain},
        {"cbinom(4, 3, 0.5)", [] { return BinomCumulative(4, 3, 0.5); }, kDomain},
        {"dpoisson(1, 0)", [] { return PoissonDensity(1, 0); }, kDomain},
        {"cpoisson(3, -1)", [] { return PoissonCumulative(3, -1); }, kDomain},
        {"cpoisson(3e9, 2): beyond 32 bits", [] { return PoissonCumulative(3e9, 2); }, kOverflow},
    };
    for (const auto& c : failures)
        EXPECT_EQ(oracle::FailureCode(c.call), c.code) << c.what;
}
