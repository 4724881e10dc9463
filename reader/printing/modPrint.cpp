/*
 * Turns the controls of a page into drawing calls on a PrintTarget, converting their pixel
 * geometry to twips. PrintPages walks a range of pages, puts each into print mode and hands it to
 * RenderPage, which draws the background and then one kind of control after another. With its
 * printer flag off, RenderPage clears the target and draws a single page without any paper or
 * document handling. The target carries state between calls: CurrentX, CurrentY and the last font
 * decide where and how Print writes, so they are set before each text.
 */
#include "reader/printing/modPrint.h"

#include "common/dialogs/Dialogs.h"
#include "common/richtext/Metafile.h"
#include "common/text/WorkingFolder.h"
#include "reader/elements/frmDesign.h"
#include "reader/grid/AXGridBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTextLayout>
#include <cmath>
#include <exception>

namespace reader::printing::modPrint {

namespace {

// The print dialog writes 0 to both when it is cancelled or closed, or when a page number cannot
// be read.
short startPage = 0, endPage = 0;
QString printerName;

constexpr long long kBlack = 0, kWhite = 0xFFFFFF;
const char* const kPrinterError = "Printer error";

// 2.5 becomes 2 and 3.5 becomes 4.
double Nearest(double v) { return std::nearbyint(v); } // the default rounding sends halves to even

double X(double v) { return PixelsToTwipsX(v); }
double Y(double v) { return PixelsToTwipsY(v); }

struct Geometry {
    double L, T, W, H;
};
// Position is relative to the widget's parent, in pixels.
Geometry Of(const QWidget& w) { return {double(w.x()), double(w.y()), double(w.width()), double(w.height())}; }

// The right and bottom edges are rounded as sums, not as rounded sizes, so boxes that touch share
// an edge. At 15 twips a pixel, left 10.4 and width 5.4 give edges 150 and 240, where adding the
// rounded width would give 225.
QRectF BoxOf(const Geometry& g) { return QRectF(QPointF(X(g.L), Y(g.T)), QPointF(X(g.L + g.W), Y(g.T + g.H))); }

void Frame(const Geometry& g, PrintTarget& target) {
    target.Line({X(g.L), Y(g.T)}, {X(g.L + g.W), Y(g.T)}, kBlack);
    target.Line({X(g.L), Y(g.T)}, {X(g.L), Y(g.T + g.H)}, kBlack);
    target.Line({X(g.L), Y(g.T + g.H)}, {X(g.L + g.W), Y(g.T + g.H)}, kBlack);
    target.Line({X(g.L + g.W), Y(g.T)}, {X(g.L + g.W), Y(g.T + g.H)}, kBlack);
}

// The default colour is left undrawn, so whatever was drawn there earlier shows through.
void Background(const Geometry& g, long long backColor, PrintTarget& target) {
    if (backColor != DefaultFieldBackColor)
        target.FilledBox(BoxOf(g), backColor);
}

// Every attribute of the font is set, so nothing an earlier element printed with carries over.
QFont FontOf(const QString& name, double points, bool bold, bool italic, bool underline, bool strike) {
    QFont f(name);
    // A QFont sized in pixels reports -1 points, and setPointSizeF accepts only sizes above zero,
    // hence the fallback.
    f.setPointSizeF(points > 0 ? points : 8.25);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    return f;
}

// Sets CurrentX for one line: 0 left, 1 right, 2 centred, by the line's width in the target's font.
void AlignLine(const Geometry& g, int alignment, const QString& line, PrintTarget& target) {
    double left = X(g.L), right = X(g.L + g.W);
    double width = alignment == 1 || alignment == 2 ? target.TextWidth(line) : 0;
    target.CurrentX = alignment == 1 ? right - width : alignment == 2 ? left + (right - left) / 2 - width / 2 : left;
}

// Prints the text line by line from the top left of g. CurrentY is set once and the loop adds only
// 1 twip per line, so the step down to the next line has to come from Print itself.
void PrintWrapped(const Geometry& g, int alignment, const QFont& font, long long color, const QString& text,
                  double engineWidth, PrintTarget& target) {
    target.CurrentX = X(g.L);
    target.CurrentY = Y(g.T);
    target.SetFont(font, color);
    // Line breaks are worked out in pixels with a plain variant of the font, while the lines are
    // aligned and printed with the full one. Bold stays, so it still counts towards the width.
    QFont engineFont = font;
    engineFont.setUnderline(false);
    engineFont.setStrikeOut(false);
    engineFont.setItalic(false);
    for (const QString& line : WrapLines(text, engineFont, engineWidth)) {
        AlignLine(g, alignment, line, target);
        target.CurrentY += 1;
        target.Print(line);
    }
}

void MissingBackground(const std::exception& e) { common::MsgBox(QString::fromUtf8(e.what())); }

// Each background overwrites the one before it under the same name. A file that cannot be opened
// throws, which DrawBackground turns into a message.
QString WriteBackground(const std::string& text, const char* name) {
    QString path = QString::fromStdString(common::WorkingFolder()) + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("Unable to write " + path.toStdString());
    file.write(text.data(), qint64(text.size()));
    file.write("\r\n");
    return path;
}

void DrawBackground(PrintHost& host, PrintTarget& target) {
    std::string back = host.BackImage();
    if (back.empty())
        return;
    // The kind is told from the first bytes: an EMF header has its signature at byte 40, within
    // these 50, and a BMP starts with BM. Data of another kind draws nothing and gives no message.
    // A failure is reported, and the rest of the page still prints.
    std::string head = back.substr(0, 50);
    try {
        if (head.find("EMF") != std::string::npos) {
            WriteBackground(back, "PageBackImage.emf");
            QByteArray svg = common::ConvertMetafile(back);
            if (svg.isEmpty())
                throw std::runtime_error("The page's background picture cannot be read");
            target.Svg(svg, {0, 0});
        } else if (head.rfind("BM", 0) == 0) {
            QImage image(WriteBackground(back, "PageBackImage.bmp"), "BMP");
            if (image.isNull())
                throw std::runtime_error("The page's background picture cannot be read");
            // The bitmap also goes to member 0, which EachShown never visits, so the picture pass
            // does not draw it a second time.
            host.Surface().pic(0).setPixmap(QPixmap::fromImage(image));
            target.Picture(image, QRectF(1, 1, image.width() * TwipsPerPixel, image.height() * TwipsPerPixel));
        }
    } catch (const std::exception& e) {
        MissingBackground(e);
    }
}

// Visits the visible, loaded members 1.. of an array; indices that removals left empty are skipped.
// A member that cannot be drawn is reported once and the next one follows.
template <class Array, class Draw> void EachShown(const Array& array, Draw draw) {
    int upper = array.UBound();
    for (int i = 1; i <= upper; ++i) {
        auto* member = array.Find(i);
        if (!member)
            continue;
        try {
            draw(*member, i);
        } catch (const std::exception& e) {
            common::MsgBox(QString::fromUtf8(e.what()));
        }
    }
}

// Tests the control's own hidden flag. isVisible() would also be false for a control whose parent
// or window is hidden.
template <class W> bool Shown(const W& w) { return !w.isHidden(); }

void DrawShape(const ShapeControl& shape, PrintTarget& target) {
    const auto& s = shape.Values();
    Geometry g{s.Left, s.Top, s.Width, s.Height};
    switch (s.Shape) {
    // A rectangle at most 3 pixels thick prints as one black line, whatever its fill: 200 by 2
    // gives a line along the top, 2 by 200 one down the left side. Other sizes are filled without
    // an outline, and in the default colour they print nothing.
    case 0:
    case 1:
        if (g.H <= 3 && g.W >= 3)
            target.Line({X(g.L), Y(g.T)}, {X(g.L + g.W), Y(g.T)}, kBlack);
        else if (g.H >= 3 && g.W <= 3)
            target.Line({X(g.L), Y(g.T)}, {X(g.L), Y(g.T + g.H)}, kBlack);
        else if (s.FillColor != DefaultFieldBackColor)
            target.FilledBox(BoxOf(g), s.FillColor);
        break;
    case 2:
        target.Ellipse({X(g.L + g.W / 2), Y(g.T + g.H / 2)}, X(g.W / 2), Y(g.H / 2), s.FillColor);
        break;
    case 3:
        // Both radii come from half the height, so a box of 100 by 40 holds a circle of radius 20
        // pixels at its middle.
        target.Ellipse({X(g.L + g.W / 2), Y(g.T + g.H / 2)}, Y(g.H / 2), Y(g.H / 2), s.FillColor);
        break;
    default:
        break;
    }
}

// Does the whole clean-up as well as the test, so a caller that gets true only has to return.
// Without the printer flag it is false whatever the target says.
bool PrinterFailed(PrintHost& host, PrintTarget& target, bool printer) {
    if (!printer || !target.Failed())
        return false;
    common::MsgBox(kPrinterError);
    target.KillDoc();
    RestoreUI(host);
    return true;
}

} // namespace

short StartPage() { return startPage; }
void SetStartPage(short page) { startPage = page; }
short EndPage() { return endPage; }
void SetEndPage(short page) { endPage = page; }
QString PrinterName() { return printerName; }
void SetPrinterName(const QString& name) { printerName = name; }
QString PdfFileEntry() { return "PDF file"; }

// Rounding comes before scaling, so every result is a whole number of pixels: at 15 twips each,
// 10.5 gives 150 and 11.5 gives 180.
double PixelsToTwipsX(double pixels) { return Nearest(pixels) * TwipsPerPixel; }
double PixelsToTwipsY(double pixels) { return Nearest(pixels) * TwipsPerPixel; }

const QStringList& DisabledCommands() {
    static const QStringList names{"bttnGetForm", "cmdWB_Home",      "mnuFile",      "pctTools",
                                   "mnuEdit",     "mnuFileClose",    "mnuFileSave",  "mnuFileSaveAs",
                                   "mnuFileProperties", "mnuView",   "mnuFilePrint", "mnuFilePrintPreview",
                                   "mnuFilePrinterSetup", "mnuFileSend", "pctPager", "mnuOptions"};
    return names;
}

namespace {
// The two strips are hidden, every other command disabled.
void SetCommands(PrintHost& host, bool on) {
    QWidget* window = host.MainWindow();
    if (!window)
        return;
    for (const QString& name : DisabledCommands()) {
        bool strip = name == "pctTools" || name == "pctPager";
        // The entries are Qt object names, searched through the whole window. One name may match
        // several objects, widgets or actions, and a name that matches none is passed over.
        for (QObject* o : window->findChildren<QObject*>(name)) {
            if (auto* w = qobject_cast<QWidget*>(o))
                strip ? w->setVisible(on) : w->setEnabled(on);
            else if (auto* a = qobject_cast<QAction*>(o))
                strip ? a->setVisible(on) : a->setEnabled(on);
        }
    }
}
} // namespace

// The commands go off for the preview too, so each call must be followed by RestoreUI; RenderPage
// sees to that on success and PrinterFailed on failure.
void PreparePrinter(PrintHost& host, PrintTarget& target, bool printer) {
    SetCommands(host, false);
    if (!printer)
        return;
    // Surface sizes in pixels with the paper and orientation they ask for. Only an exact match
    // counts: 1024 by 768 asks for paper 1 in orientation 2, and a size not listed makes no call
    // here.
    static const struct {
        int w, h, paper, orientation;
    } table[] = {{768, 1024, 1, 1}, {768, 1303, 5, 1}, {1024, 768, 1, 2}, {1303, 768, 5, 2}, {800, 600, 1, 2}};
    QWidget& surface = host.Surface();
    for (const auto& row : table)
        if (surface.width() == row.w && surface.height() == row.h)
            target.SetPaper(row.paper, row.orientation);
}

// No earlier state is remembered: all listed commands are enabled and both strips shown before
// EnableDocumentTools runs.
void RestoreUI(PrintHost& host) {
    SetCommands(host, true);
    host.EnableDocumentTools(true);
}

// Gives an empty string when the text is merely the tip, so an unfilled field prints nothing. With
// the tip "Name", " Name " gives an empty string and " Ann " gives "Ann". With a blank tip the
// text comes back untouched, blanks included.
QString StripTipText(const QString& text, const QString& tipText) {
    if (tipText.trimmed().isEmpty())
        return text;
    QString trimmed = text;
    auto blank = [](QChar c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; };
    while (!trimmed.isEmpty() && blank(trimmed.front()))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && blank(trimmed.back()))
        trimmed.chop(1);
    return trimmed == tipText.trimmed() ? QString() : trimmed;
}

