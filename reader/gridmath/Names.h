#pragma once
// The vocabulary of the expression language: function names and their identifiers, constants, units.
#include <string_view>

namespace reader::gridmath {

// Names of the functions by their number of arguments, blank-separated.
inline constexpr std::string_view kOneArgumentFunctions =
    "Abs Atn Atan Cos Exp Fix Int Ln Log Rnd Sgn Sin Sqr Cbr Tan Acos Asin Cosh Sinh Tanh Acosh Asinh Atanh "
    "Fact "
    "Not Erf Gamma Gammaln Digamma Zeta Ei AiryA AiryB csc sec cot acsc asec acot csch sech coth acsch asech "
    "acoth "
    "dec rad deg grad neg Si Ci fresnels fresnelc J0 Y0 I0 K0 Psi Year Month Day Hour Minute Second";
inline constexpr std::string_view kTwoArgumentFunctions =
    "Comb Mod And Or Xor Beta Root Round Nand Nor NXor Perm LogN DPoisson CPoisson Ein BesselI BesselJ "
    "BesselK "
    "BesselY GammaI PolyLe PolyHe PolyCh PolyLa elli1 elli2 wtri wsqr wsaw wraise wparab step";
inline constexpr std::string_view kThreeArgumentFunctions =
    "DNorm CNorm DBinom CBinom BetaI Clip wrect wtrapez wlin wpulse wsteps wexp wexpb wpulsef wripple "
    "DateSerial "
    "TimeSerial";
inline constexpr std::string_view kFourArgumentFunctions = "HypGeom wring wam wfm";
inline constexpr std::string_view kListFunctions =
    "max min sum mean meanq meang var varp stdev stdevp mcm mcd lcm gcd ";

// Identifier ranges the evaluation relies on.
inline constexpr int kRightCode = -2; // pass-through of an argument beyond the second
inline constexpr int kUnknownCode = -1;
inline constexpr int kRandomCode = 17; // rnd: a new draw at every evaluation
inline constexpr int kFirstMultiCode = 200; // functions of three or more arguments and list functions

// Identifier of an operator symbol or function name, ignoring case; -1 when unknown.
int FunctionCode(std::string_view name);

// Whether word is one of the blank-separated words of list, ignoring case.
bool IsInList(std::string_view word, std::string_view list);

bool IsComparisonName(std::string_view name);

struct ConstantReading {
    bool found = false;
    bool unknown = false; // written as a constant, but no constant has that name
    double value = 0;
};
// A name followed by "#" (pi also without it).
ConstantReading ReadConstant(std::string_view text);

struct UnitReading {
    bool found = false;
    double value = 0;
};
// A number followed directly by a unit symbol, optionally behind a decimal prefix.
UnitReading ReadUnitNumber(std::string_view text);

// The evaluator's pi: these 15 digits, not the closest double to the real number.
inline constexpr double kPi = 3.14159265358979;

} // namespace reader::gridmath
