// Error function, exponential integrals, cosine and sine integrals, Fresnel integrals.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"
#include "reader/gridmath/functions/Functions.h"

#include <array>
#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

constexpr double kEulerEi = 0.577215664901532;
constexpr double kEulerCiSi = 0.577215664901533;

double ErrorFunctionNonNegative(double x) {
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

} // namespace

double ErrorFunction(double x) {
    // Odd symmetry: the series alone drifts away from -1 for large negative arguments.
    return x < 0 ? -ErrorFunctionNonNegative(-x) : ErrorFunctionNonNegative(x);
}

double ExpIntegralEi(double x) {
    if (x <= 0)
        Fail(kDomain, "exponential integral of an argument at or below 0");
    if (x < 1e-30)
        return std::log(x) + kEulerEi;
    if (x <= -std::log(1e-15)) {
        double t = 1, s = 0;
        for (int i = 1; i <= 100; ++i) {
            t = t * x / i;
            const double u = t / i;
            s += u;
            if (s * 1e-15 > u)
                break;
        }
        return std::log(x) + s + kEulerEi;
    }
    double f = 0, g = 1;
    for (int i = 1; i <= 100; ++i) {
        const double h = g;
        g = i * h / x;
        if (g < 1e-15)
            break;
        if (g >= h) {
            f -= h;
            break;
        }
        f += g;
    }
    return std::exp(x) * (1 + f) / x;
}

double ExpIntegralEn(double x, double n) {
    const double m = RoundHalfEven(n - 1);
    if (n < 0 || x < 0 || (x == 0 && (n == 0 || n == 1)))
        Fail(kDomain, "exponential integral of invalid arguments");
    if (n == 0)
        return std::exp(-x) / x;
    if (x == 0)
        return 1 / m;
    if (x > 1) {
        double b = x + n;
        double c = 1e30;
        double d = 1 / b;
        double h = d;
        for (int i = 1; i <= 100; ++i) {
            const double a = -i * (m + i);
            b += 2;
            d = 1 / (a * d + b);
            c = b + a / c;
            const double del = c * d;
            h *= del;
            if (std::fabs(del - 1) < 1e-15)
                return h * std::exp(-x);
        }
        Fail(kNotConverged, "exponential integral did not converge");
    }
    double e = m != 0 ? 1 / m : -std::log(x) - kEulerEi;
    double f = 1;
    for (int i = 1; i <= 100; ++i) {
        f = -f * x / i;
        double del = 0;
        if (i != m) {
            del = -f / (i - m);
        } else {
            double psi = -kEulerEi;
            for (int j = 1; j <= m; ++j)
                psi += 1.0 / j;
            del = f * (-std::log(x) + psi);
        }
        e += del;
        if (std::fabs(del) < std::fabs(e) * 1e-15)
            return e;
    }
    Fail(kNotConverged, "exponential integral did not converge");
}

void CosSinIntegrals(double x, double& ci, double& si) {
    constexpr double eps = 1e-15;
    if (x == 0) {
        ci = -1e300;
        si = 0;
        return;
    }
    if (x <= 16) {
        const double x2 = x * x;
        double r = -x2 / 4;
        ci = kEulerCiSi + std::log(x) + r;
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
    if (x <= 32) {
        const int m = static_cast<int>(std::floor(47.2 + 0.82 * x));
        std::array<double, 102> w{};
        double p = 0, q = 1e-100;
        for (int k = m; k >= 1; --k) {
            const double v = 4 * k * q / x - p;
            w[k] = v;
            p = q;
            q = v;
        }
        double norm = w[1];
        for (int k = 3; k <= m; k += 2)
            norm += 2 * w[k];
        for (int k = 1; k <= m; ++k)
            w[k] /= norm;
        double g1 = w[1], g2 = w[1];
        double r = 1, t = 1;
        for (int k = 2; k <= m; ++k) {
            r = r * 0.25 * (2.0 * k - 3) * (2.0 * k - 3) / ((k - 1) * (2.0 * k - 1) * (2.0 * k - 1)) * x;
            g1 += w[k] * r;
            t = t * 0.25 * (2.0 * k - 5) * (2.0 * k - 5) / ((k - 1) * (2.0 * k - 3) * (2.0 * k - 3)) * x;
            g2 += w[k] * t;
        }
        const double c = std::cos(x / 2), s2 = std::sin(x / 2);
        ci = kEulerCiSi + std::log(x) - x * s2 * g1 + 2 * c * g2 - 2 * c * c;
        si = x * c * g1 + 2 * s2 * g2 - std::sin(x);
        return;
    }
    const double x2 = x * x;
    double f = 1, r = 1;
    for (int k = 1; k <= 9; ++k) {
        r = -2 * r * k * (2 * k - 1) / x2;
        f += r;
    }
    double t = 1 / x, g = 1 / x;
    for (int k = 1; k <= 8; ++k) {
        t = -2 * t * (2 * k + 1) * k / x2;
        g += t;
    }
    ci = f * std::sin(x) / x - g * std::cos(x) / x;
    si = kPi / 2 - f * std::cos(x) / x - g * std::sin(x) / x;
}

void FresnelIntegrals(double x, double& c, double& s) {
    constexpr double eps = 1e-15;
    const double a = std::fabs(x);
    const double p = kPi * a;
    const double t = p * a / 2;
    const double t2 = t * t;
    if (a == 0) {
        c = s = 0;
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
        const double t0 = t - std::floor(t / kTwoPi) * kTwoPi;
        c = 0.5 + (f * std::sin(t0) - g * std::cos(t0)) / p;
        s = 0.5 - (f * std::cos(t0) + g * std::sin(t0)) / p;
    }
    if (x < 0) {
        c = -c;
        s = -s;
    }
}

} // namespace reader::gridmath::special::detail
