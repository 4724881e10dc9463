// Plotwright's canvas as a person sees it: a design opened from the command line shows its whole page
// and every run of its rich text box in letters that stand out from the box's white; straight lines
// drawn with the mouse in any direction, moved or stretched by their handles, show at their whole length
// and are saved so; the page printed through the print dialog shows each element's own face; and the
// compiled form shows the line whole in the reader.
// Check boxes show their border and their mark, and a grid its whole outer border, on the page and in
// print.
// A save and a compile keep the page in the caption, the compile says in the status strip where the
// form went, and File > Exit then asks nothing.
// A wizard opens where it last stood, keeps the name typed into it, and after refusing an incomplete
// column takes the keys into the field that is missing, a picking box's focus shown.
// A label placed with the tool takes the keys typed right after it; the Properties window keeps its width
// and its place for a long value.
#include "tests/screen/Designs.h"
#include "tests/screen/Screen.h"

#include "designer/document/ActiveDocument.h"
#include "designer/document/DocumentWindow.h"

#include "common/text/Ini.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"
#include "common/text/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineF>
#include <QProcess>
#include <cmath>
#include <functional>
#include <tuple>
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

// One rich text box at (40, 40), 300 by 70, and the text box and label above.
std::string PageWithRichText(const std::string& rtf) {
    return LetterPage("\t<RichTextBox_1>\r\n" + Tag("Name", "rtb") + Tag("Height", "70") + Tag("Width", "300") +
                Tag("Left", "40") + Tag("Top", "40") + Tag("PlainText", "Order form please fill in") +
                Tag("TextRTF", rtf) + Tag("BackColor", "16777215") + Tag("Appearance", "1") +
                Tag("BorderStyle", "1") + Tag("IsVisible", "True") + "\t</RichTextBox_1>\r\n" + TextBoxAndLabel());
}

// Four entries of a grid's cell list, one for each cell of two rows of two columns.
std::string Cells(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    return "|" + a + "|" + b + "|" + c + "|" + d;
}
std::string Cells(const std::string& each) {
    return Cells(each, each, each, each);
}

