// Opening a 50-page form document of about 5 MB and showing page 1, beside the floor of reading,
// decrypting and inflating it; switching between two pages of 300, 500 and 2,000 elements, beside the
// floor of making as many bare widgets once and beside the same page redisplayed; and a fresh process
// that opens a 50-page form of 500 elements a page to a painted page 1, beside a fresh process that
// shows a window of as many bare widgets. The bench runs itself as that fresh process: see main.
#include "reader/document/ActiveDocument.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Floor.h"
#include "bench/support/Median.h"
#include "common/Container.h"
#include "common/Crypto.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/WorkingFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using benchform::Fixture;
using benchform::kFormKey;
using benchform::Shared;

long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

long CurrentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

using benchsupport::Median;

void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Opening the document and showing page 1, beside the floor of the same bytes: reading the file, its
// base64, the cipher and inflating every page.
void BM_OpenAndShowPage1(benchmark::State& state) {
    Fixture& f = Shared();
    reader::DocumentShell shell;
    reader::frmDesign surface;
    double peakRatio = 0;
    std::vector<double> times;
    for (auto _ : state) {
        ResetPeak();
        const long before = CurrentKb();
        {
            const auto start = std::chrono::steady_clock::now();
            reader::ActiveDocument doc(shell, surface);
            if (!doc.DocumentSetUp(f.path))
                state.SkipWithError("the document did not open");
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            peakRatio = std::max(peakRatio, (PeakKb() - before) * 1024.0 / static_cast<double>(f.fileSize));
        }
    }
    const double floor = benchfloor::OpenFloor(f.path, kFormKey).Total();
    const double open = Median(times);
    // Showing page 1 builds its 300 controls, which no floor of the bytes holds; the document's own part
    // of the open (reading, decrypting, the header) is timed alone beside it.
    const double documentPart = benchfloor::MedianSeconds([&] {
        reader::ActiveDocument doc(shell, surface);
        if (!doc.GetWholeDocument(f.path))
            state.SkipWithError("the document did not open");
        doc.LoadDocHeaderData(f.path);
    });
    state.counters["median_ms"] = open * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["open_over_floor"] = open / floor;
    state.counters["read_decrypt_header_ms"] = documentPart * 1e3;
    state.counters["peak_over_file"] = peakRatio;
    state.counters["file_MB"] = static_cast<double>(f.fileSize) / 1e6;
}

void BM_SwitchPages(benchmark::State& state) {
    benchform::OpenedForm form;
    reader::ActiveDocument& doc = form.doc;
    if (!form.opened) {
        state.SkipWithError("the document did not open");
        return;
    }
    int page = 1;
    for (auto _ : state) {
        doc.Page().SetIsDirty(true); // every switch writes the shown page back as well
        page = page == 1 ? 2 : 1;
        doc.GoToPage(page);
    }
}

// Making `count` bare widgets on a parent, placing and showing them, once: the least a page of as many
// controls can cost.
class BareWidgets {
public:
    BareWidgets() { parent_.resize(800, 1024); }
    double Seconds(int count) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<QWidget*> children;
        children.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto* w = new QWidget(&parent_);
            w->setGeometry(10 + (i % 5) * 150, 10 + (i / 5) * 30, 140, 21);
            w->show();
            children.push_back(w);
        }
        QApplication::processEvents();
        qDeleteAll(children);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    QWidget parent_;
};

