// Opening a 50-page form document of about 5 MB and showing page 1, beside the floor of reading,
// decrypting it and inflating the page it shows; switching between two pages of 500 and 2,000 elements,
// every one on the sheet, painted through an X server of the bench's own (offscreen without Xvfb), beside
// the floor of making as many bare widgets once and beside the same page redisplayed; and the Fillwright
// program itself started on a 50-page form of 500 and of 2,000 elements a page, to its painted page 1 and
// its first focused field, and started bare to its first window, beside a program of its own that shows
// as many plain Qt controls in the same places, or one plain window, blank or with one line edit; and
// the program's own page switch, a real click on Next or its key, beside the same plain controls switched.
#include "reader/document/ActiveDocument.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Floor.h"
#include "bench/support/Median.h"
#include "bench/support/Resident.h"
#include "bench/support/XDisplay.h"
#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <set>
#include <sstream>

namespace {

using benchform::Fixture;
using benchform::kFormKey;
using benchform::Shared;

// True when the bench paints through its own X server.
bool onX = false;

using benchsupport::Median;


// Opening the document and showing page 1, beside the floor of the same bytes: reading the file, its
// base64, the cipher and inflating every page.
void BM_OpenAndShowPage1(benchmark::State& state) {
    Fixture& f = Shared();
    reader::DocumentShell shell;
    reader::frmDesign surface;
    double peakRatio = 0;
    std::vector<double> times;
    for (auto _ : state) {
        benchsupport::ResetPeakResident();
        const long before = benchsupport::ResidentKb();
        {
            const auto start = std::chrono::steady_clock::now();
            reader::ActiveDocument doc(shell, surface);
            if (!doc.DocumentSetUp(f.path))
                state.SkipWithError("the document did not open");
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            peakRatio = std::max(peakRatio, (benchsupport::PeakResidentKb() - before) * 1024.0 /
                                                static_cast<double>(f.fileSize));
        }
    }
    // The open inflates the page it shows, and no other.
    const double floor = benchfloor::OpenFloor(f.path, kFormKey, 1).Total();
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

// The elements of `page` (its direct children) painted while it is installed.
class PaintedElements : public QObject {
public:
    explicit PaintedElements(const QWidget& page) : page_(page) { qApp->installEventFilter(this); }
    ~PaintedElements() override { qApp->removeEventFilter(this); }
    std::size_t Count() const { return painted_.size(); }
    void Clear() { painted_.clear(); }
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(object); w && w->parentWidget() == &page_)
                painted_.insert(w);
        return false;
    }

private:
    const QWidget& page_;
    std::set<const QObject*> painted_;
};

// Runs the events that paint what is due; with `page`, until its elements have been painted, as a
// window's repaint may wait for the next frame; on the X server, until the server has taken every
// pixel, as a person sees them only then.
void Paint(const PaintedElements* page = nullptr) {
    QApplication::processEvents();
    if (page && page->Count() == 0) {
        QTimer bound; // a page that never paints ends the wait, and shows in the count
        bound.start(2000);
        while (page->Count() == 0 && bound.isActive())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }
    if (onX)
        QGuiApplication::sync();
}

// Making `count` bare widgets on a parent, placing and showing them, once: the least a page of as many
// controls can cost.
class BareWidgets {
public:
    explicit BareWidgets(int count) : layout_(count) {
        parent_.resize(layout_.Width(), layout_.Height());
    }
    double Seconds(int count) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<QWidget*> children;
        children.reserve(static_cast<std::size_t>(count));
        const QSize size = benchform::TextBoxSize();
        for (int i = 0; i < count; ++i) {
            auto* w = new QWidget(&parent_);
            w->setGeometry(layout_.Cell(i, size.width(), size.height()));
            w->show();
            children.push_back(w);
        }
        Paint();
        qDeleteAll(children);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    benchform::Layout layout_;
    QWidget parent_;
};

