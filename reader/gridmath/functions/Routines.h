#pragma once

// The numerical routines behind the special functions. Unguarded: the public functions of
// SpecialFunctions.h run them inside detail::Guarded.

#include <string>
#include <vector>

namespace reader::gridmath::special::detail {

// Gamma family
double GammaValue(double x);
double GammaLn(double x);
double BetaFunction(double a, double b);
double Digamma(double x);
// Gamma(a, x); message "a and/or x too large" where the value is not computed.
double UpperIncompleteGamma(double a, double x, std::string& message);
double IncompleteBeta(double a, double b, double x);

// Error function and integrals
double ErrorFunction(double x);
double ExpIntegralEi(double x);
double ExpIntegralEn(double x, double n);
void CosSinIntegrals(double x, double& ci, double& si);
void FresnelIntegrals(double x, double& c, double& s);

// Bessel and Airy
enum class BesselKind { J, Y, I, K };
// The value of whole order n >= 0 at x >= 0.
double BesselValue(BesselKind kind, int n, double x);
double AiryAi(double x);
double AiryBi(double x);

// Elliptic integrals, zeta, hypergeometric
// F(amplitude, k) and E(amplitude, k), the amplitude in radians.
double EllipticF(double k, double amplitude);
double EllipticE(double k, double amplitude);
double ZetaFunction(double s);
double HypergeometricF(double a, double b, double c, double x, std::string& message);

// Orthogonal polynomials of whole degree n
double LegendreP(double x, int n);
double HermiteH(double x, int n);
double LaguerreL(double x, int n);
double ChebyshevT(double x, int n);

} // namespace reader::gridmath::special::detail
