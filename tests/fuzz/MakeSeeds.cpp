// Writes the seed inputs of the fuzz corpora, each made by our own code: a page with elements of every
// kind as the designer writes it and as the reader writes it back, the form document compiled from it
// and its body, a compressed page, settings, RTF and expressions. Run once by hand:
//     fuzz_seeds tests/fuzz/corpus
#include "tests/designer/elements/PagePopulate.h"

#include "reader/document/ActiveDocument.h"
#include "reader/return/SmtpMail.h"
#include "reader/return/modImport.h"

#include "fuzz/Harnesses.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/text/Ini.h"
#include "common/crypto/PageCompression.h"
#include "common/richtext/Rtf.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <sodium.h>

#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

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

// Each element of `text` alone, as a text of its own: what stands before its first element, the
// element's block, and what stands after its last. Seeds of one element each are small, so that a fuzz
// run tries many of them a second and spends its time on one kind's reading at a time. Returned with the
// element's kind.
std::vector<std::pair<std::string, std::string>> EachElementAlone(const std::string& text) {
    struct Block {
        std::string kind;
        std::size_t from, to;
    };
    std::vector<Block> blocks;
    for (std::size_t open = text.find("\t<"); open != std::string::npos; open = text.find("\t<", open + 2)) {
        const std::size_t close = text.find('>', open);
        if (close == std::string::npos || text.compare(close + 1, 2, "\r\n") != 0 || text[open + 2] == '/')
            continue;
        const std::string name = text.substr(open + 2, close - open - 2);
        const std::size_t bar = name.rfind('_');
        const bool numbered = bar != std::string::npos && bar + 1 < name.size() &&
                              name.find_first_not_of("0123456789", bar + 1) == std::string::npos;
        if (!numbered || name.rfind("Segment", 0) == 0)
            continue;
        const std::string end = "\t</" + name + ">\r\n";
        const std::size_t at = text.find(end, close);
        if (at == std::string::npos || text[at - 1] != '\n')
            continue;
        blocks.push_back({name.substr(0, bar), open, at + end.size()});
        open = at + end.size() - 2;
    }
    std::vector<std::pair<std::string, std::string>> alone;
    if (blocks.empty())
        return alone;
    const std::string before = text.substr(0, blocks.front().from), after = text.substr(blocks.back().to);
    for (const Block& b : blocks)
        alone.emplace_back(b.kind, before + text.substr(b.from, b.to - b.from) + after);
    return alone;
}

// A body as the readers' harnesses take it: decrypted, with its page-size list in plain text (the
// harnesses seal it again).
std::string PlainBody(const std::string& file, common::ContainerKind kind, const std::string& key) {
    const common::OpenedContainer opened = common::OpenContainer(file, kind, key);
    if (opened.status != common::OpenStatus::Opened)
        throw std::runtime_error("a document written for the seeds does not open");
    std::string body = opened.body;
    const std::string sealed = common::GetValue("PAGE_KEY", body);
    if (!sealed.empty())
        common::SetValue(body, "PAGE_KEY", common::DecryptString(sealed, common::Keys().PageSizeKey));
    return body;
}

