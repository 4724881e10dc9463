// A row insertion on a page of 300 elements in a 20-page document and a stretch release on that page,
// each beside its raw cost in the same run: for the insertion, loading the row's elements with
// Retrieve and moving the controls below the anchor; for the release, moving the controls below the
// stretched box.
#include "reader/document/ActiveDocument.h"
#include "reader/layout/Blocks.h"
#include "reader/layout/Handles.h"
#include "reader/layout/LayoutWindow.h"
#include "reader/layout/PageLayout.h"
#include "reader/layout/SurfaceItems.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Median.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <vector>

namespace {

using benchform::Tag;

// Times two layout commands on a generated document and, in the same iteration, a bare version of
// the work each one does. Every benchmark builds its own Opened, which writes the file, opens it
// and sets up the layout around it. Inside the loops only the calls wrapped in Seconds become
// samples; the steps between them put the page back so that the next sample starts from the same
// layout. The medians of those samples end up in the counters, while the benchmark's own time
// column covers the whole loop body, restoring steps included.
constexpr const char* kInsert =
    "GroupName=Items^PosType=3^Padding=10^MaxNumOfGroups=99^AnchorCaption=More^PushControlsDown=True";
// The group name and the anchor text have to match those in kInsert, the footer template and the
// label made by More, since the removal is meant to undo that insertion.
constexpr const char* kRemove = "GroupName=Items^GroupType=Child^TopLabel=^Anchor=More^RaiseControls=True";

// A row above 0 makes the box a repeating field of table "Items"; row 0 makes it an ordinary field
// of table "T". The number n becomes part of the tag name as well as the tab index.
std::string ItemBox(int n, const std::string& field, int left, int top, int row, bool stretch = false) {
    return "\t<TextBox_" + std::to_string(n) + ">\r\n" + Tag("Left", std::to_string(left)) +
           Tag("Top", std::to_string(top)) + Tag("Width", "140") + Tag("Height", "40") +
           Tag("TabIndex", std::to_string(n)) + Tag("BackColor", "16777215") + Tag("Appearance", "1") +
           Tag("Text", "") + Tag("TipText", "") + Tag("FontColor", "0") + benchform::Fonts() +
           Tag("Alignment", "0") + Tag("BorderStyle", "1") + Tag("IsMandatory", "0") + Tag("IsReadOnly", "0") +
           Tag("CanStretch", stretch ? "1" : "0") + Tag("ConcealChar", "") + Tag("PrintBorder", "0") +
           Tag("FieldName", field) + Tag("IsRepeatingField", row > 0 ? "1" : "0") +
           Tag("RowNumber", std::to_string(row)) + Tag("TableName", row > 0 ? "Items" : "T") +
           Tag("FieldType", "L") + Tag("DecimalPlaces", "0") + Tag("MaxNumOfChars", "50") + Tag("Sec508Refs", "") +
           Tag("IsVisible", "True") + "\t</TextBox_" + std::to_string(n) + ">\r\n";
}

std::string More(int top) {
    return "\t<LabelBox_51>\r\n" + Tag("Left", "5") + Tag("Top", std::to_string(top)) + Tag("Width", "100") +
           Tag("Height", "16") + Tag("Appearance", "0") + Tag("BackColor", "16777215") + Tag("Text", "More") +
           Tag("FontColor", "0") + benchform::Fonts() + Tag("Alignment", "0") + Tag("AnchorPos", "") +
           Tag("BorderStyle", "0") + Tag("IsVisible", "True") + "\t</LabelBox_51>\r\n";
}

// Twenty pages; page 1 holds the 300 elements, a first row of the group half-way down with its anchor
// label "More" under it (about half the page lies below), and a stretchable box above them.
struct LayoutForm {
    // Deletes the folder and the form file in it when the object goes, so the object must outlive
    // the use of the path.
    QTemporaryDir dir;
    std::string path;
    LayoutForm() {
        benchform::Shared(); // the suite keys and a working folder
        std::string page1 = benchform::ManyElements() + ItemBox(151, "Qty", 10, 500, 1) +
                            ItemBox(152, "Item", 160, 500, 1) + ItemBox(153, "Price", 310, 500, 1) + More(560) +
                            ItemBox(154, "Story", 500, 300, 0, true);
        std::string sizes, pages;
        for (int n = 1; n <= 20; ++n) {
            std::string text = benchform::Page(n == 1 ? page1 : benchform::ManyElements());
            // Only page 1 gets the greater height. The count 21 is the length of the searched
            // text, and the new text is just as long. If the page text lacked that exact height,
            // find would return npos and replace would throw.
            if (n == 1)
                text.replace(text.find("<HEIGHT>1024</HEIGHT>"), 21, "<HEIGHT>4000</HEIGHT>");
            // One entry per page, in page order, each the length of the text before compression;
            // the whole list is encrypted once all pages are in it.
            sizes += "|" + std::to_string(text.size());
            pages += "\t<PAGE_" + std::to_string(n) + ">" + common::CompressPage(text) + "</PAGE_" +
                     std::to_string(n) + ">\r\n";
        }
        // The template for new rows carries the same three fields as the first row on page 1.
        // BM_RowInsertion reads it back from the footer under the name "Items".
        const std::string footer = "<@#$%Items>\r\n" + ItemBox(1, "Qty", 10, 40, 1) + ItemBox(2, "Item", 160, 40, 1) +
                                   ItemBox(3, "Price", 310, 40, 1) + "</@#$%Items>";
        const std::string header = Tag("NAME", "Layout") + Tag("PAGE_KEY", common::EncryptString(sizes, benchform::kPageKey));
        const std::string body = "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n" + header + "\t</DOCUMENT_HEADER>\r\n" +
                                 pages + "\t<DOCUMENT_FOOTER>\r\n\t" + footer +
                                 "\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>";
        path = dir.path().toStdString() + "/Layout.kwf";
        std::ofstream(path, std::ios::binary) << common::JoinContainer(common::FormMarker("3.1", false, "Layout"),
                                                                       common::EncryptString(body, benchform::kFormKey));
    }
};

class QuietWindow : public reader::LayoutWindow {
public:
    std::string DataFolder() override { return common::WorkingFolder(); }
};

// Members are initialised in the order they are declared, and that order matters: the file must
// exist before the document opens it, and doc needs shell and surface first. Destruction runs
// backwards, so the temporary folder goes last. A failed opening only leaves opened false, which
// callers check before using the rest.
struct Opened {
    LayoutForm form;
    reader::DocumentShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc{shell, surface};
    bool opened = doc.DocumentSetUp(form.path);
    QuietWindow window;
    reader::PageLayout layout{doc, window};
};

using benchsupport::Median;

// Times a single call with the steady clock, which changes to the system time do not disturb.
template <class F> double Seconds(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The controls at or below a line, moved by d shown pixels, as both commands move them.
void MoveBelow(reader::frmDesign& s, float zoom, double line, double d) {
    // The test includes the line itself, and each item is tested before its own move. A move down
    // by d is undone by calling again with line + d and -d, because nothing is left between the
    // two lines.
    for (auto& item : reader::SurfaceItems(s, zoom))
        if (item.Top() >= line)
            item.SetTop(item.Top() + d);
}

void BM_RowInsertion(benchmark::State& state) {
    Opened o;
    if (!o.opened) {
        state.SkipWithError("the document did not open");
        return;
    }
    reader::ActiveDocument& doc = o.doc;
    // The row's text as the insertion hands it to Retrieve, under a block name of its own.
    std::string block = reader::TemplateText(doc.DocumentFooter, "Items");
    reader::AddBlockPlaceholders(block);
    // The first pair spells out its type because a bare inner brace list gives the compiler
    // nothing to deduce from. The search resumes behind the inserted text, so no replacement is
    // scanned again.
    for (auto [from, to] : {std::pair<std::string, std::string>{"<BlockName></BlockName>", "<BlockName>Raw</BlockName>"},
                            {"<BlockNum></BlockNum>", "<BlockNum>1</BlockNum>"}})
        for (std::size_t at = block.find(from); at != std::string::npos; at = block.find(from, at + to.size()))
            block.replace(at, from.size(), to);
    std::vector<double> inserts, raws;
    for (auto _ : state) {
        inserts.push_back(Seconds([&] { o.layout.ControlGroupInsert(kInsert); }));
        // Outside the timed call, so that the raw pass and the next insertion start without the
        // added row.
        o.layout.ControlGroupRemove(kRemove);
        raws.push_back(Seconds([&] {
            doc.Page().Retrieve(doc.CurrentPageNumber(), block);
            // 560 is the top of the "More" label, so the label moves as well. The distance of 50
            // equals a box height of 40 plus the Padding of 10 in kInsert.
            MoveBelow(doc.Surface(), doc.SizeFactor(), 560, 50);
        }));
        // Items that stood at 560 are now at 610, so the way back starts from there. The loaded
        // elements are then removed by the block name and number written into their text above.
        MoveBelow(doc.Surface(), doc.SizeFactor(), 610, -50);
        reader::RemoveBlockElements(doc, "Raw", 1);
    }
    const double insert = Median(inserts), raw = Median(raws);
    state.counters["insert_ms"] = insert * 1e3;
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["insert_over_raw"] = insert / raw;
}

void BM_StretchRelease(benchmark::State& state) {
    Opened o;
    if (!o.opened) {
        state.SkipWithError("the document did not open");
        return;
    }
    reader::ActiveDocument& doc = o.doc;
    reader::SurfaceHandles handles(doc);
    // The box is looked up by its field name, and index 0 is passed over.
    int story = 0;
    for (auto& [i, box] : doc.Surface().txt)
        if (i > 0 && box->FieldName() == "Story")
            story = i;
    std::vector<double> releases, raws;
    int direction = 1;
    for (auto _ : state) {
        if (!handles.SelectTextBox(story) || !handles.Group()) {
            state.SkipWithError("the box has no handles");
            return;
        }
        const int grip = handles.Group()->IndexOf(reader::BottomMiddle);
        const double line = doc.Surface().txt[story]->geometry().bottom() + 1;
        handles.lbl_MouseDown(grip, 1, 0, 0, 0);
        const int height = doc.Surface().txt[story]->height();
        handles.lbl_MouseMove(grip, 1, 0, 0, direction * 150); // 10 pixels, down then up again
        // A drag of 150 units is 10 pixels, so the height should go from 40 to 50 and back to 40
        // in the next round. Without this check a drag with no effect would still yield a release
        // time.
        if (doc.Surface().txt[story]->height() != height + direction * 10) {
            state.SkipWithError("the grip did not stretch the box");
            return;
        }
        // Only the release is timed; pressing and dragging have to come first but are not part of
        // the sample.
        releases.push_back(Seconds([&] { handles.lbl_MouseUp(grip, 1, 0, 0, 0); }));
        raws.push_back(Seconds([&] { MoveBelow(doc.Surface(), doc.SizeFactor(), line, 10); }));
        // The raw move is always 10 down, whichever way the box was stretched, and is taken back
        // here.
        MoveBelow(doc.Surface(), doc.SizeFactor(), line + 10, -10);
        direction = -direction;
    }
    const double release = Median(releases), raw = Median(raws);
    state.counters["release_ms"] = release * 1e3;
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["release_over_raw"] = release / raw;
}

BENCHMARK(BM_RowInsertion)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_StretchRelease)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace
