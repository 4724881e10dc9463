// RUN on Page 5 for a form of 500 fields on five pages with 768x1024 backgrounds, mapped to an SQLite
// target, against the bare work it rests on in the same run: reading and decrypting the form, inflating
// each page once, converting each background once and writing the site's bytes once.
// Every RUN starts from an empty site folder and an empty target table, as a first generation does.
#include "console/webfrontend/Generation.h"
#include "bench/support/StripedBackground.h"

#include "console/configurations/FieldMapping.h"
#include "console/configurations/TargetTables.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace wf = console::webfront;

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

std::string Path(const std::string& name) {
    return Folder().path().toStdString() + "/" + name;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string Background(int page) {
    return bench::StripedBackground(page * 4);
}

std::string Field(const char* kind, int n, int field, int top, const std::string& extra) {
    const std::string name = std::string(kind) + "_" + std::to_string(n);
    return "<" + name + "><TableName>Orders</TableName><FieldName>F" + std::to_string(field) +
           "</FieldName><RowNumber>0</RowNumber><FieldType>L</FieldType><Left>40</Left><Top>" + std::to_string(top) +
           "</Top><Width>121</Width><Height>21</Height><FontName>Arial</FontName><FontSize>10</FontSize>"
           "<TabIndex>" + std::to_string(n) + "</TabIndex><IsVisible>True</IsVisible>" + extra + "</" + name + ">\r\n";
}

// Page p holds fields F(100p+1)..F(100p+100): 60 text boxes, 25 drop-down boxes, 15 check boxes, and
// 100 labels.
std::string PageText(int p) {
    std::string controls;
    int field = p * 100;
    for (int i = 1; i <= 60; ++i)
        controls += Field("TextBox", i, ++field, i * 15, "<Text></Text><MaxNumOfChars>20</MaxNumOfChars>");
    for (int i = 1; i <= 25; ++i)
        controls += Field("DropDownBox", i, ++field, i * 30, "<List>A:=Alpha|B:=Beta|C:=Gamma</List><WhichValue>0</WhichValue>");
    for (int i = 1; i <= 15; ++i)
        controls += Field("CheckBox", i, ++field, i * 40, "");
    for (int i = 1; i <= 100; ++i)
        controls += "<LabelBox_" + std::to_string(i) + "><Text>Label " + std::to_string(i) +
                    "</Text><Left>200</Left><Top>" + std::to_string(i * 9) +
                    "</Top><Width>90</Width><Height>17</Height><FontName>Arial</FontName><FontSize>9</FontSize>"
                    "</LabelBox_" + std::to_string(i) + ">\r\n";
    return "<PAGE_HEADER><WIDTH>768</WIDTH><HEIGHT>1024</HEIGHT></PAGE_HEADER><BACK_IMAGE>" + Background(p) +
           "</BACK_IMAGE><CONTROLS>" + controls + "</CONTROLS>";
}

const std::string& FormPath() {
    static const std::string path = [] {
        std::string sizes, pages;
        for (int p = 0; p < 5; ++p) {
            const std::string text = PageText(p);
            const std::string tag = "PAGE_" + std::to_string(p + 1);
            sizes += "|" + std::to_string(text.size());
            pages += "<" + tag + ">" + common::CompressPage(text) + "</" + tag + ">";
        }
        const std::string body = "<QRN_DOCUMENT><DOCUMENT_HEADER><PROTECTION_LEVEL>1</PROTECTION_LEVEL><PAGE_KEY>" +
                                 common::EncryptString(sizes, common::Keys().PageSizeKey) + "</PAGE_KEY></DOCUMENT_HEADER>" +
                                 pages + "<DOCUMENT_FOOTER></DOCUMENT_FOOTER></QRN_DOCUMENT>";
        const std::string p = Path("srv/Templates/Orders.kwf");
        WriteFile(p, common::JoinContainer(common::FormMarker("3.1", false, "Orders"),
                                           common::EncryptString(body, common::Keys().FormDocumentKey)));
        return p;
    }();
    return path;
}

// The workflow database with configuration 1 on the SQLite data source "Big", its 500 fields mapped to
// the table Orders made from them; the site templates in the working folder.
void Setup() {
    static const bool done = [] {
        // A box during the set-up means the fixture is wrong: it ends the program instead of waiting.
        common::DialogScript script;
        script.onUnanswered = [](const common::DialogRequest& r) {
            std::fprintf(stderr, "set-up stopped: %s: %s\n", r.title.toStdString().c_str(), r.text.toStdString().c_str());
            std::exit(1);
        };
        common::SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
        fs::create_directories(Path("srv/Templates"));
        fs::create_directories(Path("work"));
        fs::copy(CONSOLE_DATA_DIR "/WebFrontEnds", Path("work/WebFrontEnds"), fs::copy_options::recursive);
        common::SetWorkingFolder(Path("work/"));
        console::ServerDataRoot = Path("srv");
        fs::copy_file(CONSOLE_SERVER_DATA "/Database/workflow.db", Path("workflow.db"));
        WriteFile(Path("odbc.ini"), "[Big]\nDriver=SQLite3\nDatabase=" + Path("target.db") + "\n");
        setenv("ODBCINI", Path("odbc.ini").c_str(), 1);
        console::OpenWorkflowConnection(console::WorkflowConnectionText(Path("workflow.db")));
        console::RunWorkflow("INSERT INTO Configurations (ConfigID, ConfigName, ODBC_DSN, ODBC_Logon, ODBC_Password, "
                             "ODBC_Brand, SampleForm) VALUES (1, 'Orders', 'Big', 'u', 'p', 'SQLite', 'Orders.kwf')");
        console::CurrentConfigID = 1;
        console::MapFields(1, console::ReadFormFields(FormPath()));
        std::string error;
        console::OpenTarget("Big", "", "", &error);
        console::MakeMapSection(console::TargetConnection(), "SQLite", 1, "Orders");
        console::ReleaseTarget();
        return true;
    }();
    (void)done;
}

// An empty site folder and an empty target table, outside the timing.
void FreshStart(const std::string& site) {
    fs::remove_all(site);
    fs::create_directories(site);
    std::string error;
    console::OpenTarget("Big", "", "", &error);
    {
        QSqlQuery q(console::TargetConnection());
        q.exec("DELETE FROM Orders");
    }
    console::ReleaseTarget();
}

// Milliseconds of one RUN spent before each progress mark, summed over the iterations.
using StageTimes = std::map<int, double>;

bool RunOnce(std::string& problem, StageTimes* stages = nullptr) {
    wf::SiteSettings settings;
    settings.directory = Path("site");
    settings.label[0] = "F1";
    common::DialogScript script;
    script.onUnanswered = [&problem](const common::DialogRequest& r) {
        problem = r.title.toStdString() + ": " + r.text.toStdString();
    };
    script.answer(common::MsgAnswer::OK);
    wf::RunSeams seams;
    auto last = std::chrono::steady_clock::now();
    seams.progress = [&](int percent) {
        const auto now = std::chrono::steady_clock::now();
        if (stages)
            (*stages)[percent] += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
    };
    const wf::RunResult result = wf::GenerateSite(settings, seams);
    if (!problem.empty())
        return false;
    if (!result.finished || result.failures != 0 || script.asked().size() != 1 ||
        !script.asked()[0].text.startsWith("Sample data has been added")) {
        problem = script.asked().empty() ? "no closing box" : script.asked().back().text.toStdString();
        return false;
    }
    return true;
}

// The whole RUN, with the share of its main stages: the templates copied and the form read (up to
// 10%), the three data pages (to 30%), the scripts and merges (to 80%) and the sample rows (to 95%).
void BM_SiteRun(benchmark::State& state) {
    Setup();
    const std::string site = Path("site");
    StageTimes stages;
    for (auto _ : state) {
        state.PauseTiming();
        FreshStart(site);
        state.ResumeTiming();
        std::string problem;
        if (!RunOnce(problem, &stages)) {
            state.SkipWithError(problem.c_str());
            break;
        }
    }
    auto sum = [&stages](int from, int to) {
        double ms = 0;
        for (const auto& [percent, t] : stages)
            if (percent > from && percent <= to)
                ms += t;
        return ms;
    };
    using benchmark::Counter;
    state.counters["form_ms"] = Counter(sum(0, 10), Counter::kAvgIterations);
    state.counters["pages_ms"] = Counter(sum(15, 30), Counter::kAvgIterations);
    state.counters["scripts_ms"] = Counter(sum(30, 80) + sum(10, 15), Counter::kAvgIterations);
    state.counters["samples_ms"] = Counter(sum(80, 95), Counter::kAvgIterations);
}
BENCHMARK(BM_SiteRun)->Unit(benchmark::kMillisecond);

// The site one RUN leaves, file by file.
const std::map<std::string, std::string>& SiteBytes() {
    static const std::map<std::string, std::string> files = [] {
        Setup();
        FreshStart(Path("site"));
        std::string problem;
        RunOnce(problem);
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(Path("site")))
            out[e.path().filename().string()] = common::GetFileData(e.path().string());
        // SITERUN_KEEP_SITE=folder keeps a copy of this site, to compare the bytes of two builds.
        if (const char* keep = std::getenv("SITERUN_KEEP_SITE")) {
            fs::create_directories(keep);
            for (const auto& [name, bytes] : out)
                WriteFile(std::string(keep) + "/" + name, bytes);
        }
        return out;
    }();
    return files;
}

