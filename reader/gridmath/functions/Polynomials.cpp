// Orthogonal polynomials by their three-term recurrences.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/multiprecision/cpp_bin_float.hpp>

#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

constexpr const char* kDegreeTooLarge = "degree too large to compute";
// Above this degree a recurrence in doubles drifts from the value by a rounding error a step: Chebyshev's
// polynomial takes its trigonometric form, Legendre's runs in long doubles.
constexpr int kLongDegree = 64;

// Hermite and Laguerre values leave the double range within a few hundred steps whatever x is, so their runs
// end at that overflow long before the step limit.
template <typename Next> double Recurrence(int first, int n, double before, double current, Next next) {
    return ThreeTermRecurrence(first, n, before, current, kDegreeTooLarge, next);
}

} // namespace

double LegendreP(double x, int n) {
    // The ends are known for every degree; the recurrence drifts from them by n rounding errors.
    if (n >= 0 && x == 1)
        return 1;
    if (n >= 0 && x == -1)
        return n % 2 == 0 ? 1 : -1;
    // Inside, a degree this large has no short form kept here.
    if (n > kMaxRecurrenceIndex)
        Fail(kDomain, kDegreeTooLarge);
    if (n > kLongDegree) {
        // A long run of the recurrence in doubles drifts by a rounding error a step: in long doubles the
        // drift stays below the double's own unit.
        long double before = 0, current = 1;
        const long double lx = x;
        for (int i = 1; i <= n; ++i) {
            const long double value = lx * (2.0L * i - 1) / i * current - (i - 1.0L) / i * before;
            if (!std::isfinite(value))
                Fail(kOverflow, "overflow");
            before = current;
            current = value;
        }
        return static_cast<double>(current);
    }
    return Recurrence(1, n, 0, 1, [x](int i, double p, double before) {
        return x * (2.0 * i - 1) / i * p - (i - 1.0) / i * before;
    });
}

double HermiteH(double x, int n) {
    return Recurrence(1, n, 0, 1,
                      [x](int i, double h, double before) { return 2 * x * h - (2.0 * i - 2) * before; });
}

double LaguerreL(double x, int n) {
    return Recurrence(1, n, 0, 1, [x](int i, double l, double before) {
        return ((2.0 * i - 1) - x) * l - (i - 1.0) * (i - 1.0) * before;
    });
}

double ChebyshevT(double x, int n) {
    if (n == 0)
        return 1;
    if (n == 1)
        return x;
    if (n < 2)
        return 0; // a negative degree runs no step from the result 0
    if (n > kLongDegree) {
        // T_n(cos t) = cos(n t) and T_n(cosh t) = cosh(n t), with the parity of n for x below 0: n t is taken
        // in 50 digits, as a large n times a rounded t would keep none of the phase. Near 0, n acos x is
        // n pi / 2 less n asin x, the quadrant taken from n, so that a tiny x keeps its digits.
        using Wide = boost::multiprecision::cpp_bin_float_50;
        const Wide wx = std::fabs(x);
        const double sign = (x < 0 && n % 2 != 0) ? -1 : 1;
        if (std::fabs(x) <= 0.5) {
            const Wide y = n * asin(wx);
            const Wide value = n % 4 == 0 ? cos(y) : n % 4 == 1 ? sin(y) : n % 4 == 2 ? -cos(y) : -sin(y);
            return sign * static_cast<double>(value);
        }
        if (std::fabs(x) <= 1)
            return sign * static_cast<double>(cos(n * acos(wx)));
        return LibraryValue([&] { return sign * static_cast<double>(cosh(n * acosh(wx))); });
    }
    return Recurrence(2, n, 1, x, [x](int, double t, double before) { return 2 * x * t - before; });
}

} // namespace reader::gridmath::special::detail
