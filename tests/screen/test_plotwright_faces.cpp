// Plotwright's canvas as a person sees it: a design opened from the command line shows its whole page
// and every run of its rich text box in letters that stand out from the box's white; straight lines
// drawn with the mouse in any direction, moved or stretched by their handles, show at their whole length
// and are saved so; the page printed through the print dialog shows each element's own face; and the
// compiled form shows the line whole in the reader.
#include "tests/screen/Designs.h"
#include "tests/screen/Screen.h"

#include "designer/document/ActiveDocument.h"
#include "designer/document/DocumentWindow.h"
#include "designer/document/PageView.h"

#include "common/Crypto.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/WorkingFolder.h"
#include "common/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QProcess>
#include <cmath>
#include <utility>
#include <gtest/gtest.h>

using namespace screentest;

namespace {

std::string Font() {
    return Tag("FontName", "Arial") + Tag("FontSize", "10") + Tag("FontBold", "False") + Tag("FontItalic", "False") +
           Tag("FontUnderline", "False") + Tag("FontStrikethrough", "False");
}

// A text box at (40, 140), 200 by 24, light yellow with a value, and a label at (40, 190), 200 by 20.
std::string TextBoxAndLabel() {
    return "\t<TextBox_1>\r\n" + Tag("Name", "txt") + Tag("Height", "24") + Tag("Width", "200") + Tag("Left", "40") +
           Tag("Top", "140") + Tag("TabIndex", "1") + Tag("BackColor", "12910591") + Tag("Appearance", "0") +
           Tag("Text", "Jane Doe") + Tag("TipText", "") + Tag("FontColor", "0") + Tag("Alignment", "0") +
           Tag("BorderStyle", "1") + Tag("IsMandatory", "0") + Tag("IsReadOnly", "0") + Tag("CanStretch", "0") +
           Tag("ConcealChar", "") + Tag("PrintBorder", "0") + Tag("FieldName", "NAME") + Tag("IsRepeatingField", "0") +
           Tag("RowNumber", "0") + Tag("TableName", "Person") + Tag("FieldType", "L") + Tag("DecimalPlaces", "0") +
           Tag("MaxNumOfChars", "50") + Tag("Sec508Refs", "") + Tag("IsVisible", "True") + Font() +
           "\t</TextBox_1>\r\n\t<LabelBox_1>\r\n" + Tag("Name", "lab") + Tag("Height", "20") + Tag("Width", "200") +
           Tag("Left", "40") + Tag("Top", "190") + Tag("BackColor", "16777215") + Tag("Appearance", "0") +
           Tag("Text", "Your name and address") + Font() + Tag("FontColor", "0") + Tag("Alignment", "0") +
           Tag("BorderStyle", "0") + Tag("IsVisible", "True") + "\t</LabelBox_1>\r\n";
}

// A letter page in the page colour with one rich text box at (40, 40), 300 by 70, and the text box and
// label above.
std::string PageWithRichText(const std::string& rtf) {
    return LetterPage("\t<RichTextBox_1>\r\n" + Tag("Name", "rtb") + Tag("Height", "70") + Tag("Width", "300") +
                      Tag("Left", "40") + Tag("Top", "40") + Tag("PlainText", "Order form please fill in") +
                      Tag("TextRTF", rtf) + Tag("BackColor", "16777215") + Tag("Appearance", "1") +
                      Tag("BorderStyle", "1") + Tag("IsVisible", "True") + "\t</RichTextBox_1>\r\n" +
                      TextBoxAndLabel());
}

// Compiles the design file with the designer's own code into a form of `folder`; its path.
QString Compiled(const std::string& design, const QString& folder) {
    designer::NullDocumentWindow window;
    std::unique_ptr<designer::ActiveDocument> doc = DesignDocument(window);
    common::SetWorkingFolder(folder.toStdString() + "/");
    if (!doc->DocumentSetUp(design, 1))
        return {};
    doc->SetWorkflowName("Intake");
    doc->SetAuthor("Author");
    EXPECT_TRUE(doc->MakeVelmoraForm(1));
    const QString form = folder + "/Faces.kwf";
    QFile::remove(form);
    return QFile::rename(folder + "/TempFile.kwf", form) ? form : QString();
}

// The end points of the straight lines that the design file's first page stores, in page order.
std::vector<QLineF> StoredLines(const std::string& path) {
    std::vector<QLineF> lines;
    const std::string text = StoredPage(path);
    for (int n = 1;; ++n) {
        const std::string block = common::GetValue("StraightLine_" + std::to_string(n), text);
        if (block.empty())
            return lines;
        auto number = [&](const char* tag) { return common::Val(common::GetValue(tag, block)); };
        lines.emplace_back(number("X1"), number("Y1"), number("X2"), number("Y2"));
    }
}

bool Dark(const QColor& c) {
    return std::max({c.red(), c.green(), c.blue()}) < 110;
}

int DarkPixels(const QImage& shot, const QRect& region) {
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            n += Dark(shot.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// The length of the longest unbroken run of dark pixels along the straight path from `a` to `b` (a
// point counts when a pixel next to it is dark), the path taken 30 pixels longer at each end.
int LineRun(const QImage& shot, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    const QPointF unit = d / length;
    int best = 0, run = 0;
    for (double t = -30; t <= length + 30; t += 1) {
        const QPoint p = (a + unit * t).toPoint();
        bool dark = false;
        for (int dy = -1; dy <= 1 && !dark; ++dy)
            for (int dx = -1; dx <= 1 && !dark; ++dx)
                dark = shot.rect().contains(p + QPoint(dx, dy)) && Dark(shot.pixelColor(p + QPoint(dx, dy)));
        run = dark ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// A drag with the left button, in a few steps as a hand moves.
void Drag(const XServer& x, QPoint from, QPoint to) {
    QStringList steps{"mousemove", "--sync", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"};
    for (int i = 1; i <= 5; ++i) {
        const QPoint p = from + (to - from) * i / 5;
        steps << "mousemove" << "--sync" << QString::number(p.x()) << QString::number(p.y());
    }
    steps << "mouseup" << "1";
    x.Xdo(steps);
}

} // namespace

TEST(PlotwrightFacesOnScreen, TheWholePageShowsItsRichTextDrawnLinesKeepTheirLengthAndPrintsItsFaces) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    const std::string design = WriteDesign(
        designs.path(), "Faces",
        PageWithRichText("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}{\\b Order form} \\cf1 please fill "
                         "in\\cf0\\par Second line {\\i italic}.}"));
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main = WaitForWindow(x, "Faces");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    x.Xdo({"windowsize", QString::number(main->id), "1200", "960"});
    ASSERT_TRUE(WaitUntil([&] { return (main = x.Find("Faces")) && main->rect.width() == 1200; }, 10000))
        << SaveShot(x);
    // The page is centred in the window once the window has its new size: the same place twice running.
    QRect page, before;
    ASSERT_TRUE(WaitUntil([&] {
        before = std::exchange(page, PageOnScreen(x.Shot()));
        return page.width() >= 600 && page == before;
    }, 20000)) << "no page in its colour\n" << SaveShot(x);
    const QPoint origin = page.topLeft();
    const QPoint bare = origin + QPoint(760, 700);
    x.Click(bare); // the keys go to the designer from now on

    // The heading (bold, uncoloured) and the second line are dark on the box's white.
    const QImage shot = x.Shot();
    const int line = 18;
    EXPECT_GT(DarkPixels(shot, QRect(origin + QPoint(42, 42), QSize(70, line))), 20) << "the heading\n" << SaveShot(x);
    EXPECT_GT(DarkPixels(shot, QRect(origin + QPoint(42, 42 + line), QSize(120, line))), 20)
        << "the second line\n" << SaveShot(x);

    // Lines drawn end to end with the line tool: left to right, right to left, upwards, up and to the left.
    struct Drawn {
        const char* what;
        QPoint from, to;
        int length;
    };
    const Drawn lines[] = {
        {"left to right", {100, 300}, {350, 300}, 250},
        {"right to left", {350, 340}, {100, 340}, 250},
        {"upwards", {450, 600}, {450, 350}, 250},
        {"up and to the left", {700, 600}, {550, 400}, 250},
    };
    for (const Drawn& l : lines) {
        x.Key("alt+a");
        // The art menu: Bitmap Image, Label, Line (Free Hand), Line (Straight).
        x.Key("Down Down Down Return");
        Drag(x, origin + l.from, origin + l.to);
        x.Click(bare); // releases the selection, so that only the line is dark there
        int run = 0;
        WaitUntil([&] { return std::abs((run = LineRun(x.Shot(), origin + l.from, origin + l.to)) - l.length) <= 4; },
                  10000);
        EXPECT_NEAR(run, l.length, 4) << l.what << "\n" << SaveShot(x);
    }

    // The first line moved down by its middle, then stretched to the right by its end handle.
    Drag(x, origin + QPoint(225, 300), origin + QPoint(225, 380));
    x.Click(bare);
    int run = 0;
    WaitUntil([&] { return std::abs((run = LineRun(x.Shot(), origin + QPoint(100, 380), origin + QPoint(350, 380))) - 250) <= 4; },
              10000);
    EXPECT_NEAR(run, 250, 4) << "moved\n" << SaveShot(x);
    x.Click(origin + QPoint(225, 380)); // selects it: its handles show at its ends
    Drag(x, origin + QPoint(350, 380), origin + QPoint(400, 380));
    x.Click(bare);
    WaitUntil([&] { return std::abs((run = LineRun(x.Shot(), origin + QPoint(100, 380), origin + QPoint(400, 380))) - 300) <= 4; },
              10000);
    EXPECT_NEAR(run, 300, 4) << "stretched\n" << SaveShot(x);

    // Saved, the lines keep both their ends.
    const QDateTime written = QFileInfo(QString::fromStdString(design)).lastModified();
    x.Key("alt+f s");
    WaitUntil([&] {
        if (x.Focused() != main->id && x.Focused() != 0)
            x.Key("Return"); // the question whether to write over the file: Yes
        return QFileInfo(QString::fromStdString(design)).lastModified() != written;
    });
    const std::vector<QLineF> stored = StoredLines(design);
    const std::vector<QLineF> expected = {{100, 380, 400, 380}, {350, 340, 100, 340}, {450, 600, 450, 350}, {700, 600, 550, 400}};
    ASSERT_EQ(stored.size(), expected.size()) << SaveShot(x);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(stored[i].x1(), expected[i].x1(), 2);
        EXPECT_NEAR(stored[i].y1(), expected[i].y1(), 2);
        EXPECT_NEAR(stored[i].x2(), expected[i].x2(), 2);
        EXPECT_NEAR(stored[i].y2(), expected[i].y2(), 2);
    }

    // Printed through the print dialog to the PDF file it offers: each element shows its own face on the
    // page, scaled to the paper.
    x.Key("alt+f p");
    std::optional<Window> dialog;
    ASSERT_TRUE(WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.id != main->id && w.id == x.Focused())
                dialog = w;
        return dialog.has_value();
    })) << "no print dialog\n" << SaveShot(x);
    x.Key("Return");
    const QString pdf = plotwright.home() + "/print.pdf", png = plotwright.home() + "/print";
    QImage printed;
    ASSERT_TRUE(WaitUntil([&] {
        if (!QFile::exists(pdf))
            return false;
        QProcess poppler;
        poppler.start(QStringLiteral("pdftoppm"), {"-r", "96", "-png", "-singlefile", pdf, png});
        return poppler.waitForFinished(30000) && poppler.exitCode() == 0 && printed.load(png + ".png");
    })) << "nothing printed\n" << SaveShot(x);
    const QRect sheet = PageOnScreen(printed);
    ASSERT_GT(sheet.width(), 600);
    const double scale = sheet.width() / 816.0;
    auto on = [&](QRect r) {
        return QRect(sheet.topLeft() + r.topLeft() * scale, r.size() * scale);
    };
    const QRect textBox = on({42, 142, 196, 20});
    EXPECT_GT(DarkPixels(printed, textBox), 15) << "the text box's value";
    EXPECT_LT(DarkPixels(printed, textBox), textBox.width() * textBox.height() / 5) << "a dark bar, not letters";
    const QColor face = printed.pixelColor(on({200, 152, 1, 1}).topLeft());
    EXPECT_TRUE(face.red() > 230 && face.green() > 230 && face.blue() > 150 && face.blue() < 230) << face.name().toStdString();
    EXPECT_GT(DarkPixels(printed, on({40, 192, 200, 16})), 15) << "the label's caption";
    EXPECT_GT(DarkPixels(printed, on({42, 42, 70, line})), 15) << "the rich text's heading";
    EXPECT_GT(DarkPixels(printed, on({42, 42 + line, 120, line})), 15) << "the rich text's second line";
    EXPECT_NEAR(LineRun(printed, on({100, 380, 1, 1}).topLeft(), on({400, 380, 1, 1}).topLeft()), 300 * scale, 4)
        << "the stretched line";

    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();

