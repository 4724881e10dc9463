// Orthogonal polynomials by their three-term recurrences.

#include "reader/gridmath/functions/Routines.h"

namespace reader::gridmath::special::detail {

double LegendreP(double x, int n) {
    double before = 0, p = 1;
    for (int i = 1; i <= n; ++i) {
        const double next = x * (2.0 * i - 1) / i * p - (i - 1.0) / i * before;
        before = p;
        p = next;
    }
    return p;
}

double HermiteH(double x, int n) {
    double before = 0, h = 1;
    for (int i = 1; i <= n; ++i) {
        const double next = 2 * x * h - (2.0 * i - 2) * before;
        before = h;
        h = next;
    }
    return h;
}

double LaguerreL(double x, int n) {
    double before = 0, l = 1;
    for (int i = 1; i <= n; ++i) {
        const double next = ((2.0 * i - 1) - x) * l - (i - 1.0) * (i - 1.0) * before;
        before = l;
        l = next;
    }
    return l;
}

double ChebyshevT(double x, int n) {
    if (n == 0)
        return 1;
    if (n == 1)
        return x;
    double before = 1, t = x, result = 0;
    for (int i = 2; i <= n; ++i) {
        result = 2 * x * t - before;
        before = t;
        t = result;
    }
    return result;
}

} // namespace reader::gridmath::special::detail
