// One page with every kind of element, every property set to a value other than its default, carried
// through every program that reads or writes page text: the designer writes it, the reader opens it
// in a compiled form, fills it in and writes it back, the designer rebuilds that text, and the
// processor reads its fields. Each text and the processor's field list are kept byte for byte in
// golden/; a change to any of them shows here as the first line that differs.
#include "tests/designer/elements/PagePopulate.h"
#include "tests/reader/document/FormFixture.h"

#include "processor/DocumentReader.h"
#include "reader/document/ActivePage.h"

#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"

#include <QFile>
#include <QTest>

#ifndef VELMORA_GOLDEN_DIR
#error "VELMORA_GOLDEN_DIR names the folder of the golden texts"
#endif

namespace {

std::string Golden(const std::string& name) {
    QFile file(QString::fromStdString(std::string(VELMORA_GOLDEN_DIR) + "/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Writes the texts that are to become the golden ones, when asked to (VELMORA_WRITE_GOLDEN=1).
void Offer(const std::string& name, const std::string& text) {
    if (qEnvironmentVariable("VELMORA_WRITE_GOLDEN") != "1")
        return;
    QFile file(QString::fromStdString(std::string(VELMORA_GOLDEN_DIR) + "/" + name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The first line where two texts part, with its number, so that a failure names the property.
std::string FirstDifference(const std::string& want, const std::string& got) {
    std::size_t line = 1, start = 0;
    const std::size_t n = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (want[i] != got[i]) {
            auto lineAt = [&](const std::string& s) {
                const std::size_t end = s.find('\n', start);
                return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            };
            return "line " + std::to_string(line) + ": wanted [" + lineAt(want) + "] got [" + lineAt(got) + "]";
        }
        if (want[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    return want.size() == got.size() ? "" : "lengths " + std::to_string(want.size()) + " and " +
                                                 std::to_string(got.size()) + " from line " +
                                                 std::to_string(line);
}

void ExpectGolden(const std::string& name, const std::string& text) {
    Offer(name, text);
    const std::string want = Golden(name);
    ASSERT_FALSE(want.empty()) << "golden/" << name << " is missing";
    EXPECT_TRUE(want == text) << name << ": " << FirstDifference(want, text);
}

std::string FieldLines(const processor::ReturnedDocument& doc) {
    std::string out;
    for (const processor::Field& f : doc.fields)
        out += f.name + "|" + f.table + "|" + f.type + "|" + f.row + "|" + f.value + "\n";
    return out;
}

class GoldenPage : public pagetest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        fixture::UseSuiteKeys();
    }
    fixture::RecordingShell shell;
    reader::frmDesign readerSurface;
};

TEST_F(GoldenPage, EveryKindCrossesTheDesignerTheReaderAndTheProcessorUnchanged) {
    pagetest::Populate(page());
    const std::string designed = page().PageText();
    ExpectGolden("designer.txt", designed);

    // The reader opens it as page 1 of a compiled form, a recipient fills it in, and the page is written.
    const std::string form = fixture::CompileForm({designed});
    std::string filled;
    {
        reader::ActiveDocument doc(shell, readerSurface);
        ASSERT_TRUE(doc.DocumentSetUp(form));
        auto& pc = doc.Page().PageControls();
        ASSERT_EQ(pc.TextBoxes().Count(), 3);
        ASSERT_EQ(pc.CheckBoxes().Count(), 3);
        pc.TextBoxes().Item(2)->vbControl->SetText("typed 2");
        // The page's signature boxes are signed and lock the fields, so the document opens locked: a
        // tick is refused, while a value set by the page itself (as an import does) still comes through.
        pc.CheckBoxes().Item(3)->vbControl->Toggle();
        EXPECT_EQ(pc.CheckBoxes().Item(3)->vbControl->Value(), -1);
        filled = doc.Page().BuildPageText();
    }
    ExpectGolden("reader.txt", filled);

    // The designer rebuilds the filled-in page and writes it again.
    Load(filled);
    ExpectGolden("designer-again.txt", page().PageText());

    // The processor reads the fields of the filled-in page.
    processor::ReturnedDocument returned;
    returned.databaseName = "ORDERS_DB";
    processor::ParsePageControls(returned, 1, common::CompressPage(filled), static_cast<long>(filled.size()));
    EXPECT_FALSE(returned.fieldsMisaligned);
    ExpectGolden("processor.txt", FieldLines(returned));
}

} // namespace