    // Compiled, the reader shows the stretched line at its whole length too.
    testsupport::TempFolder readerHome, compileFolder;
    const QString form = Compiled(design, compileFolder.path());
    ASSERT_FALSE(form.isEmpty());
    Program fillwright(x, FILLWRIGHT_PATH, {form}, readerHome.path());
    for (const char* question : {"Adjustment for the vision-impaired.", "Option Declined."}) {
        const auto box = WaitForWindow(x, question);
        ASSERT_TRUE(box) << question << "\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
        x.Key(std::string(question) == "Option Declined." ? "Return" : "alt+n");
        ASSERT_TRUE(WaitForNoWindow(x, question, 10000)) << SaveShot(x);
    }
    std::optional<Window> reader = WaitForWindow(x, "Faces.kwf");
    ASSERT_TRUE(reader) << SaveShot(x) << "\n" << x.Tree().toStdString();
    QRect readerPage;
    ASSERT_TRUE(WaitUntil([&] {
        before = std::exchange(readerPage, PageOnScreen(x.Shot()));
        return readerPage.width() >= 300 && readerPage == before;
    }, 20000)) << "no page in its colour in the reader\n" << SaveShot(x);
    const QPoint at = readerPage.topLeft();
    EXPECT_NEAR(LineRun(x.Shot(), at + QPoint(100, 380), at + QPoint(400, 380)), 300, 4) << "in the reader\n"
                                                                                        << SaveShot(x);
    x.Close(reader->id);
    EXPECT_TRUE(fillwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}
