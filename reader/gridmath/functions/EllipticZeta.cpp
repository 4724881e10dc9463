// Elliptic integrals of the first and second kind and the Riemann zeta function, by Boost.Math: Carlson's
// forms cover every amplitude (F(phi + pi) = F(phi) + 2K), and zeta below 0 takes the functional equation.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/ellint_rd.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/zeta.hpp>

#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

void CheckModulus(double k) {
    if (!(std::fabs(k) <= 1))
        Fail(kInvalid, "elliptic modulus beyond 1");
}

// An amplitude as turns * pi + r with |r| <= pi / 2, and the sine and cosine of r, cos r >= 0. The amplitude
// is first reduced by the nearest multiple of pi / 2, that constant taken as three doubles: next to 90 degrees
// cos r is that small rest, which a reduction by a rounded pi would lose.
struct ReducedAmplitude {
    double turns, s, c;
};

ReducedAmplitude Reduce(double amplitude) {
    constexpr double half1 = 1.5707963267948966, half2 = 6.123233995736766e-17, half3 = -1.4973849048591698e-33;
    const double q = std::fabs(amplitude) <= half1 / 2 ? 0 : std::round(amplitude / half1);
    const double y = std::fma(-q, half1, amplitude) - q * half2 - q * half3;
    if (std::fmod(q, 2.0) == 0)
        return {q / 2, std::sin(y), std::cos(y)};
    // An odd multiple: r = pi / 2 + y below it, or -pi / 2 + y above.
    if (y <= 0)
        return {(q - 1) / 2, std::cos(y), -std::sin(y)};
    return {(q + 1) / 2, -std::cos(y), std::sin(y)};
}

// The amplitude in degrees reads exactly 90 (the evaluator's pi in its degree factor), or lies beyond the
// true 90 degrees.
bool AtOrBeyondRightAngle(double amplitude) {
    return std::fabs(amplitude * 180 / kEvaluatorPi) == 90 || std::fabs(amplitude) >= kPi / 2;
}

} // namespace

double EllipticF(double k, double amplitude) {
    CheckModulus(k);
    // At k = 1 the integral is infinite from 90 degrees on; the amplitude is read in degrees as the
    // evaluator wrote it, so that 90 degrees in any angle unit is 90.
    if (std::fabs(k) == 1 && AtOrBeyondRightAngle(amplitude))
        Fail(kDivisionByZero, "elliptic integral of the first kind is infinite");
    // Carlson's form on the half turn around 0, F = sin r RF(cos^2 r, cos^2 r + k'^2 sin^2 r, 1), and
    // F(r + n pi) = F(r) + 2 n K. Near k = 1 the complementary k'^2 = 1 - k^2 is the whole value: it is
    // taken with one rounding, and 1 - k^2 sin^2 r is written without the difference that cancels.
    const double complement = std::fma(-k, k, 1.0);
    const ReducedAmplitude a = Reduce(amplitude);
    const double turns = a.turns, s = a.s, c = a.c;
    return LibraryValue([=] {
        const double part = s * boost::math::ellint_rf(c * c, c * c + complement * s * s, 1.0);
        const double whole = turns == 0 ? 0.0 : 2 * boost::math::ellint_rf(0.0, complement, 1.0);
        return turns * whole + part;
    });
}

double EllipticE(double k, double amplitude) {
    CheckModulus(k);
    if (std::fabs(k) == 1) {
        // E(phi, 1) = sin phi on -90..90 degrees, and grows by 2 with each half turn.
        const double turns = std::round(amplitude / kPi);
        return 2 * turns + std::sin(amplitude - turns * kPi);
    }
    // E = k'^2 s RF(c^2, d^2, 1) + k^2 k'^2 / 3 s^3 RD(c^2, 1, d^2) + k^2 s |c| / d with d^2 = 1 - k^2 s^2:
    // every term has the sign of s, where the usual RF - RD form cancels near k = 1 and 90 degrees.
    const double complement = std::fma(-k, k, 1.0);
    const double k2 = k * k;
    const ReducedAmplitude a = Reduce(amplitude);
    const double turns = a.turns, s = a.s, c = a.c;
    return LibraryValue([=] {
        using boost::math::ellint_rd;
        using boost::math::ellint_rf;
        const double d2 = c * c + complement * s * s;
        const double part = complement * s * ellint_rf(c * c, d2, 1.0) +
                            k2 * complement / 3 * s * s * s * ellint_rd(c * c, 1.0, d2) +
                            k2 * s * std::fabs(c) / std::sqrt(d2);
        const double whole =
            turns == 0 ? 0.0
                       : 2 * (complement * ellint_rf(0.0, complement, 1.0) +
                              k2 * complement / 3 * ellint_rd(0.0, 1.0, complement));
        return turns * whole + part;
    });
}

double ZetaFunction(double s) {
    if (s == 1)
        Fail(kDivisionByZero, "zeta pole at 1");
    // Below -300 every value but the zeros at the even whole numbers is beyond the double range (even the
    // nearest double to such a zero is more than 1e13 away from it in units of its size there).
    if (s < -300) {
        if (std::fmod(s, 2.0) == 0)
            return 0;
        Fail(kOverflow, "overflow");
    }
    return LibraryValue([s] { return boost::math::zeta(s); });
}

} // namespace reader::gridmath::special::detail