QStringList WrapLines(const QString& text, const QFont& font, double widthPixels) {
    QStringList lines;
    QString normalized = text;
    // The pair must go first, or each CR LF would turn into two line breaks.
    normalized.replace("\r\n", "\n").replace('\r', '\n');
    for (const QString& paragraph : normalized.split('\n')) {
        // Empty paragraphs are kept as empty lines, so blank lines in the text still take up
        // space. An empty text therefore gives one empty line, not none.
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        // A word wider than the line is broken inside instead of running past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // setLineWidth decides how much text a line takes, so it has to run before the next
        // createLine, which goes on from there.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(widthPixels);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            QTextLine line = layout.lineAt(i);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // The blank at a soft break ends the line and is not printed; every other character is.
            if (i + 1 < layout.lineCount() && part.endsWith(' '))
                part.chop(1);
            lines << part;
        }
    }
    return lines;
}

void PrintLabel(const LabelControl& label, PrintTarget& target) {
    QString caption = label.Text();
    caption.replace("&&", "&");
    QFont f = label.font();
    // Wrapping gets 10 pixels more than the label's width, so a caption that just fits is not
    // broken: a label of 100 wraps at 110. Alignment still uses the 100.
    PrintWrapped(Of(label), label.Alignment(),
                 FontOf(f.family(), f.pointSizeF(), f.bold(), f.italic(), f.underline(), f.strikeOut()),
                 label.ForeColor(), caption, label.width() + 10, target);
}

