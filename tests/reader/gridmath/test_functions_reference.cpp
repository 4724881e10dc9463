// Every special function and distribution against the 50-digit table of make_reference.py. Per function the
// median relative error, its 99th percentile (the 90th for a function with zeros inside its range, where a
// relative error means little) and the worst point; no value where the table has none, and none missing.

#include "reader/gridmath/functions/Functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace reader::gridmath::special;

namespace {

constexpr double kMedianUlps = 4;
constexpr double kTailUlps = 100;
constexpr double kWorstRelative = 1e-10;
// Near a zero of an oscillating function: an absolute error of this much of the function's size.
constexpr double kWorstOfScale = 1e-15;

using Args = std::vector<double>;

struct Function {
    size_t arity;
    bool zerosInside;
    std::function<double(const Args&)> call;
};

const std::map<std::string, Function>& Functions() {
    static const std::map<std::string, Function> functions = {
        {"erf", {1, false, [](const Args& a) { return SpecErf(a[0]); }}},
        {"gamma", {1, false, [](const Args& a) { return SpecGamma(a[0]); }}},
        {"gammaln", {1, true, [](const Args& a) { return SpecGammaLn(a[0]); }}},
        {"digamma", {1, true, [](const Args& a) { return SpecDigamma(a[0]); }}},
        {"beta", {2, false, [](const Args& a) { return SpecBeta(a[0], a[1]); }}},
        {"gammai", {2, false, [](const Args& a) { return SpecGammaI(a[0], a[1]); }}},
        {"betai", {3, false, [](const Args& a) { return SpecBetaI(a[0], a[1], a[2]); }}},
        {"zeta", {1, true, [](const Args& a) { return SpecZeta(a[0]); }}},
        {"ei", {1, true, [](const Args& a) { return SpecEi(a[0]); }}},
        {"ein", {2, false, [](const Args& a) { return SpecEin(a[0], a[1]); }}},
        {"ci", {1, true, [](const Args& a) { return SpecCi(a[0]); }}},
        {"si", {1, false, [](const Args& a) { return SpecSi(a[0]); }}},
        {"fresnelc", {1, false, [](const Args& a) { return SpecFresnelC(a[0]); }}},
        {"fresnels", {1, false, [](const Args& a) { return SpecFresnelS(a[0]); }}},
        {"besselj", {2, true, [](const Args& a) { return SpecBesselJ(a[0], a[1]); }}},
        {"bessely", {2, true, [](const Args& a) { return SpecBesselY(a[0], a[1]); }}},
        {"besseli", {2, false, [](const Args& a) { return SpecBesselI(a[0], a[1]); }}},
        {"besselk", {2, false, [](const Args& a) { return SpecBesselK(a[0], a[1]); }}},
        {"airya", {1, true, [](const Args& a) { return SpecAiryA(a[0]); }}},
        {"airyb", {1, true, [](const Args& a) { return SpecAiryB(a[0]); }}},
        {"elli1", {2, false, [](const Args& a) { return SpecElli1(a[0], a[1]); }}},
        {"elli2", {2, false, [](const Args& a) { return SpecElli2(a[0], a[1]); }}},
        {"hypgeom", {4, true, [](const Args& a) { return SpecHypGeom(a[0], a[1], a[2], a[3]); }}},
        {"polyle", {2, true, [](const Args& a) { return SpecPolyLe(a[0], a[1]); }}},
        {"polyhe", {2, true, [](const Args& a) { return SpecPolyHe(a[0], a[1]); }}},
        {"polyla", {2, true, [](const Args& a) { return SpecPolyLa(a[0], a[1]); }}},
        {"polych", {2, true, [](const Args& a) { return SpecPolyCh(a[0], a[1]); }}},
        {"dnorm", {3, false, [](const Args& a) { return NormDensity(a[0], a[1], a[2]); }}},
        {"cnorm", {3, false, [](const Args& a) { return NormCumulative(a[0], a[1], a[2]); }}},
        {"dbinom", {3, false, [](const Args& a) { return BinomDensity(a[0], a[1], a[2]); }}},
        {"cbinom", {3, false, [](const Args& a) { return BinomCumulative(a[0], a[1], a[2]); }}},
        {"dpoisson", {2, false, [](const Args& a) { return PoissonDensity(a[0], a[1]); }}},
        {"cpoisson", {2, false, [](const Args& a) { return PoissonCumulative(a[0], a[1]); }}},
    };
    return functions;
}

std::string Show(const std::string& name, const Args& args) {
    std::ostringstream out;
    out.precision(17);
    out << name;
    for (size_t i = 0; i < args.size(); ++i)
        out << (i ? ", " : "(") << args[i];
    out << ")";
    return out.str();
}

struct Tally {
    std::vector<double> ulps;  // relative errors in units of DBL_EPSILON
    double worst = 0;          // the worst relative error, or the worst error of scale where that passes
    std::string worstAt;
    std::vector<std::string> misses; // a value where none exists, none where one does, a point over the bound
    size_t rows = 0;
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

void Measure(const std::string& name, const Function& f, const Args& args, const std::string& expected,
             double scale, Tally& tally) {
    ++tally.rows;
    double value = 0;
    bool failed = false;
    try {
        value = f.call(args);
    } catch (const MathError&) {
        failed = true;
    }
    if (expected == "fail") {
        if (!failed)
            tally.misses.push_back(Show(name, args) + " gives " + std::to_string(value) + " where none exists");
        return;
    }
    if (failed) {
        tally.misses.push_back(Show(name, args) + " fails, true value " + expected);
        return;
    }
    const long double ref = std::strtold(expected.c_str(), nullptr);
    const long double diff = std::fabs(static_cast<long double>(value) - ref);
    const double relative = ref == 0 ? (diff == 0 ? 0 : INFINITY) : static_cast<double>(diff / std::fabs(ref));
    const double ofScale = scale > 0 ? static_cast<double>(diff / scale) : INFINITY;
    // Where the function passes near a zero its error counts against its size around the point.
    const double error = std::min(relative, ofScale / kWorstOfScale * kWorstRelative);
    tally.ulps.push_back(std::min(relative, ofScale) / DBL_EPSILON);
    if (std::getenv("REFERENCE_VERBOSE") && tally.ulps.back() > kMedianUlps)
        std::printf("%s = %.17g, true %s: %.3g ulps\n", Show(name, args).c_str(), value, expected.c_str(),
                    tally.ulps.back());
    if (error <= tally.worst && error <= kWorstRelative)
        return;
    std::ostringstream at;
    at.precision(17);
    at << Show(name, args) << " = " << value << ", true " << static_cast<double>(ref);
    if (error > tally.worst) {
        tally.worst = error;
        tally.worstAt = at.str();
    }
    if (error > kWorstRelative)
        tally.misses.push_back(at.str());
}

} // namespace

TEST(SpecialFunctionsReference, EveryFunctionWithinItsAim) {
    std::ifstream in(GRIDMATH_REFERENCE_TABLE);
    ASSERT_TRUE(in) << "cannot read " << GRIDMATH_REFERENCE_TABLE;
    std::map<std::string, Tally> tallies;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        const auto found = Functions().find(name);
        ASSERT_NE(found, Functions().end()) << "unknown function in the table: " << line;
        Args args(found->second.arity);
        for (double& a : args)
            words >> a;
        std::string expected;
        double scale = 0;
        words >> expected >> scale;
        ASSERT_TRUE(words) << "unreadable line: " << line;
        Measure(name, found->second, args, expected, scale, tallies[name]);
    }
    EXPECT_EQ(tallies.size(), Functions().size()) << "the table leaves out a function";

