// Elliptic integrals of the first and second kind, and the Riemann zeta function.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"

#include <cmath>

namespace reader::gridmath::special::detail {

void EllipticIntegrals(double k, double phiDegrees, double& f, double& e) {
    double a0 = 1;
    double b0 = std::sqrt(1 - k * k);
    double d0 = (kPi / 180) * phiDegrees;
    double r = k * k;
    double g = 0;
    if (k == 1 && phiDegrees == 90) {
        f = 1e300;
        e = 1;
        return;
    }
    if (k == 1) {
        f = std::log((1 + std::sin(d0)) / std::cos(d0));
        e = std::sin(d0);
        return;
    }
    // Arithmetic-geometric mean with Landen's transformation of the amplitude.
    double fac = 1, a = 1, d = 0;
    for (int n = 1; n <= 40; ++n) {
        a = (a0 + b0) / 2;
        const double b = std::sqrt(a0 * b0);
        const double c = (a0 - b0) / 2;
        fac = 2 * fac;
        r = r + fac * c * c;
        if (phiDegrees != 90) {
            d = d0 + std::atan((b0 / a0) * std::tan(d0));
            g = g + c * std::sin(d);
            d0 = d + kPi * std::floor(d / kPi + 0.5);
        }
        a0 = a;
        b0 = b;
        if (c < 1e-7)
            break;
    }
    const double kk = kPi / (2 * a);
    const double ee = kPi * (2 - r) / (4 * a);
    if (phiDegrees == 90) {
        f = kk;
        e = ee;
    } else {
        f = d / (fac * a);
        e = f * ee / kk + g;
    }
}

double ZetaFunction(double s) {
    // The globally convergent alternating series; its work grows with the square of the term count.
    double sum = 0;
    for (int n = 0; n <= 1000; ++n) {
        double t = 0, c = 1;
        for (int j = 0; j <= n; ++j) {
            if (j > 0)
                c = c * (n - j + 1) / j;
            const double term = c / std::pow(j + 1.0, s);
            t += (j % 2 == 0) ? term : -term;
        }
        const double d = t / std::pow(2.0, n + 1);
        sum += d;
        if (std::fabs(d) < 1e-16)
            break;
    }
    return sum / (1 - std::pow(2.0, 1 - s));
}

} // namespace reader::gridmath::special::detail
