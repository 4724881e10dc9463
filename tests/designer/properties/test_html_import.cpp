// The import of a converted HTML page into page elements, the clean-up of imported texts and the
// removal of text boxes that cover labels.
#include "tests/designer/properties/DialogFixture.h"

#include "designer/elements/ActivePage.h"
#include "designer/properties/HtmlImport.h"

#include <QDir>
#include <QImage>
#include <random>

namespace {

// The clean-up as a plain reading of its rules, every test a search of the text; fine for short texts.
std::string LiteralClean(std::string t) {
    auto find = [&](const std::string& c, long from) -> long { // 1-based, 0 for none
        // A start past the end counts as not found. The scan below relies on this, because its
        // loop limits are taken before the text shrinks.
        if (from < 1 || from > static_cast<long>(t.size()))
            return 0;
        const auto at = t.find(c, static_cast<std::size_t>(from - 1));
        return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
    };
    // One pass from left to right; what was put in is not searched again. Six "!" with a run of
    // five therefore become "!!", and "&" can be doubled without looping. The searched text must
    // not be empty, or the loop would not advance.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string out;
        std::size_t start = 0;
        for (std::size_t at; (at = t.find(from, start)) != std::string::npos; start = at + from.size())
            out += t.substr(start, at - start) + to;
        t = out + t.substr(start);
    };
    // The starting length stays the limit although the text may get shorter; positions past the
    // new end find nothing.
    const long L0 = static_cast<long>(t.size());
    for (long i = 1; i <= L0; ++i) {
        std::string c;
        const long bound = static_cast<long>(t.size());
        // Grows c one character at a time from position i, so that c is the text from i to j until
        // a match restarts the scan.
        for (long j = i; j <= bound; ++j) {
            if (j <= static_cast<long>(t.size()))
                c += t[static_cast<std::size_t>(j - 1)];
            const long k = static_cast<long>(c.size());
            const long third = find(c, j + 2 * k);
            // Asks for a second and a third copy right behind c, and a fourth anywhere after them.
            // "abababab" passes with c = "ab": copies at 3, 5 and 7. "ababab" has no fourth and
            // stays. A single repeated character does not pass, since the search from j already
            // finds it at j. Phrases with a double underscore are kept, because underscore runs
            // stand for fields.
            if (find(c, j) == j + 1 && find(c, j + k) == j + k + 1 && third != 0 && third >= j + 2 * k + 1 &&
                c.find("__") == std::string::npos) {
                const std::string one = c;
                // Longest run first, so that four copies collapse in one step: "to to to to end"
                // becomes "to end".
                for (int n = 5; n >= 2; --n) {
                    std::string run;
                    for (int r = 0; r < n; ++r)
                        run += one;
                    replace(run, one);
                }
                // The last copy at the end of a text may lack its trailing space. "to to to to to"
                // first shrinks to "to to", and joining the phrase with its trimmed form then
                // leaves "to".
                std::string trimmed = one;
                while (!trimmed.empty() && trimmed.back() == ' ')
                    trimmed.pop_back();
                replace(one + trimmed, trimmed);
                c.clear();
                // The loop's increment makes this 1, so the search starts over from the first
                // character of the text and not from i.
                j = 0;
            }
        }
    }
    // Runs of three to five equal printable characters other than the space become one: "1000"
    // gives "10", while the pair in "Hello!!" stays. One double underscore anywhere in the text
    // switches this step off for all of it.
    if (t.find("__") == std::string::npos)
        for (int code = 33; code <= 126; ++code)
            for (int n = 5; n >= 3; --n)
                replace(std::string(static_cast<std::size_t>(n), static_cast<char>(code)), std::string(1, static_cast<char>(code)));
    // The ampersand must come last. Doubled first, "a&#160;b" would turn into "a&&#160;b" and end
    // as "a& b" instead of "a b".
    for (auto [from, to] : {std::pair{"&#145;", "'"}, {"&#146;", "'"}, {"&#147;", "\""}, {"&#148;", "\""},
                            {"&#150;", "--"}, {"&#160;", " "}, {"&", "&&"}})
        replace(from, to);
    return t;
}

