#pragma once

// The evaluator's special functions and probability distributions. Each function takes its arguments in
// expression order and returns the value the expression name stands for; any failure (a domain error, an
// overflowing, dividing-by-zero or invalid arithmetic step, a routine's own report) throws MathError, never a
// silent infinity, NaN or stand-in number. The evaluator catches MathError in one place and reports the
// evaluation error of its token.

#include <string>

namespace reader::gridmath::special {

// What went wrong. The evaluator shows its own evaluation message; code and message say why, for the log
// and for tests.
enum MathErrorCode : int {
    kOverflow = 1,       // a value beyond the double range
    kDivisionByZero = 2, // a division by zero, a pole, the logarithm of zero
    kInvalid = 3,      // square root or logarithm of a negative number, a negative base to a fractional power
    kDomain = 4,       // an argument the function does not accept (a pole, a degree that is no whole number)
    kNotConverged = 5, // a series or fraction ran out of terms
    kTooLarge = 6,     // incomplete gamma: "a and/or x too large"
    kDivergent = 7,    // hypergeometric: "The hypergeometric series is divergent"
    kAccuracy = 8,     // hypergeometric: "Warning! You should check the accuracy"
};

struct MathError {
    int code;
    std::string message;
};

// Gamma family
double SpecErf(double x);
double SpecGamma(double x);
double SpecGammaLn(double x);
double SpecDigamma(double x); // "digamma", "psi"
double SpecBeta(double a, double b);
double SpecGammaI(double a, double x);          // upper incomplete gamma
double SpecBetaI(double x, double a, double b); // regularised incomplete beta I_x(a, b)

// Zeta, integrals
double SpecZeta(double s);
double SpecEi(double x);
double SpecEin(double x, double n);
double SpecCi(double x);
double SpecSi(double x);
double SpecFresnelC(double x);
double SpecFresnelS(double x);

// Bessel and Airy: "j0", "y0", "i0", "k0" are the calls without an order.
double SpecBesselJ(double x, double n = 0);
double SpecBesselY(double x, double n = 0);
double SpecBesselI(double x, double n = 0);
double SpecBesselK(double x, double n = 0);
double SpecAiryA(double x);
double SpecAiryB(double x);

// Elliptic integrals: the amplitude in radians (the evaluator has applied its angle factor already).
double SpecElli1(double k, double amplitude);
double SpecElli2(double k, double amplitude);

double SpecHypGeom(double a, double b, double c, double x);

// Orthogonal polynomials of degree n at x; n must be a whole number.
double SpecPolyLe(double x, double n);
double SpecPolyHe(double x, double n); // physicists' Hermite, H1 = 2x
double SpecPolyLa(double x, double n); // n! L_n(x)
double SpecPolyCh(double x, double n);

// Probability distributions
double NormDensity(double x, double mu, double sigma);
double NormCumulative(double x, double mu, double sigma);
double BinomDensity(double k, double n, double p);
double BinomCumulative(double k, double n, double p);
double PoissonDensity(double k, double lambda);
double PoissonCumulative(double k, double lambda);

} // namespace reader::gridmath::special
