// Error function, exponential integrals, cosine and sine integrals and Fresnel integrals against GSL.

#include "OracleGrid.h"

#include <gsl/gsl_integration.h>
#include <gsl/gsl_sf_erf.h>
#include <gsl/gsl_sf_expint.h>

#include <cmath>

using namespace reader::gridmath::special;
using oracle::Args;
using oracle::Span;

namespace {

// GSL has no Fresnel integrals: integrate cos or sin of pi t^2 / 2 from 0 to x.
double FresnelReference(double x, bool sine) {
    gsl_integration_workspace* w = gsl_integration_workspace_alloc(2000);
    gsl_function f;
    f.function = sine ? +[](double t, void*) { return std::sin(M_PI * t * t / 2); }
                      : +[](double t, void*) { return std::cos(M_PI * t * t / 2); };
    f.params = nullptr;
    double result = 0, error = 0;
    gsl_integration_qag(&f, 0, x, 1e-15, 1e-14, 2000, GSL_INTEG_GAUSS61, w, &result, &error);
    gsl_integration_workspace_free(w);
    return result;
}

} // namespace

TEST(SpecialIntegrals, AgreesWithReference) {
    const std::vector<oracle::Row> rows = {
        {"erf, -6 <= x <= 6 (series to 2, fraction above, odd below 0)",
         {Span(-6, 6, 241)},
         [](const Args& a) { return SpecErf(a[0]); },
         [](const Args& a) { return gsl_sf_erf(a[0]); },
         1e-14,
         1e-3},
        {"erf, -30 <= x <= -6 stays at -1",
         {Span(-30, -6, 49)},
         [](const Args& a) { return SpecErf(a[0]); },
         [](const Args& a) { return gsl_sf_erf(a[0]); },
         1e-15},
        {"ei, 0 < x <= 700",
         {Span(1e-3, 700, 301)},
         [](const Args& a) { return SpecEi(a[0]); },
         [](const Args& a) { return gsl_sf_expint_Ei(a[0]); },
         1e-14,
         0.1},
        {"ei, 34.5 < x <= 40 asymptotic",
         {Span(34.6, 40, 28)},
         [](const Args& a) { return SpecEi(a[0]); },
         [](const Args& a) { return gsl_sf_expint_Ei(a[0]); },
         2e-14},
        {"ein, 0 <= n <= 10, 0 < x <= 20",
         {Span(0, 10, 11), Span(0.05, 20, 80)},
         [](const Args& a) { return SpecEin(a[1], a[0]); },
         [](const Args& a) { return gsl_sf_expint_En(int(a[0]), a[1]); },
         2e-14},
        {"ci, 0 < x <= 8 series",
         {Span(0.01, 8, 80)},
         [](const Args& a) { return SpecCi(a[0]); },
         [](const Args& a) { return gsl_sf_Ci(a[0]); },
         1e-13,
         0.05},
        {"ci, 8 < x <= 16",
         {Span(8.03, 16, 80)},
         [](const Args& a) { return SpecCi(a[0]); },
         [](const Args& a) { return gsl_sf_Ci(a[0]); },
         1e-14,
         0.05},
        {"ci, 16 < x <= 200",
         {Span(16.05, 200, 200)},
         [](const Args& a) { return SpecCi(a[0]); },
         [](const Args& a) { return gsl_sf_Ci(a[0]); },
         1e-14,
         1 / 200.0},
        {"si, -16 <= x <= 16",
         {Span(-16, 16, 161)},
         [](const Args& a) { return SpecSi(a[0]); },
         [](const Args& a) { return gsl_sf_Si(a[0]); },
         1e-14,
         0.1},
        {"si, 16 < |x| <= 200",
         {Span(16.05, 200, 200)},
         [](const Args& a) { return SpecSi(a[0]); },
         [](const Args& a) { return gsl_sf_Si(a[0]); },
         1e-13},
        {"fresnelc, -10 <= x <= 10",
         {Span(-10, 10, 201)},
         [](const Args& a) { return SpecFresnelC(a[0]); },
         [](const Args& a) { return FresnelReference(a[0], false); },
         1e-12,
         0.1},
        {"fresnels, -10 <= x <= 10",
         {Span(-10, 10, 201)},
         [](const Args& a) { return SpecFresnelS(a[0]); },
         [](const Args& a) { return FresnelReference(a[0], true); },
         1e-12,
         0.1},
    };
    for (const auto& row : rows)
        oracle::Check(row);
}

TEST(SpecialIntegrals, ValuesAndFailures) {
    EXPECT_EQ(SpecErf(0), 0);
    EXPECT_NEAR(SpecErf(2), 0.995322265018953, 1e-15);
    EXPECT_NEAR(SpecErf(2.0001), 0.995324331, 1e-9);
    EXPECT_NEAR(SpecErf(-1), -0.842700792949715, 1e-15);
    EXPECT_EQ(SpecErf(-15), -1);
    EXPECT_NEAR(SpecEi(1), 1.8951178163559368, 1e-14);
    EXPECT_NEAR(SpecEi(40), 6.0397182e15, 1e9);
    EXPECT_NEAR(SpecEin(1, 1), 0.21938393439552029, 1e-15);
    EXPECT_EQ(SpecEin(0, 2), 1);
    EXPECT_NEAR(SpecEin(0.5, 0), std::exp(-0.5) / 0.5, 1e-15);
    EXPECT_EQ(SpecSi(0), 0);
    EXPECT_EQ(SpecSi(-2), -SpecSi(2));
    EXPECT_EQ(SpecFresnelC(-3), -SpecFresnelC(3));
    EXPECT_EQ(SpecFresnelS(-3), -SpecFresnelS(3));
    // Orders far beyond a million take the continued fraction; beyond 1e17 the Fresnel oscillation is below
    // the last digit of 1/2.
    EXPECT_NEAR(SpecEin(0.5, 2e9) / 3.0326532993213304e-10, 1, 1e-14);
    EXPECT_EQ(SpecFresnelC(1e300), 0.5);
    EXPECT_EQ(SpecEin(1, 1.99999999999999), SpecEin(1, 2)); // the order as the nearest whole number
    EXPECT_EQ(SpecFresnelS(-1e20), -0.5);
    EXPECT_EQ(SpecFresnelC(0), 0);

    struct Case {
        const char* what;
        std::function<double()> call;
        int code;
    };
    const std::vector<Case> failures = {
        {"ei(0)", [] { return SpecEi(0); }, kDomain},
        {"ei(-1)", [] { return SpecEi(-1); }, kDomain},
        {"ei(720) overflows", [] { return SpecEi(720); }, kOverflow},
        {"ein(0, 1)", [] { return SpecEin(0, 1); }, kDomain},
        {"ein(0, 0)", [] { return SpecEin(0, 0); }, kDomain},
        {"ein(-1, 2)", [] { return SpecEin(-1, 2); }, kDomain},
        {"ein(1, -1)", [] { return SpecEin(1, -1); }, kDomain},
        {"ein(1, 2.5): no whole order", [] { return SpecEin(1, 2.5); }, kDomain},
        {"ci(0)", [] { return SpecCi(0); }, kDivisionByZero},
        {"ci(-1)", [] { return SpecCi(-1); }, kInvalid},
    };
    for (const auto& c : failures)
        EXPECT_EQ(oracle::FailureCode(c.call), c.code) << c.what;
}
