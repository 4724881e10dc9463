// Error function, exponential integrals, cosine and sine integrals, Fresnel integrals.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"
#include "reader/gridmath/functions/Functions.h"

#include <boost/math/special_functions/cos_pi.hpp>
#include <boost/math/special_functions/expint.hpp>
#include <boost/math/special_functions/sin_pi.hpp>

#include <cmath>
#include <complex>

namespace reader::gridmath::special::detail {

namespace {

constexpr double kEuler = 0.5772156649015329;
// From this order on En takes its continued fraction.
constexpr unsigned kLargeOrder = 1000;

double ErrorFunctionNonNegative(double x) {
    // erf(6) is 1 - 2e-17, which rounds to 1; beyond, x^2 would leave the double range.
    if (x >= 6)
        return 1;
    if (x > 2) {
        // Continued fraction by its three-term recurrence.
        double aPrev = 1, a = 0, bPrev = 0, b = 1;
        double m = 0, previous = 0;
        for (int i = 1; i <= 400; ++i) {
            const double r = (i % 2 == 1) ? 1 : 2;
            const double aNext = r * x * a + i * aPrev;
            const double bNext = r * x * b + i * bPrev;
            aPrev = a;
            a = aNext;
            bPrev = b;
            b = bNext;
            m = a / b;
            if (std::fabs(m - previous) < 1e-15)
                break;
            previous = m;
        }
        return 1 - 2 * std::exp(-x * x) / (2 * x + m) / std::sqrt(kPi);
    }
    const double c = 2 * x * x;
    double t = 1, s = 1;
    for (int i = 3; i <= 399; i += 2) {
        t = t * c / i;
        s += t;
        if (t < 1e-15)
            break;
    }
    return 2 * x * s * std::exp(-x * x) / std::sqrt(kPi);
}

// Ci(x) = gamma + ln x + the sum for k >= 1 of (-x^2)^k / (2k (2k)!), in long doubles.
double LongCosineIntegral(double x) {
    constexpr long double euler = 0.57721566490153286060651209008240243L;
    const long double x2 = static_cast<long double>(x) * x;
    long double term = 1, sum = 0;
    for (int k = 1; k <= 80; ++k) {
        term *= -x2 / ((2.0L * k - 1) * (2.0L * k));
        const long double part = term / (2 * k);
        sum += part;
        if (std::fabs(part) < 1e-22L)
            break;
    }
    return static_cast<double>(euler + std::log(static_cast<long double>(x)) + sum);
}

} // namespace

double ErrorFunction(double x) {
    // Odd symmetry: the series alone drifts away from -1 for large negative arguments.
    return x < 0 ? -ErrorFunctionNonNegative(-x) : ErrorFunctionNonNegative(x);
}

// Ei and En by Boost.Math: the series of Ei cancels near its zero at 0.3725, and the fraction of En runs
// short for large orders.
double ExpIntegralEi(double x) {
    if (x <= 0)
        Fail(kDomain, "exponential integral of an argument at or below 0");
    return LibraryValue([x] { return boost::math::expint(x); });
}

double ExpIntegralEn(double x, double n) {
    const double m = RoundHalfEven(n - 1);
    if (n < 0 || x < 0 || (x == 0 && (n == 0 || n == 1)))
        Fail(kDomain, "exponential integral of invalid arguments");
    if (n == 0)
        return std::exp(-x) / x;
    if (x == 0)
        return 1 / m;
    if (n <= kLargeOrder) {
        const auto order = static_cast<unsigned>(std::round(n)); // within 5e-14 of a whole number
        return LibraryValue([=] { return boost::math::expint(order, x); });
    }
    // The library's series below x = 1 runs over every order up to n; the continued fraction (modified
    // Lentz), which a large order makes converge within a few steps, takes such orders. Where n + 2 is n
    // the first term alone is En to 1 / n.
    if (n + 2 == n)
        return std::exp(-x) / (x + n);
    double b = x + n;
    double c = 1e300;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i <= 100; ++i) {
        const double a = -i * (m + i);
        b += 2;
        d = 1 / (a * d + b);
        c = b + a / c;
        const double step = c * d;
        h *= step;
        if (std::fabs(step - 1) < 4.5e-16)
            return h * std::exp(-x);
    }
    Fail(kNotConverged, "exponential integral did not converge");
}