// Two light yellow check boxes of 40 by 40, at (100, 100) not ticked and at (200, 100) ticked, and a
// white grid of two rows and two columns, 200 by 60 at (100, 200), whose cells are spread as the grid
// wizard spreads them: each one pixel wider and higher than its share, so that neighbours share a
// border.
std::string CheckBoxesAndGrid() {
    std::string controls;
    for (const auto& [n, left, value, field] : {std::tuple{1, "100", "0", "TERMS"}, std::tuple{2, "200", "-1", "MEMBER"}}) {
        const std::string block = "CheckBox_" + std::to_string(n);
        controls += "\t<" + block + ">\r\n" + Tag("Name", "chk") + Tag("Appearance", "0") + Tag("Height", "40") +
                    Tag("Width", "40") + Tag("Left", left) + Tag("Top", "100") + Tag("TabIndex", std::to_string(n)) +
                    Tag("BackColor", "12910591") + Tag("Value", value) + Tag("IsMandatory", "0") +
                    Tag("FieldName", field) + Tag("OptionGroup", "") + Tag("Sec508Refs", "") +
                    Tag("IsRepeatingField", "0") + Tag("RowNumber", "0") + Tag("TableName", "Person") +
                    Tag("IsVisible", "True") + "\t</" + block + ">\r\n";
    }
    controls += "\t<GridBox_1>\r\n" + Tag("Left", "100") + Tag("Width", "200") + Tag("Top", "200") + Tag("Height", "60") +
                Tag("NumberOfColumns", "2") + Tag("NumberOfRows", "2") + Tag("TabIndex", "3") + Tag("IsVisible", "True") +
                Tag("Name", "grd") + Tag("GridName", "ITEMS") + Tag("CellTableNames", Cells("ITEMS")) +
                Tag("CellFieldNames", Cells("QTY", "PRICE", "QTY", "PRICE")) + Tag("CellHeights", Cells("465")) +
                Tag("CellWidths", Cells("1515")) + Tag("CellLefts", Cells("0", "1500", "0", "1500")) +
                Tag("CellTops", Cells("0", "0", "450", "450")) + Tag("CellValues", Cells("")) +
                Tag("ColCharWidth", Cells("5")) + Tag("CellDataType", Cells("L")) + Tag("CellAlignments", Cells("0")) +
                Tag("CellBackColors", Cells("16777215")) + Tag("GridFontSizes", Cells("8")) +
                Tag("GridFontNames", Cells("Arial")) + Tag("GridFontBolds", Cells("False")) +
                Tag("GridFontItalics", Cells("False")) + Tag("CellsAreMandatory", Cells("0")) +
                Tag("CellsAreLocked", Cells("0")) + Tag("CellsAreExcluded", Cells("0")) +
                Tag("CellRowNums", Cells("1", "1", "2", "2")) + Tag("CellColNums", Cells("1", "2", "1", "2")) +
                Tag("CellTip", Cells("Row1,Col1", "Row1,Col2", "Row2,Col1", "Row2,Col2")) +
                Tag("CellTag", Cells("1~1", "1~2", "2~1", "2~2")) + Tag("GridSec508Refs", "") + "\t</GridBox_1>\r\n";
    return LetterPage(controls);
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
    const std::string text = StoredPage(path);
    std::vector<QLineF> lines;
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

// Prints the shown page through File > Print and the print dialog, to the PDF file the dialog offers;
// the printed sheet as a picture at 96 dots an inch, or none.
QImage Printed(const XServer& x, const Window& main, Program& plotwright) {
    x.Key("alt+f p");
    std::optional<Window> dialog;
    if (!WaitUntil([&] {
            for (const Window& w : x.Windows())
                if (w.id != main.id && w.id == x.Focused())
                    dialog = w;
            return dialog.has_value();
        })) {
        ADD_FAILURE() << "no print dialog\n" << SaveShot(x);
        return {};
    }
    const QString pdf = plotwright.home() + "/print.pdf", png = plotwright.home() + "/print";
    QFile::remove(pdf);
    x.Key("Return");
    QImage printed;
    if (!WaitUntil([&] {
            if (!QFile::exists(pdf))
                return false;
            QProcess poppler;
            poppler.start(QStringLiteral("pdftoppm"), {"-r", "96", "-png", "-singlefile", pdf, png});
            return poppler.waitForFinished(30000) && poppler.exitCode() == 0 && printed.load(png + ".png");
        }))
        ADD_FAILURE() << "nothing printed\n" << SaveShot(x);
    return printed;
}

// The sides of `box` (page pixels) that are not drawn in `image`, where the page's top-left corner lies
// at `origin` and a page pixel is `scale` pixels wide: a side is drawn when nine in ten of its points
// are dark, or a pixel next to them across the side, within `slack`.
std::vector<std::string> UndrawnSides(const QImage& image, QPointF origin, QRectF box, double scale, int slack) {
    struct Side {
        const char* name;
        QPointF from, to;
        QPoint across;
    };
    const double right = box.right() - 1, bottom = box.bottom() - 1;
    const Side sides[] = {{"top", box.topLeft(), {right, box.top()}, {0, 1}},
                          {"bottom", {box.left(), bottom}, {right, bottom}, {0, 1}},
                          {"left", box.topLeft(), {box.left(), bottom}, {1, 0}},
                          {"right", {right, box.top()}, {right, bottom}, {1, 0}}};
    std::vector<std::string> undrawn;
    for (const Side& side : sides) {
        int points = 0, dark = 0;
        const QPointF step = (side.to - side.from) / std::max(1.0, QLineF(side.from, side.to).length());
        // The corners are left out: they belong to two sides.
        for (double t = 3; t <= QLineF(side.from, side.to).length() - 3; t += 1) {
            const QPoint p = (origin + (side.from + step * t) * scale).toPoint();
            bool seen = false;
            for (int d = -slack; d <= slack && !seen; ++d)
                seen = image.rect().contains(p + side.across * d) && Dark(image.pixelColor(p + side.across * d));
            ++points;
            dark += seen ? 1 : 0;
        }
        if (dark * 10 < points * 9)
            undrawn.push_back(std::string(side.name) + " (" + std::to_string(dark) + " of " + std::to_string(points) +
                              " points dark)");
    }
    return undrawn;
}

} // namespace

