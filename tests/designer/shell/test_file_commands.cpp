// The File menu driven by its items: recent files, backups, closing with the save question, the
// command line with printing, and the second designer that New and Open start.
#include "tests/designer/shell/ShellFixture.h"

#include "designer/support/Catalogues.h"
#include "designer/wizards/ActiveWizard.h"

#include "common/text/Ini.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "tests/support/EmfSample.h"
#include "tests/support/FileSizeLimit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

namespace {

using shelltest::Exists;
using shelltest::Field;
using shelltest::ReadAll;

class FileCommands : public shelltest::ShellTest {
protected:
    std::string Setting(const char* key) const {
        return common::ReadProfileString(working + "config.ini", "GENERAL", key, {}, 999);
    }
    const QString kSaveQuestion = QStringLiteral("Do you want to save this document before you close it?");

    // Prints the page shown on letter paper without margins and reads the PDF back through poppler at
    // 96 dots an inch, where a surface pixel of a letter page prints as one pixel.
    QImage PrintShownPage() {
        const std::string pdf = working + "page.pdf";
        QPrinter& printer = window->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        dialogs.answer(true);
        Trigger("mnuFilePrint");
        EXPECT_EQ(window->lblStatus->text(), QStringLiteral("The page was printed to ") + QString::fromStdString(pdf) + ".");
        QProcess poppler;
        poppler.start(QStringLiteral("pdftoppm"), {"-r", "96", "-png", "-singlefile", QString::fromStdString(pdf),
                                                   QString::fromStdString(working + "page")});
        EXPECT_TRUE(poppler.waitForFinished(30000));
        return QImage(QString::fromStdString(working + "page.png"));
    }
};

// Pixels of a region dark enough to be text in black.
int DarkPixels(const QImage& image, const QRect& region) {
    int n = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            n += image.pixelColor(x, y).lightness() < 110 ? 1 : 0;
    return n;
}

bool Near(const QColor& c, const QColor& want) {
    return std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
           std::abs(c.blue() - want.blue()) < 40;
}

TEST_F(FileCommands, RecentFilesListTheNewestFirstAndKeepAListedFileInItsPlace) {
    const std::string source = OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}});
    window->mnuFileClose_Click();
    common::WriteIniValue("GENERAL", "MostRecentlyUsed", "");
    window = std::make_unique<designer::frmMain>();
    std::vector<std::string> paths;
    for (const char* name : {"A", "B", "C", "D"}) {
        paths.push_back(working + "Documents/" + name + ".dsgn");
        ASSERT_TRUE(QFile::copy(QString::fromStdString(source), QString::fromStdString(paths.back())));
    }
    const auto open = [&](const std::string& path) {
        dialogs.answer(std::optional<QString>(QString::fromStdString(path)));
        Trigger("mnuFileOpen");
        ASSERT_TRUE(window->IsDocumentOpen());
        Trigger("mnuFileClose");
    };
    for (const std::string& p : paths)
        open(p);

    const std::string expected = paths[3] + "|" + paths[2] + "|" + paths[1] + "|" + paths[0] + "|";
    EXPECT_EQ(Setting("MostRecentlyUsed"), expected);
    const char* shown[] = {"D.dsgn", "C.dsgn", "B.dsgn", "A.dsgn"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(window->mnuFileMRU[i]->isVisible());
        EXPECT_EQ(window->mnuFileMRU[i]->text(), QString::fromLatin1(shown[i - 1]));
    }
    EXPECT_FALSE(window->mnuFileMRU[5]->isVisible());
    EXPECT_TRUE(window->mnuFileBar5->isVisible());
    open(paths[1]);
    EXPECT_EQ(Setting("MostRecentlyUsed"), expected);
    EXPECT_EQ(Setting("DefaultOpen"), paths[1]);
}

TEST_F(FileCommands, BackupIntervalTakesOnlyASixteenBitNumber) {
    struct Case {
        std::optional<QString> answer;
        int interval;
        std::string stored;
    };
    const Case cases[] = {{QStringLiteral("10"), 10, "10"},   {QStringLiteral("-5"), -5, "-5"},
                          {QStringLiteral("0"), 0, "0"},      {QStringLiteral("40000"), 0, "0"},
                          {QStringLiteral("abc"), 0, "0"},    {std::nullopt, 0, "0"}};
    for (const Case& c : cases) {
        window->backupInterval = 0;
        common::WriteIniValue("GENERAL", "BackupInterval", "0");
        dialogs.answer(c.answer);
        Trigger("mnuBackup");
        EXPECT_EQ(window->backupInterval, c.interval) << c.answer.value_or("(cancel)").toStdString();
        EXPECT_EQ(Setting("BackupInterval"), c.stored);
    }
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Backup Interval"));
    // The same limit holds for the stored setting: 40000 is no interval.
    common::WriteIniValue("GENERAL", "BackupInterval", "40000");
    window = std::make_unique<designer::frmMain>();
    EXPECT_EQ(window->backupInterval, 0);
}

