// Save, open and compile of a 50-page, 5 MB design beside the floor of the same bytes (the cipher, the
// base64, zlib and the file), and the peak memory of opening.
#include "designer/document/ActiveDocument.h"

#include "bench/support/Floor.h"
#include "bench/support/Median.h"
#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using QuietWindow = designer::NullDocumentWindow;

// A page object that rebuilds by decompressing, as the real one does.
struct BytesPage : designer::PageView {
    explicit BytesPage(designer::ActiveDocument& d) : doc(d) {}
    designer::ActiveDocument& doc;
    std::string text;
    bool IsDirty() const override { return false; }
    void SetIsDirty(bool) override {}
    void PageSave(bool) override {}
    void Retrieve(int n, const std::string&, const std::string&) override {
        text = doc.Pages().Item(n).PageText();
    }
    bool IsAddPage() const override { return false; }
    long Width() const override { return 816; }
    long Height() const override { return 1056; }
    long BackColor() const override { return 16777215; }
    void ClearPage() override {}
    void SetLastUndo(int) override {}
};

designer::ActiveDocument::PageFactory Factory() {
    return [](designer::ActiveDocument& d) { return std::make_unique<BytesPage>(d); };
}

// Page text of the kind designs hold: element entries with numbers and typed values.
std::vector<std::string> LargePages(int count, std::size_t total) {
    std::mt19937 gen(7);
    std::vector<std::string> pages;
    for (int p = 0; p < count; ++p) {
        std::string text = "\t<PAGE_HEADER>\r\n\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n";
        while (text.size() < total / static_cast<std::size_t>(count)) {
            text += "\t\t<TextBox_" + std::to_string(gen() % 1000) + "><Left>" + std::to_string(gen() % 800) +
                    "</Left><Text>";
            for (int i = 0; i < 40; ++i)
                text += static_cast<char>('a' + gen() % 26);
            text += "</Text></TextBox>\r\n";
        }
        pages.push_back(std::move(text));
    }
    return pages;
}

struct Setup {
    QTemporaryDir dir;
    QuietWindow window;
    std::unique_ptr<designer::ActiveDocument> doc;
    std::string designPath, formPath, body;
    std::size_t fileSize = 0;

