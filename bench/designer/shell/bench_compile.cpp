// File > Compile of a 50-page design of 100 fields a page, every check included, beside the raw cost
// of one pass over the same pages: inflating each, scanning it for its fields, and writing the form
// document's bytes as a save does. Both are timed in the same run; the ratio is the counter to watch.
// A compile again reads only the pages changed since the last; the first compile after opening reads
// them all, and is timed too.
#include "designer/elements/ActivePage.h"
#include "designer/shell/Startup.h"
#include "designer/shell/frmMain.h"
#include "designer/support/Catalogues.h"

#include "bench/support/Floor.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPages = 50;
constexpr int kFields = 100;

struct Design {
    QTemporaryDir root;
    std::string working, target;
    std::unique_ptr<designer::frmMain> window;

    Design() {
        common::SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
        const std::string program = root.path().toStdString() + "/program/";
        designer::CopyFolderTree(VELMORA_DESIGNER_DATA, program);
        common::SetProgramFolder(program);
        working = root.path().toStdString() + "/VelmoraVeruz/Designer/";
        designer::PrepareWorkingFolder(working);
        target = working + "Bench.kwf";
        window = std::make_unique<designer::frmMain>();
        designer::ActiveDocument& doc = window->NewDocumentObject();
        doc.SetNameOfDocument("Bench");
        doc.SetPathOfDocument(working + "Documents/");
        doc.SetProtectionLevel(1);
        doc.SetDefaultPageWidth(816);
        doc.SetDefaultPageHeight(1056);
        const std::string blank =
            "<PAGE_HEADER>\r\n<WIDTH>816</WIDTH>\r\n<HEIGHT>1056</HEIGHT>\r\n<BACK_COLOR>16777215</BACK_COLOR>\r\n"
            "<BACK_IMAGE></BACK_IMAGE>\r\n<HEADER_TEXT></HEADER_TEXT>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n"
            "</CONTROLS>\r\n<PAGE_FOOTER></PAGE_FOOTER>\r\n";
        for (int p = 1; p <= kPages; ++p)
            doc.Pages().Add(p, 0, {}).StorePageText(blank);
        for (int p = 1; p <= kPages; ++p) {
            doc.GoToPage(p);
            designer::PageControls& pc = window->Page().PageControls();
            for (int i = 0; i < kFields; ++i)
                pc.TextBoxes().Add(0, {.Left = float(10 + (i % 5) * 150), .Top = float(10 + (i / 5) * 40),
                                       .Width = 120, .Height = 20, .TableName = "MAIN",
                                       .FieldName = "F" + std::to_string(p) + "_" + std::to_string(i)});
            window->Page().PageSave(false);
        }
        doc.GoToPage(1);
        window->ShowSurface();
    }

    void Compile() {
        common::DialogScript answers;
        answers.answer(std::optional<QString>(QString::fromStdString(target)));
        const bool replacing = QFile::exists(QString::fromStdString(target));
        if (replacing)
            answers.answer(common::MsgAnswer::Yes);
        window->mnuMakeForm->trigger();
        if (answers.pending() != 0 || answers.asked().size() != (replacing ? 2u : 1u))
            throw std::runtime_error("the compile did not reach its Save As dialog");
    }

    // One pass over the stored pages as the least a compile must do, then the form document written.
    void RawPass(const std::string& formBytes) {
        designer::StoredPages& pages = window->Document()->Pages();
        std::size_t found = 0;
        for (int p = 1; p <= pages.Count(); ++p) {
            const std::string text = common::DecompressPage(pages.Item(p).CompressedText(), pages.Item(p).DecompressedSize());
            for (std::size_t at = text.find("<FieldName>"); at != std::string::npos; at = text.find("<FieldName>", at + 1))
                ++found;
        }
        benchmark::DoNotOptimize(found);
        benchfloor::WriteLikeASave(working + "Raw.kwf", formBytes);
    }
};

void BM_CompileBesideRawPass(benchmark::State& state) {
    Design design;
    design.Compile();
    const std::string formBytes = common::GetFileData(design.target);
    double compile = 0, raw = 0, first = 0;
    for (auto _ : state) {
        compile = benchfloor::MedianSeconds([&] { design.Compile(); }, 3);
        raw = benchfloor::MedianSeconds([&] { design.RawPass(formBytes); }, 3);
        // As the first compile after opening: no page has been read before.
        first = benchfloor::MedianSeconds([&] {
            designer::ForgetStoredReadings();
            design.Compile();
        }, 3);
    }
    const double make = benchfloor::MedianSeconds([&] { design.window->Document()->MakeVelmoraForm(1); }, 3);
    state.counters["form_only_ms"] = make * 1000;
    state.counters["compile_ms"] = compile * 1000;
    state.counters["raw_ms"] = raw * 1000;
    state.counters["ratio"] = compile / raw;
    state.counters["first_compile_ms"] = first * 1000;
    state.counters["first_ratio"] = first / raw;
    state.counters["form_MB"] = double(formBytes.size()) / 1e6;
}
BENCHMARK(BM_CompileBesideRawPass)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
