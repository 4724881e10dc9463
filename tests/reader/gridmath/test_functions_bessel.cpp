// Bessel functions J, Y, I, K of whole orders and the Airy functions against GSL.

#include "OracleGrid.h"

#include <gsl/gsl_sf_airy.h>
#include <gsl/gsl_sf_bessel.h>

#include <cmath>

using namespace reader::gridmath::special;
using oracle::Args;
using oracle::Span;

namespace {

// Whole orders as doubles, both ends included, because the axes of a row hold doubles. Small whole
// numbers are exact in a double, so the int() casts in the reference calls give the same order
// back.
std::vector<double> Orders(int lo, int hi) {
    std::vector<double> v;
    for (int n = lo; n <= hi; ++n)
        v.push_back(n);
    return v;
}

} // namespace

// Each row covers one stretch of x, mostly cut where the method changes, so a failure names the
// method at fault. The last number, where given, is the floor: with floor 0.1 and tolerance 1e-13,
// a reference of 0.02 allows a difference of 1e-14. Rows without a floor demand a purely relative
// error, which suits functions that have no zeros in the range.
TEST(SpecialBessel, AgreesWithReference) {
    // A point holds the order first and x second. The tested functions take x first and GSL takes
    // the order first, so the arguments are swapped here but not in the reference.
    auto j = [](const Args& a) { return SpecBesselJ(a[1], a[0]); };
    auto jRef = [](const Args& a) { return gsl_sf_bessel_Jn(int(a[0]), a[1]); };
    auto y = [](const Args& a) { return SpecBesselY(a[1], a[0]); };
    auto yRef = [](const Args& a) { return gsl_sf_bessel_Yn(int(a[0]), a[1]); };
    auto i = [](const Args& a) { return SpecBesselI(a[1], a[0]); };
    auto iRef = [](const Args& a) { return gsl_sf_bessel_In(int(a[0]), a[1]); };
    auto k = [](const Args& a) { return SpecBesselK(a[1], a[0]); };
    auto kRef = [](const Args& a) { return gsl_sf_bessel_Kn(int(a[0]), a[1]); };
    // The Airy functions have no order, so their points hold x alone.
    auto ai = [](const Args& a) { return SpecAiryA(a[0]); };
    auto aiRef = [](const Args& a) { return gsl_sf_airy_Ai(a[0], GSL_PREC_DOUBLE); };
    auto bi = [](const Args& a) { return SpecAiryB(a[0]); };
    auto biRef = [](const Args& a) { return gsl_sf_airy_Bi(a[0], GSL_PREC_DOUBLE); };
    // J, Y and Ai oscillate: their errors are taken against the size of their envelope near the zeros.
    const std::vector<oracle::Row> rows = {
        {"j orders 0, 1, 0 < x <= 8 series", {Orders(0, 1), Span(0.01, 8, 80)}, j, jRef, 1e-13, 0.1},
        // Across the switch points at 12 of the methods these functions had before the library.
        {"j orders 0, 1, 8 < x <= 12 series", {Orders(0, 1), Span(8.01, 12, 40)}, j, jRef, 1e-14, 0.1},
        {"j orders 0, 1, 12 < x <= 20 expansion", {Orders(0, 1), Span(12.01, 20, 40)}, j, jRef, 1e-14, 0.1},
        {"j orders 0, 1, 20 < x <= 300 expansion",
         {Orders(0, 1), Span(20.01, 300, 200)},
         j,
         jRef,
         3e-13,
         0.01},
        {"j orders 2..40, 0 < x <= 100 (both recurrences)",
         {Orders(2, 40), Span(0.05, 100, 120)},
         j,
         jRef,
         1e-12,
         1e-3},
        {"y orders 0, 1, 0 < x <= 8 series", {Orders(0, 1), Span(0.01, 8, 80)}, y, yRef, 3e-13, 0.1},
        {"y orders 0, 1, 8 < x <= 20 (series end and expansion start)",
         {Orders(0, 1), Span(8.01, 20, 80)},
         y,
         yRef,
         1e-14,
         0.1},
        {"y orders 0, 1, 20 < x <= 300 expansion",
         {Orders(0, 1), Span(20.01, 300, 200)},
         y,
         yRef,
         3e-13,
         0.01},
        {"y orders 2..40, 0.5 <= x <= 100", {Orders(2, 40), Span(0.5, 100, 120)}, y, yRef, 1e-12, 1e-3},
        {"i orders 0..30, 0 < x <= 100", {Orders(0, 30), Span(0.05, 100, 120)}, i, iRef, 5e-12},
        {"k orders 0..30, 0 < x <= 5 series", {Orders(0, 30), Span(0.05, 5, 50)}, k, kRef, 3e-12},
        {"k orders 0..30, 5 < x < 15 (series end, expansion start)",
         {Orders(0, 30), Span(5.01, 15, 60)},
         k,
         kRef,
         1e-14},
        {"k orders 0..30, 15 <= x <= 100 expansion", {Orders(0, 30), Span(15, 100, 60)}, k, kRef, 3e-12},
        {"airya, -4 <= x <= 2 series", {Span(-4, 2, 61)}, ai, aiRef, 1e-13, 0.05},
        {"airya, 2 < x <= 5 series", {Span(2.01, 5, 30)}, ai, aiRef, 1e-14},
        {"airya, -8 <= x < -4 series", {Span(-8, -4.01, 40)}, ai, aiRef, 5e-14, 0.05},
        {"airya, -100 <= x < -8 expansion", {Span(-100, -8.001, 100)}, ai, aiRef, 1e-12, 0.05},
        {"airya, 5 < x <= 8 expansion", {Span(5.001, 8, 30)}, ai, aiRef, 1e-14},
        {"airya, 8 < x <= 100 expansion", {Span(8.01, 100, 100)}, ai, aiRef, 1e-12},
        {"airyb, -4 <= x <= 5 series", {Span(-4, 5, 91)}, bi, biRef, 1e-13, 0.05},
        {"airyb, -8 <= x < -4 series", {Span(-8, -4.01, 40)}, bi, biRef, 5e-14, 0.05},
        {"airyb, -100 <= x < -8 expansion", {Span(-100, -8.001, 100)}, bi, biRef, 3e-12, 0.05},
        {"airyb, 5 < x <= 8 expansion", {Span(5.001, 8, 30)}, bi, biRef, 1e-14},
        {"airyb, 8 < x <= 100 expansion", {Span(8.01, 100, 100)}, bi, biRef, 1e-12},
    };
    // The assertion inside Check leaves only Check when it fails, so the remaining rows still run.
    for (const auto& row : rows)
        oracle::Check(row);
}

