// Parse-and-evaluate-once, as a calculation command uses the evaluator, on typical calculation texts with
// their field values already substituted (each number possibly followed by one blank). The same texts run
// through muParser in the same program; its syntax differs only in a few function names. Evaluating a
// parsed expression again is timed as a real evaluation on both sides: the evaluator keeps the value of
// an expression without rnd, so the bench makes it forget that value before each evaluation (and times
// the forgetting alone, to take it out); muParser folds a formula of constants into its value, so it is
// given the same formulas with every number a variable of its own.
#include "reader/gridmath/GridMath.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Expression {
    std::string ours;
    std::string theirs;
};

const std::vector<Expression>& Expressions() {
    static const std::vector<Expression> list = {
        {"12.5 *3 ", "12.5 *3 "},
        {"100 +250.75 +19.99 ", "100 +250.75 +19.99 "},
        {"(120 -15 )*0.08 ", "(120 -15 )*0.08 "},
        {"1500 *0.0725 +1500 ", "1500 *0.0725 +1500 "},
        {"(45 +55 +60 )/3 ", "(45 +55 +60 )/3 "},
        {"2^10 ", "2^10 "},
        {"sqr(144 )", "sqrt(144 )"},
        {"abs(-42 )", "abs(-42 )"},
        {"max(3 ,7 ,5 )", "max(3 ,7 ,5 )"},
        {"min(12.5 ,8 ,19 )", "min(12.5 ,8 ,19 )"},
        {"sum(10 ,20 ,30 ,40 )", "sum(10 ,20 ,30 ,40 )"},
        {"mean(4 ,8 ,15 ,16 ,23 ,42 )", "avg(4 ,8 ,15 ,16 ,23 ,42 )"},
        {"(250 >100 )*250 *0.1 ", "(250 >100 )*250 *0.1 "},
        {"19.99 *(1 +0.19 )-5 ", "19.99 *(1 +0.19 )-5 "},
        {"sin(0.5 )^2 +cos(0.5 )^2 ", "sin(0.5 )^2 +cos(0.5 )^2 "},
        {"exp(1.5 )*2 ", "exp(1.5 )*2 "},
        {"ln(1000 )/ln(10 )", "ln(1000 )/ln(10 )"},
        {"(3 +4 )*(5 -2 )/(1 +1 )", "(3 +4 )*(5 -2 )/(1 +1 )"},
        {"0.5 *9.81 *3 ^2 ", "0.5 *9.81 *3 ^2 "},
        {"1200 *(1 +0.05 /12 )^(12 *5 )", "1200 *(1 +0.05 /12 )^(12 *5 )"},
        {"-12 +4 *3 ", "-12 +4 *3 "},
        {"max(0 ,1250.5 -1000 )*0.25 ", "max(0 ,1250.5 -1000 )*0.25 "},
    };
    return list;
}

// A parser of `formula` with each of its numbers made a variable holding that number, so that nothing
// folds into a constant; the variables live in `values`.
class VariableParser {
public:
    explicit VariableParser(const std::string& formula) {
        static const std::regex number(R"(\d+(\.\d+)?)");
        std::string text;
        auto at = formula.cbegin();
        for (std::sregex_iterator m(formula.begin(), formula.end(), number), end; m != end; ++m) {
            text.append(at, formula.cbegin() + m->position());
            values_.push_back(std::stod(m->str()));
            text += "v" + std::to_string(values_.size());
            at = formula.cbegin() + m->position() + m->length();
        }
        text.append(at, formula.cend());
        for (std::size_t i = 0; i < values_.size(); ++i)
            parser_.DefineVar("v" + std::to_string(i + 1), &values_[i]);
        parser_.SetExpr(text);
    }
    double Eval() { return parser_.Eval(); }

private:
    std::deque<double> values_; // their addresses stay put
    mu::Parser parser_;
};

// The evaluator made to evaluate again: a unit of angles set, even the same one, drops the kept value.
void Forget(reader::gridmath::GridMath& m) {
    m.SetAngleUnit("RAD");
}

// Both engines must agree before their speed means anything.
void CheckAgreement() {
    for (const Expression& e : Expressions()) {
        reader::gridmath::GridMath ours;
        if (!ours.StoreExpression(e.ours))
            throw std::runtime_error("does not parse: " + e.ours);
        mu::Parser theirs;
        theirs.SetExpr(e.theirs);
        VariableParser variables(e.theirs);
        const double a = ours.Eval();
        const double b = theirs.Eval();
        const double c = variables.Eval();
        if (std::abs(a - b) > 1e-9 * std::max(1.0, std::abs(b)) || std::abs(c - b) > 1e-9 * std::max(1.0, std::abs(b)))
            throw std::runtime_error("values differ: " + e.ours);
    }
}