// The shown page hidden, shown and painted again as it stands, nothing built or written: what a switch
// costs beyond its own work, as every rebuild takes the page out of sight and back.
double RedisplaySeconds(QWidget& surface, PaintedElements& counter) {
    counter.Clear();
    const auto start = std::chrono::steady_clock::now();
    surface.hide();
    surface.show();
    Paint(&counter);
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
    BareWidgets bare(elements);
    std::vector<double> times, builds, paints, floors, redisplays, painted;
    form.surface.show();
    Paint();
    PaintedElements counter(form.surface);
    for (auto _ : state) {
        counter.Clear();
        const auto start = std::chrono::steady_clock::now();
        doc.Page().SetIsDirty(true);
        page = page == 1 ? 2 : 1;
        doc.GoToPage(page);
        const auto built = std::chrono::steady_clock::now();
        Paint(&counter);
        const auto end = std::chrono::steady_clock::now();
        painted.push_back(static_cast<double>(counter.Count()));
        times.push_back(std::chrono::duration<double>(end - start).count());
        builds.push_back(std::chrono::duration<double>(built - start).count());
        paints.push_back(std::chrono::duration<double>(end - built).count());
        state.PauseTiming();
        floors.push_back(bare.Seconds(elements));
        redisplays.push_back(RedisplaySeconds(form.surface, counter));
        state.ResumeTiming();
    }
    const double whole = Median(times);
    const double floor = Median(floors);
    const double redisplay = Median(redisplays);
    const std::string n = std::to_string(elements);
    state.counters["switch_" + n + (onX ? "_x_ms" : "_ms")] = whole * 1e3;
    state.counters["on_x"] = onX ? 1 : 0;
    // Every element of the page painted at each switch: the least of the switches' counts.
    state.counters["painted_elements"] = *std::min_element(painted.begin(), painted.end());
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

// A program under measurement, started with a home folder of its own and the marks library loaded
// into it (see bench/support/Marks.cpp), ended once the marks it is waited for are written.
struct Marked {
    double window = -1, page = -1, focus = -1; // seconds after the start; -1 when not seen
    int width = 0, height = 0, painted = 0;
};

// The environment of a program under measurement: a home folder of its own, the marks library loaded, its
// marks written to `marks`.
QProcessEnvironment MarkedEnvironment(const QString& home, const QString& marks, const QString& page,
                                      const QString& button = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", home + "/.run");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    env.insert("LD_PRELOAD", MARKS_LIBRARY);
    env.insert("VELMORA_BENCH_MARKS", marks);
    env.insert("VELMORA_BENCH_PAGE", page);
    if (!button.isEmpty())
        env.insert("VELMORA_BENCH_BUTTON", button);
    env.remove("QT_QPA_PLATFORMTHEME");
    return env;
}

class ProgramRun {
public:
    explicit ProgramRun(const QString& home) : home_(home) {
        QDir().mkpath(home_ + "/.run");
        QFile::setPermissions(home_ + "/.run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs `program` until the lines named in `wanted` are written, at most 30 s for all and 5 s for
    // the focus after the page.
    Marked Run(const QString& program, const QStringList& arguments, const QString& page,
               const QStringList& wanted) {
        const QString marks = home_ + "/marks.txt";
        QFile::remove(marks);
        QProcess process;
        process.setProcessEnvironment(MarkedEnvironment(home_, marks, page));
        process.setWorkingDirectory(home_);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        const auto start = std::chrono::steady_clock::now();
        const long long startNs =
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        process.start(program, arguments);
        Marked m;
        auto deadline = start + std::chrono::seconds(30);
        bool pageSeen = false;
        for (;;) {
            QFile file(marks);
            QStringList seen;
            if (file.open(QIODevice::ReadOnly)) {
                for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
                    const QStringList w = line.split(' ');
                    const double at = static_cast<double>(w.value(1).toLongLong() - startNs) / 1e9;
                    seen << w[0];
                    if (w[0] == "window") {
                        m.window = at;
                        m.width = w.value(2).toInt();
                        m.height = w.value(3).toInt();
                    } else if (w[0] == "page") {
                        m.page = at;
                        m.painted = w.value(2).toInt();
                    } else if (w[0] == "focus") {
                        m.focus = at;
                    }
                }
            }
            if (!pageSeen && seen.contains("page")) {
                pageSeen = true;
                deadline = std::min(deadline, std::chrono::steady_clock::now() + std::chrono::seconds(5));
            }
            const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const QString& k) { return seen.contains(k); });
            if (all || std::chrono::steady_clock::now() > deadline || process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(5);
        }
        process.kill();
        process.waitForFinished(10000);
        return m;
    }

private:
    QString home_;
};

// A home folder in which Fillwright starts straight into its window: its data folder seeded with the
// program's settings, the one-time question about a screen reader answered.
void SeedReaderHome(const QString& home) {
    const QString data = home + "/Documents/VelmoraVeruz/Fillwright/";
    QDir().mkpath(data);
    QFile seed(QFileInfo(FILLWRIGHT_PATH).absolutePath() + "/data/config.ini");
    if (!seed.open(QIODevice::ReadOnly))
        throw std::runtime_error("no data/config.ini beside " FILLWRIGHT_PATH);
    QString text = QString::fromUtf8(seed.readAll());
    text.replace(QRegularExpression("^Use508Screen=.*$", QRegularExpression::MultilineOption),
                 "Use508Screen=False");
    QFile out(data + "config.ini");
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + out.fileName().toStdString());
    out.write(text.toUtf8());
}