// The document password's hash made again at the least cost the readers take: the readers verify the
// hash of every input made from a seed, and at the cost of a real document's hash that would let a
// fuzz program try a few inputs a second.
void CheapenPasswordHash(std::string& body) {
    if (common::GetValue("PASSWORD", body).empty())
        return;
    char hash[crypto_pwhash_STRBYTES] = {};
    if (crypto_pwhash_str(hash, fuzz::kDocumentPassword, std::strlen(fuzz::kDocumentPassword),
                          crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw std::runtime_error("the document password could not be hashed");
    common::SetValue(body, "PASSWORD", hash);
}

// The bodies of the documents the designer writes from one page: each protection level's form
// document and design file; level 3 is sealed with the harnesses' document password.
struct Bodies {
    std::string form[4], design[4];
};

// The designer's page text of a page with one element of every kind, and the form document that the
// designer compiles from it.
void DesignerSeeds(const std::string& folder, std::string& pageText, std::string& form, Bodies& bodies) {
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
    doc.SetBackupPath(folder + "Seed.dsgn");
    for (int level = 1; level <= 3; ++level) {
        doc.SetProtectionLevel(level);
        doc.SetNewPassword(level == 1 ? std::string() : std::string(fuzz::kDocumentPassword));
        if (!doc.MakeVelmoraForm(1) || !doc.DocumentSave(1))
            throw std::runtime_error("the documents could not be written at protection level " +
                                     std::to_string(level));
        const std::string kwf = common::GetFileData(common::WorkingFolder() + "TempFile.kwf");
        const std::string dsgn = common::GetFileData(folder + "Seed.dsgn");
        const bool sealedByPassword = level == 3;
        bodies.form[level] = PlainBody(kwf, common::ContainerKind::Form,
                                       sealedByPassword ? fuzz::kDocumentPassword : common::Keys().FormDocumentKey);
        bodies.design[level] = PlainBody(dsgn, common::ContainerKind::Design,
                                         sealedByPassword ? fuzz::kDocumentPassword : common::Keys().DesignFileKey);
        CheapenPasswordHash(bodies.form[level]);
        CheapenPasswordHash(bodies.design[level]);
        if (level == 1)
            form = kwf;
    }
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
    Bodies bodies;
    DesignerSeeds(folder, designerPage, form, bodies);
    Seed("designer_page", "page.txt", designerPage);
    const std::string readerPage = ReaderPage(designerPage);
    Seed("reader_page", "page.txt", readerPage);
    for (const auto& [kind, page] : EachElementAlone(designerPage))
        Seed("designer_page", "page-" + kind + ".txt", page);
    for (const auto& [kind, page] : EachElementAlone(readerPage))
        Seed("reader_page", "page-" + kind + ".txt", page);

    Seed("container", "form.kwf", form);
    // The body with its page-size list in plain text: the harnesses seal it again.
    std::string body =
        common::OpenContainer(form, common::ContainerKind::Form, common::Keys().FormDocumentKey).body;
    common::SetValue(body, "PAGE_KEY",
                     common::DecryptString(common::GetValue("PAGE_KEY", body), common::Keys().PageSizeKey));
    Seed("container", "body.txt", body);

    // The readers of whole documents: the variant byte (lowest bit: sealed with the document password,
    // which the reader is then given), then the body; level 2 keeps the password's hash in its header.
    for (const char* entry : {"console_form", "resume_document", "import"}) {
        Seed(entry, "level1.txt", '\x00' + bodies.form[1]);
        Seed(entry, "level2.txt", '\x01' + bodies.form[2]);
        Seed(entry, "level3.txt", '\x01' + bodies.form[3]);
    }
    Seed("design_file", "level1.txt", '\x00' + bodies.design[1]);
    Seed("design_file", "level2.txt", '\x01' + bodies.design[2]);
    Seed("design_file", "level3.txt", '\x01' + bodies.design[3]);

    // A web service's reply holds the import lists, as the reader collects them from a page.
    reader::ImportLists lists;
    reader::CollectPageText(1, readerPage, lists);
    std::string reply = "<FieldList>" + lists.FieldList + "</FieldList><TableList>" + lists.TableList +
                        "</TableList><RowList>" + lists.RowList + "</RowList><TypeList>" + lists.TypeList +
                        "</TypeList><ValueList>" + lists.ValueList + "</ValueList>";
    Seed("import", "reply.txt", '\x02' + reply);

    // A returned document as the reader mails it.
    reader::MailMessage mail;
    mail.from = "Ann Adler <ann.adler@example.org>";
    mail.to = "returns@example.org";
    mail.subject = "Survey returned";
    mail.note = "The filled-in form is attached.";
    mail.attachment = "/home/u/Documents/Survey.kwf";
    Seed("mail_message", "return.eml",
         reader::BuildMailMessage(mail, form.substr(0, 600), "=_velmora_boundary", "Tue, 15 Dec 2026 04:00:00 +0000"));

    // The designer's copy file of one element of every kind, and of each kind alone.
    const std::string copy =
        FirstOfEachKind(common::GetFileData(VELMORA_SOURCE_DIR "/tests/designer/selection/golden/copy-every-kind.txt"));
    Seed("clipboard", "copy.xml", copy);
    for (const auto& [kind, one] : EachElementAlone(copy))
        Seed("clipboard", "copy-" + kind + ".xml", one);

    const struct {
        const char* name;
        const char* line;
    } commandLines[] = {
        {"upload.txt", "http://127.0.0.1:8080/upload.html|/etc/hosts"},
        {"three-fields.txt", "http://h/|/etc/hosts|more"},
        {"incomplete.txt", "http://h/|"},
        {"quoted.txt", "\"http://h/|/etc/hosts\""},
    };
    for (const auto& c : commandLines)
        Seed("sendwright_command_line", c.name, c.line);
    Seed("upload_page", "page.html",
         "http://127.0.0.1:8080/upload/page.html\n"
         "<html><head><title>Upload</title></head><body><form method=\"post\" enctype=\"multipart/form-data\" "
         "action=\"/receive\"><input type=\"hidden\" name=\"token\" value=\"t1\"><input type=\"text\" "
         "name=\"note\" value=\"n\"><input type=\"file\" name=\"upload\"><input type=\"submit\" name=\"send\" "
         "value=\"Upload\"></form></body></html>");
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
