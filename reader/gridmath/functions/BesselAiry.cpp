// Bessel functions J, Y, I, K of whole orders and the Airy functions.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <array>
#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

constexpr double kTwoOverPi = 0.63661977236758;
constexpr double kEuler = 0.577215664901533;

// Hankel's coefficient a_m(v) = (4v^2 - 1^2)(4v^2 - 3^2)...(4v^2 - (2m - 1)^2) / (m! 8^m).
double Hankel(int m, double v) {
    double r = 1;
    for (int j = 1; j <= m; ++j)
        r *= (4 * v * v - (2.0 * j - 1) * (2.0 * j - 1)) / (8.0 * j);
    return r;
}

struct LargeArgumentTables {
    std::array<double, 13> a0{}, b0{}, a1{}, b1{}, ai0{}, ai1{};
    std::array<double, 9> ak{};
    LargeArgumentTables() {
        for (int k = 1; k <= 12; ++k) {
            const double sign = (k % 2 == 0) ? 1 : -1;
            a0[k] = sign * Hankel(2 * k, 0);
            b0[k] = sign * Hankel(2 * k + 1, 0);
            a1[k] = sign * Hankel(2 * k, 1);
            b1[k] = sign * Hankel(2 * k + 1, 1);
            ai0[k] = sign * Hankel(k, 0);
            ai1[k] = sign * Hankel(k, 1);
        }
        // ((2k - 1)!!)^3 / (k! 8^k)
        double r = 1;
        for (int k = 1; k <= 8; ++k) {
            const double odd = 2.0 * k - 1;
            r *= odd * odd * odd / (8.0 * k);
            ak[k] = r;
        }
    }
};

const LargeArgumentTables& Tables() {
    static const LargeArgumentTables tables;
    return tables;
}

// Secant search for the order at which the envelope reaches target, starting from ka and ka + 5.
double SecantOrder(double a, double ka, double target) {
    double fa = BesselEnvelope(ka, a) - target;
    double kb = ka + 5;
    double fb = BesselEnvelope(kb, a) - target;
    double kc = kb;
    for (int i = 0; i < 20; ++i) {
        kc = kb - (kb - ka) / (1 - fa / fb);
        const double fc = BesselEnvelope(kc, a) - target;
        if (std::fabs(kc - kb) < 1)
            break;
        ka = kb;
        fa = fb;
        kb = kc;
        fb = fc;
    }
    return kc;
}

int ToOrder(double value) {
    const double r = RoundHalfEven(value);
    if (!(r >= -32768 && r <= 32767))
        Fail(kOverflow, "start order out of range");
    return static_cast<int>(r);
}

} // namespace

double BesselEnvelope(double n, double x) {
    return 0.5 * std::log10(6.28 * n) - n * std::log10(1.36 * x / n);
}

int StartOrderForMagnitude(double x, double mp) {
    const double a = std::fabs(x);
    return ToOrder(SecantOrder(a, std::floor(1.1 * a) + 1, mp));
}

int StartOrderForPrecision(double x, double n, double mp) {
    const double a = std::fabs(x);
    const double h = 0.5 * mp;
    const double e = BesselEnvelope(n, a);
    const double kc = e <= h ? SecantOrder(a, std::floor(1.1 * a) + 1, mp) : SecantOrder(a, n, h + e);
    return ToOrder(kc + 10);
}

BesselOrders01 BesselJY01(double x) {
    BesselOrders01 r;
    if (x == 0) {
        r.f0 = 1;
        r.d1 = 0.5;
        r.g0 = r.g1 = -1e300;
        r.e0 = r.e1 = 1e300;
        return r;
    }
    const double x2 = x * x;
    if (x <= 12) {
        double sum = 1, term = 1;
        for (int k = 1; k <= 30; ++k) {
            term = -0.25 * term * x2 / (double(k) * k);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-15)
                break;
        }
        r.f0 = sum;
        sum = 1;
        term = 1;
        for (int k = 1; k <= 30; ++k) {
            term = -0.25 * term * x2 / (double(k) * (k + 1));
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-15)
                break;
        }
        r.f1 = 0.5 * x * sum;
        const double e = std::log(x / 2) + kEuler;
        double c0 = 0, w = 0;
        term = 1;
        for (int k = 1; k <= 30; ++k) {
            w += 1.0 / k;
            term = -0.25 * term * x2 / (double(k) * k);
            const double add = term * w;
            c0 += add;
            if (std::fabs(add) < std::fabs(c0) * 1e-15)
                break;
        }
        r.g0 = kTwoOverPi * (e * r.f0 - c0);
        double c1 = 1;
        w = 0;
        term = 1;
        for (int k = 1; k <= 30; ++k) {
            w += 1.0 / k;
            term = -0.25 * term * x2 / (double(k) * (k + 1));
            const double add = term * (2 * w + 1.0 / (k + 1));
            c1 += add;
            if (std::fabs(add) < std::fabs(c1) * 1e-15)
                break;
        }
        r.g1 = kTwoOverPi * (e * r.f1 - 1 / x - 0.25 * x * c1);
    } else {
        const auto& t = Tables();
        const int terms = x < 35 ? 12 : (x < 50 ? 10 : 8);
        double p0 = 1, q0 = -0.125 / x, p1 = 1, q1 = 0.375 / x;
        for (int k = 1; k <= terms; ++k) {
            const double even = std::pow(x, -2 * k);
            const double odd = std::pow(x, -2 * k - 1);
            p0 += t.a0[k] * even;
            q0 += t.b0[k] * odd;
            p1 += t.a1[k] * even;
            q1 += t.b1[k] * odd;
        }
        const double c = std::sqrt(kTwoOverPi / x);
        const double t0 = x - kPi / 4;
        const double t1 = x - 0.75 * kPi;
        r.f0 = c * (p0 * std::cos(t0) - q0 * std::sin(t0));
        r.g0 = c * (p0 * std::sin(t0) + q0 * std::cos(t0));
        r.f1 = c * (p1 * std::cos(t1) - q1 * std::sin(t1));
        r.g1 = c * (p1 * std::sin(t1) + q1 * std::cos(t1));
    }
    r.d0 = -r.f1;
    r.d1 = r.f0 - r.f1 / x;
    r.e0 = -r.g1;
    r.e1 = r.g0 - r.g1 / x;
    return r;
}

