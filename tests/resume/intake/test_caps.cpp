// Resumes past the caps on a document's pages, their inflated size, its fields and a grid's cells: each
// is rejected with its reason in the log before its fields take memory, and the resumes beside it are
// stored.
#include "Resumes.h"
#include "SeedDatabase.h"

#include "tests/processor/FormDocuments.h"
#include "tests/processor/PastCaps.h"

#include "resume/intake/Intake.h"
#include "resume/intake/ResumeDocument.h"

#include "common/dialogs/Dialogs.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace resume;

namespace {

// The resident memory of this process now, in KiB.
long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

TEST(Caps, EveryResumePastACapIsRejectedWithItsReasonAndTheOthersAreStored) {
    testdocs::WorkingFolder wf;
    testresume::SeedDatabase seed{wf.path};
    common::DialogScript dialogs; // a box here fails the test
    std::vector<pastcaps::Case> cases = pastcaps::Documents();
    cases.push_back(pastcaps::FieldsAcrossPages());
    for (const pastcaps::Case& c : cases)
        testdocs::Write(wf.inbox() + c.name + ".kwf", c.bytes);
    testdocs::Write(wf.inbox() + "ann.kwf", testresume::Resume("Ann"));
    Intake intake(wf.path, seed.db());
    intake.ProcessReturnedVeruz({wf.inbox(), {}, ""});

    EXPECT_EQ(seed.Rows("SELECT FullName FROM Tallywright"), std::vector<std::string>{"Ann"});
    EXPECT_EQ(testdocs::Files(wf.processed()), std::vector<std::string>{"ann.kwf"});
    EXPECT_EQ(testdocs::Files(wf.rejected()).size(), cases.size());
    const std::string log = testdocs::Read(wf.path + "Intake.log");
    for (const pastcaps::Case& c : cases)
        EXPECT_NE(log.find("Rejected " + c.name + ".kwf: the document is past a cap: " + c.why),
                  std::string::npos)
            << c.name << "\n"
            << log;
}

// Read in a child process, whose peak resident memory tells what reading them took: far below what the
// documents would take once read (the 5,000,001 cells alone took more than 2 GiB).
TEST(Caps, ReadingThemTakesLittleMemory) {
    testdocs::WorkingFolder wf;
    const std::vector<pastcaps::Case>& cases = pastcaps::Documents();
    for (const pastcaps::Case& c : cases)
        testdocs::Write(wf.inbox() + c.name + ".kwf", c.bytes);
    const long before = ResidentKiB();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool allPast = true;
        for (const pastcaps::Case& c : cases) {
            ResumeDocument doc;
            ReadResumeDocument(doc, wf.inbox() + c.name + ".kwf", {});
            allPast = allPast && doc.failure.find(c.why) != std::string::npos && doc.fields.empty();
        }
        _exit(allPast ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a document was not stopped by its cap";
    const long grownMiB = (usage.ru_maxrss - before) / 1024;
    std::cout << "reading them took " << grownMiB << " MiB\n";
    EXPECT_LT(grownMiB, 512);
}