TEST(PlotwrightFacesOnScreen, CheckBoxesShowTheirBorderAndMarkAndGridsTheirOuterBorderOnThePageAndInPrint) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    const std::string design = WriteDesign(designs.path(), "Boxes", CheckBoxesAndGrid());
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main;
    const std::optional<QPoint> origin = ShownPage(x, main, "Boxes");
    ASSERT_TRUE(origin) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();

    const QRectF unticked(100, 100, 40, 39), ticked(200, 100, 40, 39), grid(100, 200, 200, 60);
    // A box's face is one pixel less high than the box; the ticked one's mark covers its inside.
    const auto faces = [&](const QImage& image, QPointF at, double scale, int slack) {
        EXPECT_EQ(UndrawnSides(image, at, unticked, scale, slack), std::vector<std::string>{}) << "the unticked box";
        EXPECT_EQ(UndrawnSides(image, at, ticked, scale, slack), std::vector<std::string>{}) << "the ticked box";
        const auto inside = [&](const QRectF& box) {
            return QRectF(at + (box.topLeft() + QPointF(8, 8)) * scale, QSizeF(24, 22) * scale).toRect();
        };
        EXPECT_EQ(DarkPixels(image, inside(unticked)), 0) << "the unticked box shows a mark";
        EXPECT_GT(DarkPixels(image, inside(ticked)), inside(ticked).width() * inside(ticked).height() / 6)
            << "the ticked box shows no mark";
        EXPECT_EQ(UndrawnSides(image, at, grid, scale, slack), std::vector<std::string>{}) << "the grid";
        // The border between the columns.
        EXPECT_EQ(UndrawnSides(image, at, QRectF(100, 200, 101, 60), scale, slack), std::vector<std::string>{})
            << "the grid's first column";
    };
    {
        SCOPED_TRACE("on the page");
        WaitUntil([&] { return UndrawnSides(x.Shot(), *origin, grid, 1, 1).empty(); }, 5000);
        faces(x.Shot(), *origin, 1, 1);
        if (::testing::Test::HasFailure())
            ADD_FAILURE() << SaveShot(x);
    }
    {
        SCOPED_TRACE("in print");
        const QImage printed = Printed(x, *main, plotwright);
        ASSERT_FALSE(printed.isNull());
        const QRect sheet = PageOnScreen(printed);
        ASSERT_GT(sheet.width(), 600);
        faces(printed, sheet.topLeft(), sheet.width() / 816.0, 2);
    }
    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

TEST(PlotwrightFacesOnScreen, SaveAndCompileKeepTheCaptionSayWhereTheFormWentAndExitAsksNothing) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    const std::string design = WriteDesign(designs.path(), "Saved", CheckBoxesAndGrid());
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main;
    const std::optional<QPoint> origin = ShownPage(x, main, "Saved.dsgn -- Page 1");
    ASSERT_TRUE(origin) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();

    // Saved in place, onto the file it was opened from, without a question: the caption still names the
    // page shown.
    const QDateTime written = QFileInfo(QString::fromStdString(design)).lastModified();
    x.Key("alt+f s");
    const auto asked = WaitForBoxOver(x, *main, 3000);
    EXPECT_FALSE(asked) << "asked \"" << (asked ? asked->title.toStdString() : "") << "\"\n" << SaveShot(x);
    if (asked)
        x.Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(QString::fromStdString(design)).lastModified() != written; }))
        << "not saved\n" << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Find("Saved.dsgn -- Page 1").has_value(); }, 5000))
        << x.Tree().toStdString() << SaveShot(x);

    // The status strip along the bottom of the window, where the compile says what it wrote: its letters
    // are light on the strip's grey.
    const auto strip = [&] {
        const QImage shot = x.Shot();
        int light = 0;
        for (int y = main->rect.bottom() - 30; y <= main->rect.bottom(); ++y)
            for (int at = main->rect.left(); at < main->rect.left() + 700; ++at)
                light += shot.pixelColor(at, y).lightness() > 200 ? 1 : 0;
        return light;
    };
    const int before = strip();
    // Compiled into the folder the Save As dialog proposes, the design's own.
    const QString form = designs.path() + "/Saved.kwf";
    x.Key("alt+f c c Return");
    const auto saveAs = WaitForBoxOver(x, *main, 15000);
    ASSERT_TRUE(saveAs) << "no Save As dialog\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    x.Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(form); })) << "no form\n" << SaveShot(x) << "\n"
                                                                 << x.Tree().toStdString();
    // A line of text appears there once the full progress strip has gone again.
    int after = 0;
    EXPECT_TRUE(WaitUntil([&] { return (after = strip()) > before + 150; }, 5000))
        << "nothing in the status strip: " << before << " dark pixels before, " << after << " after\n" << SaveShot(x);
    EXPECT_TRUE(x.Find("Saved.dsgn -- Page 1").has_value()) << x.Tree().toStdString();

    // Compiled onto that form document again, the one question is whether to write over it: its Yes
    // writes the form, and nothing more is asked.
    const QDateTime compiled = QFileInfo(form).lastModified();
    x.Key("alt+f c c Return");
    const auto again = WaitForBoxOver(x, *main, 15000);
    ASSERT_TRUE(again) << "no Save As dialog\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    x.Key("Return");
    const auto overwrite = WaitForNextBoxOver(x, *main, *again, 10000);
    ASSERT_TRUE(overwrite) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(overwrite->title.toStdString(), "Potential Conflict") << SaveShot(x) << "\n" << x.Tree().toStdString();
    Answer(x, overwrite->title, "Return");
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(form).lastModified() != compiled; }, 10000))
        << "not written over\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    const auto more = WaitForBoxOver(x, *main, 3000);
    EXPECT_FALSE(more) << "asked \"" << (more ? more->title.toStdString() : "") << "\"\n" << SaveShot(x);
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000))
        << "the designer did not get the focus back: " << x.Focused() << "\n" << SaveShot(x) << "\n" << x.Tree().toStdString();

    // Saved and compiled, nothing is left to save: File > Exit ends the designer without a question.
    x.Key("alt+f x");
    std::optional<Window> question;
    WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.id != main->id && w.id == x.Focused())
                question = w;
        return !plotwright.running() || question.has_value();
    }, 20000);
    EXPECT_FALSE(question) << "asked \"" << (question ? question->title.toStdString() : "") << "\"\n" << SaveShot(x);
    if (question)
        x.Key("alt+n");
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// The stored value of `tag` in the element `block` of the design file's first page.
std::string StoredValue(const std::string& path, const std::string& block, const std::string& tag) {
    return common::GetValue(tag, common::GetValue(block, StoredPage(path)));
}

