// Tallywright started as a person starts it: a fresh process with a fresh home folder on an X server of
// its own, timed from its start until its main window is on the screen. Its splash holds the start for
// a fixed time by design; what the start costs beyond that is the figure.
#include "tests/screen/Screen.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr double kSplashSeconds = 2.0; // the splash time the program's main gives its start
constexpr int kWaitMs = 60000;

void BM_TallywrightStart(benchmark::State& state) {
    screentest::XServer x;
    if (!x.started()) {
        state.SkipWithError(("no X server: " + x.why()).c_str());
        return;
    }
    std::vector<double> starts, splashes;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        screentest::Program tallywright(x, TALLYWRIGHT_PATH);
        double splash = 0;
        bool shown = false;
        while (!shown && clock.elapsed() < kWaitMs && tallywright.running()) {
            if (splash == 0 && !x.Windows().empty())
                splash = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            shown = x.Find("Tarvelle").has_value();
            if (!shown)
                QThread::msleep(2);
        }
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!shown) {
            state.SkipWithError("the main window did not open");
            return;
        }
        starts.push_back(seconds);
        splashes.push_back(splash);
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    state.counters["start_to_window_s"] = median(starts);
    state.counters["start_over_splash_s"] = median(starts) - kSplashSeconds;
    // Where the rest goes: before the splash shows (the toolkit, the data folder), and after it.
    state.counters["start_to_splash_s"] = median(splashes);
}
BENCHMARK(BM_TallywrightStart)->Iterations(5)->Unit(benchmark::kSecond);

} // namespace
