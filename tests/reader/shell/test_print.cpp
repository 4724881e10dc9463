// Printing into PDF files: the -p switch prints every page in order, File > Print a range at 100 %
// and gives back the page and zoom the recipient had. Pages and their order are read with poppler.
#include "tests/reader/shell/ShellFixture.h"

#include "reader/shell/frmPrint.h"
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

std::vector<std::string> ThreePages() {
    using namespace fixture;
    return {PageText(TextBox(1, "A", "L", 20, 40, 40, 1, "Alpha")), PageText(TextBox(1, "B", "L", 20, 40, 40, 1, "Bravo")),
            PageText(TextBox(1, "C", "L", 20, 40, 40, 1, "Charlie"))};
}

TEST_F(ShellTest, ThePrintSwitchPrintsEveryPageInOrder) {
    StartWith(Form(ThreePages()) + " -p");
    const std::string pdf = dataFolder + "Intake.pdf";
    ASSERT_EQ(PdfPages(pdf), 3);
    const char* words[] = {"Alpha", "Bravo", "Charlie"};
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(PdfPageText(pdf, page).find(words[page - 1]), std::string::npos) << page << PdfPageText(pdf, page);
    EXPECT_TRUE(window->SurfaceLoaded()); // the document stays open after printing
}

TEST_F(ShellTest, PrintingARangeGivesBackThePageAndTheZoom) {
    reader::frmMain& w = StartWith(Form(ThreePages()));
    w.tmrPage->stop();
    w.mnu150->trigger();
    const std::string pdf = folder.str() + "/out.pdf";
    testsupport::WhenModal("frmPrint", [](QWidget* dialog) {
        auto* printers = testsupport::Child<QComboBox>(dialog, "cboPrinters");
        printers->setCurrentIndex(printers->findText(reader::modPrint::kPdfFile));
        testsupport::Child<QComboBox>(dialog, "cboFrom")->setCurrentIndex(1);
        testsupport::Child<QComboBox>(dialog, "cboTo")->setCurrentIndex(2);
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

} // namespace
