// Elliptic integrals of the first and second kind and the Riemann zeta function, by Boost.Math: Carlson's
// forms cover every amplitude (F(phi + pi) = F(phi) + 2K), and zeta below 0 takes the functional equation.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/zeta.hpp>

#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

void CheckModulus(double k) {
    if (!(std::fabs(k) <= 1))
        Fail(kInvalid, "elliptic modulus beyond 1");
}

} // namespace

double EllipticF(double k, double amplitude) {
    CheckModulus(k);
    // At k = 1 the integral is infinite from 90 degrees on; the amplitude is read in degrees as the
    // evaluator wrote it, so that 90 degrees in any angle unit is 90.
    if (std::fabs(k) == 1 && std::fabs(amplitude * 180 / kEvaluatorPi) >= 90)
        Fail(kDivisionByZero, "elliptic integral of the first kind is infinite");
    // Carlson's form on the half turn around 0, F = sin r RF(cos^2 r, cos^2 r + k'^2 sin^2 r, 1), and
    // F(r + n pi) = F(r) + 2 n K. Near k = 1 the complementary k'^2 = 1 - k^2 is the whole value: it is
    // taken with one rounding, and 1 - k^2 sin^2 r is written without the difference that cancels.
    const double complement = std::fma(-k, k, 1.0);
    const double turns = std::fabs(amplitude) <= kPi / 2 ? 0 : std::round(amplitude / kPi);
    // The reduced amplitude as a double and a rest (pi as two doubles): next to 90 degrees cos r is the
    // rest itself.
    constexpr double piRest = 1.2246467991473532e-16;
    const double r = std::fma(-turns, kPi, amplitude);
    const double rest = -turns * piRest;
    const double s = std::sin(r) + std::cos(r) * rest, c = std::cos(r) - std::sin(r) * rest;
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
    return LibraryValue([=] { return boost::math::ellint_2(k, amplitude); });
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
