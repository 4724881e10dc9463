// Orthogonal polynomials by their three-term recurrences.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <cmath>

namespace reader::gridmath::special::detail {

namespace {

// Degrees above this do not run the recurrence: a million steps end well within a keystroke, the 2^31 steps a
// formula may ask for would hold the reader for seconds.
constexpr int kMaxRecurrenceDegree = 1000000;

[[noreturn]] void DegreeTooLarge() {
    Fail(kDomain, "degree too large to compute");
}

// Runs value(i) = next(i, value(i-1), value(i-2)) for i = first..n from the two given values. Hermite and
// Laguerre values grow beyond the double range within a few hundred steps whatever x is, so the run ends at
// the first value that overflows rather than carrying infinities on to a failure that is certain anyway.
template <typename Next>
double Recurrence(int first, int n, double before, double current, Next next) {
    for (int i = first; i <= n; ++i) {
        if (i > kMaxRecurrenceDegree)
            DegreeTooLarge();
        const double value = next(i, current, before);
        if (!std::isfinite(value))
            Fail(kOverflow, "overflow");
        before = current;
        current = value;
    }
    return current;
}

} // namespace

double LegendreP(double x, int n) {
    if (n > kMaxRecurrenceDegree) {
        // The ends are known for every degree; inside, a degree this large has no short form kept here.
        if (x == 1)
            return 1;
        if (x == -1)
            return n % 2 == 0 ? 1 : -1;
        DegreeTooLarge();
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
        return 0;
    if (n > kMaxRecurrenceDegree) {
        // T_n(cos t) = cos(n t) and T_n(cosh t) = cosh(n t); beyond 1 the cosh overflows long before 2^31.
        if (std::fabs(x) <= 1)
            return std::cos(n * std::acos(x));
        const double sign = (x < 0 && n % 2 != 0) ? -1 : 1;
        return sign * std::cosh(n * std::acosh(std::fabs(x)));
    }
    return Recurrence(2, n, 1, x, [x](int, double t, double before) { return 2 * x * t - before; });
}

} // namespace reader::gridmath::special::detail