TEST_F(FileCommands, BackupsGoToAFileOfThisWindowAndTheMinuteCountDoesNotOverflow) {
    // Another designer already backs up into Backup.dsgn.
    QLockFile other(QString::fromStdString(working + "Backup.dsgn.lock"));
    ASSERT_TRUE(other.tryLock(0));
    OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}});
    window->backupInterval = 2;
    window->backupMinuteCounter = 32767;

    window->tmrBackup_Timer();

    EXPECT_FALSE(Exists(working + "Backup.dsgn"));
    const std::string own = window->BackupFile();
    EXPECT_NE(own, working + "Backup.dsgn");
    EXPECT_TRUE(Exists(own));
    EXPECT_EQ(window->backupMinuteCounter, 32768);
    QFile::remove(QString::fromStdString(own));
    window->tmrBackup_Timer(); // 32769: not a multiple of 2
    EXPECT_FALSE(Exists(own));
}

TEST_F(FileCommands, ClosingAChangedDesignAsksAndAnAbandonedSaveKeepsItOpen) {
    // How a Yes to the question ends: the save in place writes; on a full disk it fails and tells so;
    // a design whose file has gone asks for a new one, and cancelling that dialog abandons the save.
    enum class Save { Writes, DiskFull, FileGone };
    struct Case {
        const char* how;
        std::vector<common::DialogAnswer> answers;
        bool open;
        Save save = Save::Writes;
    };
    const Case cases[] = {
        {"mnuFileClose", {common::MsgAnswer::Cancel}, true},
        {"mnuFileClose", {common::MsgAnswer::No}, false},
        {"mnuFileClose", {common::MsgAnswer::Yes, common::MsgAnswer::OK}, true, Save::DiskFull},
        {"mnuFileClose", {common::MsgAnswer::Yes}, false},
        {"bttnClose", {common::MsgAnswer::Cancel}, true},
        {"bttnClose", {common::MsgAnswer::Yes, common::MsgAnswer::OK}, true, Save::DiskFull},
        {"window", {common::MsgAnswer::Cancel}, true},
        {"window", {common::MsgAnswer::Yes, common::MsgAnswer::OK}, true, Save::DiskFull},
        {"bttnClose", {common::MsgAnswer::Yes, std::optional<QString>()}, true, Save::FileGone},
        {"window", {common::MsgAnswer::No}, false},
    };
    int designs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.answers.size()));
        if (!window->IsDocumentOpen())
            OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}, {Field("TextBox", "CITY", "MAIN", 0)}},
                       "Order" + std::to_string(++designs));
        window->show();
        page().SetIsDirty(true);
        const std::string file = doc().PathOfDocument() + doc().NameOfDocument();
        const std::string before = ReadAll(file);
        if (c.save == Save::FileGone)
            ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));
        // A wizard's answers and the stored pages' readings left from this document go with it, and
        // only with it.
        designer::CurrentWizard() = std::make_unique<designer::ActiveWizard>();
        EXPECT_NE(designer::GetDocumentFields(doc()).find("CITY (0)"), std::string::npos);
        ASSERT_GT(designer::StoredReadingsKept(), 0u);
        const std::size_t asked = dialogs.asked().size();
        for (const common::DialogAnswer& a : c.answers)
            dialogs.answer(a);
        {
            std::optional<testsupport::FileSizeLimit> full;
            if (c.save == Save::DiskFull)
                full.emplace(100);
            if (std::string(c.how) == "mnuFileClose")
                Trigger("mnuFileClose");
            else if (std::string(c.how) == "bttnClose")
                window->bttnClose->click();
            else
                window->close();
        }
        ASSERT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(dialogs.asked()[asked].text, kSaveQuestion);
        EXPECT_EQ(dialogs.asked()[asked].title, QStringLiteral("Document Created or Modified"));
        if (c.save == Save::DiskFull) {
            EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Error in DocumentSave"));
            EXPECT_EQ(ReadAll(file), before);
        } else if (c.save == Save::FileGone) {
            EXPECT_EQ(dialogs.asked().back().kind, common::DialogKind::SaveFile);
            EXPECT_FALSE(Exists(file));
        }
        EXPECT_EQ(window->IsDocumentOpen(), c.open);
        EXPECT_EQ(designer::CurrentWizard() != nullptr, c.open);
        EXPECT_EQ(designer::StoredReadingsKept() > 0, c.open);
        if (c.open) {
            EXPECT_TRUE(doc().IsDirty());
        }
        if (std::string(c.how) == "window") {
            EXPECT_EQ(window->isVisible(), c.open);
        }
    }
}