void PrintTextBox(const AXTextBox& box, PrintTarget& target) {
    QString text = box.Text();
    text.replace("&&", "&");
    // Comes after the ampersands are collapsed, so the tip is compared with the text as it would
    // print.
    text = StripTipText(text, box.TipText());
    if (text.isEmpty())
        return;
    PrintWrapped(Of(box), box.Alignment(),
                 FontOf(box.FontName(), box.FontSize(), box.FontBold(), box.FontItalic(), box.FontUnderline(),
                        box.FontStrikethrough()),
                 box.ForeColor(), text, box.width(), target);
}

void PrintRichText(const RichTextControl& box, PrintTarget& target) {
    Geometry g = Of(box);
    // Wrapping, fonts and alignment are left to the target, which gets the live document and its
    // box in twips.
    target.RichText(*box.document(), BoxOf(g));
}

void PrintDropDownBox(const AXCombo& box, PrintTarget& target, double scale) {
    Geometry g = Of(box);
    Background(g, box.BackColor(), target);
    if (box.PrintBorder())
        Frame(g, target);
    // Background and border are drawn by now, so an empty box still shows on paper. The value
    // prints as a single line, neither wrapped nor aligned.
    QString value = StripTipText(box.Text(), box.TipText());
    if (value.isEmpty())
        return;
    // These offsets are twips, added after the conversion: a box at pixel 10 starts its text at
    // 150 + 110 = 260.
    target.CurrentX = X(g.L) + 110;
    target.CurrentY = Y(g.T) - 2;
    target.SetFont(FontOf(box.FontName(), box.FontSize() * scale, box.FontBold(), box.FontItalic(),
                          box.FontUnderline(), box.FontStrikethrough()),
                   box.ForeColor());
    target.Print(value);
}