TEST(SpecialBessel, ValuesOrdersAndFailures) {
    // At x = 0 the results must be exact: order 0 gives 1 and the higher orders of J give 0, with
    // no rounding allowed.
    EXPECT_EQ(SpecBesselJ(0), 1);
    EXPECT_EQ(SpecBesselJ(0, 1), 0);
    EXPECT_EQ(SpecBesselJ(0, 5), 0);
    EXPECT_EQ(SpecBesselI(0), 1);
    // An order that is left out means 0.
    EXPECT_EQ(SpecBesselJ(7.3), SpecBesselJ(7.3, 0));
    EXPECT_NEAR(SpecBesselJ(1, 2), 0.1149034849319005, 1e-15);
    EXPECT_NEAR(SpecBesselJ(30, 2), 0.0784512460732652, 1e-14);
    EXPECT_NEAR(SpecBesselY(1), 0.08825696421567696, 1e-14);
    EXPECT_NEAR(SpecAiryA(0), 0.355028053887817, 1e-15);
    EXPECT_NEAR(SpecAiryB(0), 0.6149266274460014, 1e-15);
    EXPECT_NEAR(SpecAiryA(-10), 0.0402412384864, 1e-12);

    // A negative whole order is the reflection of the positive one.
    for (double x : {0.7, 5.5, 23.0}) {
        EXPECT_NEAR(SpecBesselJ(x, -3), -SpecBesselJ(x, 3), 1e-15) << x;
        EXPECT_NEAR(SpecBesselJ(x, -2), SpecBesselJ(x, 2), 1e-15) << x;
        EXPECT_NEAR(SpecBesselY(x, -1), -SpecBesselY(x, 1), 1e-15) << x;
        EXPECT_NEAR(SpecBesselI(x, -3), SpecBesselI(x, 3), 1e-15 * SpecBesselI(x, 3)) << x;
        // K shrinks instead, to a few 1e-11 at x = 23, where an absolute 1e-15 would hide a real
        // error.
        EXPECT_NEAR(SpecBesselK(x, -3), SpecBesselK(x, 3), 1e-15 * SpecBesselK(x, 3)) << x;
    }
    // Where the first kind is near the double range and the second kind tiny, each is its own value.
    EXPECT_NEAR(SpecBesselI(710) / std::exp(700) / (gsl_sf_bessel_I0_scaled(710) * std::exp(10)), 1, 1e-12);
    // The value is near 2e-310, below the smallest normal double, where digits are lost. So only
    // its range is tested: not rounded away to 0, yet tiny.
    EXPECT_GT(SpecBesselK(710), 0);
    EXPECT_LT(SpecBesselK(710), 1e-300);
    // Far above x the first kind is below the smallest double: 0, as the order's own underflow.
    EXPECT_EQ(SpecBesselI(50000, 100000), 0);
    // The leading term (x/2)^n / n! is 150^1000 / 1000!, about 1e-392, and the whole sum is still
    // far below the smallest double.
    EXPECT_EQ(SpecBesselI(300, 1000), 0);
    // The true value is near 3e-313, so an underflow to 0 is accepted, but a negative result or a
    // NaN is not.
    EXPECT_GE(SpecAiryA(105), 0);
    EXPECT_LT(SpecAiryA(105), 1e-300);
    // Far above the order where J becomes negligible, Y and K are still carried by their recurrence.
    EXPECT_NEAR(SpecBesselY(1, 120) / gsl_sf_bessel_Yn(120, 1), 1, 1e-12);
    // The ratio is compared with 1 because the value itself is about 4e232, far too large for an
    // absolute tolerance.
    EXPECT_NEAR(SpecBesselK(1, 120) / gsl_sf_bessel_Kn(120, 1), 1, 1e-12);

    struct Case {
        const char* what;
        std::function<double()> call;
        int code;
    };
    const std::vector<Case> failures = {
        {"y0(0)", [] { return SpecBesselY(0); }, kDivisionByZero},
        {"bessely(0, 3)", [] { return SpecBesselY(0, 3); }, kDivisionByZero},
        {"k0(0)", [] { return SpecBesselK(0); }, kDivisionByZero},
        {"besselk(1e-101, 4) overflows", [] { return SpecBesselK(1e-101, 4); }, kOverflow},
        {"besselj(-1)", [] { return SpecBesselJ(-1); }, kDomain},
        {"besselj(-5, 2)", [] { return SpecBesselJ(-5, 2); }, kDomain},
        {"besseli(-5, 2)", [] { return SpecBesselI(-5, 2); }, kDomain},
        {"besselj(2, 0.5): no whole order", [] { return SpecBesselJ(2, 0.5); }, kDomain},
        {"besselj(2, 2.6)", [] { return SpecBesselJ(2, 2.6); }, kDomain},
        {"bessely(1, 200) overflows", [] { return SpecBesselY(1, 200); }, kOverflow},
        {"besseli(715) overflows", [] { return SpecBesselI(715); }, kOverflow},
        {"airyb(105) overflows", [] { return SpecAiryB(105); }, kOverflow},
        {"bessely(1, 2e6): an order beyond a million", [] { return SpecBesselY(1, 2e6); }, kDomain},
        {"besselk(3, -2^31)", [] { return SpecBesselK(3, -2147483648.0); }, kDomain},
    };
    // FailureCode gives 0 for a call that returns normally, so a missing failure shows up as 0
    // against the expected code.
    for (const auto& c : failures)
        EXPECT_EQ(oracle::FailureCode(c.call), c.code) << c.what;
}
