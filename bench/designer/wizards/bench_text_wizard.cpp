// The text box wizard opened (its table list reads every page) and its name box left (the name is
// looked up among every page's fields) on a 50-page, 5 MB design, beside the raw cost of inflating
// every stored page once. The wizard should cost less than three inflations; once the pages have been
// read, openings that follow cost far less while the stored pages stay as they are.
#include "designer/wizards/frmTextWiz.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"
#include "designer/elements/ActivePage.h"
#include "designer/support/Catalogues.h"
#include "designer/wizards/ActiveWizard.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Page text as the page writer lays it out: numbered text boxes with their data-field properties.
std::string StoredPage(int page, std::size_t size) {
    std::string text = "\t<PAGE_HEADER>\r\n\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n";
    for (int n = 1; text.size() < size; ++n) {
        const std::string k = std::to_string(n);
        text += "\t\t<TextBox_" + k + ">\r\n\t\t\t<Left>" + std::to_string(n % 700) + "</Left><Top>" +
                std::to_string(n % 900) + "</Top><Width>120</Width><Height>18</Height>\r\n\t\t\t<FieldName>FIELD_" +
                std::to_string(page) + "_" + k + "</FieldName><RowNumber>" + std::to_string(n % 3) +
                "</RowNumber><TableName>TABLE_" + std::to_string(n % 7) +
                "</TableName><FieldType>L</FieldType>\r\n\t\t\t<Text>some default text here</Text>\r\n\t\t</TextBox_" +
                k + ">\r\n";
    }
    return text + "\t</CONTROLS>\r\n";
}

struct Design {
    QTemporaryDir dir;
    designer::NullDocumentWindow window;
    designer::frmDesign surface;
    designer::ActiveDocument doc{window, [this](designer::ActiveDocument& d) {
                                     designer::PageSession session;
                                     session.undoFolder = dir.path().toStdString() + "/";
                                     return std::make_unique<designer::ActivePage>(d, window, surface, session);
                                 }};
    std::size_t bytes = 0;

    Design() {
        common::SetWorkingFolder(dir.path().toStdString() + "/");
        QFile::copy(QString(VELMORA_DESIGNER_DATA) + "/Commands.xml", dir.filePath("Commands.xml"));
        const std::string empty = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
        doc.Pages().Add(1, static_cast<long>(empty.size()), common::CompressPage(empty));
        for (int p = 2; p <= 50; ++p) {
            const std::string text = StoredPage(p, 5u * 1024u * 1024u / 50u);
            bytes += text.size();
            doc.Pages().Add(p, static_cast<long>(text.size()), common::CompressPage(text));
        }
        doc.SetCurrentPageNumberNoNav(1);
        doc.SetDatabaseTableName("MAIN");
        doc.Page();
    }
};

// Made once and left to the process's end: its widgets must not outlive the application's teardown.
Design& TheDesign() {
    static Design* design = new Design;
    return *design;
}

void BM_InflateEveryPage(benchmark::State& state) {
    Design& d = TheDesign();
    for (auto _ : state)
        for (int p = 2; p <= d.doc.Pages().Count(); ++p)
            benchmark::DoNotOptimize(d.doc.Pages().Item(p).PageText());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}
BENCHMARK(BM_InflateEveryPage)->Unit(benchmark::kMillisecond);

void OpenAndLeaveTheName(Design& d) {
    designer::frmTextWiz wiz(d.doc);
    wiz.cboFieldName->setEditText("NEW_FIELD");
    emit wiz.cboFieldName->lineEdit()->editingFinished();
    benchmark::DoNotOptimize(wiz.cboTableName->count());
}

// The first opening after the stored pages changed: every page is read.
void BM_TextWizardOpenAndNameLeft(benchmark::State& state) {
    Design& d = TheDesign();
    for (auto _ : state) {
        designer::ForgetStoredReadings();
        OpenAndLeaveTheName(d);
    }
    designer::CurrentWizard().reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}
BENCHMARK(BM_TextWizardOpenAndNameLeft)->Unit(benchmark::kMillisecond);

// Openings that follow while no stored page changes.
void BM_TextWizardOpenedAgain(benchmark::State& state) {
    Design& d = TheDesign();
    OpenAndLeaveTheName(d);
    for (auto _ : state)
        OpenAndLeaveTheName(d);
    designer::CurrentWizard().reset();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes));
}
BENCHMARK(BM_TextWizardOpenedAgain)->Unit(benchmark::kMillisecond);

} // namespace
