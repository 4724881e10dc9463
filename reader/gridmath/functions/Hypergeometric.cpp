// The Gauss hypergeometric function F(a, b; c; x) for x <= 1.
//
// The cases and transformations are the classical ones; their sums run in long doubles and, where those
// cancel, again in 50 digits. Near x = 1 the two terms of the connection formula are each 1 / (c - a - b)
// times the value when c - a - b is next to a whole number, and the terminating series of large parameters
// alternate around a value many digits below their terms: in doubles those cancel to nothing. The largest
// magnitude any sum passes through is kept, and where even 50 digits would not leave the double's own the
// value is refused with the accuracy warning.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cfenv>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace reader::gridmath::special::detail {

namespace {

using Wide = boost::multiprecision::cpp_bin_float_50;

constexpr int kMaxTerms = 3000;
// The count of terms the series takes to reach a double's precision decides the warning, as it did when
// the sums ran in doubles.
constexpr int kTrustedTerms = 120;
constexpr double kDoubleEps = 1e-16;
// A terminating series longer than this is refused; the terms of a longer one either vanish, which ends the
// sum early, or overflow on the way.
constexpr double kMaxPolynomialTerms = 1e6;
// Past this many terms a terminating series is summed in doubles.
constexpr double kMaxWidePolynomialTerms = 5000;
const char* const kAccuracyWarning = "Warning! You should check the accuracy";

// The relative precision of each kind of sum, with a margin for the roundings of the Gamma values.
template <typename R> R Precision();
template <> long double Precision<long double>() {
    return 1e-18L;
}
template <> Wide Precision<Wide>() {
    static const Wide eps("1e-46");
    return eps;
}

// A sum that cancelled beyond what long doubles keep, to be run again in 50 digits.
struct CancelledBeyondPrecision {};

bool IsWhole(double v) {
    return v == std::floor(v);
}

// The largest magnitude met on the way to a value: the value keeps about 50 digits less its ratio to this.
template <typename R> class Magnitude {
public:
    void See(const R& v) {
        using std::abs;
        const R m = abs(v);
        if (m > largest_)
            largest_ = m;
    }
    // The value's relative error is below a tenth of a double's unit.
    bool Keeps(const R& value) const {
        using std::abs;
        return largest_ * Precision<R>() <= abs(value) * R(1e-17);
    }

private:
    R largest_ = 0;
};

template <typename R> R Gamma(const R& v) {
    using std::floor;
    if (v <= 0 && v == floor(v))
        Fail(kDomain, "gamma pole");
    return boost::math::tgamma(v);
}

template <typename R> R Psi(const R& v) {
    using std::floor;
    if (v <= 0 && v == floor(v))
        Fail(kDivisionByZero, "digamma pole");
    return boost::math::digamma(v);
}

template <typename R> R Factorial(int n) {
    R r = 1;
    for (int i = 2; i <= n; ++i)
        r *= i;
    return r;
}

struct SeriesCount {
    int doubleTerms = kMaxTerms + 1; // the first term count at which a double sum would have stopped
    bool converged = false;
};

// F(a, b; c; x) near x = 1 when c - a - b is a whole number m: the logarithmic connection formulas.
template <typename R>
R LogarithmicCase(const R& a, const R& b, const R& c, const R& omx, int m, Magnitude<R>& seen, SeriesCount& count) {
    using std::abs;
    using std::log;
    using std::pow;
    const R ga = Gamma(a), gb = Gamma(b), gc = Gamma(c);
    const R gam = Gamma<R>(a + m), gbm = Gamma<R>(b + m);
    const R pa = Psi(a), pb = Psi(b);
    const int am = m < 0 ? -m : m;
    const R gm = am != 0 ? Factorial<R>(am - 1) : R(0);
    const R rm = Factorial<R>(am);
    const R l = log(omx);
    const R twoEuler = 2 * boost::math::constants::euler<R>();
    R c0 = 0, c1 = 0, f0 = 1, f1 = 0, sp = 0, r1 = 1;
    R previous = 0;
    auto step = [&](int k, const R& rp) {
        previous = k == 1 ? R(0) : f1;
        f1 += r1 * rp;
        seen.See(r1 * rp);
        seen.See(f1);
        const R change = abs(f1 - previous);
        if (count.doubleTerms > kMaxTerms && change < abs(f1) * kDoubleEps)
            count.doubleTerms = k;
        return change < abs(f1) * Precision<R>();
    };
    if (m >= 0) {
        c0 = gm * gc / (gam * gbm);
        c1 = -gc * pow(-omx, R(m)) / (ga * gb * rm);
        R r0 = 1;
        for (int k = 1; k <= am - 1; ++k) {
            r0 = r0 * (a + (k - 1)) * (b + (k - 1)) / R(k * (k - m)) * omx;
            f0 += r0;
            seen.See(f0);
        }
        R sp0 = 0;
        for (int k = 1; k <= am; ++k)
            sp0 += 1 / (a + (k - 1)) + 1 / (b + (k - 1)) - R(1) / k;
        f1 = pa + pb + sp0 + twoEuler + l;
        seen.See(f1);
        for (int k = 1; k <= kMaxTerms; ++k) {
            sp += (1 - a) / (k * (a + (k - 1))) + (1 - b) / (k * (b + (k - 1)));
            R sm = 0;
            for (int j = 1; j <= am; ++j)
                sm += (1 - a) / ((j + k) * (a + (j + k - 1))) + 1 / (b + (j + k - 1));
            r1 = r1 * (a + (m + k - 1)) * (b + (m + k - 1)) / R(k * (m + k)) * omx;
            if (step(k, pa + pb + twoEuler + sp + sm + l)) {
                count.converged = true;
                break;
            }
        }
    } else {
        c0 = gm * gc / (ga * gb * pow(omx, R(am)));
        c1 = -((am % 2 == 0) ? 1 : -1) * gc / (gam * gbm * rm);
        R r0 = 1;
        for (int k = 1; k <= am - 1; ++k) {
            r0 = r0 * (a + (k - 1 - am)) * (b + (k - 1 - am)) / R(k * (k - am)) * omx;
            f0 += r0;
            seen.See(f0);
        }
        R sp0 = 0;
        for (int k = 1; k <= am; ++k)
            sp0 += R(1) / k;
        f1 = pa + pb - sp0 + twoEuler + l;
        seen.See(f1);
        for (int k = 1; k <= kMaxTerms; ++k) {
            sp += (1 - a) / (k * (a + (k - 1))) + (1 - b) / (k * (b + (k - 1)));
            R sm = 0;
            for (int j = 1; j <= am; ++j)
                sm += R(1) / (j + k);
            r1 = r1 * (a + (k - 1)) * (b + (k - 1)) / R(k * (am + k)) * omx;
            if (step(k, pa + pb + twoEuler + sp - sm + l)) {
                count.converged = true;
                break;
            }
        }
    }
    seen.See(f0 * c0);
    seen.See(f1 * c1);
    return f0 * c0 + f1 * c1;
}

// Near x = 1 otherwise: the two series of the connection formula in powers of 1 - x.
template <typename R>
R ConnectionCase(const R& a, const R& b, const R& c, const R& omx, Magnitude<R>& seen, SeriesCount& count) {
    using std::abs;
    using std::pow;
    const R gap = c - a - b;
    const R c0 = Gamma(c) * Gamma(gap) / (Gamma(c - a) * Gamma(c - b));
    const R c1 = Gamma(c) * Gamma(-gap) / (Gamma(a) * Gamma(b)) * pow(omx, gap);
    // The series part alone decides the count of terms, as in doubles.
    R series = 0, r0 = c0, r1 = c1;
    seen.See(c0);
    seen.See(c1);
    for (int k = 1; k <= kMaxTerms; ++k) {
        r0 = r0 * (a + (k - 1)) * (b + (k - 1)) / (k * (k - gap)) * omx;
        r1 = r1 * (c - a + (k - 1)) * (c - b + (k - 1)) / (k * (gap + k)) * omx;
        series += r0 + r1;
        seen.See(r0);
        seen.See(r1);
        seen.See(series);
        const R change = abs(r0 + r1);
        if (count.doubleTerms > kMaxTerms && change < abs(series) * kDoubleEps)
            count.doubleTerms = k;
        if (change <= abs(series + c0 + c1) * Precision<R>() && count.doubleTerms <= kMaxTerms) {
            count.converged = true;
            break;
        }
    }
    seen.See(series + c0);
    return series + c0 + c1;
}

// The power series in x, 1 + sum of r(k), r(k) = r(k-1) (a + k - 1)(b + k - 1) / (k (c + k - 1)) x.
template <typename R>
R PowerSeries(const R& a, const R& b, const R& c, const R& x, Magnitude<R>& seen, SeriesCount& count) {
    using std::abs;
    R h = 1, r = 1;
    for (int k = 1; k <= kMaxTerms; ++k) {
        const R ratio = (a + (k - 1)) * (b + (k - 1)) / (k * (c + (k - 1))) * x;
        r *= ratio;
        h += r;
        seen.See(r);
        seen.See(h);
        if (count.doubleTerms > kMaxTerms && abs(r) <= abs(h) * kDoubleEps)
            count.doubleTerms = k;
        if (abs(r) <= abs(h) * Precision<R>() && abs(ratio) < 1) {
            count.converged = true;
            break;
        }
    }
    return h;
}

// 1 + the sum for k = 1..n of r(k), r(k) = r(k-1) (p + k - 1)(q + k - 1) / (k (c + k - 1)) x, or nothing where
// the sum cancels beyond the precision of R.
template <typename R> bool ShortTerminatingSeries(double p, double q, double c, double x, int n, double& result) {
    Magnitude<R> seen;
    const R wp = p, wq = q, wc = c, wx = x;
    R value = 1, r = 1;
    for (int k = 1; k <= n; ++k) {
        r = r * (wp + (k - 1)) * (wq + (k - 1)) / (k * (wc + (k - 1))) * wx;
        if (r == 0)
            break;
        value += r;
        seen.See(r);
        seen.See(value);
    }
    result = static_cast<double>(value);
    return seen.Keeps(value);
}

// 1 + the sum for k = 1..floor(|count|) of r(k), r(k) = r(k-1) (p + k - 1)(q + k - 1) / (k (c + k - 1)) x.
double TerminatingSeries(double p, double q, double c, double x, double count) {
    const double n = std::floor(std::fabs(count));
    if (n <= kMaxWidePolynomialTerms) {
        double value = 0;
        if (ShortTerminatingSeries<long double>(p, q, c, x, static_cast<int>(n), value) ||
            ShortTerminatingSeries<Wide>(p, q, c, x, static_cast<int>(n), value))
            return value;
        Fail(kAccuracy, kAccuracyWarning);
    }
    double value = 1, r = 1;
    for (double k = 1; k <= n; ++k) {
        if (k > kMaxPolynomialTerms)
            Fail(kNotConverged, "terminating series too long");
        r = r * (p + k - 1) * (q + k - 1) / (k * (c + (k - 1))) * x;
        if (!std::isfinite(r))
            Fail(kOverflow, "overflow");
        // Once a term is 0 every later one is too.
        if (r == 0)
            break;
        value += r;
    }
    return value;
}

// The general case, past the special values and the terminating series.
template <typename R> double GeneralCase(double a0, double b0, double c0, double x0, std::string& message) {
    using std::pow;
    using std::round;
    using std::abs;
    R a = a0, b = b0;
    const R c = c0;
    R x = x0, omx = 1 - R(x0);
    if (x0 < 0) {
        // Pfaff's transformation; 1 - x / (x - 1) = 1 / (1 - x) is kept apart, as the series near 1 use it.
        x = x / (x - 1);
        omx = 1 / (1 - R(x0));
        if (c0 > a0 && b0 < a0 && b0 > 0)
            std::swap(a, b);
        b = c - b;
    }
    // It divides by (1 - x0) to the power of the parameter it kept, taken after any exchange.
    const R kept = a;
    Magnitude<R> seen;
    SeriesCount count;
    R value = 0;
    if (x >= 0.75) {
        const R gap = c - a - b;
        const R whole = round(gap);
        if (x0 == 1)
            // At x = 1 with c - a - b > 0 the series of powers of 1 - x vanish; Gauss's value is exact.
            return static_cast<double>(Gamma(c) * Gamma(gap) / (Gamma(c - a) * Gamma(c - b)));
        if (gap == whole) {
            if (abs(whole) > 171)
                Fail(kOverflow, "overflow");
            value = LogarithmicCase(a, b, c, omx, static_cast<int>(whole), seen, count);
        } else {
            value = ConnectionCase(a, b, c, omx, seen, count);
        }
    } else {
        R factor = 1;
        if (c > a && c < 2 * a && c > b && c < 2 * b) {
            // Euler's transformation
            factor = pow(1 - x, c - a - b);
            a = c - a;
            b = c - b;
        }
        value = factor * PowerSeries(a, b, c, x, seen, count);
        seen.See(value);
    }
    if (x0 < 0)
        value = value / pow(1 - R(x0), kept);
    if (!seen.Keeps(value) && std::is_same_v<R, long double>)
        throw CancelledBeyondPrecision{};
    if (!count.converged || !seen.Keeps(value) || count.doubleTerms > kTrustedTerms)
        message = kAccuracyWarning;
    return static_cast<double>(value);
}

} // namespace

double HypergeometricF(double a, double b, double c, double x, std::string& message) {
    message.clear();
    if ((c < 0 && IsWhole(c)) || (1 - x < 1e-15 && c - a - b <= 0)) {
        message = "The hypergeometric series is divergent";
        return 0;
    }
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
        return LibraryValue([&] { return TerminatingSeries(a, b, c, x, bTerminates ? b : a); });
    const bool caTerminates = c - a <= 0 && IsWhole(c - a);
    const bool cbTerminates = c - b <= 0 && IsWhole(c - b);
    if (caTerminates || cbTerminates) {
        return LibraryValue([&] {
            const double series = TerminatingSeries(c - a, c - b, c, x, cbTerminates ? c - b : c - a);
            return static_cast<double>(pow(1 - Wide(x), Wide(c) - a - b) * series);
        });
    }
    std::string warning;
    const double value = LibraryValue([&] {
        try {
            return GeneralCase<long double>(a, b, c, x, warning);
        } catch (const CancelledBeyondPrecision&) {
            return GeneralCase<Wide>(a, b, c, x, warning);
        }
    });
    message = warning;
    return value;
}

} // namespace reader::gridmath::special::detail