TEST(PlotwrightFacesOnScreen, AWizardOpensWhereItStoodKeepsTheNameTypedAndTakesTheKeysToTheMissingField) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    const std::string design = WriteDesign(designs.path(), "Wizards", CheckBoxesAndGrid());
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main;
    const std::optional<QPoint> origin = ShownPage(x, main, "Wizards");
    ASSERT_TRUE(origin) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    const QString checkWizard = QStringLiteral("The Most Important Check Box Options");
    // A check box drawn with the first entry of Insert Data Controls opens its wizard.
    const auto drawCheckBox = [&](int left) {
        PickFromMenu(x, "alt+d", "Return");
        Drag(x, *origin + QPoint(left, 100), *origin + QPoint(left + 40, 140));
        return WaitForWindow(x, checkWizard);
    };

    // The first time it opens over the designer; moved aside by the person, it opens there next time.
    std::optional<Window> wizard = drawCheckBox(400);
    ASSERT_TRUE(wizard) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(main->rect.contains(wizard->rect.center())) << SaveShot(x);
    const QPoint moved = wizard->rect.topLeft() + QPoint(60, 40);
    x.Xdo({"windowmove", QString::number(wizard->id), QString::number(moved.x()), QString::number(moved.y())});
    ASSERT_TRUE(WaitUntil([&] { return (wizard = x.Find(checkWizard)) && wizard->rect.topLeft() == moved; }, 5000))
        << SaveShot(x);
    // The field name typed is the one kept, though the list offers a longer one that begins with it.
    x.Click(wizard->rect.topLeft() + QPoint(100, 219));
    x.Type("AGREE");
    x.Click(wizard->rect.topLeft() + QPoint(475, 277)); // Finish
    ASSERT_TRUE(WaitForNoWindow(x, checkWizard, 10000)) << SaveShot(x);
    const auto again = drawCheckBox(500);
    ASSERT_TRUE(again) << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(again->rect, wizard->rect) << SaveShot(x);
    x.Click(again->rect.topLeft() + QPoint(317, 277)); // Cancel
    ASSERT_TRUE(WaitForNoWindow(x, checkWizard, 10000)) << SaveShot(x);

    const QDateTime written = QFileInfo(QString::fromStdString(design)).lastModified();
    x.Key("alt+f s");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(QString::fromStdString(design)).lastModified() != written; }))
        << "not saved\n" << SaveShot(x);
    EXPECT_EQ(StoredValue(design, "CheckBox_3", "FieldName"), "AGREE");

    // A column saved with its fields empty is refused; the keys typed then go to the first empty field.
    const QString gridWizard = QStringLiteral("The Most Important Grid Options");
    PickFromMenu(x, "alt+d", "Down Down Return");
    Drag(x, *origin + QPoint(400, 300), *origin + QPoint(600, 360));
    const auto grid = WaitForWindow(x, gridWizard);
    ASSERT_TRUE(grid) << SaveShot(x) << "\n" << x.Tree().toStdString();
    const QPoint at = grid->rect.topLeft();
    x.Click(at + QPoint(192, 21));
    x.Type("LINES");
    x.Click(at + QPoint(487, 21));
    x.Type("2");
    x.Click(at + QPoint(92, 362)); // Add New Column
    x.Click(at + QPoint(376, 362)); // Save
    Answer(x, QStringLiteral("Not so fast. . ."), QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == grid->id; }, 5000)) << SaveShot(x);
    const QRect fieldName(at + QPoint(27, 106), QSize(108, 15));
    const int empty = DarkPixels(x.Shot(), fieldName);
    x.Type("QTY");
    EXPECT_TRUE(WaitUntil([&] { return DarkPixels(x.Shot(), fieldName) > empty + 20; }, 5000))
        << "the letters typed are not in the field's box\n" << SaveShot(x);
    // The list of a picking box, opened by a click or by the keys: one window more on the screen.
    const auto listOpens = [&](const std::function<void()>& open) {
        const std::size_t before = x.Windows().size();
        open();
        return WaitUntil([&] { return x.Windows().size() > before; }, 5000);
    };
    ASSERT_TRUE(listOpens([&] { x.Click(at + QPoint(197, 112)); })) << "no Data Type list\n" << SaveShot(x);
    x.Key("End Return"); // Limited Text, the last entry
    // The alignment is the field left empty now: once the refusal that names it has gone, its box shows
    // the focus and the keys open its list and pick from it.
    const QRect alignment(at + QPoint(377, 103), QSize(88, 20));
    const QImage unfocused = x.Shot(alignment);
    x.Click(at + QPoint(376, 362)); // Save
    Answer(x, QStringLiteral("Not so fast. . ."), QStringLiteral("Return"));
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == grid->id && x.Shot(alignment) != unfocused; }, 5000))
        << "no focus shows on the Alignment box\n" << SaveShot(x);
    ASSERT_TRUE(listOpens([&] { x.Key("alt+Down"); })) << "the keys open no Alignment list\n" << SaveShot(x);
    x.Key("End Return"); // 2) Center
    const QRect firstColumn(at + QPoint(27, 135), QSize(100, 20));
    const int noColumn = DarkPixels(x.Shot(), firstColumn);
    x.Click(at + QPoint(376, 362)); // Save, taken now
    EXPECT_TRUE(WaitUntil([&] { return DarkPixels(x.Shot(), firstColumn) > noColumn + 20; }, 5000))
        << "the column is not listed\n" << SaveShot(x);
    EXPECT_EQ(x.Focused(), grid->id) << "a refusal\n" << SaveShot(x);
    x.Click(at + QPoint(386, 464)); // Cancel
    EXPECT_TRUE(WaitForNoWindow(x, gridWizard, 10000)) << SaveShot(x);

    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

