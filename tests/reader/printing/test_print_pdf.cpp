// File > Print into a PDF file from a compiled, filled-in form, read back with poppler's tools; and
// the print options dialog.
#include "PrintFixture.h"
#include "tests/reader/document/FormFixture.h"

#include "common/dialogs/Dialogs.h"
#include "reader/printing/DocumentPrintHost.h"
#include "reader/printing/PrintCommand.h"
#include "reader/printing/frmPrint.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace fixture;
using reader::printing::DocumentPrintHost;
using reader::printing::frmPrint;
namespace modPrint = reader::printing::modPrint;

namespace {

// Builds the element block of a white label, 150 by 20 pixels. The number goes into the block's
// tag and has to differ only among the labels of one page, which is why all three pages of the
// test can use 1.
std::string Label(int n, const std::string& text, int left, int top) {
    return ElementBlock("LabelBox_" + std::to_string(n), Join({{"Name", "lab"},
                                                               {"Height", "20"},
                                                               {"Width", "150"},
                                                               {"Left", std::to_string(left)},
                                                               {"Top", std::to_string(top)},
                                                               {"BackColor", "16777215"},
                                                               {"Appearance", "0"},
                                                               {"Text", text},
                                                               {"FontColor", "0"},
                                                               {"Alignment", "0"},
                                                               {"BorderStyle", "0"},
                                                               {"IsVisible", "True"}},
                                                              FontTags()));
}

// Returns what the program wrote to its standard output. A program that is not installed or runs
// longer than 30 seconds fails the expectation and gives back whatever was read, so the checks on
// the text fail after it.
QString Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A word that was not found keeps -1 for both coordinates. The places expected below start at 30
// points, so -1 is outside every tolerance and a missing word fails the comparison without a check
// of its own.
struct Word {
    double x = -1, y = -1;
};
// Where pdftotext places a word on a page, in points from the top-left corner.
Word Find(const QString& bbox, int page, const QString& word) {
    // The part before the first "<page " is the document's head, so index 1 is page 1 and page
    // numbers need no shift. A page beyond the last one counts as a word not found.
    QStringList pages = bbox.split("<page ");
    if (page >= pages.size())
        return {};
    // The pattern takes in the closing bracket and the end tag, so it matches whole words: "A"
    // does not match "Agree". With several equal words on a page the first one in the output
    // counts.
    QRegularExpression re("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(word) +
                          "</word>");
    auto m = re.match(pages[page]);
    return m.hasMatch() ? Word{m.captured(1).toDouble(), m.captured(2).toDouble()} : Word{};
}

class PrintPdfTest : public ReaderTest {};

// Three pages of different sizes go through the whole path from the compiled form over the dialog
// to the file, and poppler's tools then tell the paper sizes, the text and the places of the
// words.
TEST_F(PrintPdfTest, FilePrintWritesEveryPageOnItsPaperWithTheFilledValues) {
    std::string filledBox = TextBox(1, "Notes", "L", 200, 40, 40, 1);
    std::string page1 = PageText(filledBox + DropDown(1, "CA:=California|NY:=New York") +
                                     CheckBox(1, "Agree", "", 40) + Grid(1, 40, 160) + Label(1, "A && B", 300, 40),
                                 768, 1024);
    std::string page2 = PageText(Label(1, "Landscape", 100, 100), 1303, 768);
    std::string page3 = PageText(Label(1, "Screen", 200, 300), 800, 600);
    const std::string form = CompileForm({page1, page2, page3});
    reader::ActiveDocument doc{shell, surface};
    ASSERT_TRUE(doc.DocumentSetUp(form));

    auto& controls = doc.Page().PageControls();
    controls.TextBoxes().Item(1)->vbControl->SetText("alpha beta gamma delta epsilon");
    // The first entry is "CA:=California", of which the page has to show the part after ":=". The
    // check for "CA:=" further down depends on this choice.
    controls.DropDownBoxes().Item(1)->vbControl->Choose(0);
    controls.CheckBoxes().Item(1)->vbControl->SetValue(-1);
    reader::AXGridBox* grid = controls.GridBoxes().Item(1)->vbControl;
    // The number and the text stand side by side in the first row, which the later check for
    // "12first" needs.
    grid->SetCellValueByFieldNameAndRow("Qty", 1, "12");
    grid->SetCellValueByFieldNameAndRow("Item", 1, "first");
    grid->SetCellValueByFieldNameAndRow("Item", 2, "Pens");
    doc.Page().SetIsDirty(true);
    // The page is shown at 150 percent while it is printed. The places in the file are still
    // expected at 0.75 point per unzoomed pixel, and the zoom has to be back afterwards.
    doc.ResizeDisplay(150);

    printfixture::MainWindowStub window;
    window.show();
    DocumentPrintHost host(doc, &window);
    const QString pdf = QString::fromStdString(folder.str()) + "/printed.pdf";
    common::DialogScript dialogs;
    // The answer for the file dialog has to be queued before the command runs, as the command asks
    // for the file name while it is working.
    dialogs.answer(std::optional<QString>(pdf));
    // The callback stands in for the user: it picks the file entry as printer, starts at page 1
    // and prints. The last page is left as the dialog offers it, so all three pages are expected.
    ASSERT_TRUE(reader::printing::mnuFilePrint_Click(host, &window, [](frmPrint& d) {
        d.cboPrinter->setCurrentIndex(d.cboPrinter->findText(modPrint::PdfFileEntry()));
        d.cboStart->setCurrentText("1");
        d.cmdPrint->click();
    }));
    EXPECT_EQ(shell.status, "The pages were printed to " + pdf + ".");

    // With a page range pdfinfo lists a size for each page. The 768 by 1024 page becomes 612 by
    // 792 points, the 1303 by 768 one 1008 by 612, and the 800 by 600 one goes on the first page's
    // paper turned to landscape.
    const QString info = Output("pdfinfo", {"-f", "1", "-l", "3", pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Page +1 size: +612 x 792 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page +2 size: +1008 x 612 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page +3 size: +792 x 612 pts"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +3\n"))) << info.toStdString();