// Save writes over the file the design was opened from or last saved to without a question; Save As
// onto another file that exists asks first, and onto the design's own file it does not.
TEST_F(FileCommands, OnlyAnotherExistingFileAsksBeforeADesignIsWrittenOverIt) {
    const std::string own = OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}});
    const std::string other = working + "Documents/Other.dsgn";
    ASSERT_TRUE(QFile::copy(QString::fromStdString(own), QString::fromStdString(other)));
    const std::string untouched = ReadAll(other);
    const auto saved = [&](const char* command) {
        page().SetIsDirty(true);
        const std::size_t asked = dialogs.asked().size();
        Trigger(command);
        return dialogs.asked().size() - asked;
    };

    EXPECT_EQ(saved("mnuFileSave"), 0u) << "the file it was opened from";
    EXPECT_FALSE(doc().IsDirty());

    dialogs.answer(std::optional<QString>(QString::fromStdString(other))).answer(common::MsgAnswer::No);
    EXPECT_EQ(saved("mnuFileSaveAs"), 2u);
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Potential Conflict"));
    EXPECT_EQ(dialogs.asked().back().text, QStringLiteral("Are you sure that you want to overwrite the file \r\n") +
                                               QString::fromStdString(other) + QStringLiteral("?"));
    EXPECT_EQ(ReadAll(other), untouched);
    EXPECT_TRUE(doc().IsDirty());

    dialogs.answer(std::optional<QString>(QString::fromStdString(own)));
    EXPECT_EQ(saved("mnuFileSaveAs"), 1u) << "only the Save As dialog, onto its own file";
    EXPECT_FALSE(doc().IsDirty());

    // Written under another name, that file is the design's own: its next Save asks nothing either.
    const std::string renamed = working + "Documents/Renamed.dsgn";
    dialogs.answer(std::optional<QString>(QString::fromStdString(renamed)));
    EXPECT_EQ(saved("mnuFileSaveAs"), 1u);
    EXPECT_EQ(saved("mnuFileSave"), 0u) << "the file it was last saved to";
    EXPECT_FALSE(doc().IsDirty());
    EXPECT_EQ(ReadAll(other), untouched);
}

TEST_F(FileCommands, CommandLineWithPrintSwitchPrintsEveryPageOnceAndStaysOpen) {
    const std::string path = OpenDesign({{Field("TextBox", "A", "T", 0)}, {Field("TextBox", "B", "T", 0)},
                                         {Field("TextBox", "C", "T", 0)}});
    window->mnuFileClose_Click();
    const std::string pdf = working + "pages.pdf";
    window->Printer().setOutputFormat(QPrinter::PdfFormat);
    window->Printer().setOutputFileName(QString::fromStdString(pdf));

    window->InvokeFile("\"" + path + "\" -p");

    ASSERT_TRUE(window->IsDocumentOpen());
    const QString bytes = QString::fromLatin1(QByteArray::fromStdString(ReadAll(pdf)));
    EXPECT_EQ(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 3);
    EXPECT_EQ(doc().CurrentPageNumber(), 3);
}