TEST(PlotwrightFacesOnScreen, TheWholePageShowsItsRichTextDrawnLinesKeepTheirLengthAndPrintsItsFaces) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    const std::string design = WriteDesign(
        designs.path(), "Faces",
        PageWithRichText("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}{\\b Order form} \\cf1 please fill "
                         "in\\cf0\\par Second line {\\i italic}.}"));
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main;
    const std::optional<QPoint> shown = ShownPage(x, main, "Faces");
    ASSERT_TRUE(shown) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    const QPoint origin = *shown;
    const QPoint bare = origin + QPoint(760, 700); // where ShownPage clicked: the keys go to the designer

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
        // The art menu: Bitmap Image, Label, Line (Free Hand), Line (Straight).
        PickFromMenu(x, "alt+a", "Down Down Down Return");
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
    WaitUntil([&] { return QFileInfo(QString::fromStdString(design)).lastModified() != written; });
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
    const QImage printed = Printed(x, *main, plotwright);
    ASSERT_FALSE(printed.isNull());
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
    QRect readerPage, before;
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

// Two designers of one person, each with a design of its own: a File > Open of the other's design offers
// that window (Escape opens nothing, Return switches to it), a Save As onto it asks in a box that takes
// the keys and whose Return writes nothing, and a Save onto a design changed on disk since it was read
// asks first.
TEST(PlotwrightFacesOnScreen, TwoWindowsWriteOverNoDesignWithoutAQuestion) {
    XServer x;
    SCREEN_OR_SKIP(x);
    WindowManager wm(x);
    WINDOW_MANAGER_OR_SKIP(wm);
    testsupport::TempFolder home, designs;
    const std::string first = WriteDesign(designs.path(), "First", CheckBoxesAndGrid());
    const std::string second = WriteDesign(designs.path(), "Second", PageWithRichText("{\\rtf1 Second}"));
    const auto bytes = [](const std::string& path) {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    Program one(x, PLOTWRIGHT_PATH, {QString::fromStdString(first)}, home.path());
    const auto mainOne = WaitForWindow(x, "First.dsgn -- Page 1");
    ASSERT_TRUE(mainOne) << SaveShot(x) << "\n" << x.Tree().toStdString() << one.output().toStdString();
    Program two(x, PLOTWRIGHT_PATH, {QString::fromStdString(second)}, home.path());
    const auto mainTwo = WaitForWindow(x, "Second.dsgn -- Page 1");
    ASSERT_TRUE(mainTwo) << SaveShot(x) << "\n" << x.Tree().toStdString() << two.output().toStdString();
    const auto activate = [&](const Window& w) {
        x.Xdo({"windowactivate", "--sync", QString::number(w.id)});
        return WaitUntil([&] { return x.Focused() == w.id; }, 10000);
    };
    const QByteArray secondAsWritten = bytes(second);

    // File > Open of the design the other window holds.
    const auto openSecond = [&] {
        x.Key("alt+f o");
        const auto dialog = WaitForBoxOver(x, *mainOne, 15000);
        EXPECT_TRUE(dialog) << "no Open dialog\n" << SaveShot(x);
        x.Type(QString::fromStdString(second));
        x.Key("Return");
        return WaitForWindow(x, "Design Already Open", 15000);
    };
    ASSERT_TRUE(activate(*mainOne)) << SaveShot(x);
    auto asked = openSecond();
    ASSERT_TRUE(asked) << "nothing said the design is open\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    Answer(x, "Design Already Open", "Escape");
    EXPECT_FALSE(WaitForWindow(x, "Second.dsgn (", 3000)) << "a second window of the design\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == mainOne->id; }, 10000)) << SaveShot(x);
    ASSERT_TRUE(openSecond()) << SaveShot(x) << "\n" << x.Tree().toStdString();
    Answer(x, "Design Already Open", "Return");
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == mainTwo->id; }, 10000))
        << "not switched to the window that has it\n" << SaveShot(x) << "\n" << x.Tree().toStdString();

    // Save As from the first window onto it: the question says so, and its Return keeps the file.
    ASSERT_TRUE(activate(*mainOne)) << SaveShot(x);
    x.Key("alt+f a");
    const auto saveAs = WaitForBoxOver(x, *mainOne, 15000);
    ASSERT_TRUE(saveAs) << "no Save As dialog\n" << SaveShot(x);
    x.Key("ctrl+a");
    x.Type(QString::fromStdString(second));
    x.Key("Return");
    const auto conflict = WaitForNextBoxOver(x, *mainOne, *saveAs, 15000);
    ASSERT_TRUE(conflict) << "nothing asked\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_EQ(conflict->title.toStdString(), "Potential Conflict");
    Answer(x, conflict->title, "Return");
    EXPECT_FALSE(WaitUntil([&] { return bytes(second) != secondAsWritten; }, 3000)) << "written over";
    EXPECT_TRUE(x.Find("First.dsgn -- Page 1").has_value()) << "the first window took the other's name\n"
                                                            << x.Tree().toStdString();

    // The design changed on disk (another copy written there): the second window's Save asks, Escape keeps it.
    testsupport::TempFolder elsewhere;
    const std::string copy = WriteDesign(elsewhere.path(), "Second", CheckBoxesAndGrid());
    ASSERT_TRUE(QFile::remove(QString::fromStdString(second)));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(copy), QString::fromStdString(second)));
    const QByteArray changed = bytes(second);
    ASSERT_TRUE(activate(*mainTwo)) << SaveShot(x);
    x.Key("alt+f s");
    const auto question = WaitForBoxOver(x, *mainTwo, 15000);
    ASSERT_TRUE(question) << "saved without a word\n" << SaveShot(x);
    EXPECT_EQ(question->title.toStdString(), "Potential Conflict");
    Answer(x, question->title, "Escape");
    EXPECT_FALSE(WaitUntil([&] { return bytes(second) != changed; }, 3000)) << "written over";

    for (const auto& [main, program] : {std::pair<const Window*, Program*>{&*mainOne, &one}, {&*mainTwo, &two}}) {
        CloseWithoutSaving(x, *main, *program);
        EXPECT_TRUE(program->WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
    }
}