void PrintCheckBox(const AXCheckBox& box, PrintTarget& target) {
    Geometry g = Of(box);
    Frame(g, target);
    if (box.Value() == 0)
        return;
    // Each diagonal is drawn twice, one pixel apart, to make the cross heavier. Any value other
    // than 0 gets it.
    target.Line({X(g.L), Y(g.T)}, {X(g.L + g.W), Y(g.T + g.H)}, kBlack);
    target.Line({X(g.L + 1), Y(g.T)}, {X(g.L + g.W + 1), Y(g.T + g.H)}, kBlack);
    target.Line({X(g.L + g.W), Y(g.T)}, {X(g.L), Y(g.T + g.H)}, kBlack);
    target.Line({X(g.L + g.W + 1), Y(g.T)}, {X(g.L + 1), Y(g.T + g.H)}, kBlack);
}

// Pixels between a grid cell's value and its left or right border, on the screen and on paper.
constexpr int kCellPadding = 4;

void PrintGridBox(const AXGridBox& grid, PrintTarget& target) {
    Geometry g = Of(grid);
    Frame(g, target);
    const double t = TwipsPerPixel;
    int k = 0;
    for (int r = 1; r <= grid.GridNumOfRows; ++r) {
        for (int c = 1; c <= grid.GridNumOfCols; ++c) {
            // Cells are numbered along the rows from 1, so with 3 columns the first cell of row 2
            // is number 4. The row's top and height are asked for by this cell number, the
            // column's side and width by c.
            ++k;
            if (k > grid.CellCount() || c > grid.CellCount())
                return;
            // The grid's measures are twips from its own corner. They go back to pixels so the
            // grid's position can be added before rounding: 300 twips in a grid at pixel 10 is 20
            // + 10 = 30 pixels, or 450 twips.
            double x1 = X(grid.ColGetLeftSide(c) / t + g.L);
            double x2 = x1 + X(grid.ColGetWidth(c).toDouble() / t);
            double y1 = Y(grid.RowGetTop(k) / t + g.T);
            double y2 = y1 + Y(grid.RowGetHeight(k) / t);
            // The fill comes before the lines so that it cannot cover them, and it stops 15 twips
            // short of the right and bottom edges.
            if (grid.CellGetColor(k) != DefaultFieldBackColor)
                target.FilledBox(QRectF(QPointF(x1, y1), QPointF(x2 - 15, y2 - 15)), grid.CellGetColor(k));
            // A cell draws only its left and top sides; the others come from the next cells or
            // from the frame around the grid.
            target.Line({x1, y1}, {x1, y2}, kBlack);
            target.Line({x1, y1}, {x2, y1}, kBlack);
            // Must precede TextWidth and LineHeight below, which measure in the font set last.
            target.SetFont(FontOf(grid.CellGetFontName(k), grid.CellGetFontSize(k), grid.CellGetFontBold(k),
                                  grid.CellGetFontItalic(k), false, false),
                           kBlack);
            QString value = grid.CellGetValue(k);
            QString a = grid.ColGetAlignment(c);
            double w = a == "1" || a == "2" ? target.TextWidth(value) : 0;
            // The value stands inside its cell's borders, clear of them, in the middle of its height.
            const double pad = kCellPadding * t;
            target.CurrentX = a == "1" ? x2 - pad - w : a == "2" ? x1 + (x2 - x1) / 2 - w / 2 : x1 + pad;
            // In a cell 300 high a line of 200 starts 50 down. A line taller than its cell starts
            // at the top edge instead of above it.
            target.CurrentY = y1 + std::max(0.0, (y2 - y1 - target.LineHeight()) / 2);
            target.Print(value);
        }
    }
}