void CosSinIntegrals(double x, double& ci, double& si) {
    constexpr double eps = 1e-16;
    if (x == 0) {
        ci = -1e300;
        si = 0;
        return;
    }
    if (x <= 2) {
        // Power series: below 2 their terms stay below 1, so nothing cancels beyond the zero of Ci itself.
        const double x2 = x * x;
        double r = -x2 / 4;
        ci = kEuler + std::log(x) + r;
        for (int k = 2; k <= 40; ++k) {
            r = -0.5 * r * (k - 1) / (double(k) * k * (2 * k - 1)) * x2;
            ci += r;
            if (std::fabs(r) < std::fabs(ci) * eps)
                break;
        }
        r = x;
        si = x;
        for (int k = 1; k <= 40; ++k) {
            r = -0.5 * r * (2 * k - 1) / k / (4.0 * k * k + 4 * k + 1) * x2;
            si += r;
            if (std::fabs(r) < std::fabs(si) * eps)
                break;
        }
        return;
    }
    // Beyond, E1(ix) = -Ci(x) + i (Si(x) - pi/2) by its continued fraction (modified Lentz), which converges
    // to full precision for every x above 2 where series and asymptotic sums of fixed length fall short.
    // Next to the zeros of Ci the fraction's last units are its whole error; up to 8 the power series in long
    // doubles, whose terms stay below a hundred there, carries more digits than the value needs.
    if (x <= 8)
        ci = LongCosineIntegral(x);
    using Complex = std::complex<double>;
    constexpr double tiny = 1e-300;
    Complex b(1, x);
    Complex c(1 / tiny, 0);
    Complex d = 1.0 / b;
    Complex h = d;
    for (int i = 2; i <= 1000; ++i) {
        const double a = -double(i - 1) * (i - 1);
        b += 2.0;
        d = 1.0 / (a * d + b);
        c = b + a / c;
        const Complex step = c * d;
        h *= step;
        // Within two units of the last place of 1: a step that close no longer moves the value.
        if (std::fabs(step.real() - 1) + std::fabs(step.imag()) < 4.5e-16) {
            h *= Complex(std::cos(x), -std::sin(x));
            if (x > 8)
                ci = -h.real();
            si = kPi / 2 + h.imag();
            return;
        }
    }
    Fail(kNotConverged, "cosine and sine integrals did not converge");
}

void FresnelIntegrals(double x, double& c, double& s) {
    constexpr double eps = 1e-15;
    const double a = std::fabs(x);
    const double p = kPi * a;
    const double t = a > 1e17 ? 0 : p * a / 2;
    const double t2 = t * t;
    if (a == 0) {
        c = s = 0;
    } else if (a > 1e17) {
        // The oscillation, of size 1 / (pi a), is below half a unit of 0.5; t^2 would leave the double range.
        c = s = 0.5;
    } else if (a < 2.5) {
        double r = a;
        c = a;
        for (int k = 1; k <= 50; ++k) {
            r = -0.5 * r * (4 * k - 3) / k / (2 * k - 1) / (4 * k + 1) * t2;
            c += r;
            if (std::fabs(r) < std::fabs(c) * eps)
                break;
        }
        s = a * t / 3;
        r = s;
        for (int k = 1; k <= 50; ++k) {
            r = -0.5 * r * (4 * k - 1) / k / (2 * k + 1) / (4 * k + 3) * t2;
            s += r;
            if (std::fabs(r) < std::fabs(s) * eps)
                break;
        }
    } else if (a < 4.5) {
        const int m = static_cast<int>(std::floor(42 + 1.75 * t));
        double sum = 0, f1 = 0, f0 = 1e-100;
        c = s = 0;
        for (int k = m; k >= 0; --k) {
            const double f = (2 * k + 3) * f0 / t - f1;
            if (k % 2 == 0)
                c += f;
            else
                s += f;
            sum += (2 * k + 1) * f * f;
            f1 = f0;
            f0 = f;
        }
        const double q = std::sqrt(sum);
        c = c * a / q;
        s = s * a / q;
    } else {
        double f = 1, r = 1;
        for (int k = 1; k <= 20; ++k) {
            r = -0.25 * r * (4 * k - 1) * (4 * k - 3) / t2;
            f += r;
        }
        double u = 1 / (p * a), g = u;
        for (int k = 1; k <= 12; ++k) {
            u = -0.25 * u * (4 * k + 1) * (4 * k - 1) / t2;
            g += u;
        }
        // sin t and cos t of t = pi a^2 / 2 from a^2 / 2 taken modulo 2 exactly (a^2 as a sum of two
        // doubles): reduced by a rounded 2 pi the phase of a large a would be lost.
        const double square = a * a;
        const double rest = std::fma(a, a, -square);
        const double half = std::fmod(square / 2, 2.0) + std::fmod(rest / 2, 2.0);
        const double sn = boost::math::sin_pi(half), cs = boost::math::cos_pi(half);
        c = 0.5 + (f * sn - g * cs) / p;
        s = 0.5 - (f * cs + g * sn) / p;
    }
    if (x < 0) {
        c = -c;
        s = -s;
    }
}

} // namespace reader::gridmath::special::detail