// Fillwright started on a 50-page form of `elements` elements a page, to its painted page 1 and its
// first focused field, beside the plain program showing as many plain Qt controls in the same places
// in a window of Fillwright's size. The two run by turns, after one run of each that is not counted,
// and the medians of the runs are compared: a process start varies by tens of milliseconds on a busy
// machine.
void BM_FillwrightOpen(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    benchform::Fixture fixture(elements, 50, 50);
    QTemporaryDir home;
    SeedReaderHome(home.path());
    ProgramRun run(home.path());
    const QString path = QString::fromStdString(fixture.path);
    const QStringList wanted = {"page", "focus"};
    const Marked first = run.Run(FILLWRIGHT_PATH, {path}, "reader::frmDesign", wanted);
    if (first.page < 0) {
        state.SkipWithError("Fillwright did not paint page 1");
        return;
    }
    const QStringList plainArguments = {QString::number(first.width), QString::number(first.height),
                                        QString::number(elements)};
    run.Run(PLAIN_WINDOW_PATH, plainArguments, "page", wanted);
    std::vector<double> opens, plains, focuses, plainFocuses;
    Marked last, lastPlain;
    for (auto _ : state) {
        last = run.Run(FILLWRIGHT_PATH, {path}, "reader::frmDesign", wanted);
        lastPlain = run.Run(PLAIN_WINDOW_PATH, plainArguments, "page", wanted);
        opens.push_back(last.page);
        plains.push_back(lastPlain.page);
        focuses.push_back(last.focus < 0 ? 5.0 : last.focus - last.page);
        plainFocuses.push_back(lastPlain.focus < 0 ? 5.0 : lastPlain.focus - lastPlain.page);
    }
    const double open = Median(opens), plain = Median(plains);
    const std::string n = std::to_string(elements);
    state.counters["open_" + n + "_ms"] = open * 1e3;
    state.counters["plain_window_" + n + "_ms"] = plain * 1e3;
    state.counters["open_over_plain_window"] = open / plain;
    // 5 s when a run gave no field the focus.
    state.counters["focus_after_paint_ms"] = Median(focuses) * 1e3;
    state.counters["plain_focus_after_paint_ms"] = Median(plainFocuses) * 1e3;
    // The elements the first paint of page 1 painted, of the last run: in view of the window, not all.
    state.counters["painted_elements"] = last.painted;
    state.counters["plain_painted_elements"] = lastPlain.painted;
    state.counters["window_width"] = first.width;
    state.counters["window_height"] = first.height;
    state.counters["on_x"] = onX ? 1 : 0;
}

// Fillwright started with no form, to its first window painted, beside a program that shows one plain
// window of the same size, and beside the same window showing one line edit with a word in it: the least
// text a window can show, and with it the cost of Qt's fonts (the font configuration, the font database
// and the first font), which a blank window never pays.
void BM_FillwrightStart(benchmark::State& state) {
    QTemporaryDir home;
    SeedReaderHome(home.path());
    ProgramRun run(home.path());
    const Marked first = run.Run(FILLWRIGHT_PATH, {}, "", {"window"});
    if (first.window < 0) {
        state.SkipWithError("Fillwright showed no window");
        return;
    }
    const QStringList plainArguments = {QString::number(first.width), QString::number(first.height)};
    const QStringList textArguments = plainArguments + QStringList{"1"};
    run.Run(PLAIN_WINDOW_PATH, plainArguments, "", {"window"});
    run.Run(PLAIN_WINDOW_PATH, textArguments, "", {"window"});
    std::vector<double> starts, plains, texts;
    for (auto _ : state) {
        starts.push_back(run.Run(FILLWRIGHT_PATH, {}, "", {"window"}).window);
        plains.push_back(run.Run(PLAIN_WINDOW_PATH, plainArguments, "", {"window"}).window);
        texts.push_back(run.Run(PLAIN_WINDOW_PATH, textArguments, "", {"window"}).window);
    }
    const double start = Median(starts), plain = Median(plains), text = Median(texts);
    state.counters["start_ms"] = start * 1e3;
    state.counters["plain_window_ms"] = plain * 1e3;
    state.counters["start_over_plain_window"] = start / plain;
    state.counters["plain_text_window_ms"] = text * 1e3;
    state.counters["start_over_plain_text_window"] = start / text;
    state.counters["on_x"] = onX ? 1 : 0;
}