// The shown page hidden, shown and painted again as it stands, nothing built or written: what a switch
// costs beyond its own work, as every rebuild takes the page out of sight and back.
double RedisplaySeconds(QWidget& surface) {
    const auto start = std::chrono::steady_clock::now();
    surface.hide();
    surface.show();
    QApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A switch between two pages of `elements` elements whose values differ, each switch writing the shown
// page back first, beside the floor of making as many bare widgets once.
void BM_SwitchFilledPages(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    benchform::Fixture fixture(elements, 2, 2);
    benchform::OpenedForm form(fixture.path);
    reader::ActiveDocument& doc = form.doc;
    if (!form.opened) {
        state.SkipWithError("the document did not open");
        return;
    }
    int page = 1;
    // The whole switch, and its two halves: writing the page back and building the next, then the
    // event loop that shows and paints it. The floor is taken after each switch, so that the two see
    // the machine alike however its speed drifts through the run; so is the page's redisplay, the part
    // of the switch that is not building or writing a page.
    BareWidgets bare;
    std::vector<double> times, builds, paints, floors, redisplays;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        doc.Page().SetIsDirty(true);
        page = page == 1 ? 2 : 1;
        doc.GoToPage(page);
        const auto built = std::chrono::steady_clock::now();
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(end - start).count());
        builds.push_back(std::chrono::duration<double>(built - start).count());
        paints.push_back(std::chrono::duration<double>(end - built).count());
        state.PauseTiming();
        floors.push_back(bare.Seconds(elements));
        redisplays.push_back(RedisplaySeconds(form.surface));
        state.ResumeTiming();
    }
    const double whole = Median(times);
    const double floor = Median(floors);
    const double redisplay = Median(redisplays);
    const std::string n = std::to_string(elements);
    state.counters["switch_" + n + "_ms"] = whole * 1e3;
    state.counters["build_ms"] = Median(builds) * 1e3;
    state.counters["paint_ms"] = Median(paints) * 1e3;
    state.counters["floor_" + n + "_ms"] = floor * 1e3;
    state.counters["switch_over_floor"] = whole / floor;
    state.counters["redisplay_ms"] = redisplay * 1e3;
    state.counters["redisplay_over_floor"] = redisplay / floor;
    state.counters["ms_per_1000_elements"] = whole * 1e3 * 1000.0 / elements;
    // The widgets the shown page stands on, the surface's hidden templates and kept controls left out.
    int shown = 0;
    for (const QWidget* w : form.surface.findChildren<QWidget*>())
        if (w->isVisibleTo(&form.surface))
            ++shown;
    state.counters["widgets_per_element"] = static_cast<double>(shown) / elements;
}

// The wall time of a fresh run of this program with `arguments`, to its exit.
double ChildSeconds(const QStringList& arguments) {
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        throw std::runtime_error("the fresh process failed: " + child.readAllStandardError().toStdString());
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// A fresh process that opens a 50-page form of 500 elements a page to a painted page 1, beside a fresh
// process that shows a window of 500 bare widgets. The two run by turns, and the medians of eleven
// runs each are compared: a process start varies by tens of milliseconds on a busy machine.
void BM_FreshOpen(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    benchform::Fixture fixture(elements, 50, 50);
    const QString path = QString::fromStdString(fixture.path);
    std::vector<double> opens, floors;
    for (auto _ : state) {
        opens.push_back(ChildSeconds({"--fresh-open", path}));
        floors.push_back(ChildSeconds({"--fresh-floor", QString::number(elements)}));
    }
    const double open = Median(opens), floor = Median(floors);
    const std::string n = std::to_string(elements);
    state.counters["fresh_open_" + n + "_ms"] = open * 1e3;
    state.counters["fresh_floor_" + n + "_ms"] = floor * 1e3;
    state.counters["fresh_open_over_floor"] = open / floor;
}

BENCHMARK(BM_OpenAndShowPage1)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_SwitchPages)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SwitchFilledPages)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FreshOpen)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(11);

// Runs the event loop until `window` has been painted once, with all its children.
void UntilPainted(QWidget& window) {
    struct FirstPaint : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            // The children are painted in the same pass, after the window: the loop stops after it.
            if (event->type() == QEvent::Paint)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            return false;
        }
    } filter;
    window.installEventFilter(&filter);
    window.show();
    QApplication::exec();
    window.removeEventFilter(&filter);
}

// The fresh process: the form opened to page 1, or the window of bare widgets.
int FreshProcess(const QString& mode, const QString& argument) {
    if (mode == "--fresh-floor") {
        QWidget window;
        window.resize(800, 1024);
        const int count = argument.toInt();
        for (int i = 0; i < count; ++i)
            (new QWidget(&window))->setGeometry(10 + (i % 5) * 150, 10 + (i / 5) * 30, 140, 21);
        UntilPainted(window);
        return 0;
    }
    const std::string path = argument.toStdString();
    benchform::SetUp(path.substr(0, path.rfind('/')));
    reader::DocumentShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc(shell, surface);
    if (!doc.DocumentSetUp(path))
        return 1;
    UntilPainted(surface);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QString(argv[1]).startsWith("--fresh-"))
        return FreshProcess(argv[1], argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