// A printed page with a metafile background: the metafile beneath, an element over it as the surface
// shows it, and white paper wherever neither reaches. The PDF is rasterised by poppler at 96 dots an
// inch, where a surface pixel of a letter page prints as one pixel.
TEST_F(FileCommands, PrintingAPageDrawsItsMetafileBeneathItsElementsOnWhitePaper) {
    OpenDesign({{}});
    const std::string emf = working + "Graphics/Red.emf";
    shelltest::WriteAll(emf, testsupport::RedHalfEmf());
    dialogs.answer(std::optional<QString>(QString::fromStdString(emf)));
    Trigger("mnuInsertBackground");
    ASSERT_EQ(page().Header.BackImage, testsupport::RedHalfEmf());
    page().PageControls().TextBoxes().Add(0, {.Left = 20, .Top = 20, .Width = 40, .Height = 30,
                                              .BackColor = 0x00FF00, .TableName = "T", .FieldName = "A"});
    const QPoint onElement(40, 35);
    const QColor element = window->Surface().grab().toImage().pixelColor(onElement);
    ASSERT_NE(element, QColor(Qt::red));

    const QImage printed = PrintShownPage();
    ASSERT_EQ(printed.size(), QSize(816, 1056));
    struct Spot {
        const char* what;
        QPoint at;
        QColor colour;
    };
    const Spot spots[] = {
        {"metafile", {80, 80}, Qt::red},
        {"metafile beside the element", {10, 35}, Qt::red},
        {"element over the metafile", onElement, element},
        {"paper beside the metafile", {300, 50}, Qt::white},
        {"paper far from both", {600, 900}, Qt::white},
    };
    for (const Spot& s : spots) {
        const QColor c = printed.pixelColor(s.at);
        EXPECT_TRUE(Near(c, s.colour)) << s.what << ": " << c.name().toStdString() << " for "
                                       << s.colour.name().toStdString();
    }
    // The surface keeps its own colour once the page is printed.
    EXPECT_TRUE(window->Surface().autoFillBackground());
}

// A printed page shows each element's own face, as the page shows it: a text box in its colour with its
// value in dark letters (not a grey bar), a label's caption, a rich text box's text to its last line,
// and a straight line at its whole length.
TEST_F(FileCommands, APrintedPageShowsEachElementsOwnFace) {
    const std::string path = OpenDesign({{}});
    designer::PageControls& pc = page().PageControls();
    const long long yellow = 0x00C4FFFF;
    pc.TextBoxes().Add(0, {.Left = 20, .Top = 40, .Width = 200, .Height = 24, .BorderStyle = 1, .BackColor = yellow,
                           .FontName = "Arial", .FontSize = 10, .Text = "Jane Doe", .TableName = "T",
                           .FieldName = "NAME"});
    pc.LabelBoxes().Add(0, {.Left = 20, .Top = 100, .Width = 200, .Height = 20, .BackColor = 0xFFFFFF,
                            .FontName = "Arial", .FontSize = 10, .Text = "Your name and address"});
    pc.RichTextBoxes().Add(
        0, {.Left = 20, .Top = 160, .Width = 300, .Height = 60, .BorderStyle = 1, .BackColor = "16777215",
            .TextRTF = "{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}{\\b Order form} \\cf1 please fill "
                       "in\\cf0\\par Second line {\\i italic}.}"});
    pc.StraightLines().Add(0, {.X1 = 270, .X2 = 20, .Y1 = 260, .Y2 = 260});
    // Saved and opened again, as a person prints a design.
    page().PageSave(false);
    ASSERT_TRUE(doc().DocumentSave(2));
    window->mnuFileClose_Click();
    window->InvokeFile(path);
    ASSERT_TRUE(window->IsDocumentOpen());

    const QImage printed = PrintShownPage();
    ASSERT_EQ(printed.size(), QSize(816, 1056));
    const QRect textBox(22, 42, 196, 20);
    const int lineHeight = QFontMetrics(QFont(QStringLiteral("Arial"), 10)).height();
    struct Region {
        const char* what;
        QRect region;
        int least, most;
    };
    const Region regions[] = {
        {"the text box's value", textBox, 20, textBox.width() * textBox.height() / 5},
        {"the label's caption", QRect(22, 102, 196, 16), 20, 196 * 16 / 3},
        {"the rich text's heading", QRect(22, 162, 80, lineHeight), 20, 80 * lineHeight / 2},
        {"the rich text's second line", QRect(22, 162 + lineHeight, 150, lineHeight), 20, 150 * lineHeight / 2},
    };
    for (const Region& r : regions) {
        const int dark = DarkPixels(printed, r.region);
        EXPECT_GE(dark, r.least) << r.what;
        EXPECT_LE(dark, r.most) << r.what << ": a dark bar, not letters";
    }
    int line = 0;
    for (int x = 0; x < 400; ++x)
        line += printed.pixelColor(x, 260).lightness() < 110 || printed.pixelColor(x, 259).lightness() < 110 ? 1 : 0;
    EXPECT_NEAR(line, 250, 3) << "the line";
    // Beyond the value the text box shows its own colour.
    const QColor face = printed.pixelColor(200, 52);
    EXPECT_TRUE(Near(face, common::ColorFromOle(yellow))) << face.name().toStdString();
}

