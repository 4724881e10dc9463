#pragma once

// The numerical routines behind the special functions. Unguarded: the public functions of
// SpecialFunctions.h run them inside detail::Guarded.

#include <string>
#include <vector>

namespace reader::gridmath::special::detail {

// Gamma family
void GammaSplit(double x, double& mantissa, double& exponent); // Gamma(x) = mantissa * 10^exponent, x > 0
double GammaValue(double x);
double GammaLn(double x);
double BetaFunction(double a, double b);
double Digamma(double x);
void IncompleteGamma(double a, double x, double& lower, double& upper, double& regularised,
                     std::string& message);
double IncompleteBeta(double a, double b, double x);

// Error function and integrals
double ErrorFunction(double x);
double ExpIntegralEi(double x);
double ExpIntegralEn(double x, double n);
void CosSinIntegrals(double x, double& ci, double& si);
void FresnelIntegrals(double x, double& c, double& s);

// Bessel and Airy
struct BesselOrders01 {
    double f0 = 0, d0 = 0, f1 = 0, d1 = 0; // first kind (J or I): values and derivatives of orders 0 and 1
    double g0 = 0, e0 = 0, g1 = 0, e1 = 0; // second kind (Y or K)
};
BesselOrders01 BesselJY01(double x);
// The value of order n >= 2: J (or Y when secondKind) and I (or K) by their recurrences.
double BesselJYn(int n, double x, bool secondKind);
BesselOrders01 BesselIK01(double x);
double BesselIKn(int n, double x, bool secondKind);
int StartOrderForMagnitude(double x, double mp);
int StartOrderForPrecision(double x, double n, double mp);
double BesselEnvelope(double n, double x);
void AiryFunctions(double x, double& ai, double& bi, double& aid, double& bid);

// Elliptic integrals, zeta, hypergeometric
void EllipticIntegrals(double k, double phiDegrees, double& f, double& e);
double ZetaFunction(double s);
double HypergeometricF(double a, double b, double c, double x, std::string& message);

// Orthogonal polynomials of whole degree n
double LegendreP(double x, int n);
double HermiteH(double x, int n);
double LaguerreL(double x, int n);
double ChebyshevT(double x, int n);

} // namespace reader::gridmath::special::detail