// Page > Delete This Page on a page with fields asks first, in a box whose Return keeps the page; Yes
// deletes it, and Edit > Undo brings it back.
TEST(PlotwrightFacesOnScreen, DeletingAPageWithFieldsAsksAndIsUndone) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    // Page 1 in the page colour with its boxes, page 2 white and empty.
    const std::string design = [&] {
        designer::NullDocumentWindow window;
        const std::unique_ptr<designer::ActiveDocument> doc = DesignDocument(window);
        std::string white = LetterPage("");
        white.replace(white.find(kPageColour), std::string(kPageColour).size(), "16777215");
        for (const std::string& text : {CheckBoxesAndGrid(), white})
            doc->Pages().Add(doc->Pages().Count() + 1, static_cast<long>(text.size()), common::CompressPage(text));
        doc->SetNameOfDocument("Pages");
        doc->SetPathOfDocument(designs.str() + "/");
        doc->SetProtectionLevel(1);
        doc->SetDefaultPageWidth(816);
        doc->SetDefaultPageHeight(1056);
        EXPECT_TRUE(doc->DocumentSave(2));
        return designs.str() + "/Pages.dsgn";
    }();
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    const auto main = WaitForWindow(x, "Pages.dsgn -- Page 1");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    const auto firstShown = [&] { return !PageOnScreen(x.Shot()).isEmpty(); };
    ASSERT_TRUE(WaitUntil(firstShown, 15000)) << "the first page is not shown\n" << SaveShot(x);
    // A click on the page, away from its boxes, gives the window the keys.
    x.Click(main->rect.topLeft() + QPoint(500, 400));
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == main->id; }, 10000)) << SaveShot(x);

    PickFromMenu(x, "alt+p", "Up Return");
    Answer(x, "Delete This Page", "Return");
    EXPECT_FALSE(WaitUntil([&] { return !firstShown(); }, 3000)) << "deleted on Return\n" << SaveShot(x);
    PickFromMenu(x, "alt+p", "Up Return");
    Answer(x, "Delete This Page", "alt+y");
    EXPECT_TRUE(WaitUntil([&] { return !firstShown(); }, 10000)) << "not deleted\n" << SaveShot(x);
    x.Key("ctrl+z");
    EXPECT_TRUE(WaitUntil(firstShown, 10000)) << "not brought back\n" << SaveShot(x);
    EXPECT_FALSE(x.Find("Undo Not Available")) << x.Tree().toStdString();
    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// A click on the page with the text box's and the check box's entries of Insert Data Controls, not a drag,
