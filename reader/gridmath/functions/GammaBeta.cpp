// Gamma, log-gamma, beta, digamma and the incomplete gamma and beta functions.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"
#include "reader/gridmath/functions/Functions.h"

#include <array>
#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

constexpr double kLanczosShift = 4.7421875;
constexpr std::array<double, 15> kLanczos = {
    0.999999999999997,    57.1562356658629,      -59.5979603554755,    14.1360979747417,
    -0.49191381609762,    3.39946499848119E-05,  4.65236289270486E-05, -9.83744753048796E-05,
    1.58088703224912E-04, -2.10264441724105E-04, 2.17439618115213E-04, -1.64318106536764E-04,
    8.44182239838528E-05, -2.61908384015814E-05, 3.68991826595316E-06,
};

// B2, B4, ..., B22 as numerator / denominator.
constexpr std::array<std::array<double, 2>, 11> kBernoulli = {{
    {1, 6},
    {-1, 30},
    {1, 42},
    {-1, 30},
    {5, 66},
    {-691, 2730},
    {7, 6},
    {-3617, 510},
    {43867, 798},
    {-174611, 330},
    {854513, 138},
}};

bool IsWholeAtOrBelowZero(double x) {
    return x <= 0 && x == std::floor(x);
}

} // namespace

void GammaSplit(double x, double& mantissa, double& exponent) {
    // The approximation holds for positive arguments only; elsewhere it gives no value worth returning.
    if (!(x > 0))
        Fail(kDomain, "gamma split of an argument at or below 0");
    const double z = x - 1;
    double s = kLanczos[0];
    for (int i = 1; i <= 14; ++i)
        s += kLanczos[i] / (z + i);
    s = s / (std::exp(kLanczosShift) / std::sqrt(6.28318530717959));
    const double b = (z + 0.5) * std::log((z + kLanczosShift + 0.5) / std::exp(1.0)) / std::log(10.0);
    double p = std::floor(b);
    double r = std::pow(10.0, b - p) * s;
    const double n = std::floor(std::log(r) / std::log(10.0));
    r = r * std::pow(10.0, -n);
    p = p + n;
    mantissa = r;
    exponent = p;
}

double GammaValue(double x) {
    if (IsWholeAtOrBelowZero(x))
        Fail(kDomain, "gamma pole");
    if (x > 0) {
        double r = 0, p = 0;
        GammaSplit(x, r, p);
        return r * std::pow(10.0, p);
    }
    // Reflection, worked on the mantissa so that the split stays normalised.
    const double y = -x;
    double r = 0, e = 0;
    GammaSplit(y, r, e);
    const double v = -kPi / (r * y * std::sin(kPi * y));
    const double f = std::floor(std::log(std::fabs(v)) / std::log(10.0));
    ToInt32(f);
    return (v * std::pow(10.0, -f)) * std::pow(10.0, f - e);
}

double GammaLn(double x) {
    double r = 0, p = 0;
    GammaSplit(x, r, p);
    return std::log(r) + p * std::log(10.0);
}

double BetaFunction(double a, double b) {
    return std::exp(GammaLn(a) + GammaLn(b) - GammaLn(a + b));
}

double Digamma(double x) {
    if (IsWholeAtOrBelowZero(x))
        Fail(kDivisionByZero, "digamma pole");
    // The series needs y well above 0; below 0 the reflection keeps it there.
    if (x < 0)
        return Digamma(1 - x) - kPi / std::tan(kPi * x);
    const double y = x > 8 ? x - 1 : x + 7;
    double t = 0;
    for (int k = 1; k <= 11; ++k)
        t += kBernoulli[k - 1][0] / kBernoulli[k - 1][1] / (k * std::pow(y, 2 * k));
    double psi = std::log(y) + 0.5 * (1 / y - t);
    if (x <= 8) {
        for (int j = 0; j <= 7; ++j)
            psi -= 1 / (x + j);
    }
    return psi;
}

void IncompleteGamma(double a, double x, double& lower, double& upper, double& regularised,
                     std::string& message) {
    if (a > 170 || (x > 0 && a * std::log(x) - x > 700)) {
        message = "a and/or x too large";
        return;
    }
    message.clear();
    if (x == 0) {
        lower = 0;
        upper = GammaValue(a);
        regularised = 0;
        return;
    }
    const double l = a * std::log(x) - x;
    if (x <= 1 + a) {
        double s = 1 / a;
        double r = s;
        for (int k = 1; k <= 60; ++k) {
            r = r * x / (a + k);
            s += r;
            if (std::fabs(r / s) < 1e-15)
                break;
        }
        lower = std::exp(l) * s;
        const double g = GammaValue(a);
        regularised = lower / g;
        upper = g - lower;
    } else {
        double t = 0;
        for (int k = 60; k >= 1; --k)
            t = (k - a) / (1 + k / (x + t));
        upper = std::exp(l) / (x + t);
        const double g = GammaValue(a);
        lower = g - upper;
        regularised = 1 - upper / g;
    }
}

double IncompleteBeta(double a, double b, double x) {
    const double s0 = (a + 1) / (a + b + 2);
    const double beta = BetaFunction(a, b);
    // Twenty levels of the continued fraction, always; d[k] is its k-th coefficient.
    std::array<double, 21> d{};
    if (x <= s0) {
        for (int k = 1; 2 * k <= 20; ++k)
            d[2 * k] = k * (b - k) * x / ((a + 2 * k - 1) * (a + 2 * k));
        for (int k = 0; 2 * k + 1 <= 20; ++k)
            d[2 * k + 1] = -(a + k) * (a + b + k) * x / ((a + 2 * k) * (a + 2 * k + 1));
        double t = 0;
        for (int k = 20; k >= 1; --k)
            t = d[k] / (1 + t);
        return std::pow(x, a) * std::pow(1 - x, b) / (a * beta) / (1 + t);
    }
    const double y = 1 - x;
    for (int k = 1; 2 * k <= 20; ++k)
        d[2 * k] = k * (a - k) * y / ((b + 2 * k - 1) * (b + 2 * k));
    for (int k = 0; 2 * k + 1 <= 20; ++k)
        d[2 * k + 1] = -(b + k) * (a + b + k) * y / ((b + 2 * k) * (b + 2 * k + 1));
    double t = 0;
    for (int k = 20; k >= 1; --k)
        t = d[k] / (1 + t);
    return 1 - std::pow(x, a) * std::pow(y, b) / (b * beta) / (1 + t);
}

} // namespace reader::gridmath::special::detail
