#pragma once

// Compares a function with a reference over the cartesian product of argument axes. The error of a point is
// |value - reference| / max(|reference|, floor): a pure relative error while the reference is above floor,
// an error relative to floor near the zeros of oscillating functions.

#include "reader/gridmath/functions/Functions.h"

#include <gsl/gsl_errno.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace oracle {

using Args = std::vector<double>;
using Function = std::function<double(const Args&)>;

struct Row {
    std::string what; // function and range, with why its tolerance is what it is
    std::vector<std::vector<double>> axes;
    Function ours;
    Function reference;
    double tolerance; // largest error allowed
    double floor = 0; // see above
};

// n points from lo to hi, ends included.
inline std::vector<double> Span(double lo, double hi, int n) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i)
        v.push_back(n == 1 ? lo : lo + (hi - lo) * i / (n - 1));
    return v;
}

inline void Product(const std::vector<std::vector<double>>& axes, size_t at, Args& current,
                    const std::function<void(const Args&)>& visit) {
    if (at == axes.size()) {
        visit(current);
        return;
    }
    for (double v : axes[at]) {
        current.push_back(v);
        Product(axes, at + 1, current, visit);
        current.pop_back();
    }
}

inline std::string Show(const Args& args) {
    std::ostringstream out;
    out.precision(17);
    for (size_t i = 0; i < args.size(); ++i)
        out << (i ? ", " : "(") << args[i];
    out << ")";
    return out.str();
}

// Checks every point of the row; reports the worst point and any failure raised on the way.
inline void Check(const Row& row) {
    gsl_set_error_handler_off();
    double worst = 0;
    Args worstArgs;
    double worstOurs = 0, worstRef = 0;
    int points = 0;
    Args current;
    Product(row.axes, 0, current, [&](const Args& args) {
        const double ref = row.reference(args);
        if (!std::isfinite(ref))
            return; // outside what the reference computes
        ++points;
        double value = 0;
        try {
            value = row.ours(args);
        } catch (const reader::gridmath::special::MathError& e) {
            ADD_FAILURE() << row.what << ": failed at " << Show(args) << " with " << e.message
                          << ", reference " << ref;
            return;
        }
        const double err = value == ref ? 0 : std::fabs(value - ref) / std::max(std::fabs(ref), row.floor);
        if (err > worst || std::isnan(err)) {
            worst = std::isnan(err) ? INFINITY : err;
            worstArgs = args;
            worstOurs = value;
            worstRef = ref;
        }
    });
    ASSERT_GT(points, 0) << row.what << ": the reference computed no point";
    EXPECT_LE(worst, row.tolerance) << row.what << ": worst at " << Show(worstArgs) << " value " << worstOurs
                                    << " reference " << worstRef;
    if (std::getenv("ORACLE_VERBOSE"))
        std::printf("%-60s worst %.3g at %s\n", row.what.c_str(), worst, Show(worstArgs).c_str());
}

// A value of the routine, or the failure code it raised.
inline int FailureCode(const std::function<double()>& call) {
    try {
        call();
    } catch (const reader::gridmath::special::MathError& e) {
        return e.code;
    }
    return 0;
}

} // namespace oracle
