// Bessel functions J, Y, I, K of whole orders and the Airy functions, by Boost.Math: the series, Hankel
// expansions and recurrences of fixed lengths lose digits near their switch points.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Functions.h"
#include "reader/gridmath/functions/Routines.h"

#include <boost/math/special_functions/airy.hpp>
#include <boost/math/special_functions/bessel.hpp>

#include <cmath>

namespace reader::gridmath::special::detail {

double BesselValue(BesselKind kind, int n, double x) {
    // Beyond a million the library's recurrences would hold the reader for seconds; only the series of the
    // first kind at an order well above x^2 / 4 stays short there.
    const bool firstKind = kind == BesselKind::J || kind == BesselKind::I;
    if (n > kMaxRecurrenceIndex && !(firstKind && x * x / 4 < n))
        Fail(kDomain, "Bessel order too large to compute");
    return LibraryValue([=] {
        switch (kind) {
        case BesselKind::J:
            return boost::math::cyl_bessel_j(n, x);
        case BesselKind::Y:
            return boost::math::cyl_neumann(n, x);
        case BesselKind::I:
            return boost::math::cyl_bessel_i(n, x);
        case BesselKind::K:
            return boost::math::cyl_bessel_k(n, x);
        }
        return 0.0;
    });
}

double AiryAi(double x) {
    return LibraryValue([x] { return boost::math::airy_ai(x); });
}

double AiryBi(double x) {
    return LibraryValue([x] { return boost::math::airy_bi(x); });
}

} // namespace reader::gridmath::special::detail
