// Printing into PDF files: the -p switch prints every page in order, File > Print a range at 100 %
// and gives back the page and zoom the recipient had. Pages and their order are read with poppler.
#include "tests/reader/shell/ShellFixture.h"

#include "reader/printing/frmPrintPreview.h"
#include "reader/printing/modPrint.h"
#include "tests/support/WhenModal.h"

#include <QComboBox>
#include <QProcess>
#include <QPushButton>

namespace {

using shelltest::ShellTest;

std::string Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

int PdfPages(const std::string& pdf) {
    const std::string info = Run("pdfinfo", {QString::fromStdString(pdf)});
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

std::string PdfPageText(const std::string& pdf, int page) {
    return Run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), QString::fromStdString(pdf), "-"});
}

std::string Button(int n, const std::string& caption, int top, int shouldHide) {
    return fixture::PushButton({.n = n, .caption = caption, .top = top, .shouldHide = shouldHide});
}

// Page 1 carries a push button that shows and one that its own setting hides.
std::vector<std::string> ThreePages() {
    using namespace fixture;
    return {PageText(TextBox(1, "A", "L", 20, 40, 40, 1, "Alpha") + Button(1, "Shown", 100, 0) +
                     Button(2, "Concealed", 140, 1)),
            PageText(TextBox(1, "B", "L", 20, 40, 40, 1, "Bravo")),
            PageText(TextBox(1, "C", "L", 20, 40, 40, 1, "Charlie"))};
}

TEST_F(ShellTest, ThePrintSwitchPrintsEveryPageInOrder) {
    StartWith(Form(ThreePages()) + " -p");
    const std::string pdf = dataFolder + "Intake.pdf";
    ASSERT_EQ(PdfPages(pdf), 3);
    const char* words[] = {"Alpha", "Bravo", "Charlie"};
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(PdfPageText(pdf, page).find(words[page - 1]), std::string::npos) << page << PdfPageText(pdf, page);
    EXPECT_EQ(PdfPageText(pdf, 1).find("Shown"), std::string::npos); // push buttons are not printed
    EXPECT_TRUE(window->SurfaceLoaded()); // the document stays open after printing
    // Page 1 is back with exactly the button that was showing.
    EXPECT_EQ(window->Document()->CurrentPageNumber(), 1);
    EXPECT_FALSE(window->Surface().cmd(1).isHidden());
    EXPECT_TRUE(window->Surface().cmd(2).isHidden());
}

TEST_F(ShellTest, PrintingARangeGivesBackThePageAndTheZoom) {
    reader::frmMain& w = StartWith(Form(ThreePages()));
    w.tmrPage->stop();
    w.mnu150->trigger();
    const std::string pdf = folder.str() + "/out.pdf";
    testsupport::WhenModal("frmPrint", [](QWidget* dialog) {
        auto* printers = testsupport::Child<QComboBox>(dialog, "cboPrinter");
        printers->setCurrentIndex(printers->findText(reader::printing::modPrint::PdfFileEntry()));
        testsupport::Child<QComboBox>(dialog, "cboStart")->setCurrentIndex(1);
        testsupport::Child<QComboBox>(dialog, "cboEnd")->setCurrentIndex(2);
        testsupport::Child<QPushButton>(dialog, "cmdPrint")->click();
    });
    common::DialogScript script;
    script.answer(std::optional<QString>(QString::fromStdString(pdf)));
    w.mnuFilePrint_Click();
    ASSERT_EQ(PdfPages(pdf), 2);
    EXPECT_NE(PdfPageText(pdf, 1).find("Bravo"), std::string::npos);
    EXPECT_NE(PdfPageText(pdf, 2).find("Charlie"), std::string::npos);
    EXPECT_EQ(w.Document()->CurrentPageNumber(), 1);
    EXPECT_EQ(w.Surface().size(), QSize(1152, 1536));
    EXPECT_FALSE(w.mnu150->isChecked());
    EXPECT_FALSE(w.mnu100->isChecked());
    EXPECT_FALSE(w.mnuHideButtons->isChecked());
    EXPECT_FALSE(Text(1).PrintMode());

    // Cancel prints nothing and changes nothing.
    QFile::remove(QString::fromStdString(pdf));
    testsupport::WhenModal("frmPrint", [](QWidget* dialog) {
        testsupport::Child<QPushButton>(dialog, "cmdCancel")->click();
    });
    w.mnuFilePrint_Click();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_EQ(w.Surface().size(), QSize(1152, 1536));
}

TEST_F(ShellTest, APrintPreviewLiesOverThePageUntilTheNextClose) {
    reader::frmMain& w = StartWith(Form(ThreePages()));
    w.tmrPage->stop();
    w.mnuFilePrintPreview->trigger();
    auto* preview = w.findChild<reader::printing::frmPrintPreview*>("frmPrintPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->size(), w.Surface().size());
    EXPECT_GT(preview->Drawing.size(), 0u); // the page was drawn into it

    common::DialogScript none; // the first close takes only the preview: no save prompt
    EXPECT_FALSE(w.mnuFileClose_Click());
    EXPECT_EQ(w.findChild<reader::printing::frmPrintPreview*>("frmPrintPreview"), nullptr);
    EXPECT_TRUE(w.SurfaceLoaded());
    EXPECT_TRUE(w.mnuFileClose_Click());
    EXPECT_FALSE(w.SurfaceLoaded());
}

} // namespace