TEST(CleanImportedText, Examples) {
    // Both functions are held to the same written-out results, so the reference used by the random
    // test is itself checked here.
    const std::pair<const char*, const char*> cases[] = {
        {"abababab", "ab"},    {"ababab", "ababab"},       {"Hello!!!", "Hello!"}, {"Hello!!", "Hello!!"},
        {"1000", "10"},        {"TTTThhhhiiiissss", "This"}, {"R&D", "R&&D"},     {"a&#160;b", "a b"},
        {"&#147;x&#148;", "\"x\""}, {"a__bbbb!!!", "a__bbbb!!!"}, {"to to to to end", "to end"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(designer::CleanImportedText(in), out) << in;
        EXPECT_EQ(LiteralClean(in), out) << in;
    }
}

TEST(CleanImportedText, AgreesWithTheLiteralRulesOnShortTexts) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(17);
    // Few characters make repeats frequent, and space, underscore and "!" reach the trimming, the
    // underscore exception and the single-character step.
    const std::string alphabet = "ab _!x";
    for (int n = 0; n < 4000; ++n) {
        std::string text;
        // Lengths run from 0 to 18, so the empty text is covered too.
        const int length = static_cast<int>(random() % 19);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        ASSERT_EQ(designer::CleanImportedText(text), LiteralClean(text)) << "[" << text << "]";
    }
}

// About 30,000 characters, far too long for the literal version. The point is that the call
// returns at all; the result is only checked for not being empty.
TEST(CleanImportedText, ALongLineEnds) {
    std::string line;
    for (int i = 0; i < 4000; ++i)
        line += "word" + std::to_string(i % 97) + " ";
    line += std::string(3000, '_');
    EXPECT_FALSE(designer::CleanImportedText(line).empty());
}

// Ends every line with a line break, the last one too. A test that needs an unterminated line has
// to append it by hand.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* l : lines)
        text += std::string(l) + "\r\n";
    return text;
}

// The entry block of Temp.xml for e.g. "LabelBox_1".
std::string EntryOf(const std::string& text, const std::string& name) {
    return common::GetValue(name, text);
}

// Lays out the folders a converted page refers to: pages in conv/htm and pictures in conv/img, so
// "..\img\pic.png" leads from the page to its picture. The import writes Temp.xml into the folder
// above them.
class HtmlImport : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        QDir().mkpath(folder.file("conv/htm"));
        QDir().mkpath(folder.file("conv/img"));
        // The colours tell the pictures apart after loading: pic.png is blue, full.png is green.
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.save(folder.file("conv/img/pic.png"));
        picture.fill(Qt::green);
        picture.save(folder.file("conv/img/full.png"));
        // Lies beside the img folder, for the case that tries to step out of it. The file has to
        // exist, or that case would fail merely for a missing picture.
        picture.save(folder.file("conv/secret.png"));
        page().SetWidth(815);
        page().SetHeight(1055);
    }
    // Each call overwrites the same page.htm, so a test may import several pages in turn.
    std::string Write(const std::string& body) {
        const std::string path = folder.str() + "/conv/htm/page.htm";
        common::WriteFileAtomically(path, body);
        return path;
    }
    std::string Temp() const { return common::GetFileData(folder.str() + "/Temp.xml"); }
    // An empty pageSize leaves a blank line in the style block, and the import then does not
    // scale. There are rules for ps1, ps2, im1 and two word fonts only; tests use other class
    // names to stand for a missing rule.
    static std::string Styles(const char* pageSize) {
        return Lines({"<HTML>", "<STYLE>", pageSize, ".wordfont1{font-size:12px;fontfamily:Arial;}",
                      ".wordfont2{font-size:14px;fontfamily:Times New Roman;}", ".ps1{left:50px;top:100px;}",
                      ".ps2{left:50px;top:200px;border-top-width:1px;}", ".im1{left:300px;top:400px;width:4px;}",
                      "</STYLE>"});
    }
};