    // Raw mode keeps the text in the order it was drawn instead of rebuilding the layout, so
    // neighbouring cells would run together here if their texts touched.
    const QString text = Output("pdftotext", {"-f", "1", "-l", "1", "-raw", pdf, "-"});
    // The first and the last word of the notes are both looked for, as a text cut off while
    // wrapping would lose its end.
    for (const char* shown : {"California", "A & B", "alpha", "epsilon", "12", "Pens"})
        EXPECT_TRUE(text.contains(shown)) << shown << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains("CA:=")) << text.toStdString();
    // A right-aligned number stands clear of the border it shares with the next cell's text.
    EXPECT_TRUE(text.contains("first")) << text.toStdString();
    EXPECT_FALSE(text.contains("12first")) << text.toStdString();

    // Each word stands where its element is: 0.75 point per page pixel.
    const QString bbox = Output("pdftotext", {"-bbox", pdf, "-"});
    // Expected places in points. The drop-down's text is set in by 110 twips, as the renderer's
    // tests show, and at 20 twips to the point that is 5.5 points: 40 * 0.75 + 5.5 = 35.5.
    struct Place {
        int page;
        const char* word;
        double x, y;
    } places[] = {
        {1, "alpha", 40 * 0.75, 40 * 0.75},      {1, "California", 40 * 0.75 + 5.5, 80 * 0.75},
        {1, "A", 300 * 0.75, 40 * 0.75},         {2, "Landscape", 100 * 0.75, 100 * 0.75},
        {3, "Screen", 200 * 0.75, 300 * 0.75},
    };
    // A grid value sits in the middle of its cell's height, not in its top corner: the second row's
    // cell is 15 points high from 135 points down.
    EXPECT_GT(Find(bbox, 1, "Pens").y, 180 * 0.75 + 2.0) << bbox.toStdString();
    for (const auto& p : places) {
        Word w = Find(bbox, p.page, p.word);
        EXPECT_NEAR(w.x, p.x, 1.0) << p.word;
        // The height gets more room than the left edge, because the top that pdftotext reports
        // comes from the font and not from the element.
        EXPECT_NEAR(w.y, p.y, 2.0) << p.word;
    }

    EXPECT_EQ(doc.CurrentPageNumber(), 1);
    EXPECT_FLOAT_EQ(doc.SizeFactor(), 1.5f) << "the page comes back at its zoom";
    // The surface is 768 pixels wide at full size, and 768 * 1.5 = 1152.
    EXPECT_EQ(surface.width(), 1152);
    EXPECT_TRUE(window.AllOn());
}