// The bare work: the form read and decrypted, each page inflated once and its background converted
// once, and every other file of the same site written once with the same bytes.
void BM_RawCost(benchmark::State& state) {
    const std::map<std::string, std::string>& files = SiteBytes();
    const std::string out = Path("raw");
    fs::create_directories(out);
    for (auto _ : state) {
        const std::string file = common::GetFileData(FormPath());
        const std::string body =
            common::DecryptString(*common::CutCipherText(file), common::Keys().FormDocumentKey);
        const std::vector<std::string> sizes =
            common::SplitBarList(common::DecryptString(common::GetValue("PAGE_KEY", body), common::Keys().PageSizeKey));
        for (int n = 1; n <= 5; ++n) {
            const std::string page = common::DecompressPage(common::GetValue("PAGE_" + std::to_string(n), body),
                                                            std::stoll(sizes[static_cast<std::size_t>(n)]));
            const std::size_t a = page.find("<BACK_IMAGE>") + 12;
            const std::size_t b = page.find("</BACK_IMAGE>");
            QImage image;
            image.loadFromData(reinterpret_cast<const uchar*>(page.data() + a), static_cast<int>(b - a));
            image.save(QString::fromStdString(out + "/PageBackImage_" + std::to_string(n) + ".jpg"), "JPEG");
        }
        for (const auto& [name, bytes] : files)
            if (name.rfind("PageBackImage_", 0) != 0)
                WriteFile(out + "/" + name, bytes);
    }
    state.counters["site_files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_RawCost)->Unit(benchmark::kMillisecond);

} // namespace