TEST_F(FileCommands, ACommandLineThatOpensNothingLeavesTheEmptyWindow) {
    dialogs.onUnanswered = [](const common::DialogRequest&) {};
    window->InvokeFile(working + "missing.dsgn");
    EXPECT_FALSE(window->IsDocumentOpen());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Document(), nullptr);
}

TEST_F(FileCommands, WithADesignOpenNewAndOpenStartAnotherDesigner) {
    const std::string other = OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}});
    OpenDesign({{Field("TextBox", "OTHER", "MAIN", 0)}}, "Other");
    const QString self = QCoreApplication::applicationFilePath();

    Trigger("mnuFileNew");
    dialogs.answer(std::optional<QString>(QString::fromStdString(other)));
    Trigger("mnuFileOpen");
    // Only a design file is handed on.
    shelltest::WriteAll(working + "notes.txt", "text");
    dialogs.answer(std::optional<QString>(QString::fromStdString(working + "notes.txt")));
    Trigger("mnuFileOpen");

    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].program, self);
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("-n")});
    EXPECT_EQ(started[1].program, self);
    EXPECT_EQ(started[1].arguments, QStringList{QString::fromStdString(other)});
    EXPECT_EQ(common::GetFileName(doc().NameOfDocument()), "Other.dsgn");
}

// Two designer windows, each with a design of its own: neither writes over the other's design, nor over
// a file changed on disk since it was read, without a question answered Yes.
TEST_F(FileCommands, ASaveOntoADesignOpenElsewhereOrChangedOnDiskAsksFirst) {
    const std::string own = OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}});
    auto second = std::make_unique<designer::frmMain>();
    const std::string other = OpenDesign({{Field("TextBox", "OTHER", "MAIN", 0)}}, "Other", second.get());
    const std::string untouched = ReadAll(other);
    const auto asked = [&](const char* command) {
        page().SetIsDirty(true);
        const std::size_t before = dialogs.asked().size();
        Trigger(command);
        std::vector<common::DialogRequest> questions(dialogs.asked().begin() + static_cast<long>(before),
                                                     dialogs.asked().end());
        return questions;
    };

    // Save As onto the design the second window holds: one question, which says so; No writes nothing.
    dialogs.answer(std::optional<QString>(QString::fromStdString(other))).answer(common::MsgAnswer::No);
    std::vector<common::DialogRequest> questions = asked("mnuFileSaveAs");
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1].title, QStringLiteral("Potential Conflict"));
    EXPECT_TRUE(questions[1].text.contains(QStringLiteral("is open in another Plotwright window"))) << questions[1].text.toStdString();
    EXPECT_EQ(questions[1].defaultButton, 2) << "Return must not write over it";
    EXPECT_EQ(ReadAll(other), untouched);
    EXPECT_TRUE(doc().IsDirty());

    // The own file changed on disk (another program wrote it): Save asks, and No keeps what is on disk.
    shelltest::WriteAll(own, untouched);
    dialogs.answer(common::MsgAnswer::No);
    questions = asked("mnuFileSave");
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].text.contains(QStringLiteral("has been changed on disk"))) << questions[0].text.toStdString();
    EXPECT_EQ(ReadAll(own), untouched);
    dialogs.answer(common::MsgAnswer::Yes);
    EXPECT_EQ(asked("mnuFileSave").size(), 1u);
    EXPECT_NE(ReadAll(own), untouched);
    EXPECT_EQ(asked("mnuFileSave").size(), 0u) << "the file as this window wrote it";

    // Save As under a new name: the path box shows the new file, and the changed mark is gone.
    const std::string renamed = working + "Documents/Renamed.dsgn";
    page().SetIsDirty(true);
    EXPECT_EQ(window->txtIsDirty->text(), QStringLiteral("*"));
    dialogs.answer(std::optional<QString>(QString::fromStdString(renamed)));
    EXPECT_EQ(asked("mnuFileSaveAs").size(), 1u);
    EXPECT_EQ(window->txtFullPath->text(), QString::fromStdString(renamed));
    EXPECT_EQ(window->txtIsDirty->text(), QString());
    page().SetIsDirty(true);
    Trigger("mnuFileSave");
    EXPECT_EQ(window->txtIsDirty->text(), QString());

    // Once the second window has closed its design, nothing holds it.
    second->mnuFileClose_Click();
    dialogs.answer(std::optional<QString>(QString::fromStdString(other))).answer(common::MsgAnswer::No);
    questions = asked("mnuFileSaveAs");
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_TRUE(questions[1].text.startsWith(QStringLiteral("Are you sure that you want to overwrite"))) << questions[1].text.toStdString();
}

