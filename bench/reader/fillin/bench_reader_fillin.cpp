// One click on a push button whose list holds 200 Calculate statements, on a page of 600 text fields,
// beside its raw cost in the same run: the same 200 expressions with the numbers in place, parsed and
// evaluated by the evaluator, and 200 texts written into plain line edits.
#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/fillin/CommandInterpreter.h"
#include "reader/gridmath/GridMath.h"

#include "bench/support/BenchForm.h"
#include "bench/support/Floor.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using benchform::Tag;

// Writes a form file once, opens it as a document and clicks its button repeatedly through a
// command interpreter, then divides the median click time by that of a bare parse, evaluate and
// set-text loop. The file is assembled from the inside out: field blocks and a button carrying the
// statement list become a page, which is compressed, wrapped in a document body, encrypted and
// saved in a temporary folder. A stub host hands the interpreter the open document, so it must be
// given that document before the first click. Statement builds the expressions for both sides,
// which keeps the two workloads alike.
constexpr int kFields = 600;
// Statements read F1 to F400 and write F401 to F600, so no result feeds another statement and
// repeated clicks start from the same inputs. The offsets 200 and 400 used below are plain numbers
// and must change together with this count and kFields.
constexpr int kStatements = 200;

// The fields form a grid of six columns: i = 8 falls in column 2 of row 1, giving Left 260 and Top
// 34. The steps of 125 and 24 leave gaps between the boxes of 120 by 21.
std::string FieldBlock(int i) {
    return "\t<TextBox_" + std::to_string(i) + ">\r\n" + Tag("Left", std::to_string(10 + (i % 6) * 125)) +
           Tag("Top", std::to_string(10 + (i / 6) * 24)) + Tag("Width", "120") + Tag("Height", "21") +
           Tag("TabIndex", std::to_string(i)) + Tag("BackColor", "16777215") + Tag("Appearance", "1") +
           Tag("Text", i <= 400 ? std::to_string(i) + ".5" : "") + Tag("TipText", "") + Tag("FontColor", "0") +
           benchform::Fonts() + Tag("Alignment", "0") + Tag("BorderStyle", "1") + Tag("IsMandatory", "0") +
           Tag("IsReadOnly", "0") + Tag("CanStretch", "0") + Tag("ConcealChar", "") + Tag("PrintBorder", "0") +
           Tag("FieldName", "F" + std::to_string(i)) + Tag("IsRepeatingField", "0") + Tag("RowNumber", "0") +
           Tag("TableName", "T") + Tag("FieldType", "T") + Tag("DecimalPlaces", "0") + Tag("MaxNumOfChars", "50") +
           Tag("Sec508Refs", "") + Tag("IsVisible", "True") + "\t</TextBox_" + std::to_string(i) + ">\r\n";
}

// Statement i: F(400+i) = F(i) * 2 + F(200+i) - F(i) / 4.
std::string Statement(int i, bool referenced, const std::string& a = {}, const std::string& b = {}) {
    // With references the arguments a and b are ignored; without them they stand in for the two
    // fields. For i = 1 the values 1.5 and 201.5 give 3 + 201.5 - 0.375 = 204.125.
    const std::string x = referenced ? "[F" + std::to_string(i) + "(0)]" : a;
    const std::string y = referenced ? "[F" + std::to_string(200 + i) + "(0)]" : b;
    return x + "*2+" + y + "-" + x + "/4";
}

std::string Formula() {
    std::string list;
    // The separator goes in front of every statement but the first, so the list has no empty entry
    // at either end.
    for (int i = 1; i <= kStatements; ++i)
        list += (i > 1 ? "|" : "") + std::string("Calculate:[F") + std::to_string(400 + i) + "(0)]=" + Statement(i, true);
    return list;
}

