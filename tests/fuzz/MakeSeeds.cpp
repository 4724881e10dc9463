// Writes the seed inputs of the fuzz corpora, each made by our own code: a page with elements of every
// kind as the designer writes it and as the reader writes it back, the form document compiled from it
// and its body, a compressed page, settings, RTF and expressions. Run once by hand:
//     fuzz_seeds tests/fuzz/corpus
#include "tests/designer/elements/PagePopulate.h"

#include "reader/document/ActiveDocument.h"

#include "fuzz/Harnesses.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/Ini.h"
#include "common/PageCompression.h"
#include "common/Rtf.h"
#include "common/TagText.h"
#include "common/WorkingFolder.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path g_out;

void Seed(const char* entry, const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder = g_out / entry;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ("seed-" + name), std::ios::binary) << bytes;
}

// The page text without the element blocks numbered above 1: a seed small enough to mutate quickly.
std::string FirstOfEachKind(std::string text) {
    std::size_t open = 0;
    while ((open = text.find("\t<", open)) != std::string::npos) {
        const std::size_t close = text.find('>', open);
        const std::string name = text.substr(open + 2, close - open - 2);
        const std::size_t bar = name.rfind('_');
        const std::size_t end = text.find("</" + name + ">\r\n", close);
        const bool later = bar != std::string::npos && name.rfind("Segment", 0) != 0 &&
                           name.substr(bar + 1) != "1" &&
                           name.find_first_not_of("0123456789", bar + 1) == std::string::npos;
        if (later && end != std::string::npos)
            text.erase(open, end + name.size() + 5 - open);
        else
            open += 2;
    }
    return text;
}

// The designer's page text of a page with one element of every kind, and the form document that the
// designer compiles from it.
void DesignerSeeds(const std::string& folder, std::string& pageText, std::string& form) {
    QDir().mkpath(QString::fromStdString(folder + "Undos/1"));
    designer::NullDocumentWindow window;
    designer::frmDesign surface;
    designer::ActiveDocument doc(window, [&](designer::ActiveDocument& d) {
        designer::PageSession session;
        session.undoFolder = folder + "Undos/1/";
        session.graphicsFolder = folder + "Graphics/";
        return std::make_unique<designer::ActivePage>(d, window, surface, session);
    });
    const std::string empty = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
    doc.Pages().Add(1, static_cast<long>(empty.size()), common::CompressPage(empty));
    doc.SetCurrentPageNumberNoNav(1);
    auto& page = static_cast<designer::ActivePage&>(doc.Page());
    pagetest::Populate(page);
    doc.Pages().Item(1).StorePageText(FirstOfEachKind(page.PageText()));
    auto& trimmed = static_cast<designer::ActivePage&>(doc.ReplacePage());
    trimmed.Retrieve(1, {}, {});
    pageText = trimmed.PageText();
    trimmed.SetIsDirty(true);
    doc.SetWorkflowName("Survey");
    doc.SetNameOfDocument("Survey");
    doc.SetAuthor("Author");
    doc.SetProtectionLevel(1);
    if (!doc.MakeVelmoraForm(1))
        throw std::runtime_error("the form document could not be compiled");
    form = common::GetFileData(common::WorkingFolder() + "TempFile.kwf");
}

// The page as the reader writes it back after showing it.
std::string ReaderPage(const std::string& pageText) {
    reader::DocumentShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc(shell, surface);
    doc.Pages().Add(1, static_cast<long long>(pageText.size()), common::CompressPage(pageText));
    doc.GoToPage(1);
    return doc.Page().BuildPageText();
}

std::string Rtf() {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 0, 0));
    bold.setFontFamilies({"Arial"});
    bold.setFontPointSize(12);
    cursor.insertText("Terms ");
    cursor.insertText("apply", bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    cursor.insertText("Second paragraph: caf\u00e9 {braces} \\ back");
    return common::DocumentToRtf(document);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    g_out = argv[1];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fuzz::QuietDialogs quiet;
    fuzz::UseSuiteKeys();
    const std::string& folder = fuzz::ScratchFolder();

    std::string designerPage, form;
    DesignerSeeds(folder, designerPage, form);
    Seed("designer_page", "page.txt", designerPage);
    const std::string readerPage = ReaderPage(designerPage);
    Seed("reader_page", "page.txt", readerPage);

    Seed("container", "form.kwf", form);
    // The body with its page-size list in plain text: the harnesses seal it again.
    std::string body =
        common::OpenContainer(form, common::ContainerKind::Form, common::Keys().FormDocumentKey).body;
    common::SetValue(body, "PAGE_KEY",
                     common::DecryptString(common::GetValue("PAGE_KEY", body), common::Keys().PageSizeKey));
    Seed("container", "body.txt", body);
    Seed("returned_document", "body.txt", body);
    Seed("tag_text", "page.txt", "TextBox_1|Text\n" + readerPage);
    Seed("tag_text", "body.txt", "PAGE_KEY\n" + body);

    const std::string compressed = common::CompressPage(readerPage);
    const auto n = static_cast<std::uint32_t>(readerPage.size());
    Seed("page_compression", "page.bin",
         std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
                     static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 24 & 0xFF)} +
             compressed);

    const std::string ini = folder + "seed.ini";
    common::WriteProfileString(ini, "Keys", "FormDocumentKey", common::Keys().FormDocumentKey);
    common::WriteProfileString(ini, "GENERAL", "WorkingDirectory", "/home/u/Documents/VelmoraVeruz/");
    common::WriteProfileString(ini, "Settings", "Interval", "30");
    Seed("ini", "config.ini", '\x02' + common::GetFileData(ini));
    Seed("ini", "sortwright.ini",
         '\x06' + common::GetFileData(VELMORA_SOURCE_DIR "/processor/data/config.ini"));

    Seed("rtf", "text.rtf", std::string(1, '\0') + Rtf());

    const struct {
        char options;
        const char* name;
        const char* expression;
    } expressions[] = {
        {0x00, "arithmetic", "1+2*3^2-4/5"},
        {0x01, "degrees", "sin(30)+cos(60)*tan(45)"},
        {0x0d, "dms", "30d15'10\"+1"},
        {0x04, "units", "1 m + 20 cm"},
        {0x02, "functions", "stdev(1,2,3,4)+bessely(1,2.5)+comb(10,3)+hypgeom(1,2,3,0.5)"},
        {0x00, "compare", "1<2<3"},
    };
    for (const auto& e : expressions)
        Seed("gridmath", std::string(e.name) + ".bin", std::string(1, e.options) + e.expression);
    return 0;
}
