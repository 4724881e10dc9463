// Documents past the caps on a document's pages, their inflated size, its fields and a grid's cells:
// each is filed as damaged with a line in the log before its fields take memory, and the documents
// beside it are stored.
#include "FormDocuments.h"
#include "PastCaps.h"

#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"

#include "common/dialogs/Dialogs.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace processor;

namespace {

std::string Good(const std::string& value) {
    testdocs::DocumentPlan s;
    s.guid = "G-" + value;
    s.pages = {testdocs::PageText(testdocs::TextBox(1, "Answer", "Main", value))};
    return testdocs::Document(s);
}

std::vector<std::string> Answers(const std::string& db) {
    std::vector<std::string> rows;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "caps");
        d.setDatabaseName(QString::fromStdString(db));
        d.open();
        QSqlQuery q(d);
        q.exec("SELECT Answer FROM Survey_main ORDER BY Answer");
        while (q.next())
            rows.push_back(q.value(0).toString().toStdString());
    }
    QSqlDatabase::removeDatabase("caps");
    return rows;
}

} // namespace

TEST(Caps, TheReaderStopsEveryDocumentPastACapBeforeItsFieldsAreMade) {
    testdocs::WorkingFolder wf;
    common::DialogScript dialogs; // a box here fails the test
    const PasswordList passwords(wf.path);
    std::vector<pastcaps::Case> cases = pastcaps::Documents();
    cases.push_back(pastcaps::FieldsAcrossPages());
    for (const pastcaps::Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = wf.inbox() + c.name + ".kwf";
        testdocs::Write(path, c.bytes);
        ReturnedDocument doc;
        doc.file = c.name + ".kwf";
        ReadReturnedDocument(doc, path, passwords);
        EXPECT_EQ(doc.status, StatusCorrupt);
        EXPECT_NE(doc.problem.find(c.why), std::string::npos) << doc.problem;
        EXPECT_TRUE(doc.fields.empty());
    }
    // A document within every cap is read as before: a grid of the most cells a grid holds.
    const std::string path = wf.inbox() + "full.kwf";
    testdocs::Write(path, pastcaps::Plan({testdocs::PageText(pastcaps::Grid(32767, "v"))}));
    ReturnedDocument doc;
    ReadReturnedDocument(doc, path, passwords);
    EXPECT_EQ(doc.status, StatusProcessed);
    EXPECT_TRUE(doc.problem.empty()) << doc.problem;
    EXPECT_EQ(doc.fields.size(), 32768u) << "the cells and the empty entry that opens the lists";
}

// The real program over an inbox of them: it ends, files each as damaged with its reason in the log,
// stores the good documents, and its memory stays far below what the documents would take once read
// (the 5,000,001 cells alone took more than 2 GiB).
TEST(Caps, TheProgramFilesThemAsDamagedAndItsPeakMemoryStaysBounded) {
    testdocs::UseSuiteKeys();
    testsupport::TempFolder home, source;
    const std::string in = source.str() + "/";
    QStringList arguments;
    const std::vector<pastcaps::Case>& cases = pastcaps::Documents();
    for (const pastcaps::Case& c : cases) {
        testdocs::Write(in + c.name + ".kwf", c.bytes);
        arguments << QString::fromStdString(in + c.name + ".kwf");
    }
    for (const char* value : {"a", "z"}) {
        testdocs::Write(in + value + ".kwf", Good(value));
        arguments << QString::fromStdString(in + value + ".kwf");
    }
    QProcess program;
    testdocs::StartInHome(program, SORTWRIGHT_PATH, home, arguments);
    ASSERT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    const long peakMiB = children.ru_maxrss / 1024;
    std::cout << "peak resident memory of the run: " << peakMiB << " MiB\n";
    EXPECT_LT(peakMiB, 1024);

    const std::string wf = testdocs::ProgramFolder(home);
    EXPECT_EQ(testdocs::Files(wf + "ProcessedFiles/"), (std::vector<std::string>{"a.kwf", "z.kwf"}));
    EXPECT_EQ(Answers(wf + "ReturnedData.db"), (std::vector<std::string>{"a", "z"}));
    const std::string log = testdocs::Read(wf + "SysLogSW.log");
    for (const pastcaps::Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(QFile::exists(
            QString::fromStdString(wf + "RejectedFiles/" + c.name + "_FRM_HAS_CORRUPT_DATA_STRUCTURE.kwf")));
        EXPECT_NE(log.find("Error in SplitPages: " + c.name +
                           ".kwf is filed as damaged, the document is past a cap: " + c.why),
                  std::string::npos)
            << log;
    }
}
