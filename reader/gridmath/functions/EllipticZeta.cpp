// Elliptic integrals of the first and second kind and the Riemann zeta function, by Boost.Math: Carlson's
// forms cover every amplitude (F(phi + pi) = F(phi) + 2K), and zeta below 0 takes the functional equation.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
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
    return LibraryValue([=] { return boost::math::ellint_1(k, amplitude); });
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
    return LibraryValue([s] { return boost::math::zeta(s); });
}

} // namespace reader::gridmath::special::detail
