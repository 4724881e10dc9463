#pragma once
// Form documents for the reader's benchmarks. The shared one has 50 pages and about 5 MB: two pages of
// 300 elements (150 text boxes with values, 100 check boxes, 50 labels, every one on the sheet) and 48
// pages that each hold a 100 KB picture.
#include "reader/document/ActiveDocument.h"

#include "bench/support/FormLayout.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QTemporaryDir>
#include <fstream>
#include <random>
#include <string>

namespace benchform {

inline const char* kFormKey = "Tp6@wQ2!mZ8&cN5^yL7*eR";
inline const char* kPageKey = "Qm4&Zr2#Lw7$Kp9!xd";

inline std::string Tag(const std::string& t, const std::string& v) {
    return "\t\t<" + t + ">" + v + "</" + t + ">\r\n";
}

inline std::string Fonts() {
    return Tag("FontName", "Arial") + Tag("FontSize", "10") + Tag("FontBold", "False") +
           Tag("FontItalic", "False") + Tag("FontUnderline", "False") + Tag("FontStrikethrough", "False");
}

inline std::string Box(const QRect& r) {
    return Tag("Left", std::to_string(r.left())) + Tag("Top", std::to_string(r.top())) +
           Tag("Width", std::to_string(r.width())) + Tag("Height", std::to_string(r.height()));
}

// `count` elements: half text boxes with values, a third check boxes, the rest labels. `variant` gives
// the texts, ticks and captions of another filling in of the same page.
inline std::string ManyElements(int count = 300, int variant = 0) {
    const int texts = TextBoxes(count), checks = CheckBoxes(count), labels = count - texts - checks;
    const Layout layout(count);
    const auto cell = [&](int n, QSize size) { return Box(layout.Cell(n, size.width(), size.height())); };
    const std::string value = variant == 0 ? "Value " : "Other " + std::to_string(variant) + " ";
    const std::string caption = variant == 0 ? "Label " : "Caption " + std::to_string(variant) + " ";
    std::string s;
    for (int i = 1; i <= texts; ++i) {
        s += "\t<TextBox_" + std::to_string(i) + ">\r\n" + cell(i - 1, TextBoxSize()) +
             Tag("TabIndex", std::to_string(i)) + Tag("BackColor", "16777215") + Tag("Appearance", "1") +
             Tag("Text", value + std::to_string(i)) + Tag("TipText", "") + Tag("FontColor", "0") +
             Fonts() + Tag("Alignment", "0") + Tag("BorderStyle", "1") + Tag("IsMandatory", "0") +
             Tag("IsReadOnly", "0") + Tag("CanStretch", "0") + Tag("ConcealChar", "") +
             Tag("PrintBorder", "0") + Tag("FieldName", "F" + std::to_string(i)) +
             Tag("IsRepeatingField", "0") + Tag("RowNumber", "0") + Tag("TableName", "T") +
             Tag("FieldType", "L") + Tag("DecimalPlaces", "0") + Tag("MaxNumOfChars", "50") +
             Tag("Sec508Refs", "") + Tag("IsVisible", "True") + "\t</TextBox_" + std::to_string(i) + ">\r\n";
    }
    for (int i = 1; i <= checks; ++i)
        s += "\t<CheckBox_" + std::to_string(i) + ">\r\n" + Tag("Appearance", "1") +
             cell(texts + i - 1, CheckBoxSize()) + Tag("TabIndex", std::to_string(texts + i)) +
             Tag("BackColor", "16777215") +
             Tag("Value", (i + variant) % 2 == 0 || variant == 0 ? "0" : "1") + Tag("IsMandatory", "0") +
             Tag("FieldName", "C" + std::to_string(i)) + Tag("OptionGroup", "") +
             Tag("IsRepeatingField", "0") + Tag("RowNumber", "0") + Tag("Sec508Refs", "") +
             Tag("TableName", "T") + Tag("IsVisible", "True") + "\t</CheckBox_" + std::to_string(i) + ">\r\n";
    for (int i = 1; i <= labels; ++i)
        s += "\t<LabelBox_" + std::to_string(i) + ">\r\n" + cell(texts + checks + i - 1, LabelSize()) +
             Tag("Appearance", "0") + Tag("BackColor", "16777215") +
             Tag("Text", caption + std::to_string(i)) + Tag("FontColor", "0") + Fonts() +
             Tag("Alignment", "0") + Tag("AnchorPos", "") + Tag("BorderStyle", "0") +
             Tag("IsVisible", "True") + "\t</LabelBox_" + std::to_string(i) + ">\r\n";
    return s;
}

// A page of `controls` on a sheet of `width` by `height`.
inline std::string Page(const std::string& controls, int width = 768, int height = 1024) {
    return "\t<PAGE_HEADER>\r\n" + Tag("WIDTH", std::to_string(width)) + Tag("HEIGHT", std::to_string(height)) +
           Tag("BACK_COLOR", "16777215") + Tag("BACK_IMAGE", "") + Tag("HEADER_TEXT", "") +
           Tag("IS_ADD_PAGE", "False") + Tag("SEC_508_REFS", "") + Tag("PAGE_TITLE", "P") +
           "\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n" + controls + "</CONTROLS>\r\n";
}

// A page of `count` elements on a sheet that holds them all.
inline std::string ElementPage(int count, int variant) {
    const Layout layout(count);
    return Page(ManyElements(count, variant), layout.Width(), layout.Height());
}

inline std::string Picture(std::mt19937& rng) {
    std::string data(100000, '\0');
    for (char& c : data)
        c = static_cast<char>(rng() & 0xFF);
    // Bytes that would end the block early are not part of a picture here.
    for (char& c : data)
        if (c == '<')
            c = '(';
    return "\t<Bitmap_1>\r\n" + Tag("Left", "10") + Tag("Width", "100") + Tag("Top", "10") +
           Tag("Height", "100") + Tag("ImageFile", "x.bmp") + Tag("Data", data) + Tag("Appearance", "0") +
           Tag("BorderStyle", "0") + Tag("Caption", "") + Tag("IsVisible", "True") + "\t</Bitmap_1>\r\n";
}

// The suite keys, and `folder` as the working folder.
inline void SetUp(const std::string& folder) {
    common::SuiteKeys keys{kFormKey, kPageKey, "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"};
    common::SetKeys(keys);
    common::SetWorkingFolder(folder + "/");
}

// A form of `pages` pages whose first `elementPages` pages hold `elements` elements each, every page
// filled in differently, and whose other pages each hold a 100 KB picture.
struct Fixture {
    QTemporaryDir dir;
    std::string path;
    std::size_t fileSize = 0;
    explicit Fixture(int elements = 300, int elementPages = 2, int pages = 50) {
        SetUp(dir.path().toStdString());
        std::mt19937 rng(7);
        std::string sizes, texts;
        for (int n = 1; n <= pages; ++n) {
            // The first two pages of the shared form are filled in alike.
            const int variant = elementPages == 2 && elements == 300 ? 0 : n - 1;
            const std::string text = n <= elementPages ? ElementPage(elements, variant) : Page(Picture(rng));
            sizes += "|" + std::to_string(text.size());
            texts += "\t<PAGE_" + std::to_string(n) + ">" + common::CompressPage(text) + "</PAGE_" +
                     std::to_string(n) + ">\r\n";
        }
        const std::string header =
            Tag("NAME", "Bench") + Tag("PAGE_KEY", common::EncryptString(sizes, kPageKey));
        const std::string body = "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n" + header +
                                 "\t</DOCUMENT_HEADER>\r\n" + texts +
                                 "\t<DOCUMENT_FOOTER>\r\n\t\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>";
        const std::string file = common::JoinContainer(common::FormMarker("3.1", false, "Bench"),
                                                       common::EncryptString(body, kFormKey));
        path = dir.path().toStdString() + "/Bench.kwf";
        std::ofstream(path, std::ios::binary) << file;
        fileSize = file.size();
    }
};

inline Fixture& Shared() {
    static Fixture f;
    return f;
}

// The document opened in a reader of its own, page 1 shown.
struct OpenedForm {
    explicit OpenedForm(const std::string& path = Shared().path) : opened(doc.DocumentSetUp(path)) {}
    reader::DocumentShell shell;
    reader::frmDesign surface;
    reader::ActiveDocument doc{shell, surface};
    bool opened;
};

} // namespace benchform