namespace {

// Orders 2..n by v(k) = lead 2 (k - 1) / x v(k-1) + trail v(k-2) from the values of orders 0 and 1.
double Recurrence(double order0, double order1, int n, double x, double lead, double trail) {
    return ThreeTermRecurrence(
        2, n, order0, order1, "Bessel order too large to compute",
        [=](int k, double v, double before) { return lead * 2 * (k - 1) / x * v + trail * before; });
}

} // namespace

double BesselJYn(int n, double x, bool secondKind) {
    if (x < 1e-100)
        return secondKind ? -1e300 : 0;
    const BesselOrders01 b = BesselJY01(x);
    if (secondKind) {
        // The second kind grows with the order; it is carried to n even where the first kind has become
        // too small to compute.
        return Recurrence(b.g0, b.g1, n, x, 1, -1);
    }
    if (n < std::floor(0.9 * x))
        return Recurrence(b.f0, b.f1, n, x, 1, -1);
    int s = StartOrderForMagnitude(x, 200);
    // Above the order where J falls below 1e-200 it reads as 0.
    if (s < n)
        return 0;
    s = StartOrderForPrecision(x, n, 15);
    double f2 = 0, f1 = 1e-100, f = 0, unscaled0 = 0, unscaled1 = 0, atN = 0;
    for (int k = s; k >= 0; --k) {
        f = 2 * (k + 1) / x * f1 - f2;
        if (k == n)
            atN = f;
        if (k == 1)
            unscaled1 = f;
        if (k == 0)
            unscaled0 = f;
        f2 = f1;
        f1 = f;
    }
    const double scale = std::fabs(b.f1) >= std::fabs(b.f0) ? b.f1 / unscaled1 : b.f0 / unscaled0;
    return atN * scale;
}

BesselOrders01 BesselIK01(double x) {
    BesselOrders01 r;
    if (x == 0) {
        r.f0 = 1;
        r.d1 = 0.5;
        r.g0 = r.g1 = 1e300;
        r.e0 = r.e1 = -1e300;
        return r;
    }
    const double x2 = x * x;
    if (x <= 18) {
        double sum = 1, term = 1;
        for (int k = 1; k <= 50; ++k) {
            term = 0.25 * term * x2 / (double(k) * k);
            sum += term;
            if (std::fabs(term / sum) < 1e-15)
                break;
        }
        r.f0 = sum;
        sum = 1;
        term = 1;
        for (int k = 1; k <= 50; ++k) {
            term = 0.25 * term * x2 / (double(k) * (k + 1));
            sum += term;
            if (std::fabs(term / sum) < 1e-15)
                break;
        }
        r.f1 = 0.5 * x * sum;
    } else {
        const auto& t = Tables();
        const int terms = x < 35 ? 12 : (x < 50 ? 9 : 7);
        const double c = std::exp(x) / std::sqrt(kTwoPi * x);
        double s0 = 1, s1 = 1;
        for (int k = 1; k <= terms; ++k) {
            const double power = std::pow(x, -k);
            s0 += t.ai0[k] * power;
            s1 += t.ai1[k] * power;
        }
        r.f0 = c * s0;
        r.f1 = c * s1;
    }
    if (x <= 9) {
        const double t = -(std::log(x / 2) + kEuler);
        double s = 0, w = 0, term = 1, previous = 0;
        for (int k = 1; k <= 50; ++k) {
            w += 1.0 / k;
            term = 0.25 * term / (double(k) * k) * x2;
            s += term * (w + t);
            if (std::fabs((s - previous) / s) < 1e-15)
                break;
            previous = s;
        }
        r.g0 = s + t;
    } else {
        const auto& t = Tables();
        double s = 1;
        for (int k = 1; k <= 8; ++k)
            s += t.ak[k] * std::pow(x, -2 * k);
        r.g0 = (0.5 / x) * s / r.f0;
    }
    r.g1 = (1 / x - r.f1 * r.g0) / r.f0;
    r.d0 = r.f1;
    r.d1 = r.f0 - r.f1 / x;
    r.e0 = -r.g1;
    r.e1 = -r.g0 - r.g1 / x;
    return r;
}