    std::printf("%-9s %5s %9s %9s %5s %10s %6s  worst at\n", "function", "rows", "median", "tail", "q", "worst",
                "misses");
    for (const auto& [name, tally] : tallies) {
        const double q = Functions().at(name).zerosInside ? 0.90 : 0.99;
        std::printf("%-9s %5zu %9.3g %9.3g %5.2f %10.3g %6zu  %s\n", name.c_str(), tally.rows,
                    Percentile(tally.ulps, 0.5), Percentile(tally.ulps, q), q, tally.worst, tally.misses.size(),
                    tally.worstAt.c_str());
    }
    for (const auto& [name, tally] : tallies) {
        const double q = Functions().at(name).zerosInside ? 0.90 : 0.99;
        EXPECT_LE(Percentile(tally.ulps, 0.5), kMedianUlps) << name << ": median error in units of DBL_EPSILON";
        EXPECT_LE(Percentile(tally.ulps, q), kTailUlps)
            << name << ": error at the " << q << " quantile in units of DBL_EPSILON";
        EXPECT_LE(tally.worst, kWorstRelative) << name << ": worst at " << tally.worstAt;
        for (size_t i = 0; i < std::min<size_t>(tally.misses.size(), 5); ++i)
            ADD_FAILURE() << tally.misses[i];
    }
}