// A fresh evaluator per expression, as every calculation command makes its own.
void BM_GridMath_ParseAndEvalOnce(benchmark::State& state) {
    CheckAgreement();
    const auto& list = Expressions();
    for (auto _ : state) {
        for (const Expression& e : list) {
            reader::gridmath::GridMath m;
            m.StoreExpression(e.ours);
            benchmark::DoNotOptimize(m.Eval());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_GridMath_ParseAndEvalOnce);

void BM_MuParser_ParseAndEvalOnce_FreshParser(benchmark::State& state) {
    const auto& list = Expressions();
    for (auto _ : state) {
        for (const Expression& e : list) {
            mu::Parser p;
            p.SetExpr(e.theirs);
            benchmark::DoNotOptimize(p.Eval());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_MuParser_ParseAndEvalOnce_FreshParser);

// The kinder comparison for the library: one parser object, a new expression each time.
void BM_MuParser_ParseAndEvalOnce_ReusedParser(benchmark::State& state) {
    const auto& list = Expressions();
    mu::Parser p;
    for (auto _ : state) {
        for (const Expression& e : list) {
            p.SetExpr(e.theirs);
            benchmark::DoNotOptimize(p.Eval());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_MuParser_ParseAndEvalOnce_ReusedParser);

void BM_GridMath_EvalParsed(benchmark::State& state) {
    const auto& list = Expressions();
    std::vector<reader::gridmath::GridMath> parsed(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        parsed[i].StoreExpression(list[i].ours);
    for (auto _ : state)
        for (auto& m : parsed) {
            Forget(m);
            benchmark::DoNotOptimize(m.Eval());
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_GridMath_EvalParsed);

void BM_MuParser_EvalParsed(benchmark::State& state) {
    const auto& list = Expressions();
    std::deque<VariableParser> parsed;
    for (const Expression& e : list)
        parsed.emplace_back(e.theirs);
    for (auto _ : state)
        for (auto& p : parsed)
            benchmark::DoNotOptimize(p.Eval());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
}
BENCHMARK(BM_MuParser_EvalParsed);

// Seconds per expression of `work` over the whole list, the median of several rounds.
template <typename Work> double PerExpression(Work&& work, int rounds) {
    std::vector<double> times;
    for (int r = 0; r < 9; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i)
            work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 4, times.end());
    return times[4] / (static_cast<double>(rounds) * static_cast<double>(Expressions().size()));
}

// Both engines in the same run, interleaved, so that their ratios do not depend on the load of the
// moment: evaluating already parsed expressions, and parsing and evaluating once.
void BM_GridMath_AgainstMuParser(benchmark::State& state) {
    CheckAgreement();
    const auto& list = Expressions();
    std::vector<reader::gridmath::GridMath> ours(list.size());
    std::deque<VariableParser> theirs;
    for (size_t i = 0; i < list.size(); ++i) {
        ours[i].StoreExpression(list[i].ours);
        theirs.emplace_back(list[i].theirs);
    }
    double sink = 0;
    const auto evalOurs = [&] {
        for (auto& m : ours) {
            Forget(m);
            sink += m.Eval();
        }
    };
    const auto forgetOurs = [&] {
        for (auto& m : ours)
            Forget(m);
        sink += ours.front().AngleFactor();
    };
    const auto evalTheirs = [&] {
        for (auto& p : theirs)
            sink += p.Eval();
    };
    const auto onceOurs = [&] {
        for (const Expression& e : list) {
            reader::gridmath::GridMath m;
            m.StoreExpression(e.ours);
            sink += m.Eval();
        }
    };
    const auto onceTheirs = [&] {
        for (const Expression& e : list) {
            mu::Parser p;
            p.SetExpr(e.theirs);
            sink += p.Eval();
        }
    };
    for (auto _ : state) {
        const double forget = PerExpression(forgetOurs, 2000);
        const double eo = PerExpression(evalOurs, 2000), et = PerExpression(evalTheirs, 2000);
        const double oo = PerExpression(onceOurs, 50), ot = PerExpression(onceTheirs, 50);
        // The evaluation alone, the forgetting taken out; and with it, which no real evaluation pays.
        state.counters["eval_us"] = (eo - forget) * 1e6;
        state.counters["muparser_eval_us"] = et * 1e6;
        state.counters["eval_over_muparser"] = (eo - forget) / et;
        state.counters["forget_us"] = forget * 1e6;
        state.counters["eval_and_forget_over_muparser"] = eo / et;
        state.counters["parse_eval_us"] = oo * 1e6;
        state.counters["muparser_parse_eval_us"] = ot * 1e6;
        state.counters["parse_eval_over_muparser"] = oo / ot;
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_GridMath_AgainstMuParser)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