// A program under measurement kept running while it is sent clicks and keys through the X server; its
// marks are read as they come.
class RunningProgram {
public:
    RunningProgram(const QString& home, const QString& program, const QStringList& arguments, const QString& page)
        : marks_(home + "/marks.txt") {
        QFile::remove(marks_);
        process_.setProcessEnvironment(MarkedEnvironment(home, marks_, page, "cmdNext"));
        process_.setWorkingDirectory(home);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(program, arguments);
    }
    ~RunningProgram() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Every mark written so far, each as its words.
    std::vector<QStringList> Marks() const {
        std::vector<QStringList> marks;
        QFile file(marks_);
        if (file.open(QIODevice::ReadOnly))
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
                marks.push_back(line.split(' '));
        return marks;
    }
    // The first mark `name`, waited for at most `ms`; empty when none came.
    QStringList WaitFor(const QString& name, int ms) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline && process_.state() != QProcess::NotRunning) {
            for (const QStringList& mark : Marks())
                if (mark[0] == name)
                    return mark;
            QThread::msleep(5);
        }
        return {};
    }

    // Waits, at most `ms`, until the program has written no mark for `quietMs`: its window has settled.
    void WaitQuiet(int quietMs, int ms) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::size_t seen = Marks().size();
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < deadline && process_.state() != QProcess::NotRunning) {
            QThread::msleep(10);
            const std::size_t now = Marks().size();
            if (now != seen) {
                seen = now;
                quietSince = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(quietMs)) {
                return;
            }
        }
    }

private:
    QString marks_;
    QProcess process_;
};

// One page switch as the program's marks tell it: from the press to the last pass that painted the
// page's elements, and the frames between in which the area behind the page showed without it.
struct Switched {
    double seconds = -1;
    int empty = 0, painted = 0;
    bool pressed = false;
};

// Sends `input` to the X server (xdotool's words) and reads the switch that follows, until the program
// has written no mark for 300 ms, at most 10 s. Input the program did not take within two seconds is
// sent again, at most three times: on a loaded machine a click may come before the button is where it
// was last said to be.
Switched Switch(const RunningProgram& program, const QStringList& input) {
    const std::size_t before = program.Marks().size();
    QProcess::execute("xdotool", input);
    auto sent = std::chrono::steady_clock::now();
    int resent = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::size_t seen = before;
    auto quietSince = std::chrono::steady_clock::now();
    Switched s;
    long long press = -1, last = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<QStringList> marks = program.Marks();
        if (marks.size() != seen) {
            seen = marks.size();
            quietSince = std::chrono::steady_clock::now();
        }
        press = -1, last = -1, s.empty = 0;
        for (std::size_t i = before; i < marks.size(); ++i) {
            const QString& kind = marks[i][0];
            const long long at = marks[i].value(1).toLongLong();
            if (kind == "press" && press < 0)
                press = at;
            else if (kind == "paint" && press >= 0) {
                last = at;
                s.painted = marks[i].value(2).toInt();
            } else if (kind == "empty" && press >= 0)
                ++s.empty;
        }
        if (last >= 0 && std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(300))
            break;
        if (press < 0 && resent < 3 && std::chrono::steady_clock::now() - sent > std::chrono::seconds(2)) {
            QProcess::execute("xdotool", input);
            sent = std::chrono::steady_clock::now();
            ++resent;
        }
        QThread::msleep(5);
    }
    s.pressed = press >= 0;
    if (last >= 0)
        s.seconds = static_cast<double>(last - press) / 1e9;
    return s;
}