// Opening a design that a window has open: this window says so and starts nothing; another window is
// offered (Yes raises it, No opens the design read only, Cancel opens nothing).
TEST_F(FileCommands, OpeningADesignThatIsOpenOffersItsWindowOrReadOnly) {
    const std::string own = OpenDesign({{Field("TextBox", "NAME", "MAIN", 0)}});
    auto second = std::make_unique<designer::frmMain>();
    const std::string other = OpenDesign({{Field("TextBox", "OTHER", "MAIN", 0)}}, "Other", second.get());
    const auto open = [&](const std::string& path, std::optional<common::MsgAnswer> answer) {
        dialogs.answer(std::optional<QString>(QString::fromStdString(path)));
        if (answer)
            dialogs.answer(*answer);
        Trigger("mnuFileOpen");
        return dialogs.asked().back();
    };

    const common::DialogRequest same = open(own, common::MsgAnswer::OK);
    EXPECT_EQ(same.title, QStringLiteral("Design Already Open"));
    EXPECT_TRUE(same.text.contains(QStringLiteral("already open in this window"))) << same.text.toStdString();
    for (const common::MsgAnswer answer : {common::MsgAnswer::Yes, common::MsgAnswer::Cancel}) {
        const common::DialogRequest elsewhere = open(other, answer);
        EXPECT_EQ(elsewhere.title, QStringLiteral("Design Already Open"));
        EXPECT_TRUE(elsewhere.text.contains(QStringLiteral("already open in another Plotwright window")));
    }
    EXPECT_TRUE(started.empty()) << started.front().arguments.join(' ').toStdString();
    open(other, common::MsgAnswer::No);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments, (QStringList{QString::fromStdString(other), QStringLiteral("-r")}));

    // A designer started on it read only asks nothing more, shows so, and saves only under another name.
    window->InvokeFile(other + " -r");
    ASSERT_TRUE(window->IsDocumentOpen());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("(Read Only)"))) << window->windowTitle().toStdString();
    const std::string untouched = ReadAll(other);
    page().SetIsDirty(true);
    dialogs.answer(std::optional<QString>());
    Trigger("mnuFileSave");
    EXPECT_EQ(dialogs.asked().back().kind, common::DialogKind::SaveFile);
    EXPECT_EQ(ReadAll(other), untouched);

    // Started from the command line on it, a designer asks too.
    dialogs.answer(common::MsgAnswer::No);
    window->mnuFileClose_Click();
    dialogs.answer(common::MsgAnswer::No);
    window->InvokeFile(other);
    EXPECT_EQ(dialogs.asked().back().title, QStringLiteral("Design Already Open"));
    EXPECT_TRUE(window->Document()->IsReadOnly());
}

TEST_F(FileCommands, NewMakesADocumentThroughDocumentPropertiesAndCancelMakesNone) {
    window->resize(1600, 800); // the whole toolbar in view
    window->show();
    EXPECT_FALSE(window->bttnClose->isVisible());
    AnswerDocumentProperties({}, false);
    Trigger("mnuFileNew");
    EXPECT_TRUE(answeredProperties);
    EXPECT_FALSE(window->IsDocumentOpen());
    EXPECT_EQ(window->Document(), nullptr);

    AnswerDocumentProperties([](designer::frmFormProperties& d) {
        PickLetter(d);
        d.txtNAME->setText(QStringLiteral("Invoice"));
        d.txtAUTHOR->setText(QStringLiteral("R. Ames"));
    });
    Trigger("mnuFileNew");
    EXPECT_TRUE(answeredProperties);
    ASSERT_TRUE(window->IsDocumentOpen());
    EXPECT_EQ(doc().NameOfDocument(), "Invoice.dsgn");
    EXPECT_EQ(doc().Author(), "R. Ames");
    EXPECT_EQ(doc().PathOfDocument(), working + "Documents/");
    EXPECT_EQ(doc().Pages().Count(), 1);
    EXPECT_TRUE(Exists(Undo(1, 0)));
    EXPECT_TRUE(window->mnuMakeForm->isEnabled());
    QCoreApplication::processEvents(); // the toolbar lays its buttons out
    EXPECT_TRUE(window->bttnClose->isVisible());
}

} // namespace
