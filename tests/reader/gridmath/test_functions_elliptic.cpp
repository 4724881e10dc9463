// Elliptic integrals, zeta and the hypergeometric function against GSL.

#include "OracleGrid.h"

#include <gsl/gsl_sf_ellint.h>
#include <gsl/gsl_sf_hyperg.h>
#include <gsl/gsl_sf_zeta.h>

#include <cmath>

using namespace reader::gridmath::special;
using oracle::Args;
using oracle::Span;

namespace {

// Pi is cut to 15 digits here, so 90 * kDegree falls short of a true right angle by about 1.6e-15.
// The tests for 90 degrees expect the values of the complete integrals all the same.
constexpr double kDegree = 3.14159265358979 / 180; // the evaluator's factor for degrees

} // namespace

TEST(SpecialElliptic, AgreesWithReference) {
    // A point holds a, b, c and x in that order, which both functions share.
    auto hyp = [](const Args& a) { return SpecHypGeom(a[0], a[1], a[2], a[3]); };
    auto hypRef = [](const Args& a) { return gsl_sf_hyperg_2F1(a[0], a[1], a[2], a[3]); };
    // The elliptic functions under test take the modulus k first and the amplitude second, while
    // GSL takes the amplitude first. The zeta rows stop at 0.99 and resume at 1 + 1e-6, because s
    // = 1 is a pole. Floors are given where the function passes through zero, as at amplitude 0 or
    // at s = -2.
    const std::vector<oracle::Row> rows = {
        {"elli1, |k| < 1, amplitude -89..89 degrees",
         {Span(-0.99, 0.99, 23), Span(-89, 89, 37)},
         [](const Args& a) { return SpecElli1(a[0], a[1] * kDegree); },
         [](const Args& a) { return gsl_sf_ellint_F(a[1] * kDegree, a[0], GSL_PREC_DOUBLE); },
         1e-13,
         1e-3},
        {"elli2, |k| < 1, amplitude -89..89 degrees",
         {Span(-0.99, 0.99, 23), Span(-89, 89, 37)},
         [](const Args& a) { return SpecElli2(a[0], a[1] * kDegree); },
         [](const Args& a) { return gsl_sf_ellint_E(a[1] * kDegree, a[0], GSL_PREC_DOUBLE); },
         1e-13,
         1e-3},
        {"elli1 and elli2 complete, amplitude 90 degrees",
         {Span(-0.999, 0.999, 41)},
         [](const Args& a) { return SpecElli1(a[0], 90 * kDegree) + SpecElli2(a[0], 90 * kDegree); },
         [](const Args& a) {
             // Both integrals are positive, so their sum loses no digits to cancellation, and one
             // row covers the two.
             return gsl_sf_ellint_Kcomp(a[0], GSL_PREC_DOUBLE) + gsl_sf_ellint_Ecomp(a[0], GSL_PREC_DOUBLE);
         },
         1e-13},
        {"zeta, 1.05 <= s <= 40",
         {Span(1.05, 40, 120)},
         [](const Args& a) { return SpecZeta(a[0]); },
         [](const Args& a) { return gsl_sf_zeta(a[0]); },
         1e-13},
        {"zeta, 1 < s < 1.05",
         {Span(1 + 1e-6, 1.049, 30)},
         [](const Args& a) { return SpecZeta(a[0]); },
         [](const Args& a) { return gsl_sf_zeta(a[0]); },
         1e-14},
        {"zeta, -1 <= s < 1",
         {Span(-1, 0.99, 40)},
         [](const Args& a) { return SpecZeta(a[0]); },
         [](const Args& a) { return gsl_sf_zeta(a[0]); },
         1e-13,
         0.1},
        {"zeta, -3 <= s < -1",
         {Span(-3, -1.05, 30)},
         [](const Args& a) { return SpecZeta(a[0]); },
         [](const Args& a) { return gsl_sf_zeta(a[0]); },
         2e-14,
         1e-3},
        // Left out: x near 0.75 with large a, b and small c, where the series needs more than 120 terms and
        // the accuracy warning fails the call.
        {"hypgeom, |x| <= 0.6 power series",
         {Span(-2.5, 2.5, 7), Span(-1.5, 3.5, 6), Span(0.3, 4.3, 5), Span(-0.6, 0.6, 13)},
         hyp,
         hypRef,
         1e-12,
         1e-3},
        {"hypgeom, 0.75 <= x <= 0.95 connection formulas",
         {Span(0.2, 2.2, 5), Span(0.35, 1.35, 5), Span(1.5, 4.0, 6), Span(0.75, 0.95, 5)},
         hyp,
         hypRef,
         1e-12,
         1e-3},
        {"hypgeom, 0.95 < x < 1",
         {Span(0.2, 1.2, 3), Span(0.35, 1.35, 3), Span(2.7, 4.1, 3), Span(0.96, 0.999, 4)},
         hyp,
         hypRef,
         1e-13},
        {"hypgeom, logarithmic case c - a - b whole",
         {Span(0.3, 1.3, 3), Span(0.45, 1.45, 3), Span(0, 3, 4), Span(0.8, 0.9, 3)},
         [](const Args& a) { return SpecHypGeom(a[0], a[1], a[0] + a[1] + a[2], a[3]); },
         [](const Args& a) { return gsl_sf_hyperg_2F1(a[0], a[1], a[0] + a[1] + a[2], a[3]); },
         2e-14},
        {"hypgeom, -1 < x < 0 by Pfaff's transformation",
         {Span(0.5, 3, 6), Span(0.25, 2.25, 5), Span(1.5, 4.5, 4), Span(-0.95, -0.05, 7)},
         hyp,
         // GSL itself is a few digits short below 0 (1e-8 at (3, 1.75, 4.5, -0.5)); it is asked at x / (x -
         // 1).
         [](const Args& a) {
             // F(a, b; c; x) = (1 - x)^-a * F(a, c - b; c; x / (x - 1)). For x = -0.5 GSL is asked
             // at -0.5 / -1.5 = 1/3 and the result is divided by 1.5^a. The row's x from -0.95 to
             // -0.05 all land between 0 and 0.5.
             return gsl_sf_hyperg_2F1(a[0], a[2] - a[1], a[2], a[3] / (a[3] - 1)) / std::pow(1 - a[3], a[0]);
         },
         1e-12},
    };
    for (const auto& row : rows)
        oracle::Check(row);
}

