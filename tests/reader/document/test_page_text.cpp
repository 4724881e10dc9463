// Damaged and unusual page texts: each is built on the surface and written back, and what comes back
// is what the page held. The files in pages/ are inputs that once broke the page build or its save.
#include "FormFixture.h"

#include "common/text/TagText.h"

#include <fstream>
#include <optional>
#include <sstream>

using namespace fixture;

namespace {

std::string PageFile(const std::string& name) {
    std::ifstream in(std::string(READER_PAGES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PageTextTest : public ReaderTest {
protected:
    // Stores `text` as page 1, builds it and returns the page text the save writes.
    std::string Show(const std::string& text) {
        doc.CloseDocument(); // the page before is unloaded with its controls
        doc.Pages().Add(1, static_cast<long long>(text.size()), common::CompressPage(text));
        doc.SetCurrentPageNumber(1);
        doc.Page().Retrieve(1, "");
        return doc.Page().BuildPageText();
    }
    // Writes the shown page back and builds it again from the page store.
    std::string SaveAndShowAgain() {
        doc.Page().PageSave();
        return doc.Page().BuildPageText();
    }
    reader::ActiveDocument doc{shell, surface};
};

std::string FreeLine(int n, int first, int last, const std::vector<int>& segments) {
    std::string s = "\t<FreeLine_" + std::to_string(n) + ">\r\n\t\t<FL-Header>\r\n\t\t\t<FirstSegment>" +
                    std::to_string(first) + "</FirstSegment>\r\n\t\t\t<LastSegment>" + std::to_string(last) +
                    "</LastSegment>\r\n\t\t</FL-Header>\r\n";
    for (int seg : segments) {
        const std::string name = "Segment_" + std::to_string(seg);
        s += "\t\t<" + name + "><BorderWidth>2</BorderWidth><BorderStyle>1</BorderStyle><BorderColor>255" +
             "</BorderColor><X1>" + std::to_string(seg) + "</X1><Y1>1</Y1><X2>" + std::to_string(seg + 1) +
             "</X2><Y2>2</Y2></" + name + ">\r\n";
    }
    return s + "\t</FreeLine_" + std::to_string(n) + ">\r\n";
}

// The segment numbers a page text's free line names, and the X1 of each segment written.
struct WrittenLine {
    int first = 0, last = 0;
    std::vector<std::string> x1;
};
WrittenLine Written(const std::string& page, int n) {
    const std::string block = common::GetValue("FreeLine_" + std::to_string(n), page);
    WrittenLine w;
    w.first = std::stoi(common::GetValue("FirstSegment", block));
    w.last = std::stoi(common::GetValue("LastSegment", block));
    for (int s = w.first; s <= w.last; ++s)
        w.x1.push_back(common::GetValue("X1", common::GetValue("Segment_" + std::to_string(s), block)));
    return w;
}

TEST_F(PageTextTest, FreeLinesKeepTheSegmentNumbersTheyAreGiven) {
    struct Case {
        const char* what;
        std::string controls;
        std::vector<WrittenLine> expected; // per free line
    } cases[] = {
        {"numbered from 21 as the designer writes them",
         FreeLine(1, 21, 25, {21, 22, 23, 24, 25}),
         {{21, 25, {"21", "22", "23", "24", "25"}}}},
        {"two lines numbered one after the other", FreeLine(1, 1, 2, {1, 2}) + FreeLine(2, 3, 4, {3, 4}),
         {{1, 2, {"1", "2"}}, {3, 4, {"3", "4"}}}},
        // The second line's numbers are taken: it moves to the next free places, its segments with it.
        {"two lines with the same numbers", FreeLine(1, 1, 2, {1, 2}) + FreeLine(2, 1, 2, {1, 2}),
         {{1, 2, {"1", "2"}}, {3, 4, {"1", "2"}}}},
        {"numbers from 0", FreeLine(1, 0, 1, {0, 1}), {{1, 2, {"0", "1"}}}},
        // A missing segment ends the line; the line keeps what came before it.
        {"a segment missing in the middle", FreeLine(1, 1, 3, {1, 3}), {{1, 1, {"1"}}}},
        {"no segments at all", FreeLine(1, 1, 3, {}), {{1, 0, {}}}},
        {"the last before the first", FreeLine(1, 3, 2, {2, 3}), {{3, 2, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string first = Show(PageText(c.controls));
        ASSERT_EQ(doc.Page().PageControls().FreeLines().Count(), static_cast<int>(c.expected.size()));
        const std::string again = SaveAndShowAgain();
        EXPECT_EQ(again, first) << "a second save writes the same page";
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const WrittenLine w = Written(first, static_cast<int>(i + 1));
            EXPECT_EQ(w.first, c.expected[i].first) << "line " << i + 1;
            EXPECT_EQ(w.last, c.expected[i].last) << "line " << i + 1;
            EXPECT_EQ(w.x1, c.expected[i].x1) << "line " << i + 1;
            for (int s = w.first; s <= w.last; ++s)
                EXPECT_TRUE(surface.fln.IsLoaded(s) && surface.fln[s]->Values().IsVisible) << "segment " << s;
        }
    }
}

TEST_F(PageTextTest, PagesThatBrokeTheBuildOrTheSaveAreWrittenBack) {
    // The designer's own page with segments 21 to 25.
    std::string page = Show(PageFile("freeline-segments-21-25.txt"));
    WrittenLine w = Written(page, 1);
    EXPECT_EQ(w.first, 21);
    EXPECT_EQ(w.last, 25);
    EXPECT_EQ(w.x1, (std::vector<std::string>{"21", "22", "23", "24", "25"}));
    EXPECT_EQ(SaveAndShowAgain(), page);
}

TEST_F(PageTextTest, AFreeLineWithoutItsSegmentsIsSavedWithoutThem) {
    const std::string page = Show(PageFile("freeline-missing-segments.txt"));
    EXPECT_EQ(doc.Page().PageControls().FreeLines().Count(), 1);
    EXPECT_EQ(common::GetValue("Segment_1", page), "");
    EXPECT_EQ(SaveAndShowAgain(), page);
}

TEST_F(PageTextTest, AnEmptyPageIsBuiltAndWrittenBack) {
    const std::string page = Show("");
    EXPECT_NE(page.find("<PAGE_HEADER>"), std::string::npos);
    EXPECT_EQ(common::GetValue("CONTROLS", page), "\r\n");
    EXPECT_EQ(SaveAndShowAgain(), page);
}

TEST_F(PageTextTest, GeometryBeyondThePageIsLimited) {
    const std::string box = PageFile("textbox-left-1e300.txt");
    ASSERT_NE(box.find("<Left>1e300</Left>"), std::string::npos);
    struct Case {
        const char* left;
        const char* written;
    } cases[] = {
        {"1e300", "1000000"}, {"-1e300", "-1000000"}, {"3e9", "1000000"}, {"-3e9", "-1000000"},
        {"1e39", "1000000"},  {"inf", "0"},           {"nan", "0"},       {"999999.5", "1000000"},
        {"120", "120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        std::string text = box;
        text.replace(text.find("1e300"), 5, c.left);
        const std::string page = Show(text);
        ASSERT_EQ(doc.Page().PageControls().TextBoxes().Count(), 1);
        EXPECT_EQ(common::GetValue("Left", common::GetValue("TextBox_1", page)), c.written);
        EXPECT_EQ(SaveAndShowAgain(), page);
    }
    // The page's own size is limited the same way, and the surface follows it at any zoom.
    doc.SetSizeFactor(2.0f);
    const std::string page = Show(PageText(TextBox(1, "Name", "L", 20, 40, 40, 1), 2000000000, -2000000000));
    EXPECT_EQ(common::GetValue("WIDTH", page), "1000000");
    EXPECT_EQ(common::GetValue("HEIGHT", page), "-1000000");
    doc.SetSizeFactor(1.0f);
}

// A value that does not convert leaves its element out: the fault is logged with the property's name,
// and every other element of the page is built and written back.
TEST_F(PageTextTest, ARefusedEntryIsLoggedAndTheOtherElementsLoad) {
    struct Case {
        const char* tag;
        const char* value;
    } cases[] = {
        {"BackColor", "blue"},   // a colour that is no number
        {"FontBold", "maybe"},   // neither True, False nor a number
        {"RowNumber", "70000"},  // beyond 16 bits
        {"TabIndex", "first"},   // the tab list refuses it as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::string damaged = TextBox(2, "B", "L", 20, 10, 40, 2);
        const std::string tag = std::string("<") + c.tag + ">";
        const std::size_t at = damaged.find(tag) + tag.size();
        damaged.replace(at, damaged.find('<', at) - at, c.value);
        const std::string page =
            Show(PageText(TextBox(1, "A", "L", 20, 10, 10, 1) + damaged + TextBox(3, "C", "L", 20, 10, 70, 3)));
        ASSERT_EQ(doc.Page().PageControls().TextBoxes().Count(), 2);
        EXPECT_EQ(common::GetValue("FieldName", common::GetValue("TextBox_1", page)), "A");
        EXPECT_EQ(common::GetValue("FieldName", common::GetValue("TextBox_2", page)), "C");
        EXPECT_EQ(common::GetValue("TextBox_3", page), "");
        std::ifstream in(folder.str() + "/SysLog.log", std::ios::binary);
        std::stringstream log;
        log << in.rdbuf();
        EXPECT_NE(log.str().find(std::string("acPage_retrieve error trap number 13: ") + c.tag), std::string::npos)
            << log.str();
    }
}

// A page shown again is built from its page text as it now stands: a value filled in before leaving
// it comes back, and an entry refused is logged at every build until a save leaves it out.
TEST_F(PageTextTest, APageShownAgainShowsWhatItWasLeftWith) {
    std::string damaged = TextBox(2, "B", "L", 20, 10, 40, 2);
    const std::string tag = "<BackColor>";
    const std::size_t at = damaged.find(tag) + tag.size();
    damaged.replace(at, damaged.find('<', at) - at, "blue");
    const std::string first = PageText(TextBox(1, "A", "L", 20, 10, 10, 1, "as stored") + damaged);
    const std::string second = PageText(TextBox(1, "Z", "L", 20, 10, 10, 1, "other page"));
    doc.CloseDocument();
    doc.Pages().Add(1, static_cast<long long>(first.size()), common::CompressPage(first));
    doc.Pages().Add(2, static_cast<long long>(second.size()), common::CompressPage(second));
    doc.SetCurrentPageNumber(1);
    doc.Page().Retrieve(1, "");
    auto box = [&] { return doc.Page().PageControls().TextBoxes().Item(1)->vbControl; };
    auto refusals = [&] {
        std::ifstream in(folder.str() + "/SysLog.log", std::ios::binary);
        std::stringstream log;
        log << in.rdbuf();
        int n = 0;
        for (std::size_t p = 0; (p = log.str().find("error trap number 13: BackColor", p)) != std::string::npos; ++p)
            ++n;
        return n;
    };
    // Each round fills in a value, or leaves the page as it was, and goes to page 2 and back.
    const std::vector<std::optional<QString>> rounds = {std::nullopt, std::nullopt, "first value", std::nullopt,
                                                        "second value", "second value"};
    QString shown = "as stored";
    int logged = 1;
    bool saved = false;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        SCOPED_TRACE(r);
        if (rounds[r]) {
            box()->SetText(*rounds[r]);
            doc.Page().SetIsDirty(true);
            shown = *rounds[r];
            saved = true;
        }
        doc.GoToPage(2);
        EXPECT_EQ(box()->Text(), "other page");
        doc.GoToPage(1);
        EXPECT_EQ(box()->Text(), shown);
        EXPECT_EQ(doc.Page().PageControls().TextBoxes().Count(), 1);
        if (!saved)
            ++logged;
        EXPECT_EQ(refusals(), logged);
    }
}

} // namespace

#include "tests/support/EmfSample.h"

#include <QLabel>

namespace {

// A 400 x 200 page, pale green, with the given background bytes.
std::string PageWithBackground(const std::string& back) {
    std::string text = PageText("", 400, 200);
    const std::string empty = "<BACK_IMAGE></BACK_IMAGE>";
    text.replace(text.find(empty), empty.size(), "<BACK_IMAGE>" + back + "</BACK_IMAGE>");
    const std::string white = "<BACK_COLOR>16777215</BACK_COLOR>";
    text.replace(text.find(white), white.size(), "<BACK_COLOR>13434828</BACK_COLOR>"); // &HCCFFCC
    return text;
}

QImage Rendered(QWidget& surface) {
    QImage image(surface.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    surface.render(&image);
    return image;
}

TEST_F(PageTextTest, AMetafileBackgroundIsDrawnOnThePageAtItsOwnSize) {
    const QColor page(0xCC, 0xFF, 0xCC);
    const std::string emf = testsupport::RedHalfEmf(); // 200 x 100, red over its left half
    std::string damaged = emf;
    damaged[112] = 9; // the first record's size no longer chains to the end record
    const struct Case {
        const char* what;
        std::string back;
        QColor left, right, beyond; // at (50, 50), (150, 50) and (300, 150)
    } cases[] = {
        {"a whole metafile, unstretched", emf, Qt::red, Qt::white, page},
        {"damaged metafile bytes", damaged, page, page, page},
        {"a metafile cut short", emf.substr(0, emf.size() - 20), page, page, page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string written = Show(PageWithBackground(c.back));
        EXPECT_FALSE(surface.isHidden());
        EXPECT_TRUE(surface.img->isHidden()); // a metafile is the page's own picture, not the bitmap's
        const QImage shown = Rendered(surface);
        EXPECT_EQ(shown.pixelColor(50, 50), c.left);
        EXPECT_EQ(shown.pixelColor(150, 50), c.right);
        EXPECT_EQ(shown.pixelColor(300, 150), c.beyond);
        EXPECT_EQ(common::GetValue("BACK_IMAGE", written), c.back); // kept byte for byte
    }
}

TEST_F(PageTextTest, APageWithoutABackgroundShowsNoneAfterAMetafilePage) {
    Show(PageWithBackground(testsupport::RedHalfEmf()));
    ASSERT_EQ(Rendered(surface).pixelColor(50, 50), QColor(Qt::red));
    Show(PageWithBackground(""));
    EXPECT_TRUE(surface.Picture().isNull());
    EXPECT_EQ(Rendered(surface).pixelColor(50, 50), QColor(0xCC, 0xFF, 0xCC));
}

TEST_F(PageTextTest, ShapesLieOverAMetafileBackground) {
    const std::string shape = ElementBlock("ArtShape_1", {{"Name", "shp"},
                                                          {"Left", "20"},
                                                          {"Top", "20"},
                                                          {"Width", "40"},
                                                          {"Height", "40"},
                                                          {"Shape", "0"},
                                                          {"BackColor", "16711680"}, // blue
                                                          {"FillColor", "0"},
                                                          {"BorderColor", "16711680"},
                                                          {"FillStyle", "1"},
                                                          {"BorderStyle", "1"},
                                                          {"BorderWidth", "1"},
                                                          {"BackStyle", "1"},
                                                          {"IsVisible", "True"}});
    std::string text = PageWithBackground(testsupport::RedHalfEmf());
    text.replace(text.find("</CONTROLS>"), 0, shape);
    Show(text);
    const QImage shown = Rendered(surface);
    EXPECT_EQ(shown.pixelColor(40, 40), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(80, 80), QColor(Qt::red));
}

} // namespace