TEST_F(HtmlImport, AConvertedPageBecomesEntriesAndThenElements) {
    const std::string path = Write(
        Styles(".pagesize{height:1055px;width:815px;}") +
        Lines({"<SPAN CLASS=\"ps1\"><NOBR>Hello&#160;R&D</NOBR></SPAN>",
               "<SPAN CLASS=\"ps2\"><NOBR>Name: ______</NOBR></SPAN>",
               "<DIV STYLE=\"left:10px;top:500px;width:600px;height:0px;color:0;border-top-width:1px;\"></DIV>",
               "<DIV STYLE=\"left:10px;top:600px;width:600px;height:1px;color:0;\"></DIV>",
               "<DIV CLASS=\"im1\"><IMG SRC=\"..\\img\\pic.png\" HEIGHT=3 WIDTH=4></DIV>",
               "<DIV CLASS=\"im9\"><IMG SRC=\"../img/full.png\" HEIGHT=1055 WIDTH=815></DIV>",
               "<span class=\"ps1\"><NOBR>lower case is no text line</NOBR></span>",
               "  <SPAN CLASS=\"ps1\"><NOBR>indented is none either</NOBR></SPAN>", "</HTML>"}) +
        "<SPAN CLASS=\"ps1\"><NOBR>after the last line break</NOBR></SPAN>");
    // Only writes Temp.xml as far as this test is concerned; the elements are counted after
    // Retrieve has loaded that file.
    ASSERT_TRUE(designer::ImportCSS(page(), path));
    const std::string temp = Temp();
    // Numbers run per kind in page order. The underline of the field line is the first shape, so
    // the two rules after it are shapes 2 and 3, while the first rule's text box is the second box
    // after the field's.
    const std::string label = EntryOf(temp, "LabelBox_1"), word = EntryOf(temp, "LabelBox_2"),
                      underline = EntryOf(temp, "ArtShape_1"), field = EntryOf(temp, "TextBox_1"),
                      rule = EntryOf(temp, "ArtShape_2"), ruleBox = EntryOf(temp, "TextBox_2"),
                      thin = EntryOf(temp, "ArtShape_3"), bitmap = EntryOf(temp, "Bitmap_1");
    // 50 scaled by 0.95 is just under 47.5, hence 47. The word's width depends on the font's
    // measure, so it is read from the file, and the underline must start where the word ends.
    const long long wordLeft = 47, wordWidth = std::stoll(common::GetValue("Width", word));
    // Each pin names an entry, a tag in it and the exact text expected. Labels, rules and pictures
    // keep unrounded places: 0.95 in single precision is 0.949999988079071, so 500 becomes
    // 474.999994039536. Text boxes and field lines have whole numbers. The picture's size is not
    // scaled.
    const struct {
        const std::string& entry;
        const char* tag;
        std::string value;
    } pins[] = {
        {label, "Top", "94.9999988079071"}, // scale 0.95, written as a decimal
        {label, "Left", "47.4999994039536"},
        {label, "Text", "Hello R&&D"},
        {label, "Height", "16"}, // the first font rule's, unscaled
        {label, "FontSize", "10"},
        {label, "FontName", "Arial"},
        {word, "Text", "Name:"},
        {word, "Top", "190"}, // a field line's top is whole
        {word, "Left", std::to_string(wordLeft)},
        {underline, "Left", std::to_string(wordLeft + wordWidth)},
        {underline, "Top", "206"},
        {underline, "Height", "2"},
        {underline, "BorderWidth", "2"},
        {field, "Top", "190"},
        {field, "FieldName", "TextBox1"},
        {field, "TabIndex", "1"},
        {field, "BackColor", "12648447"},
        {rule, "Height", "2"},
        {rule, "Width", "570"},
        {rule, "Top", "474.999994039536"},
        {ruleBox, "FieldName", "TextBox_x2x"},
        {ruleBox, "Top", "459"},
        {ruleBox, "Left", "9"},
        {ruleBox, "Width", "570"},
        {ruleBox, "BackColor", "15269887"},
        {thin, "Height", "1"},
        {bitmap, "Left", "284.999996423721"},
        {bitmap, "Width", "4"},
        {bitmap, "Height", "3"},
        {bitmap, "Top", "379.999995231628"},
        {bitmap, "ImageFile", folder.str() + "/temp.bmp"},
    };
    for (const auto& pin : pins)
        EXPECT_EQ(common::GetValue(pin.tag, pin.entry), pin.value) << pin.tag << " in " << pin.entry;
    EXPECT_FALSE(common::GetValue("Width", underline).empty());
    EXPECT_EQ(EntryOf(temp, "TextBox_3"), "");   // the thin rule has no text box
    EXPECT_EQ(EntryOf(temp, "Bitmap_2"), "");    // the full-page picture is the background
    EXPECT_EQ(EntryOf(temp, "LabelBox_3"), "");  // lower case, indented and unterminated lines skipped
    EXPECT_FALSE(surface.Picture().isNull());
    // Green shows that full.png became the background. It was chosen by the HEIGHT and WIDTH in
    // its tag, since the file itself is only 4 by 3, and its class im9 needs no style rule.
    EXPECT_EQ(surface.Picture().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(page().Width(), 815); // 1055 x 815 keeps the page size

    page().Retrieve(page().PageNumber, folder.str() + "/Temp.xml", "");
    EXPECT_EQ(pc().LabelBoxes().Count(), 2);
    EXPECT_EQ(pc().TextBoxes().Count(), 2);
    // The field line's underline, the rule and the thin rule.
    EXPECT_EQ(pc().ArtShapes().Count(), 3);
    ASSERT_EQ(pc().Bitmaps().Count(), 1);
    const std::string pageText = page().PageText();
    // Loading turns field names into upper case, so TextBox_x2x from the file is searched for as
    // TEXTBOX_X2X.
    EXPECT_NE(pageText.find("<FieldName>TEXTBOX_X2X</FieldName>"), std::string::npos) << pageText.substr(0, 3000);
    EXPECT_NE(pageText.find("Hello R&&D"), std::string::npos);
}

TEST_F(HtmlImport, TextBoxAndPictureEntriesKeepTheirOwnLineBreaksAndLoadAlike) {
    const std::string path = Write(
        Styles("") +
        Lines({"<SPAN CLASS=\"ps2\"><NOBR>Name: ______</NOBR></SPAN>",
               "<DIV STYLE=\"left:10px;top:500px;width:600px;height:2px;color:0;\"></DIV>",
               "<DIV CLASS=\"im1\"><IMG SRC=\"..\\img\\pic.png\" HEIGHT=3 WIDTH=4></DIV>"}));
    ASSERT_TRUE(designer::ImportCSS(page(), path));
    const std::string temp = Temp();
    const std::string bmp = folder.str() + "/temp.bmp";
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each piece holds tabs and line breaks exactly, so a break added or lost between two tags
    // fails here even if the values are right.
    const Case cases[] = {
        {"a label, a tag a line", "\t<LabelBox_1>\r\n\t\t<Name>lab</Name>\r\n\t\t<Top>200</Top>\r\n"},
        {"a field's text box ends in one line",
         "\t\t<FieldType>L</FieldType>\r\n\t\t<DecimalPlaces>0</DecimalPlaces>\t\t<MaxNumOfChars>250</MaxNumOfChars>"
         "\t</TextBox_1>\r\n"},
        {"a rule's text box ends in one line with its tip",
         "\t\t<DecimalPlaces>0</DecimalPlaces>\t\t<MaxNumOfChars>250</MaxNumOfChars>\t\t<TipText></TipText>"
         "\t</TextBox_2>\r\n"},
        {"a picture breaks only after its size",
         "\r\n\t<Bitmap_1>\t\t<Name>pic</Name>\t\t<Left>300</Left>\t\t<Width>4</Width>\r\n\t\t<Height>3</Height>\r\n"
         "\t\t<Top>400</Top>\t\t<ImageFile>" + bmp + "</ImageFile>\t\t<Data>"},
        {"the picture's end", "\t\t<BorderStyle>0</BorderStyle>\t\t<Caption></Caption>\t</Bitmap_1>\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_NE(temp.find(c.bytes), std::string::npos) << c.what << "\n" << temp.substr(0, 4000);
    // The picture is the last line of the page, so nothing may follow its entry, not even a blank
    // line.
    EXPECT_TRUE(temp.ends_with("</Bitmap_1>\r\n"));

    // What runs together still loads: the text boxes' last values and the picture's size and place.
    page().Retrieve(page().PageNumber, folder.str() + "/Temp.xml", "");
    ASSERT_EQ(pc().TextBoxes().Count(), 2);
    ASSERT_EQ(pc().Bitmaps().Count(), 1);
    const std::string pageText = page().PageText();
    std::size_t limits = 0;
    // Stepping one character past each hit is enough to find the next one without counting the
    // same hit twice.
    for (std::size_t at = 0; (at = pageText.find("<MaxNumOfChars>250</MaxNumOfChars>", at)) != std::string::npos; ++at)
        ++limits;
    EXPECT_EQ(limits, 2u);
    // The element only holds an index; the loaded place, size and picture are read from the
    // control behind it.
    const designer::ImageControl& picture = surface.pic()(pc().Bitmaps().Item(1)->vbIndex());
    EXPECT_EQ(picture.Left(), 300);
    EXPECT_EQ(picture.Top(), 400);
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_TRUE(picture.HasPicture());
}

// A text box entry of Temp.xml as the import writes it, byte for byte.
struct ImportedBox {
    // Counts text boxes only and goes into the opening and closing tag.
    int number;
    std::string left, width, top; // a field line's left and width are filled in from its shape
    // For a rule's box this follows the shape number, not the box number: when only the fifth rule
    // gets a box, that box is TextBox_1 with tab index 5 and field name TextBox_x5x.
    const char* tabIndex;
    const char* backColor;
    const char* fieldName;
    bool tip; // a rule's box closes with an empty tip
};
// Builds the expected entry from the few values that vary; everything else is the same for each
// box. The last tags share a line with the closing tag, which is why no line break stands between
// them here.
std::string EntryBytes(const ImportedBox& b) {
    const std::string n = std::to_string(b.number);
    return "\t<TextBox_" + n + ">\r\n"
           "\t\t<Name>txt</Name>\r\n"
           "\t\t<Height>14</Height>\r\n"
           "\t\t<Width>" + b.width + "</Width>\r\n"
           "\t\t<Left>" + b.left + "</Left>\r\n"
           "\t\t<Top>" + b.top + "</Top>\r\n"
           "\t\t<TabIndex>" + b.tabIndex + "</TabIndex>\r\n"
           "\t\t<BackColor>" + b.backColor + "</BackColor>\r\n"
           "\t\t<Appearance>0</Appearance>\r\n"
           "\t\t<Text></Text>\r\n"
           "\t\t<FontSize>10</FontSize>\r\n"
           "\t\t<FontColor>0</FontColor>\r\n"
           "\t\t<FontName>Times New Roman</FontName>\r\n"
           "\t\t<FontBold>0</FontBold>\r\n"
           "\t\t<FontItalic>0</FontItalic>\r\n"
           "\t\t<FontUnderline>0</FontUnderline>\r\n"
           "\t\t<FontStrikethrough>0</FontStrikethrough>\r\n"
           "\t\t<Alignment>0</Alignment>\r\n"
           "\t\t<CanStretch>0</CanStretch>\r\n"
           "\t\t<ConcealChar>0</ConcealChar>\r\n"
           "\t\t<PrintBorder>0</PrintBorder>\r\n"
           "\t\t<BorderStyle>0</BorderStyle>\r\n"
           "\t\t<IsMandatory>0</IsMandatory>\r\n"
           "\t\t<IsReadOnly>0</IsReadOnly>\r\n"
           "\t\t<FieldName>" + b.fieldName + "</FieldName>\r\n"
           "\t\t<IsRepeatingField>0</IsRepeatingField>\r\n"
           "\t\t<RowNumber>0</RowNumber>\r\n"
           "\t\t<TableName>Main</TableName>\r\n"
           "\t\t<FieldType>L</FieldType>\r\n"
           "\t\t<DecimalPlaces>0</DecimalPlaces>"
           "\t\t<MaxNumOfChars>250</MaxNumOfChars>" +
           (b.tip ? "\t\t<TipText></TipText>" : "") + "\t</TextBox_" + n + ">\r\n";
}

// The whole entry from its opening line through its closing line; empty when the file has none.
std::string WholeEntry(const std::string& text, const std::string& name) {
    // The closing bracket in the search keeps TextBox_1 from matching TextBox_12.
    const std::size_t start = text.find("\t<" + name + ">");
    const std::string close = "\t</" + name + ">\r\n";
    // A missing start is passed on as the end, so both a missing entry and an unclosed one give
    // the empty text.
    const std::size_t end = start == std::string::npos ? start : text.find(close, start);
    return end == std::string::npos ? std::string() : text.substr(start, end + close.size() - start);
}

// Every text box the import writes, for rules and field lines of several sizes, places and scales. A
// field line's box lies where the underline drawn for it lies, which the font's measure decides: its
// left and width are taken from that line's shape.
TEST_F(HtmlImport, TextBoxEntriesAreWrittenByteForByte) {
    // The rule names the size the page already has; it leaves the page as it is but scales all
    // places by 0.95.
    constexpr const char* scaled = ".pagesize{height:1055px;width:815px;}";
    struct Case {
        const char* what;
        const char* pageSize;
        std::initializer_list<const char*> lines;
        std::vector<ImportedBox> boxes;
        std::vector<int> shapes; // the field line's shape under each box (0: none); its left and width are the box's
    };
    // A rule's box sits 16 above the rule: 500 gives 484, and scaled 475 gives 459. Halves go to
    // the even number: left 10.5 becomes 10, and 4.5 - 16 = -11.5 becomes -12. Only rules at least
    // 3 wide whose height comes out as 2 get a box; a height of 0 counts as 2, while 1 and 3 are
    // refused.
    const Case cases[] = {
        {"a thin rule", "",
         {"<DIV STYLE=\"left:10px;top:500px;width:600px;height:2px;color:0;\"></DIV>"},
         {{1, "10", "600", "484", "1", "15269887", "TextBox_x1x", true}}, {}},
        {"a rule without a height is thin", "",
         {"<DIV STYLE=\"left:40px;top:300px;width:120px;height:0px;color:255;border-top-width:3px;\"></DIV>"},
         {{1, "40", "120", "284", "1", "15269887", "TextBox_x1x", true}}, {}},
        {"a scaled rule", scaled,
         {"<DIV STYLE=\"left:10px;top:500px;width:600px;height:2px;color:0;\"></DIV>"},
         {{1, "9", "570", "459", "1", "15269887", "TextBox_x1x", true}}, {}},
        {"the narrowest rule with a box, near the top, at half pixels", "",
         {"<DIV STYLE=\"left:10.5px;top:4.5px;width:3px;height:2px;color:0;\"></DIV>"},
         {{1, "10", "3", "-12", "1", "15269887", "TextBox_x1x", true}}, {}},
        {"a rule far out on a huge page", "",
         {"<DIV STYLE=\"left:999999px;top:1000000px;width:9999999px;height:2px;color:0;\"></DIV>"},
         {{1, "999999", "9999999", "999984", "1", "15269887", "TextBox_x1x", true}}, {}},
        {"rules too narrow, too thick or too thin have none; boxes count apart from shapes", "",
         {"<DIV STYLE=\"left:10px;top:100px;width:2px;height:2px;color:0;\"></DIV>",
          "<DIV STYLE=\"left:10px;top:200px;width:1px;height:2px;color:0;\"></DIV>",
          "<DIV STYLE=\"left:10px;top:300px;width:300px;height:3px;color:0;\"></DIV>",
          "<DIV STYLE=\"left:10px;top:400px;width:300px;height:1px;color:0;\"></DIV>",
          "<DIV STYLE=\"left:20px;top:700px;width:50px;height:2px;color:0;\"></DIV>"},
         {{1, "20", "50", "684", "5", "15269887", "TextBox_x5x", true}}, {}},
        {"a field line's two fields", "",
         {"<SPAN CLASS=\"ps2\"><NOBR>Name: ______ Date: ___</NOBR></SPAN>"},
         {{1, "", "", "200", "1", "12648447", "TextBox1", false}, {2, "", "", "200", "2", "12648447", "TextBox2", false}},
         {1, 2}},
        {"a scaled field line after a rule", scaled,
         {"<DIV STYLE=\"left:10px;top:500px;width:600px;height:2px;color:0;\"></DIV>",
          "<SPAN CLASS=\"ps1\"><NOBR>__________</NOBR></SPAN>"},
         {{1, "9", "570", "459", "1", "15269887", "TextBox_x1x", true},
          {2, "", "", "95", "2", "12648447", "TextBox2", false}},
         {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An import can change the page size, so each case starts again from the same one.
        page().SetWidth(815);
        page().SetHeight(1055);
        ASSERT_TRUE(designer::ImportCSS(page(), Write(Styles(c.pageSize) + Lines(c.lines))));
        const std::string temp = Temp();
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            ImportedBox box = c.boxes[i];
            // Rule cases leave shapes empty, so the index is checked first; a 0 marks a box whose
            // numbers are already written out.
            if (i < c.shapes.size() && c.shapes[i] > 0) {
                const std::string shape = EntryOf(temp, "ArtShape_" + std::to_string(c.shapes[i]));
                box.left = common::GetValue("Left", shape);
                box.width = common::GetValue("Width", shape);
                // Stops here when the shape is missing, as an empty width would only lead to a
                // confusing mismatch below.
                ASSERT_FALSE(box.width.empty()) << temp;
            }
            EXPECT_EQ(WholeEntry(temp, "TextBox_" + std::to_string(box.number)), EntryBytes(box));
        }
        // The next number must be unused, which shows that the import wrote no more boxes than
        // listed.
        EXPECT_EQ(EntryOf(temp, "TextBox_" + std::to_string(c.boxes.size() + 1)), "");
    }
}

// A file of rules only, whole: each entry on its own line, the boxes right after their rules.
TEST_F(HtmlImport, ARulesOnlyFileIsWrittenWhole) {
    ASSERT_TRUE(designer::ImportCSS(
        page(), Write(Styles("") + Lines({"<DIV STYLE=\"left:10px;top:500px;width:600px;height:2px;color:0;\"></DIV>",
                                           "<DIV STYLE=\"left:10px;top:600px;width:600px;height:1px;color:0;\"></DIV>"}))));
    const std::string shape1 = "\t<ArtShape_1>\r\n\t\t<Name>shp</Name>\r\n\t\t<Height>2</Height>\r\n"
                               "\t\t<Width>600</Width>\r\n\t\t<Left>10</Left>\r\n\t\t<Top>500</Top>\r\n"
                               "\t\t<BackColor>0</BackColor>\r\n\t\t<FillColor>0</FillColor>\r\n"
                               "\t\t<FillStyle>0</FillStyle>\r\n\t\t<BorderStyle>0</BorderStyle>\r\n"
                               "\t\t<BorderColor>0</BorderColor>\r\n\t\t<Orientation>0</Orientation>\r\n"
                               "\t\t<BorderWidth>2</BorderWidth>\r\n\t\t<BackStyle>1</BackStyle>\r\n"
                               "\t\t<Shape>0</Shape>\r\n\t</ArtShape_1>\r\n";
    const std::string shape2 = "\t<ArtShape_2>\r\n\t\t<Name>shp</Name>\r\n\t\t<Height>1</Height>\r\n"
                               "\t\t<Width>600</Width>\r\n\t\t<Left>10</Left>\r\n\t\t<Top>600</Top>\r\n"
                               "\t\t<BackColor>0</BackColor>\r\n\t\t<FillColor>0</FillColor>\r\n"
                               "\t\t<FillStyle>0</FillStyle>\r\n\t\t<BorderStyle>0</BorderStyle>\r\n"
                               "\t\t<BorderColor>0</BorderColor>\r\n\t\t<Orientation>0</Orientation>\r\n"
                               "\t\t<BorderWidth>2</BorderWidth>\r\n\t\t<BackStyle>1</BackStyle>\r\n"
                               "\t\t<Shape>0</Shape>\r\n\t</ArtShape_2>\r\n";
    // A blank line closes each rule. It comes after the text box when the rule has one, and
    // straight after the shape when it has none, as with the 1 pixel rule.
    EXPECT_EQ(Temp(), shape1 + EntryBytes({1, "10", "600", "484", "1", "15269887", "TextBox_x1x", true}) + "\r\n" +
                          shape2 + "\r\n");
}

TEST_F(HtmlImport, PageSizesAndScale) {
    struct Case {
        const char* rule;
        long width, height;
        const char* top;
    };
    // Without a size rule nothing is scaled. Upright 1055 by 815 keeps the page size, the same
    // sheet on its side sets 1024 by 768, and both scale by 0.95.
    const Case cases[] = {
        {"", 815, 1055, "100"},
        {".pagesize{height:1055px;width:815px;}", 815, 1055, "94.9999988079071"},
        {".pagesize{height:815px;width:1055px;}", 1024, 768, "94.9999988079071"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        page().SetWidth(815);
        page().SetHeight(1055);
        // Cleared after the sizes are set, so that the check at the end sees the mark the import
        // makes.
        page().SetIsDirty(false);
        // A second import starts its numbering afresh and reads only its own font rules.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(designer::ImportCSS(page(), Write(Styles(c.rule) +
                                                          Lines({"<SPAN CLASS=\"ps1\"><NOBR>Plain</NOBR></SPAN>"}))));
            EXPECT_EQ(common::GetValue("Top", EntryOf(Temp(), "LabelBox_1")), c.top);
            EXPECT_EQ(EntryOf(Temp(), "LabelBox_2"), "");
        }
        EXPECT_EQ(page().Width(), c.width);
        EXPECT_EQ(page().Height(), c.height);
        EXPECT_TRUE(page().IsDirty());
    }
}

TEST_F(HtmlImport, FontClassesOfLabels) {
    // The order of the lines matters: the last label names no class and takes its font from the
    // first one, because wordfont7 in between has no rule and changes nothing.
    ASSERT_TRUE(designer::ImportCSS(
        page(), Write(Styles("") + Lines({"<SPAN CLASS=\"ps1\"><NOBR><SPAN CLASS=\"wordfont2\">Big</SPAN></NOBR></SPAN>",
                                          "<SPAN CLASS=\"ps1\"><NOBR><SPAN CLASS=\"wordfont7\">None</SPAN></NOBR></SPAN>",
                                          "<SPAN CLASS=\"ps1\"><NOBR>Kept</NOBR></SPAN>"}))));
    const std::string temp = Temp();
    const std::string big = EntryOf(temp, "LabelBox_1"), none = EntryOf(temp, "LabelBox_2"), kept = EntryOf(temp, "LabelBox_3");
    EXPECT_EQ(common::GetValue("Text", big), "Big");
    EXPECT_EQ(common::GetValue("Height", big), "19");
    EXPECT_EQ(common::GetValue("FontSize", big), "11");
    EXPECT_EQ(common::GetValue("FontName", big), "Times New Roman");
    EXPECT_EQ(none.find("<FontSize>"), std::string::npos); // a class without a rule: no font tags
    EXPECT_EQ(common::GetValue("FontName", kept), "Times New Roman"); // the last known class's font stays
}

TEST_F(HtmlImport, ATagStartInALabelTextIsDefusedAndLogged) {
    ASSERT_TRUE(designer::ImportCSS(page(), Write(Styles("") + Lines({"<SPAN CLASS=\"ps1\"><NOBR>a<b>c <@#$%G> 2<3</NOBR></SPAN>"}))));
    // A "<" before a letter or "@" becomes "(", while the one before a digit in "2<3" stays, and
    // so does each ">". The log keeps the text as it was before the change.
    EXPECT_EQ(common::GetValue("Text", EntryOf(Temp(), "LabelBox_1")), "a(b>c (@#$%G> 2<3");
    EXPECT_NE(ErrorsLog().find("a<b>c <@#$%G> 2<3"), std::string::npos);
}

TEST_F(HtmlImport, FailuresLoadNothing) {
    struct Case {
        const char* what;
        std::string body;
    };
    // The picture path begins inside img and then steps back out to a file that exists, so it is
    // the place that makes the import fail.
    const Case cases[] = {
        {"no font rule", Lines({".ps1{left:1px;top:1px;}", "<SPAN CLASS=\"ps1\"><NOBR>x</NOBR></SPAN>"})},
        {"a text line's class without a rule", Styles("") + Lines({"<SPAN CLASS=\"ps8\"><NOBR>x</NOBR></SPAN>"})},
        {"a picture outside the img folder",
         Styles("") + Lines({"<DIV CLASS=\"im1\"><IMG SRC=\"..\\img\\..\\secret.png\" HEIGHT=3 WIDTH=4></DIV>"})},
        {"a page size that is no number", Styles(".pagesize{height:abcpx;width:815px;}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common::DialogScript script;
        // Queues the answer to the one message box that each failing import is expected to show.
        script.answer(common::MsgAnswer::OK);
        EXPECT_FALSE(designer::ImportHtmlPage(page(), Write(c.body), false));
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "Error in ImportHtmlPage");
        // Nothing may be left on the page, even where other parts of the file could have been
        // read.
        EXPECT_EQ(pc().LabelBoxes().Count(), 0);
        EXPECT_EQ(pc().Bitmaps().Count(), 0);
    }
    EXPECT_FALSE(designer::ImportCSS(page(), "  "));
}

TEST_F(HtmlImport, TheCleanUpRemovesTextBoxesOverLabels) {
    struct Case {
        const char* what;
        float left, top, width, height;
        bool removed;
    };
    // The label covers 100..200 across and 100..120 down.
    const Case cases[] = {
        {"centre on the label's corner", 50, 90, 100, 20, true},
        {"wholly above", 100, 50, 100, 20, false},
        {"wholly below", 100, 130, 100, 20, false},
        {"wide box around a short label", 0, 105, 420, 30, true},
        {"centre inside", 140, 105, 20, 10, true},
    };
    const std::string blank = page().PageText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the empty page, so boxes of earlier cases do not count.
        Load(blank);
        pc().LabelBoxes().Add(0, {.Left = 100, .Top = 100, .Width = 100, .Height = 20, .Text = "Label"});
        // Far from the label and added first, so it must be item 1 whether or not the other box is
        // removed.
        pc().TextBoxes().Add(0, {.Left = 600, .Top = 600, .Width = 50, .Height = 20, .FieldName = "FAR"});
        pc().TextBoxes().Add(0, {.Left = c.left, .Top = c.top, .Width = c.width, .Height = c.height, .FieldName = "NEAR"});
        designer::StripBadTextFields(page());
        ASSERT_EQ(pc().TextBoxes().Count(), c.removed ? 1 : 2);
        EXPECT_EQ(surface.txt()(pc().TextBoxes().Item(1)->vbIndex()).FieldName(), "FAR");
    }
}

TEST_F(HtmlImport, TheImportWithCleanUpLeavesOnlyFreeFields) {
    // The rule's text box lies over the label beside it; the field line's does not.
    const std::string path = Write(
        Styles("") + Lines({"<SPAN CLASS=\"ps1\"><NOBR>Over</NOBR></SPAN>",
                            "<DIV STYLE=\"left:40px;top:110px;width:300px;height:2px;color:0;\"></DIV>",
                            "<SPAN CLASS=\"ps2\"><NOBR>Name: ______</NOBR></SPAN>"}));
    // The rule's box spans 40 to 340 across and 94 to 108 down, over the label placed at 50, 100,
    // so the clean-up takes it away.
    ASSERT_TRUE(designer::ImportHtmlPage(page(), path, true));
    ASSERT_EQ(pc().TextBoxes().Count(), 1);
    // The remaining field keeps the number it got during the import, when the rule's box was still
    // number 1.
    EXPECT_EQ(surface.txt()(pc().TextBoxes().Item(1)->vbIndex()).FieldName(), "TEXTBOX2");
    EXPECT_EQ(pc().LabelBoxes().Count(), 2);
}

} // namespace