TEST(PrintOptions, OffersThePagesAndHandsBackTheChoice) {
    // The printer and the page range are kept in modPrint and outlive a dialog, so the tests set
    // the values they start from.
    modPrint::SetPrinterName("Office");
    frmPrint dialog(5, "Office", nullptr, {"Office", "Annex"});
    EXPECT_EQ(dialog.windowTitle(), "Print Options");
    EXPECT_EQ(dialog.cboStart->currentText(), "1") << "the whole document, whichever page is shown";
    EXPECT_EQ(dialog.cboEnd->currentText(), "5");
    EXPECT_EQ(dialog.cboStart->count(), 5);
    EXPECT_EQ(dialog.cboPrinter->currentText(), "Office");
    EXPECT_EQ(dialog.cboPrinter->itemText(dialog.cboPrinter->count() - 1), modPrint::PdfFileEntry());
    dialog.show();
    // The click goes to the edit field inside the list box and not to its arrow. It may open the
    // list but must not change the chosen page.
    QTest::mouseClick(dialog.cboStart->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(dialog.cboStart->view()->isVisible()) << "a click on the text opens the list";
    EXPECT_EQ(dialog.cboStart->currentText(), "1");
    dialog.cboStart->hidePopup();
    dialog.cboStart->setCurrentText("3");
    dialog.cboEnd->setCurrentText("4");
    // Printing from the dialog only stores the choice in modPrint, where the code that prints
    // reads it.
    dialog.cmdPrint->click();
    EXPECT_EQ(modPrint::StartPage(), 3);
    EXPECT_EQ(modPrint::EndPage(), 4);

    frmPrint cancelled(5, "Office", nullptr, {"Office"});
    // Cancelling overwrites the 3 and 4 stored by the dialog before with 0, which stands for
    // nothing to print, but leaves the printer name alone.
    cancelled.cmdCancel->click();
    EXPECT_EQ(modPrint::StartPage(), 0);
    EXPECT_EQ(modPrint::EndPage(), 0);
    EXPECT_EQ(modPrint::PrinterName(), "Office");

    frmPrint closed(2, "", nullptr, {});
    // A start page is set after the dialog is built, so the 0 found at the end can only come from
    // closing it.
    modPrint::SetStartPage(1);
    closed.show();
    closed.close();
    EXPECT_EQ(modPrint::StartPage(), 0) << "closing is cancelling";
}

TEST(PrintOptions, AnEmptyFieldKeepsTheDialogOpenAndAnUnknownPrinterHasNoProperties) {
    common::DialogScript dialogs;
    // The answers are used in the order of the questions: the message about the empty field, the
    // warning about the printer and the page setup.
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK).answer(true);
    frmPrint dialog(5, "", nullptr, {"Ghost printer"});
    // Page 7 does not exist in a document of five pages. Finding it unchanged after the click
    // proves that the refused choice was not stored.
    modPrint::SetStartPage(7);
    dialog.cboEnd->setCurrentText("");
    dialog.show();
    dialog.cmdPrint->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(modPrint::StartPage(), 7);
    dialog.cboPrinter->setCurrentText("Ghost printer");
    dialog.cmdProperties->click();
    dialog.cboPrinter->setCurrentIndex(dialog.cboPrinter->findText(modPrint::PdfFileEntry()));
    dialog.cmdProperties->click();
    // The count is asserted first because the lines below index into the list.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[2].title, "Page Setup") << "the file entry has page settings of its own";
    EXPECT_EQ(dialogs.asked()[0].text, "Please complete all fields");
    EXPECT_EQ(dialogs.asked()[1].text, "Unable to open selected Printer's properties.");
    EXPECT_EQ(dialogs.asked()[1].title, "Warning");
}

// The main window shows help for the windows it owns; this one records the topics asked for.
class HelpShell : public QWidget, public reader::DocumentShell {
public:
    std::vector<std::string> topics;
    void showHelp(const std::string& window) override { topics.push_back(window); }
};

TEST(PrintOptions, F1AnywhereOpensTheDialogsHelp) {
    HelpShell main;
    frmPrint dialog(5, "Office", &main, {"Office"});
    dialog.show();
    // On a list, whose keys are otherwise thrown away, on a button and on the dialog itself.
    for (QWidget* target : std::vector<QWidget*>{dialog.cboStart, dialog.cboPrinter, dialog.cmdProperties, &dialog})
        QTest::keyClick(target, Qt::Key_F1);
    // Exactly four entries also rule out that one key press is handled twice, by the control and
    // again by the dialog around it.
    EXPECT_EQ(main.topics, std::vector<std::string>(4, "frmPrint"));
    EXPECT_EQ(dialog.cboStart->currentText(), "1");
    EXPECT_TRUE(dialog.isVisible());
}

TEST(PrintOptions, CancellingPrintsNothing) {
    common::DialogScript dialogs; // no file dialog may open
    // A range of 0 to 0 is what a cancelled dialog leaves behind. With the file entry as printer
    // the command could ask for a file name, and it has to return before that.
    modPrint::SetStartPage(0);
    modPrint::SetEndPage(0);
    modPrint::SetPrinterName(modPrint::PdfFileEntry());
    reader::frmDesign surface;
    printfixture::SurfaceHost host(surface, nullptr);
    EXPECT_FALSE(reader::printing::PrintChosenPages(host, nullptr));
    EXPECT_TRUE(dialogs.asked().empty());
}

} // namespace