struct Form {
    QTemporaryDir dir;
    std::string path;
    Form() {
        // The form and page keys registered here are the same constants that encrypt the body and
        // the size list below.
        common::SetKeys(common::SuiteKeys{benchform::kFormKey, benchform::kPageKey, "Hv3#Nd8!Wq5&Ts1^Bk",
                                          "Jx7$Fm2@Rc9*Gu4!Pz6"});
        common::SetWorkingFolder(dir.path().toStdString() + "/");
        std::string controls;
        for (int i = 1; i <= kFields; ++i)
            controls += FieldBlock(i);
        controls += "\t<PushButton_1>\r\n" + Tag("Left", "600") + Tag("Top", "10") + Tag("Width", "100") +
                    Tag("Height", "25") + Tag("TabIndex", "700") + Tag("BackColor", "12632256") +
                    Tag("Appearance", "1") + Tag("Text", "Total") + benchform::Fonts() + Tag("Purpose", "") +
                    Tag("Formula", Formula()) + Tag("FixedPosition", "0") + Tag("ShouldHide", "0") +
                    Tag("IsVisible", "True") + "\t</PushButton_1>\r\n";
        const std::string text = benchform::Page(controls);
        // The entry is the length of the page text before compression, so it has to be taken after
        // the last change to that text.
        const std::string sizes = "|" + std::to_string(text.size());
        const std::string header =
            Tag("NAME", "Calc") + Tag("PAGE_KEY", common::EncryptString(sizes, benchform::kPageKey));
        const std::string body = "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n" + header + "\t</DOCUMENT_HEADER>\r\n" +
                                 "\t<PAGE_1>" + common::CompressPage(text) + "</PAGE_1>\r\n" +
                                 "\t<DOCUMENT_FOOTER>\r\n\t\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>";
        path = dir.path().toStdString() + "/Calc.kwf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the constructor returns.
        std::ofstream(path, std::ios::binary) << common::JoinContainer(
            common::FormMarker("3.1", false, "Calc"), common::EncryptString(body, benchform::kFormKey));
    }
};

class Host : public reader::CommandHost {
public:
    // Borrowed, not owned; it stays null until the benchmark sets it.
    reader::ActiveDocument* document = nullptr;
    reader::ActiveDocument* CommandDocument() override { return document; }
    void NavigatePage(const QString&) override {}
    void NavigateToPage(int) override {}
    void Zoom(int) override {}
    void OpenDocument(const std::string&) override {}
    void RunMenu(MenuCommand) override {}
    bool MandatoryFieldsComplete() override { return true; }
    void EnableCommands(bool) override {}
    void ShowProgress(int) override {}
    void ShowHelpPage(const QString&) override {}
    void GoToAddress(const QString&) override {}
};

// The same expressions with their numbers in place, parsed and evaluated, and their results written
// as text into plain line edits.
double RawSeconds() {
    // Built before the timed part, so that joining strings does not count as raw cost.
    std::vector<std::string> expressions;
    for (int i = 1; i <= kStatements; ++i)
        expressions.push_back(Statement(i, false, std::to_string(i) + ".5", std::to_string(200 + i) + ".5"));
    QWidget page;
    std::vector<QLineEdit*> edits;
    for (int i = 0; i < kStatements; ++i)
        edits.push_back(new QLineEdit(&page));
    return benchfloor::MedianSeconds([&] {
        for (int i = 0; i < kStatements; ++i) {
            // A new evaluator for each expression, so every statement pays for its own
            // construction and parse.
            reader::gridmath::GridMath math;
            if (!math.StoreExpression(expressions[static_cast<std::size_t>(i)]))
                benchfloor::Fail("the raw expression did not parse");
            edits[static_cast<std::size_t>(i)]->setText(QString::number(math.Eval(), 'g', 15));
        }
    });
}

void BM_ClickTwoHundredCalculations(benchmark::State& state) {
    // Static, so the form is written once, and its temporary folder lasts until the program exits.
    static Form form;
    reader::DocumentShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc(shell, surface);
    if (!doc.DocumentSetUp(form.path)) {
        state.SkipWithError("the form did not open");
        return;
    }
    surface.show();
    Host host;
    host.document = &doc;
    reader::CommandState commandState;
    reader::CommandInterpreter commands(host, commandState);
    // Both calls belong to one click, so the cost of the button test is part of the measured time.
    auto click = [&] {
        doc.Context().Active().PushButtonTest(doc.Page(), 1);
        commands.cmd_Click(1);
    };
    for (auto _ : state)
        click();
    // The ratio needs a median, which the loop above does not supply, so the click is sampled
    // again the same way as the raw work.
    const double clickSeconds = benchfloor::MedianSeconds(click);
    const double raw = RawSeconds();
    state.counters["median_ms"] = clickSeconds * 1e3;
    state.counters["raw_ms"] = raw * 1e3;
    state.counters["click_over_raw"] = clickSeconds / raw;
}

BENCHMARK(BM_ClickTwoHundredCalculations)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
