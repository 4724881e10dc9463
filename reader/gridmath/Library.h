#pragma once
// The evaluator's function library: inverse trigonometric and hyperbolic functions, rounding and integer
// functions, combinatorics, divisors and multiples, clipping and the statistics over argument lists. Every
// routine throws MathError when it fails; none keeps state.
#include <span>

namespace reader::gridmath {

// The nearest whole number; a value more than 5e-14 away from one fails.
double IntegerArgument(double value);

double ArcSin(double x);
double ArcCos(double x);
double HypCos(double x);
double HypSin(double x);
double HypTan(double x);
double ArcHypCos(double x);
double ArcHypSin(double x);
double ArcHypTan(double x);

double RoundTo(double x, double decimals); // ties toward minus infinity: round(2.5, 0) = 2
double FractionPart(double x);
double IntMod(double a, double b); // remainder of the whole parts, 0 to |b| - 1
double NthRoot(double x, double n);
double Factorial(double x);
double Combinations(double n, double k);
double Permutations(double n, double k);

double GcdPair(double a, double b);
double LcmPair(double a, double b);
double MaxPair(double a, double b);
double MinPair(double a, double b);
double Clip(double x, double low, double high);
double StepAt(double x, double a);

using ValueList = std::span<const double>;
double GcdList(ValueList v);
double LcmList(ValueList v);
double MaxList(ValueList v);
double MinList(ValueList v);
double ListSum(ValueList v);
// The sum of the values without a failure: false when it leaves the double range.
bool SumInRange(ValueList v, double& sum);
double ListMean(ValueList v);
double ListGeoMean(ValueList v);
double ListQuadMean(ValueList v);
double ListVarP(ValueList v);
double ListVar(ValueList v);
double ListStdevP(ValueList v);
double ListStdev(ValueList v);

} // namespace reader::gridmath