TEST(SpecialElliptic, ValuesAndFailures) {
    // The first argument is the modulus k, not its square: this is the complete integral for k =
    // 0.5.
    EXPECT_NEAR(SpecElli1(0.5, 90 * kDegree), 1.685750354812596, 1e-14);
    EXPECT_NEAR(SpecElli2(0.5, 90 * kDegree), 1.467462209339427, 1e-14);
    // With k = 0 the integrand is 1, so the integral is the amplitude itself.
    EXPECT_NEAR(SpecElli1(0, 30 * kDegree), 30 * kDegree, 1e-15);
    // With k = 1 the first integral is atanh(sin(phi)), at 45 degrees ln(1 + sqrt 2), and the
    // second is sin(phi), at 90 degrees 1.
    EXPECT_NEAR(SpecElli1(1, 45 * kDegree), 0.881373587019543, 1e-14);
    EXPECT_NEAR(SpecElli2(1, 90 * kDegree), 1, 1e-15);
    EXPECT_NEAR(SpecZeta(2), 1.6449340668482264, 1e-14);
    EXPECT_EQ(SpecZeta(0), -0.5);
    EXPECT_NEAR(SpecZeta(-1), -1.0 / 12, 1e-15);
    // F(1, 1; 2; x) is -ln(1 - x) / x, which at 0.5 is 2 ln 2.
    EXPECT_NEAR(SpecHypGeom(1, 1, 2, 0.5), 2 * std::log(2.0), 5e-15);
    // With b equal to c the series is (1 - x)^-a, here 1 / 0.5 = 2.
    EXPECT_NEAR(SpecHypGeom(1, 1, 1, 0.5), 2, 1e-15);
    // A negative whole a ends the series: 1 - 2 * 0.3 + 0.09 = 0.49.
    EXPECT_NEAR(SpecHypGeom(-2, 1, 1, 0.3), (1 - 0.3) * (1 - 0.3), 1e-15);
    // Kummer's value belongs to x = -1 alone; below it the transformations hold.
    EXPECT_NEAR(SpecHypGeom(1, 1, 1, -1), 0.5, 1e-15);
    EXPECT_NEAR(SpecHypGeom(1, 1, 1, -2), 1.0 / 3, 1e-15);
    // b = -2 leaves three terms, 1 - 20 + 20 = 1. The large terms cancel, so the tolerance is
    // wider than on the lines above.
    EXPECT_NEAR(SpecHypGeom(-2.5, -2, 0.5, -2), 1, 1e-14);
    // Beyond 90 degrees: F(phi + pi) = F(phi) + 2K, symmetric about 90 degrees.
    EXPECT_NEAR(SpecElli1(0.5, 120 * kDegree), 2.2819500395733067, 1e-13);
    // 270 degrees is 180 + 90, so the integral is 2K + K = 3K.
    EXPECT_NEAR(SpecElli1(0.5, 270 * kDegree), 3 * 1.685750354812596, 1e-13);
    EXPECT_NEAR(SpecElli2(0.5, 180 * kDegree), 2 * 1.467462209339427, 1e-13);
    // zeta below -3 by the functional equation.
    EXPECT_NEAR(SpecZeta(-22.7), 2167.940389900776, 1e-11);
    // The absolute 1e-17 is about 4e-15 of this small value.
    EXPECT_NEAR(SpecZeta(-5.5), -0.0026714580198992246, 1e-17);
    // Zeta is zero at the negative even whole numbers, and the result must be exactly 0 however
    // far out. -1e15 is even as well; its odd neighbour -1e15 - 1 overflows in the failures below.
    EXPECT_EQ(SpecZeta(-258), 0);
    EXPECT_EQ(SpecZeta(-1e15), 0);
    // At x = 0 only the leading 1 of the series is left.
    EXPECT_EQ(SpecHypGeom(1.5, 2.5, 3.5, 0), 1);
    // The exchange of a and b before Pfaff's transformation.
    EXPECT_NEAR(SpecHypGeom(2, 1, 3, -0.5), gsl_sf_hyperg_2F1(1, 1, 3, 1.0 / 3) / 1.5, 1e-15);
    // At x = 1 with c - a - b > 0: Gauss's value.
    EXPECT_NEAR(SpecHypGeom(0.5, 0.25, 2, 1), gsl_sf_hyperg_2F1(0.5, 0.25, 2, 1), 1e-13);

    struct Case {
        const char* what;
        std::function<double()> call;
        int code;
    };
    // A modulus of 1.5 is refused even at 30 degrees, where k * sin(phi) = 0.75 would keep the
    // root real. With c = -1 the series divides by c + 1 = 0 in its third term. For (1, 1, 2) at x
    // = 1, c - a - b is 0, and Gauss's value needs it above 0.
    const std::vector<Case> failures = {
        {"elli1(1, 90 degrees) is infinite", [] { return SpecElli1(1, 90 * 3.14159265358979 / 180); },
         kDivisionByZero},
        {"elli1(1.5, 30 degrees)", [] { return SpecElli1(1.5, 30 * kDegree); }, kInvalid},
        {"zeta(1)", [] { return SpecZeta(1); }, kDivisionByZero},
        {"zeta(-301) is beyond the double range", [] { return SpecZeta(-301); }, kOverflow},
        {"zeta(-1e15 - 1)", [] { return SpecZeta(-1e15 - 1); }, kOverflow},
        {"hypgeom(1, 1, 2, 1.5)", [] { return SpecHypGeom(1, 1, 2, 1.5); }, kDomain},
        {"hypgeom(1, 1, -1, 0.5)", [] { return SpecHypGeom(1, 1, -1, 0.5); }, kDivergent},
        {"hypgeom(1, 1, 2, 1)", [] { return SpecHypGeom(1, 1, 2, 1); }, kDivergent},
        {"hypgeom(5, 5, 1.5, 0.74): too many terms", [] { return SpecHypGeom(5, 5, 1.5, 0.74); }, kAccuracy},
    };
    // The text of the case is printed on a mismatch, as the loop has one expectation for all of
    // them.
    for (const auto& c : failures)
        EXPECT_EQ(oracle::FailureCode(c.call), c.code) << c.what;
}
