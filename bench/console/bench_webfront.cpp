// The three data pages of a 500-field form of five pages with backgrounds, against the bare work they
// rest on in the same run: inflating the pages once, converting each picture once and writing the
// same bytes once.
#include "console/webfrontend/renderer/PageRenderer.h"
#include "bench/support/Median.h"
#include "bench/support/StripedBackground.h"

#include "common/system/FileWrite.h"
#include "common/crypto/PageCompression.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using console::webfront::PageMode;

std::string Bitmap() {
    return bench::StripedBackground(0);
}

std::string Field(const char* kind, int n, int top, const std::string& extra) {
    const std::string name = std::string(kind) + "_" + std::to_string(n);
    return "<" + name + "><TableName>Orders</TableName><FieldName>F" + std::to_string(n) +
           "</FieldName><RowNumber>0</RowNumber><FieldType>L</FieldType><Left>40</Left><Top>" + std::to_string(top) +
           "</Top><Width>121</Width><Height>21</Height><FontName>Arial</FontName><FontSize>10</FontSize>"
           "<TabIndex>" + std::to_string(n) + "</TabIndex><IsVisible>True</IsVisible>" + extra + "</" + name + ">\r\n";
}

// Five pages of 100 fields each: text boxes, drop-down boxes and check boxes, with labels beside them.
struct Form {
    std::vector<std::pair<std::string, long long>> compressed;
};

const Form& TheForm() {
    static const Form form = [] {
        Form f;
        const std::string back = Bitmap();
        for (int p = 0; p < 5; ++p) {
            std::string controls;
            for (int i = 1; i <= 60; ++i)
                controls += Field("TextBox", i, i * 15, "<Text></Text><MaxNumOfChars>20</MaxNumOfChars>");
            for (int i = 1; i <= 25; ++i)
                controls += Field("DropDownBox", i, i * 30, "<List>A:=Alpha|B:=Beta|C:=Gamma</List>");
            for (int i = 1; i <= 15; ++i)
                controls += Field("CheckBox", i, i * 40, "");
            for (int i = 1; i <= 100; ++i)
                controls += "<LabelBox_" + std::to_string(i) + "><Text>Label " + std::to_string(i) +
                            "</Text><Left>200</Left><Top>" + std::to_string(i * 9) +
                            "</Top><Width>90</Width><Height>17</Height><FontName>Arial</FontName><FontSize>9</FontSize>"
                            "</LabelBox_" + std::to_string(i) + ">\r\n";
            const std::string page = "<PAGE_HEADER><WIDTH>768</WIDTH><HEIGHT>1024</HEIGHT></PAGE_HEADER><BACK_IMAGE>" +
                                     back + "</BACK_IMAGE><CONTROLS>" + controls + "</CONTROLS>";
            f.compressed.push_back({common::CompressPage(page), static_cast<long long>(page.size())});
        }
        return f;
    }();
    return form;
}

void Write(const QString& path, const std::string& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::vector<std::string> Inflate() {
    std::vector<std::string> pages;
    for (const auto& [data, size] : TheForm().compressed)
        pages.push_back(common::DecompressPage(data, size));
    return pages;
}

constexpr PageMode kModes[] = {PageMode::Entry, PageMode::View, PageMode::Add};

// The data pages as a site run draws them: page by page, each page inflated once into one kept buffer
// and drawn for the three modes with what was found in its text shared, the pictures written under a
// temporary name and renamed without a flush of their own as the run writes its site files; then each
// data page written once.
void DataPages(const std::string& folder) {
    console::webfront::PictureStore pictures(folder, [&folder](const std::string& name, std::string_view jpeg) {
        std::string error;
        if (!common::TryWriteFileUnflushed(folder + "/" + name, jpeg, &error))
            throw std::runtime_error(error);
    });
    console::webfront::RenderOptions options;
    options.pictures = &pictures;
    options.report = [](int, const std::string&) {};
    console::webfront::RenderState states[3];
    std::string texts[3];
    for (int m = 0; m < 3; ++m) {
        states[m].mode = kModes[m];
        states[m].lowestBottom = -50;
    }
    std::string page;
    const auto& form = TheForm().compressed;
    for (std::size_t i = 0; i < form.size(); ++i) {
        common::InflatePageInto(page, form[i].first, form[i].second);
        console::webfront::PageScan scan;
        options.scan = &scan;
        for (int m = 0; m < 3; ++m)
            console::webfront::RenderPage(states[m], options, static_cast<int>(i + 1), page, 5, texts[m]);
    }
    for (int m = 0; m < 3; ++m)
        Write(QString::fromStdString(folder + "/Data" + console::webfront::ModeName(kModes[m]) + ".asp"), texts[m]);
}

// The bare work: the pages inflated once, each background converted once, the same page bytes written.
struct Raw {
    std::string folder;
    std::string pageBytes;
    explicit Raw(std::string f) : folder(std::move(f)) {
        const std::vector<std::string> pages = Inflate();
        console::webfront::RenderOptions options;
        options.report = [](int, const std::string&) {};
        console::webfront::RenderState s;
        for (std::size_t i = 0; i < pages.size(); ++i)
            console::webfront::RenderPage(s, options, static_cast<int>(i + 1), pages[i], 5, pageBytes);
    }
    void operator()() const {
        const std::vector<std::string> pages = Inflate();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::size_t a = pages[i].find("<BACK_IMAGE>") + 12;
            const std::size_t b = pages[i].find("</BACK_IMAGE>");
            QImage image;
            image.loadFromData(reinterpret_cast<const uchar*>(pages[i].data() + a), static_cast<int>(b - a));
            image.save(QString::fromStdString(folder) + QString("/PageBackImage_%1.jpg").arg(i + 1), "JPEG");
        }
        for (const char* mode : {"Entry", "View", "Add"})
            Write(QString::fromStdString(folder) + "/Data" + mode + ".asp", pageBytes);
    }
};

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using benchsupport::Median;

// The data pages beside the bare work, one of each in turn, so that both meet the same load on the
// machine; the ratio is that of their medians. WEBFRONT_KEEP_PAGES=folder keeps the files of one
// drawing, to compare the bytes of two builds.
void BM_DataPages(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    if (const char* keep = std::getenv("WEBFRONT_KEEP_PAGES")) {
        std::filesystem::create_directories(keep);
        DataPages(keep);
    }
    const Raw raw(folder + "/raw");
    std::filesystem::create_directories(raw.folder);
    std::vector<double> pages, floor;
    for (auto _ : state) {
        pages.push_back(Seconds([&] { DataPages(folder); }));
        state.PauseTiming();
        floor.push_back(Seconds(raw));
        state.ResumeTiming();
    }
    const double p = Median(pages), f = Median(floor);
    state.counters["data_pages_ms"] = p * 1e3;
    state.counters["raw_ms"] = f * 1e3;
    state.counters["data_pages_over_raw"] = p / f;
}
BENCHMARK(BM_DataPages)->Unit(benchmark::kMillisecond);

// The bare work alone.
void BM_RawCost(benchmark::State& state) {
    QTemporaryDir dir;
    const Raw raw(dir.path().toStdString());
    for (auto _ : state)
        raw();
}
BENCHMARK(BM_RawCost)->Unit(benchmark::kMillisecond);

} // namespace
