// The expression names of the special functions: argument order, choice of output, reflection and order
// rules, and the failures of the arguments a routine cannot take.

#include "reader/gridmath/functions/Arithmetic.h"
#include "reader/gridmath/functions/Routines.h"
#include "reader/gridmath/functions/Functions.h"

#include <cmath>
#include <limits>

namespace reader::gridmath::special {

using namespace detail;

double SpecErf(double x) {
    return Guarded([&] { return ErrorFunction(x); });
}

double SpecGamma(double x) {
    return Guarded([&] { return GammaValue(x); });
}

double SpecGammaLn(double x) {
    return Guarded([&] { return GammaLn(x); });
}

double SpecDigamma(double x) {
    return Guarded([&] { return Digamma(x); });
}

double SpecBeta(double a, double b) {
    return Guarded([&] { return BetaFunction(a, b); });
}

double SpecGammaI(double a, double x) {
    return Guarded([&] {
        std::string message;
        const double upper = UpperIncompleteGamma(a, x, message);
        if (!message.empty())
            Fail(kTooLarge, message);
        return upper;
    });
}

double SpecBetaI(double x, double a, double b) {
    return Guarded([&] {
        if (x < 0 || x > 1)
            Fail(kDomain, "incomplete beta outside 0..1");
        return IncompleteBeta(a, b, x);
    });
}

double SpecZeta(double s) {
    return Guarded([&] { return ZetaFunction(s); });
}

double SpecEi(double x) {
    return Guarded([&] { return ExpIntegralEi(x); });
}

double SpecEin(double x, double n) {
    return Guarded([&] {
        if (n >= 0)
            WholeArgument(n);
        return ExpIntegralEn(x, n);
    });
}

double SpecCi(double x) {
    return Guarded([&] {
        if (x == 0)
            Fail(kDivisionByZero, "cosine integral pole at 0");
        double ci = 0, si = 0;
        CosSinIntegrals(x, ci, si);
        return ci;
    });
}

double SpecSi(double x) {
    return Guarded([&] {
        double ci = 0, si = 0;
        CosSinIntegrals(std::fabs(x), ci, si);
        return x < 0 ? -si : si;
    });
}

double SpecFresnelC(double x) {
    return Guarded([&] {
        double c = 0, s = 0;
        FresnelIntegrals(x, c, s);
        return c;
    });
}

double SpecFresnelS(double x) {
    return Guarded([&] {
        double c = 0, s = 0;
        FresnelIntegrals(x, c, s);
        return s;
    });
}

namespace {

// Whole orders only: a fractional order fails rather than reading as order 1, which is not its value. A
// negative order is the reflection of its positive one, J(-n) = (-1)^n J(n), the true value.
double BesselOfOrder(BesselKind kind, double x, double order) {
    const int n = ToInt32(WholeArgument(order));
    if (x < 0)
        Fail(kDomain, "Bessel function of a negative argument");
    const bool secondKind = kind == BesselKind::Y || kind == BesselKind::K;
    if (secondKind && x == 0)
        Fail(kDivisionByZero, "Bessel function of the second kind at 0");
    // -2^31 has no positive counterpart in an int; orders that large are refused anyway.
    const int m = n < 0 ? (n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -n) : n;
    const bool oscillating = kind == BesselKind::J || kind == BesselKind::Y;
    const double reflection = (n < 0 && n % 2 != 0 && oscillating) ? -1 : 1;
    return reflection * BesselValue(kind, m, x);
}

} // namespace

double SpecBesselJ(double x, double n) {
    return Guarded([&] { return BesselOfOrder(BesselKind::J, x, n); });
}

double SpecBesselY(double x, double n) {
    return Guarded([&] { return BesselOfOrder(BesselKind::Y, x, n); });
}

double SpecBesselI(double x, double n) {
    return Guarded([&] { return BesselOfOrder(BesselKind::I, x, n); });
}

double SpecBesselK(double x, double n) {
    return Guarded([&] { return BesselOfOrder(BesselKind::K, x, n); });
}

double SpecAiryA(double x) {
    return Guarded([&] { return AiryAi(x); });
}

double SpecAiryB(double x) {
    return Guarded([&] { return AiryBi(x); });
}

double SpecElli1(double k, double amplitude) {
    return Guarded([&] { return EllipticF(k, amplitude); });
}

double SpecElli2(double k, double amplitude) {
    return Guarded([&] { return EllipticE(k, amplitude); });
}

double SpecHypGeom(double a, double b, double c, double x) {
    return Guarded([&] {
        if (x > 1)
            Fail(kDomain, "hypergeometric function beyond 1");
        std::string message;
        const double value = HypergeometricF(a, b, c, x, message);
        if (message == "The hypergeometric series is divergent")
            Fail(kDivergent, message);
        if (!message.empty())
            Fail(kAccuracy, message);
        return value;
    });
}

namespace {

// A negative degree fails: the 1 or 0 of a recurrence that runs no step is no polynomial's value (the
// Legendre and Chebyshev functions of negative degree are P(-n-1) = P(n) and T(-n) = T(n)).
int Degree(double n) {
    const int m = ToInt32(WholeArgument(n));
    if (m < 0)
        Fail(kDomain, "negative degree");
    return m;
}

} // namespace

double SpecPolyLe(double x, double n) {
    return Guarded([&] { return LegendreP(x, Degree(n)); });
}

double SpecPolyHe(double x, double n) {
    return Guarded([&] { return HermiteH(x, Degree(n)); });
}

double SpecPolyLa(double x, double n) {
    return Guarded([&] { return LaguerreL(x, Degree(n)); });
}

double SpecPolyCh(double x, double n) {
    return Guarded([&] { return ChebyshevT(x, Degree(n)); });
}

} // namespace reader::gridmath::special