    Setup() {
        common::SetKeys(
            {"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
        const std::string folder = dir.path().toStdString() + "/";
        common::SetWorkingFolder(folder);
        doc = std::make_unique<designer::ActiveDocument>(window, Factory());
        doc->SetNameOfDocument("Big");
        doc->SetPathOfDocument(folder);
        doc->SetProtectionLevel(1);
        int k = 0;
        for (const std::string& text : LargePages(50, 5'000'000))
            doc->Pages().Add(++k, 0, {}).StorePageText(text);
        doc->SetCurrentPageNumber(1);
        designPath = folder + "Big.dsgn";
        formPath = folder + "TempFile.kwf";
        doc->DocumentSave(2);
        doc->MakeVelmoraForm(1);
        const std::string file = common::GetFileData(designPath);
        fileSize = file.size();
        body = common::DecryptString(*common::CutCipherText(file), common::Keys().DesignFileKey);
    }
};

Setup& S() {
    static Setup s;
    return s;
}

void Sizes(benchmark::State& state) {
    state.counters["file_MB"] = static_cast<double>(S().fileSize) / 1e6;
}

using benchsupport::Median;

// Times each iteration, and sets beside the median the floor of the same bytes and the ratio. With
// `floorWrite`, the floor's file write is timed again after every iteration and its median taken:
// the disk's flushes speed up and slow down with whatever else the machine writes, and so they weigh
// on both sides of the ratio alike.
template <typename Work>
void AgainstFloor(benchmark::State& state, const char* ratioName, benchfloor::Steps floor, Work work,
                  const std::function<void()>& floorWrite = {}) {
    std::vector<double> times, writes;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (floorWrite) {
            start = std::chrono::steady_clock::now();
            floorWrite();
            writes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (!writes.empty())
        floor.write = Median(writes);
    const double median = Median(times);
    state.counters["median_ms"] = median * 1e3;
    state.counters["floor_ms"] = floor.Total() * 1e3;
    state.counters[ratioName] = median / floor.Total();
    Sizes(state);
}

// Saving and compiling deflate nothing here (no page is being edited): the floor is the cipher, the
// base64 and the write of a file of the same size.
void BM_Save(benchmark::State& state) {
    const std::string path = common::WorkingFolder() + "Floor.dsgn";
    std::string file;
    const auto floor = benchfloor::SaveFloor(path, S().body, common::DesignMarker("3.1", false), {}, &file);
    AgainstFloor(
        state, "save_over_floor", floor, [] { benchmark::DoNotOptimize(S().doc->DocumentSave(1)); },
        [&] { benchfloor::WriteLikeASave(path, file); });
}

void BM_Compile(benchmark::State& state) {
    const std::string form = common::GetFileData(S().formPath);
    const std::string body =
        common::DecryptString(*common::CutCipherText(form), common::Keys().FormDocumentKey);
    const std::string path = common::WorkingFolder() + "Floor.kwf";
    std::string file;
    const auto floor = benchfloor::SaveFloor(path, body, common::FormMarker("3.1", false, "Big"), {}, &file);
    AgainstFloor(
        state, "compile_over_floor", floor, [] { benchmark::DoNotOptimize(S().doc->MakeVelmoraForm(1)); },
        [&] { benchfloor::WriteLikeASave(path, file); });
}

// The open alone shows page 1 only.
void BM_Open(benchmark::State& state) {
    for (auto _ : state) {
        designer::ActiveDocument d(S().window, Factory());
        benchmark::DoNotOptimize(d.DocumentSetUp(S().designPath, 1));
    }
    Sizes(state);
}

// The open followed by a visit of every page: the same work as the floor.
void BM_OpenAndInflateAll(benchmark::State& state) {
    const auto floor = benchfloor::OpenFloor(S().designPath, common::Keys().DesignFileKey);
    AgainstFloor(state, "open_over_floor", floor, [] {
        designer::ActiveDocument d(S().window, Factory());
        d.DocumentSetUp(S().designPath, 1);
        for (const auto& page : d.Pages())
            benchmark::DoNotOptimize(page->PageText());
    });
}

long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Peak resident growth of one open, measured in a child process so that nothing earlier is counted.
template <typename Work> double PeakGrowthBytes(Work work) {
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        // A fixed threshold keeps large buffers in their own mappings, so that resident size follows
        // them; only the measuring child sets it, so the timed runs allocate as the programs do.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long base = StatusKb("VmRSS:");
        work();
        const long peak = StatusKb("VmHWM:");
        const double grown = static_cast<double>(peak - base) * 1024.0;
        [[maybe_unused]] auto n = write(pipefd[1], &grown, sizeof grown);
        _exit(0);
    }
    close(pipefd[1]);
    double grown = -1;
    [[maybe_unused]] auto n = read(pipefd[0], &grown, sizeof grown);
    close(pipefd[0]);
    waitpid(pid, nullptr, 0);
    return grown;
}

void BM_OpenPeakMemory(benchmark::State& state) {
    double designer = 0, reader = 0;
    const double formSize = static_cast<double>(common::GetFileData(S().formPath).size());
    for (auto _ : state) {
        designer = PeakGrowthBytes([] {
            designer::ActiveDocument d(S().window, Factory());
            d.DocumentSetUp(S().designPath, 1);
        });
        // The common reader: decrypt the form document and walk its pages one at a time.
        reader = PeakGrowthBytes([] {
            const std::string file = common::GetFileData(S().formPath);
            const auto opened =
                common::OpenContainer(file, common::ContainerKind::Form, common::Keys().FormDocumentKey);
            benchmark::DoNotOptimize(opened.body.size());
        });
    }
    state.counters["design_file_MB"] = static_cast<double>(S().fileSize) / 1e6;
    state.counters["designer_open_peak_x_file"] = designer / static_cast<double>(S().fileSize);
    state.counters["container_open_peak_x_file"] = reader / formSize;
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndInflateAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