// places boxes of their usual size at the point clicked.
TEST(PlotwrightFacesOnScreen, AClickPlacesABoxOfItsUsualSize) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    // Settings that ask no wizard of these two kinds.
    const QString working = home.path() + "/Documents/VelmoraVeruz/Designer/";
    ASSERT_TRUE(QDir().mkpath(working));
    ASSERT_TRUE(QFile::copy(QFileInfo(PLOTWRIGHT_PATH).absolutePath() + "/data/config.ini", working + "config.ini"));
    for (const char* key : {"ForTextBox", "ForCheckBox"})
        ASSERT_TRUE(common::WriteProfileString((working + "config.ini").toStdString(), "Wizards", key, "1"));
    const std::string design = WriteDesign(designs.path(), "Clicks", LetterPage(""));
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main;
    const std::optional<QPoint> origin = ShownPage(x, main, "Clicks.dsgn -- Page 1");
    ASSERT_TRUE(origin) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    // The text box is the last entry of the menu, the check box the first.
    PickFromMenu(x, "alt+d", "Up Return");
    x.Click(*origin + QPoint(300, 300));
    PickFromMenu(x, "alt+d", "Return");
    x.Click(*origin + QPoint(300, 400));
    const QDateTime written = QFileInfo(QString::fromStdString(design)).lastModified();
    x.Key("alt+f s");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(QString::fromStdString(design)).lastModified() != written; }))
        << "not saved\n" << SaveShot(x);
    for (const auto& [block, width, height] : {std::tuple{"TextBox_1", "121", "21"}, {"CheckBox_1", "17", "17"}}) {
        EXPECT_EQ(StoredValue(design, block, "Width"), width) << block;
        EXPECT_EQ(StoredValue(design, block, "Height"), height) << block;
        EXPECT_NEAR(common::Val(StoredValue(design, block, "Left")), 300, 2) << "not at the point clicked: " << block;
    }
    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// A label placed with the art menu's Label entry takes the keys typed right after it as its caption.
TEST(PlotwrightFacesOnScreen, TypingRightAfterPlacingALabelGoesIntoIt) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    const std::string design = WriteDesign(designs.path(), "Labels", LetterPage(""));
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main;
    const std::optional<QPoint> origin = ShownPage(x, main, "Labels.dsgn -- Page 1");
    ASSERT_TRUE(origin) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    // The art menu: Bitmap Image, Label, Line (Free Hand), Line (Straight).
    PickFromMenu(x, "alt+a", "Down Return");
    Drag(x, *origin + QPoint(100, 200), *origin + QPoint(300, 225));
    x.Type("Total due");
    const QDateTime written = QFileInfo(QString::fromStdString(design)).lastModified();
    x.Key("alt+f s");
    ASSERT_TRUE(WaitUntil([&] { return QFileInfo(QString::fromStdString(design)).lastModified() != written; }))
        << "not saved\n" << SaveShot(x);
    EXPECT_EQ(StoredValue(design, "LabelBox_1", "Text"), "Total due") << SaveShot(x);
    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// The Properties window opened on a text box keeps its width and its place when it shows a push button
