// The Gauss hypergeometric function F(a, b; c; x) for x <= 1.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <cmath>
#include <utility>

namespace reader::gridmath::special::detail {

namespace {

constexpr double kTwoEuler = 1.1544313298030657;
constexpr int kMaxTerms = 250;
constexpr int kTrustedTerms = 120;
// A terminating series longer than this is refused; the terms of a longer one either vanish, which ends the
// sum early, or overflow on the way.
constexpr double kMaxPolynomialTerms = 1e6;

bool IsWhole(double v) {
    return v == std::floor(v);
}

double Factorial(int n) {
    double r = 1;
    for (int i = 2; i <= n; ++i)
        r *= i;
    return r;
}

// Near x = 1 when c - a - b is a whole number m: the logarithmic connection formulas.
double LogarithmicCase(double a, double b, double c, double x, double m, double eps, int& termsUsed) {
    const double ga = GammaValue(a), gb = GammaValue(b), gc = GammaValue(c);
    const double gam = GammaValue(a + m), gbm = GammaValue(b + m);
    const double pa = Digamma(a), pb = Digamma(b);
    // (|m| - 1)! and |m|! overflow above 170: so does the result.
    if (std::fabs(m) > 171)
        Fail(kOverflow, "overflow");
    const int am = static_cast<int>(std::fabs(m));
    const double gm = am != 0 ? Factorial(am - 1) : 0;
    const double rm = Factorial(am);
    const double l = std::log(1 - x);
    double c0 = 0, c1 = 0, f0 = 1, f1 = 0, sp = 0, r1 = 1;
    termsUsed = kMaxTerms + 1;
    if (m >= 0) {
        c0 = gm * gc / (gam * gbm);
        c1 = -gc * std::pow(x - 1, m) / (ga * gb * rm);
        double r0 = 1;
        for (int k = 1; k <= am - 1; ++k) {
            r0 = r0 * (a + k - 1) * (b + k - 1) / (k * (k - m)) * (1 - x);
            f0 += r0;
        }
        double sp0 = 0;
        for (int k = 1; k <= am; ++k)
            sp0 += 1 / (a + k - 1) + 1 / (b + k - 1) - 1.0 / k;
        f1 = pa + pb + sp0 + kTwoEuler + l;
        for (int k = 1; k <= kMaxTerms; ++k) {
            sp += (1 - a) / (k * (a + k - 1)) + (1 - b) / (k * (b + k - 1));
            double sm = 0;
            for (int j = 1; j <= am; ++j)
                sm += (1 - a) / ((j + k) * (a + j + k - 1)) + 1 / (b + j + k - 1);
            const double rp = pa + pb + kTwoEuler + sp + sm + l;
            r1 = r1 * (a + m + k - 1) * (b + m + k - 1) / (k * (m + k)) * (1 - x);
            const double previous = k == 1 ? 0 : f1;
            f1 += r1 * rp;
            if (std::fabs(f1 - previous) < std::fabs(f1) * eps) {
                termsUsed = k;
                break;
            }
        }
    } else {
        c0 = gm * gc / (ga * gb * std::pow(1 - x, am));
        c1 = -((am % 2 == 0) ? 1 : -1) * gc / (gam * gbm * rm);
        double r0 = 1;
        for (int k = 1; k <= am - 1; ++k) {
            r0 = r0 * (a - am + k - 1) * (b - am + k - 1) / (k * double(k - am)) * (1 - x);
            f0 += r0;
        }
        double sp0 = 0;
        for (int k = 1; k <= am; ++k)
            sp0 += 1.0 / k;
        f1 = pa + pb - sp0 + kTwoEuler + l;
        for (int k = 1; k <= kMaxTerms; ++k) {
            sp += (1 - a) / (k * (a + k - 1)) + (1 - b) / (k * (b + k - 1));
            double sm = 0;
            for (int j = 1; j <= am; ++j)
                sm += 1.0 / (j + k);
            const double rp = pa + pb + kTwoEuler + sp - sm + l;
            r1 = r1 * (a + k - 1) * (b + k - 1) / (k * double(am + k)) * (1 - x);
            const double previous = k == 1 ? 0 : f1;
            f1 += r1 * rp;
            if (std::fabs(f1 - previous) < std::fabs(f1) * eps) {
                termsUsed = k;
                break;
            }
        }
    }
    return f0 * c0 + f1 * c1;
}

// Near x = 1 otherwise: the two series of the connection formula in powers of 1 - x.
double ConnectionCase(double a, double b, double c, double x, double eps, int& termsUsed) {
    const double ga = GammaValue(a), gb = GammaValue(b), gc = GammaValue(c);
    const double gca = GammaValue(c - a), gcb = GammaValue(c - b);
    const double gcab = GammaValue(c - a - b), gabc = GammaValue(a + b - c);
    const double c0 = gc * gcab / (gca * gcb);
    const double c1 = gc * gabc / (ga * gb) * std::pow(1 - x, c - a - b);
    double h = 0, r0 = c0, r1 = c1;
    termsUsed = kMaxTerms + 1;
    for (int k = 1; k <= kMaxTerms; ++k) {
        r0 = r0 * (a + k - 1) * (b + k - 1) / (k * (a + b - c + k)) * (1 - x);
        r1 = r1 * (c - a + k - 1) * (c - b + k - 1) / (k * (c - a - b + k)) * (1 - x);
        const double previous = h;
        h += r0 + r1;
        if (std::fabs(h - previous) < std::fabs(h) * eps) {
            termsUsed = k;
            break;
        }
    }
    return h + c0 + c1;
}

// 1 + the sum for k = 1..floor(|count|) of r(k), r(k) = r(k-1) (p + k - 1)(q + k - 1) / (k (c + k - 1)) x.
double TerminatingSeries(double p, double q, double c, double x, double count) {
    const double n = std::floor(std::fabs(count));
    double value = 1, r = 1;
    for (double k = 1; k <= n; ++k) {
        if (k > kMaxPolynomialTerms)
            Fail(kNotConverged, "terminating series too long");
        r = r * (p + k - 1) * (q + k - 1) / (k * (c + k - 1)) * x;
        if (!std::isfinite(r))
            Fail(kOverflow, "overflow");
        // Once a term is 0 every later one is too.
        if (r == 0)
            break;
        value += r;
    }
    return value;
}

} // namespace

double HypergeometricF(double a, double b, double c, double x, std::string& message) {
    message.clear();
    if ((c < 0 && IsWhole(c)) || (1 - x < 1e-15 && c - a - b <= 0)) {
        message = "The hypergeometric series is divergent";
        return 0;
    }
    // Every series runs to the last digit: a stop at 1e-8 near x = 1 left the value ten digits.
    const double eps = 1e-16;
    if (x == 0 || a == 0 || b == 0)
        return 1;
    if (std::fabs(1 + x) <= eps && std::fabs(c - a + b - 1) <= eps) {
        // Kummer's value at x = -1.
        return std::sqrt(kPi) * std::pow(2.0, -a) * GammaValue(c) /
               (GammaValue(1 + a / 2 - b) * GammaValue(0.5 + a / 2));
    }
    const bool aTerminates = a < 0 && IsWhole(a);
    const bool bTerminates = b < 0 && IsWhole(b);
    if (aTerminates || bTerminates)
        return TerminatingSeries(a, b, c, x, bTerminates ? b : a);
    const bool caTerminates = c - a <= 0 && IsWhole(c - a);
    const bool cbTerminates = c - b <= 0 && IsWhole(c - b);
    if (caTerminates || cbTerminates)
        return std::pow(1 - x, c - a - b) * TerminatingSeries(c - a, c - b, c, x, cbTerminates ? c - b : c - a);
    if (1 - x < 1e-15) {
        // At x = 1 with c - a - b > 0 the series of powers of 1 - x vanish; Gauss's value is exact.
        return GammaValue(c) * GammaValue(c - a - b) / (GammaValue(c - a) * GammaValue(c - b));
    }
    const double x0 = x;
    if (x < 0) {
        x = x / (x - 1);
        if (c > a && b < a && b > 0)
            std::swap(a, b);
        b = c - b;
    }
    // Pfaff's transformation divides by (1 - x0) to the power of the parameter it kept, taken after any
    // exchange.
    const double a0 = a;
    double value = 0;
    int termsUsed = 0;
    if (x >= 0.75) {
        const double gap = c - a - b;
        if (std::fabs(gap - std::round(gap)) < 1e-15)
            value = LogarithmicCase(a, b, c, x, std::round(gap), eps, termsUsed);
        else
            value = ConnectionCase(a, b, c, x, eps, termsUsed);
    } else {
        double a0Factor = 1;
        if (c > a && c < 2 * a && c > b && c < 2 * b) {
            // Euler's transformation
            a0Factor = std::pow(1 - x, c - a - b);
            a = c - a;
            b = c - b;
        }
        double h = 1, r = 1;
        termsUsed = kMaxTerms + 1;
        for (int k = 1; k <= kMaxTerms; ++k) {
            r = r * (a + k - 1) * (b + k - 1) / (k * (c + k - 1)) * x;
            const double previous = h;
            h += r;
            if (std::fabs(h - previous) <= std::fabs(h) * eps) {
                termsUsed = k;
                break;
            }
        }
        value = a0Factor * h;
    }
    if (x0 < 0)
        value = value / std::pow(1 - x0, a0);
    if (termsUsed > kTrustedTerms)
        message = "Warning! You should check the accuracy";
    return value;
}

} // namespace reader::gridmath::special::detail