double BesselIKn(int n, double x, bool secondKind) {
    if (x <= 1e-100)
        return secondKind ? 1e300 : 0;
    const BesselOrders01 b = BesselIK01(x);
    if (secondKind) {
        // As for Y: K grows with the order and is carried to n.
        return Recurrence(b.g0, b.g1, n, x, 1, 1);
    }
    if (x > 40 && n < std::floor(0.25 * x))
        return Recurrence(b.f0, b.f1, n, x, -1, 1);
    int s = StartOrderForMagnitude(x, 200);
    if (s < n)
        return 0;
    s = StartOrderForPrecision(x, n, 15);
    double f0 = 0, f1 = 1e-100, f = 0, atN = 0;
    for (int k = s; k >= 0; --k) {
        f = 2 * (k + 1) * f1 / x + f0;
        if (k == n)
            atN = f;
        f0 = f1;
        f1 = f;
    }
    // f now holds the unscaled order 0.
    return atN * (b.f0 / f);
}

void AiryFunctions(double x, double& ai, double& bi, double& aid, double& bid) {
    constexpr double c1 = 0.355028053887817, c2 = 0.258819403792807, r3 = 1.73205080756888;
    constexpr double q = 0.564189583547756, eps = 1e-15;
    if (x == 0) {
        ai = c1;
        bi = 0.6149266274460014;
        aid = -c2;
        bid = 0.44828835735382744;
        return;
    }
    const double a = std::fabs(x);
    const double limit = x > 0 ? 5 : 8;
    if (a <= limit) {
        // Each series multiplies its term by x / (3k) * x / d * x, d depending on the series.
        auto series = [&](double first, int offset) {
            double sum = first, term = first;
            for (int k = 1; k <= 40; ++k) {
                term = term * x / (3.0 * k) * x / (3.0 * k + offset) * x;
                sum += term;
                if (std::fabs(term) < std::fabs(sum) * eps)
                    break;
            }
            return sum;
        };
        const double f = series(1, -1), g = series(x, 1), d = series(x * x / 2, 2), e = series(1, -2);
        ai = c1 * f - c2 * g;
        bi = r3 * (c1 * f + c2 * g);
        aid = c1 * d - c2 * e;
        bid = r3 * (c1 * d + c2 * e);
        return;
    }
    const double z = a * std::sqrt(a) / 1.5;
    const double f = std::sqrt(1 / std::sqrt(a));
    std::array<double, 41> c{}, d{};
    c[0] = 1;
    d[0] = 1;
    for (int k = 1; k <= 40; ++k) {
        c[k] = c[k - 1] * (6.0 * k - 1) / 216 * (6.0 * k - 3) / k * (6.0 * k - 5) / (2.0 * k - 1);
        d[k] = -(6.0 * k + 1) / (6.0 * k - 1) * c[k];
    }
    // a is at most 15 where the count depends on it, so the conversion stays in range.
    const int terms = a < 6 ? 14 : (a > 15 ? 10 : static_cast<int>(std::floor(24.5 - a)));
    if (x > 0) {
        double sa = 1, sad = 1, sb = 1, sbd = 1;
        double u = 1, v = 1;
        for (int k = 1; k <= terms; ++k) {
            u *= -1 / z;
            v *= 1 / z;
            sa += c[k] * u;
            sad += d[k] * u;
            sb += c[k] * v;
            sbd += d[k] * v;
        }
        const double p = std::exp(-z);
        ai = 0.5 * q * f * p * sa;
        bi = q * f / p * sb;
        aid = -0.5 * q / f * p * sad;
        bid = q / f / p * sbd;
        return;
    }
    const double cs = std::cos(z + kPi / 4), sn = std::sin(z + kPi / 4);
    double ssa = 1, sda = 1, ssb = c[1] / z, sdb = d[1] / z;
    double w = 1;
    for (int k = 1; k <= terms; ++k) {
        w *= -1 / (z * z);
        ssa += c[2 * k] * w;
        sda += d[2 * k] * w;
        ssb += c[2 * k + 1] * w / z;
        sdb += d[2 * k + 1] * w / z;
    }
    ai = q * f * (sn * ssa - cs * ssb);
    bi = q * f * (cs * ssa + sn * ssb);
    aid = -q / f * (cs * sda + sn * sdb);
    bid = q / f * (sn * sda - cs * sdb);
}

} // namespace reader::gridmath::special::detail