void PrintAudioSignBox(const AudioSign& box, PrintTarget& target, double scale) {
    Geometry g = Of(box);
    // Filled without a test for the default colour, so the sign always covers what lies beneath
    // it.
    target.FilledBox(BoxOf(g), kWhite);
    target.CurrentX = X(g.L);
    target.CurrentY = Y(g.T);
    QFont f = box.MessageFont();
    target.SetFont(FontOf(f.family(), f.pointSizeF() * scale, f.bold(), f.italic(), f.underline(), f.strikeOut()),
                   kBlack);
    target.Print(box.Text());
}

// Draws the host's current page. The caller starts each further page with NewPage; lastPage makes
// this call end the document. False means a printer failure that has already been reported and the
// job killed, with the commands restored. A control that cannot be drawn does not make it false.
// The scale changes only the font size of drop-down boxes and audio signs, not any position.
bool RenderPage(PrintHost& host, PrintTarget& target, bool printer, bool lastPage, double scale) {
    frmDesign& surface = host.Surface();
    PreparePrinter(host, target, printer);
    // This SetPaper follows the one from the size table. A surface of 768 by 1024 has the ratio
    // 1.33 and gets orientation 1; a square one is not above 1 and gets 2.
    if (printer) {
        // Proportions decide the orientation of every page, also of sizes the paper table lacks.
        target.SetPaper(0, double(surface.height()) / double(surface.width()) > 1 ? 1 : 2);
        target.CurrentX = 1;
    } else {
        target.Clear();
    }
    if (PrinterFailed(host, target, printer))
        return false;
    DrawBackground(host, target);

    // The order here is the stacking order: shapes lie lowest, just above the background, and
    // lines come last, over everything else.
    const std::function<void(PrintTarget&)> kinds[] = {
        [&](PrintTarget& t) {
            EachShown(surface.shp, [&](const ShapeControl& s, int) {
                if (s.Values().IsVisible)
                    DrawShape(s, t);
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.pic, [&](const ImageControl& p, int) {
                if (Shown(p))
                    t.Picture(p.pixmap().toImage(), QRectF(X(p.x()), Y(p.y()), X(p.width()), Y(p.height())));
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.lab, [&](const LabelControl& l, int) {
                if (!Shown(l))
                    return;
                Geometry g = Of(l);
                Background(g, l.BackColor(), t);
                if (l.BorderStyle() == 1)
                    Frame(g, t);
                // A label without text still gets its background and border.
                if (!l.Values().Text.empty())
                    PrintLabel(l, t);
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.txt, [&](const AXTextBox& b, int) {
                if (!Shown(b))
                    return;
                Geometry g = Of(b);
                Background(g, b.BackColor(), t);
                // A text box needs both settings for a frame, while a drop-down box goes by
                // PrintBorder alone.
                if (b.PrintBorder() && b.BorderStyle() == 1)
                    Frame(g, t);
                PrintTextBox(b, t);
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.cbo, [&](const AXCombo& b, int) {
                if (Shown(b))
                    PrintDropDownBox(b, t, scale);
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.chk, [&](const AXCheckBox& b, int) {
                if (Shown(b))
                    PrintCheckBox(b, t);
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.rtb, [&](const RichTextControl& b, int) {
                if (Shown(b))
                    PrintRichText(b, t);
            });
        },
        [&](PrintTarget& t) {
            // The array hands out plain widgets, so the index is used to fetch the grid itself.
            EachShown(surface.grd, [&](const QWidget& w, int i) {
                if (Shown(w))
                    PrintGridBox(*GridControl(surface, i), t);
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.sgn, [&](const AudioSign& b, int) {
                if (Shown(b))
                    PrintAudioSignBox(b, t, scale);
            });
        },
        [&](PrintTarget& t) {
            EachShown(surface.lin, [&](const LineControl& l, int) {
                const auto& v = l.Values();
                if (v.IsVisible)
                    t.Line({X(v.X1), Y(v.Y1)}, {X(v.X2), Y(v.Y2)}, kBlack);
            });
        },
    };
    // Checking after each kind stops a failed job early, with one message instead of one for each
    // remaining kind.
    for (const auto& kind : kinds) {
        kind(target);
        if (PrinterFailed(host, target, printer))
            return false;
    }

    RestoreUI(host);
    // The commands are already back on here, so this branch does not restore them again. EndDoc
    // runs only for the last page on a printer; the preview never reaches it.
    if (printer && lastPage && (!target.EndDoc() || target.Failed())) {
        common::MsgBox(kPrinterError);
        target.KillDoc();
        return false;
    }
    if (printer)
        QCoreApplication::processEvents(); // lets pending window events run once
    return true;
}

namespace {
// The list keeps only the buttons hidden by this call, so those hidden beforehand stay hidden
// later. The call that switches print mode off must get the same list, before another page
// replaces the controls. Members with index 0 are left alone.
void SetPrintMode(frmDesign& surface, bool on, std::vector<ButtonControl*>& hidden) {
    for (auto& [i, t] : surface.txt)
        if (i > 0)
            t->SetPrintMode(on ? 1 : 0);
    if (on) {
        hidden.clear();
        for (auto& [i, b] : surface.cmd)
            if (i > 0 && !b->isHidden()) {
                b->hide();
                hidden.push_back(b);
            }
    } else {
        for (ButtonControl* b : hidden)
            b->show();
    }
}
} // namespace

// Prints the pages first to last, both included, by showing each one in the host, since RenderPage
// reads positions from the live controls. An empty range prints nothing and returns true.
bool PrintPages(PrintHost& host, PrintTarget& target, int first, int last) {
    int shownBefore = host.CurrentPageNumber();
    double zoomBefore = host.Zoom();
    if (zoomBefore != 1.0) {
        // Positions are taken from the widgets as they stand, so the page is brought to zoom 1.0
        // and pending events run before anything is measured.
        host.SetZoom(1.0);
        QCoreApplication::processEvents();
    }
    for (int page = first; page <= last; ++page) {
        if (page != host.CurrentPageNumber()) {
            host.PageNavigate(page);
            QCoreApplication::processEvents();
        }
        std::vector<ButtonControl*> hidden;
        SetPrintMode(host.Surface(), true, hidden);
        // Only the pages after the first ask for a new one: for 3 to 5 that is before 4 and before
        // 5.
        if (page > first && !target.NewPage()) {
            SetPrintMode(host.Surface(), false, hidden);
            common::MsgBox(kPrinterError);
            target.KillDoc();
            RestoreUI(host);
            return false;
        }
        bool ok = RenderPage(host, target, true, page == last, 1.0);
        // Undone before the result is looked at, so the buttons and text boxes return to normal
        // after a failed page too.
        SetPrintMode(host.Surface(), false, hidden);
        if (!ok)
            return false;
    }
    if (first <= last) {
        // Skipped when the page shown at the start is also the last one printed.
        if (host.CurrentPageNumber() != shownBefore)
            host.PageNavigate(shownBefore);
        if (zoomBefore != 1.0)
            host.SetZoom(zoomBefore);
    }
    return true;
}

} // namespace reader::printing::modPrint
