// Reading ahead on helper threads: documents come out in the order of the list whatever order the
// helpers finish them in, with their own fields, and a pass cut short does not wait for the rest.
#include "FormDocuments.h"

#include "processor/PasswordList.h"
#include "processor/ReadAhead.h"

#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/inotify.h>
#include <unistd.h>

using namespace processor;

namespace {

struct ReadAheadTest : ::testing::Test {
    testdocs::WorkingFolder wf;
    PasswordList none{wf.path};
    std::vector<std::string> names;

    // Every third document is empty and every fifth is not a document at all; the rest carry their
    // number as a field value, with more pages the later they come so that helpers finish out of order.
    void MakeInbox(int count) {
        for (int d = 0; d < count; ++d) {
            const std::string name = "d" + std::to_string(d) + ".kwf";
            names.push_back(name);
            std::string bytes;
            if (d % 5 == 4)
                bytes = "not a form document";
            else if (d % 3 != 2) {
                testdocs::DocumentPlan plan;
                for (int p = 0; p <= d % 4; ++p)
                    plan.pages.push_back(
                        testdocs::PageText(testdocs::TextBox(1, "N", "Main", std::to_string(d))));
                bytes = testdocs::Document(plan);
            }
            testdocs::Write(wf.inbox() + name, bytes);
        }
    }
};

} // namespace

TEST_F(ReadAheadTest, HandsDocumentsOverInListOrder) {
    MakeInbox(40);
    struct Case {
        std::size_t ahead;
        int threads;
    } cases[] = {{1, 1}, {2, 6}, {64, 3}, {64, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ahead) + " ahead, " + std::to_string(c.threads) + " threads");
        ReadAhead ahead(none, wf.inbox(), names, c.ahead, c.threads);
        EXPECT_TRUE(ahead.ReadBy(std::chrono::steady_clock::now())) << "the first document waits for a helper";
        for (int d = 0; d < 40; ++d) {
            SCOPED_TRACE(d);
            ASSERT_TRUE(ahead.ReadBy(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
            const ReturnedDocument doc = ahead.Take();
            EXPECT_EQ(doc.file, names[d]);
            if (d % 5 == 4) {
                EXPECT_EQ(doc.status, StatusCorrupt);
            } else if (d % 3 == 2) {
                EXPECT_EQ(doc.status, StatusNoData);
            } else {
                EXPECT_EQ(doc.status, StatusProcessed);
                ASSERT_EQ(doc.fields.size(), static_cast<std::size_t>(d % 4 + 1));
                EXPECT_EQ(doc.fields[0].value, std::to_string(d));
            }
        }
    }
}

namespace {

// The names of the files of `folder` opened since the watch began, as the kernel reports them.
class OpenedFiles {
public:
    explicit OpenedFiles(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0 || inotify_add_watch(fd_, folder.c_str(), IN_OPEN) < 0)
            ADD_FAILURE() << "cannot watch " << folder;
    }
    ~OpenedFiles() {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    const std::set<std::string>& Names() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names_.insert(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return names_;
    }

private:
    int fd_;
    std::set<std::string> names_;
};

} // namespace

TEST_F(ReadAheadTest, APassCutShortEndsWithoutReadingTheRest) {
    MakeInbox(30);
    names.push_back("missing.kwf"); // never reached
    OpenedFiles opened(wf.inbox());
    {
        ReadAhead ahead(none, wf.inbox(), names, 2, 4);
        EXPECT_EQ(ahead.Take().file, names[0]);
        // The helpers come to the two documents past the one taken that the bound lets them read...
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.Names().count(names[2]) > 0; }, testsupport::kGuardMs))
            << "the helpers never read ahead";
        // ...and stop there, given far more time than reading on through the rest would take them.
        QTest::qWait(200);
    } // the helpers held back by the two-document bound must let go here
    const std::set<std::string>& read = opened.Names();
    EXPECT_TRUE(read.count(names[0]) && read.count(names[1])) << "the watch saw the documents read";
    for (std::size_t d = 3; d < names.size(); ++d)
        EXPECT_FALSE(read.count(names[d])) << names[d] << " was read past the bound of a pass cut short";
}
