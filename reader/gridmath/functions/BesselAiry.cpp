// Bessel functions J, Y, I, K of whole orders and the Airy functions, by Boost.Math: the series, Hankel
// expansions and recurrences of fixed lengths lose digits near their switch points. The Airy functions take
// their own series next to 0 and their own expansion far below it, where the library's are short.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/airy.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>

namespace reader::gridmath::special::detail {

double BesselValue(BesselKind kind, int n, double x) {
    // Beyond a million the library's recurrences would hold the reader for seconds; only the series of the
    // first kind at an order well above x^2 / 4 stays short there.
    const bool firstKind = kind == BesselKind::J || kind == BesselKind::I;
    if (n > kMaxRecurrenceIndex && !(firstKind && x * x / 4 < n))
        Fail(kDomain, "Bessel order too large to compute");
    if (kind == BesselKind::I && n > 0 && x > 0) {
        // Debye's exponent n eta(x / n): far below e^-745 the value is 0, where the library's scaled sums
        // report an overflow on the way there.
        const double z = x / n, root = std::sqrt(1 + z * z);
        const double exponent = n * (root + std::log(z / (1 + root))) - 0.5 * std::log(2 * kPi * n * root);
        if (exponent < -760)
            return 0.0;
    }
    return LibraryValue([=] {
        switch (kind) {
        case BesselKind::J:
            return boost::math::cyl_bessel_j(n, x);
        case BesselKind::Y:
            return boost::math::cyl_neumann(n, x);
        case BesselKind::I:
            return boost::math::cyl_bessel_i(n, x);
        case BesselKind::K:
            return boost::math::cyl_bessel_k(n, x);
        }
        return 0.0;
    });
}

namespace {

// Within this distance of 0 the Maclaurin series, where the library's own switch returns the value at 0.
constexpr double kSeriesReach = 1;
// Below this the oscillating expansion, whose phase is reduced with all its digits.
constexpr double kExpansionStart = -1e4;

struct AiryPair {
    double ai, bi;
};

// Ai = c1 f - c2 g and Bi = sqrt 3 (c1 f + c2 g), f and g the two power series in x^3.
AiryPair AirySeries(double x) {
    constexpr double c1 = 0.35502805388781723926, c2 = 0.25881940379280679840, root3 = 1.7320508075688772935;
    const double cube = x * x * x;
    double f = 1, g = x, tf = 1, tg = x;
    for (int k = 1; k <= 40; ++k) {
        tf *= cube / ((3.0 * k - 1) * (3.0 * k));
        tg *= cube / ((3.0 * k) * (3.0 * k + 1));
        f += tf;
        g += tg;
        if (std::fabs(tf) <= 1e-17 * std::fabs(f) && std::fabs(tg) <= 1e-17 * std::fabs(g))
            break;
    }
    return {c1 * f - c2 * g, root3 * (c1 * f + c2 * g)};
}

// For x = -z far below 0: pi^-1/2 z^-1/4 times sin and cos of zeta + pi / 4, zeta = 2/3 z^3/2, weighted by the
// two sums in 1 / zeta. The phase of so large a zeta is taken modulo 2 pi in as many digits as zeta has.
AiryPair AiryExpansion(double x) {
    using Wide = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<520>>;
    const double z = -x;
    const Wide wz(z);
    const Wide zeta = 2 * wz * sqrt(wz) / 3;
    const Wide twoPi = 2 * boost::math::constants::pi<Wide>();
    Wide phase = zeta + boost::math::constants::pi<Wide>() / 4;
    phase -= twoPi * floor(phase / twoPi);
    if (phase > twoPi / 2)
        phase -= twoPi;
    const double high = static_cast<double>(phase);
    const double low = static_cast<double>(phase - high);
    const double sn = std::sin(high) + std::cos(high) * low;
    const double cs = std::cos(high) - std::sin(high) * low;
    // c_k = Gamma(3k + 1/2) / (54^k k! Gamma(k + 1/2)); even terms make P, odd ones Q, with alternating signs.
    const double inverse = 1 / static_cast<double>(zeta);
    double p = 1, q = 0, term = 1;
    for (int k = 1; k <= 12; ++k) {
        term *= (6.0 * k - 5) * (6.0 * k - 3) * (6.0 * k - 1) / (216.0 * k * (2.0 * k - 1)) * inverse;
        const double sign = (k / 2) % 2 == 0 ? 1 : -1;
        if (k % 2 == 0)
            p += sign * term;
        else
            q += sign * term;
        if (term < 1e-18)
            break;
    }
    const double front = 1 / (std::sqrt(kPi) * std::sqrt(std::sqrt(z)));
    return {front * (sn * p - cs * q), front * (cs * p + sn * q)};
}

} // namespace

double AiryAi(double x) {
    if (std::fabs(x) <= kSeriesReach)
        return AirySeries(x).ai;
    if (x < kExpansionStart)
        return AiryExpansion(x).ai;
    return LibraryValue([x] { return boost::math::airy_ai(x); });
}

double AiryBi(double x) {
    if (std::fabs(x) <= kSeriesReach)
        return AirySeries(x).bi;
    if (x < kExpansionStart)
        return AiryExpansion(x).bi;
    return LibraryValue([x] { return boost::math::airy_bi(x); });
}

} // namespace reader::gridmath::special::detail