// whose formula is long: the formula scrolls in its cell.
TEST(PlotwrightFacesOnScreen, PropertiesKeepsItsWidthAndPlaceForALongValue) {
    XServer x;
    SCREEN_OR_SKIP(x);
    testsupport::TempFolder home, designs;
    const std::string button =
        "\t<PushButton_1>\r\n" + Tag("Name", "cmd") + Tag("Left", "300") + Tag("Top", "300") + Tag("Width", "100") +
        Tag("Height", "30") + Tag("TabIndex", "2") + Tag("IsVisible", "True") + Tag("Purpose", "Other") +
        Tag("BackColor", "12632256") + Tag("Appearance", "1") + Font() + Tag("Text", "Send") +
        Tag("Formula", "SHOWPAGE|3|SETFIELD|CUSTOMER_ADDRESS_LINE|SUM(PRICE_1,PRICE_2,PRICE_3)|PRINTFORM|1") +
        Tag("FixedPosition", "0") + Tag("ShouldHide", "0") + "\t</PushButton_1>\r\n";
    const std::string design = WriteDesign(designs.path(), "Formula", LetterPage(TextBoxAndLabel() + button));
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    std::optional<Window> main;
    const std::optional<QPoint> origin = ShownPage(x, main, "Formula.dsgn -- Page 1");
    ASSERT_TRUE(origin) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    const auto twoClicks = [&](QPoint at) {
        x.Xdo({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "--repeat", "2",
               "--delay", "120", "1"});
    };
    twoClicks(*origin + QPoint(140, 152)); // the text box
    const std::optional<Window> opened = WaitForSettled(x, "Properties");
    ASSERT_TRUE(opened) << SaveShot(x) << "\n" << x.Tree().toStdString();
    twoClicks(*origin + QPoint(350, 315)); // the button
    // Once it shows the button's rows, the window stands where and as wide as it stood.
    QTest::qWait(1500);
    const std::optional<Window> shown = WaitForSettled(x, "Properties");
    ASSERT_TRUE(shown) << SaveShot(x) << "\n" << x.Tree().toStdString();
    const auto where = [](const QRect& r) {
        return QStringLiteral("%1 wide at (%2, %3)").arg(r.width()).arg(r.x()).arg(r.y()).toStdString();
    };
    EXPECT_EQ(where(shown->rect), where(opened->rect)) << SaveShot(x);
    CloseWithoutSaving(x, *main, plotwright);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}

// Closing a changed design asks whether to save it, in a box in front that has the keys: its Return
// saves, as its default button says.
TEST(PlotwrightFacesOnScreen, TheSaveQuestionTakesReturn) {
    XServer x;
    SCREEN_OR_SKIP(x);
    WindowManager wm(x);
    WINDOW_MANAGER_OR_SKIP(wm);
    testsupport::TempFolder home, designs;
    const std::string design = WriteDesign(designs.path(), "Closing", CheckBoxesAndGrid());
    Program plotwright(x, PLOTWRIGHT_PATH, {QString::fromStdString(design)}, home.path());
    const auto main = WaitForWindow(x, "Closing.dsgn -- Page 1");
    ASSERT_TRUE(main) << SaveShot(x) << "\n" << x.Tree().toStdString() << plotwright.output().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return !PageOnScreen(x.Shot()).isEmpty(); }, 15000)) << SaveShot(x);
    // A change: Page > Insert Blank Page, the menu's first entry.
    x.Xdo({"windowactivate", "--sync", QString::number(main->id)});
    PickFromMenu(x, "alt+p", "Return");
    ASSERT_TRUE(WaitUntil([&] { return x.Find("Closing.dsgn -- Page 2").has_value(); }, 10000))
        << SaveShot(x) << "\n" << x.Tree().toStdString();
    const QDateTime written = QFileInfo(QString::fromStdString(design)).lastModified();
    x.Close(main->id);
    Answer(x, "Document Created or Modified", "Return");
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(QString::fromStdString(design)).lastModified() != written; }, 10000))
        << "not saved\n" << SaveShot(x);
    EXPECT_TRUE(plotwright.WaitForEnd(20000)) << SaveShot(x) << "\n" << x.Tree().toStdString();
}