// The switches of one program on its page, the first not counted: `count` clicks on its Next button, or
// as many presses of Alt+X with the pointer over the button. Empty, and `why` said, when one failed.
std::vector<Switched> Switches(const QString& home, const QString& program, const QStringList& arguments,
                               const QString& page, bool byKey, int count, std::string& why) {
    const RunningProgram run(home, program, arguments, page);
    const QStringList button = run.WaitFor("button", 30000);
    if (button.size() < 4) {
        why = "no button shown";
        return {};
    }
    // The window settles (its focus, its first timers, the pager laid out again around its page number)
    // before the first click: until then the button may not be where it was painted first.
    run.WaitQuiet(300, 10000);
    // The button where the program last said it was (the pager moves as its page number grows), once
    // the program said it was enabled again after the last switch, at most 10 s.
    const auto over = [&run] {
        QStringList at;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            bool enabled = false;
            for (const QStringList& mark : run.Marks())
                if (mark[0] == "button" && mark.size() >= 5) {
                    at = {"mousemove", mark[2], mark[3]};
                    enabled = mark[4] == "1";
                }
            if (enabled)
                break;
            QThread::msleep(5);
        } while (std::chrono::steady_clock::now() < deadline);
        return at;
    };
    QProcess::execute("xdotool", over());
    std::vector<Switched> switches;
    for (int i = 0; i <= count; ++i) {
        const QStringList at = over();
        const Switched s = Switch(run, byKey ? QStringList{"key", "alt+x"} : at + QStringList{"click", "1"});
        if (s.seconds < 0) {
            why = (s.pressed ? "no paint after switch " : "no press taken at switch ") + std::to_string(i);
            return {};
        }
        if (i > 0)
            switches.push_back(s);
    }
    return switches;
}

// Fillwright's own page switch, on a 50-page form of `elements` elements a page: a real click on Next
// (or its key, Alt+X) through the X server until the last pass that painted the page, and the frames in
// between in which the page area was empty; beside a program of its own that switches as many plain Qt
// controls in a window of the same size, each line edit taking a new value.
void BM_FillwrightSwitch(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const bool byKey = state.range(1) != 0;
    if (!onX) {
        state.SkipWithError("no X server to click on");
        return;
    }
    benchform::Fixture fixture(elements, 50, 50);
    QTemporaryDir home;
    SeedReaderHome(home.path());
    ProgramRun run(home.path());
    const QString path = QString::fromStdString(fixture.path);
    const Marked first = run.Run(FILLWRIGHT_PATH, {path}, "reader::frmDesign", {"page"});
    const int count = static_cast<int>(state.max_iterations);
    std::string why, plainWhy;
    const std::vector<Switched> switches =
        Switches(home.path(), FILLWRIGHT_PATH, {path}, "reader::frmDesign", byKey, count, why);
    const QStringList plainArguments = {QString::number(first.width), QString::number(first.height),
                                        QString::number(elements), "next"};
    const std::vector<Switched> plain =
        Switches(home.path(), PLAIN_WINDOW_PATH, plainArguments, "page", byKey, count, plainWhy);
    if (switches.empty() || plain.empty()) {
        const std::string said = switches.empty() ? "Fillwright: " + why : "the plain controls: " + plainWhy;
        state.SkipWithError(("a program did not switch its page (" + said + ")").c_str());
        return;
    }
    std::vector<double> times, plainTimes;
    int empty = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        times.push_back(switches[i].seconds);
        plainTimes.push_back(plain[i].seconds);
        empty += switches[i].empty;
        ++i;
    }
    const double whole = Median(times), floor = Median(plainTimes);
    const std::string name = std::string(byKey ? "key" : "click") + "_switch_" + std::to_string(elements);
    state.counters[name + "_ms"] = whole * 1e3;
    state.counters["plain_" + name + "_ms"] = floor * 1e3;
    state.counters["switch_over_plain"] = whole / floor;
    state.counters["empty_frames"] = empty;
    // The elements the last pass of the last switch painted: those in view of the window.
    state.counters["painted_elements"] = switches.back().painted;
    state.counters["plain_painted_elements"] = plain.back().painted;
}

BENCHMARK(BM_OpenAndShowPage1)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_SwitchPages)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SwitchFilledPages)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FillwrightOpen)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_FillwrightSwitch)
    ->Args({500, 0})
    ->Args({2000, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK(BM_FillwrightStart)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    // The screen holds the widest page the bench shows whole.
    const benchsupport::XDisplay x(2400, 2200);
    onX = x.Use();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
