// The document the reader is started with, read ahead while its window is built: the open takes what was
// read only for the same file unchanged, and says and logs what an open without it says and logs.
#include "FormFixture.h"

#include "reader/document/ReadAhead.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <QFile>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace fixture;
using reader::ActiveDocument;

namespace {

class ReadAheadTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        common::SetFailureReporter([this](const std::string& routine, const std::string& description) {
            reports.push_back(routine + ": " + description);
        });
    }
    void TearDown() override {
        common::SetFailureReporter(nullptr);
        // Nothing read ahead outlives its case.
        reader::TakeReadAhead({});
    }
    // A one-page form whose first field holds `value`, as the file `name` of the test folder.
    std::string Form(const std::string& name, const std::string& value, const std::string& pageText = {}) {
        const std::string compiled = CompileForm(
            {pageText.empty() ? PageText(TextBox(1, "FirstName", "L", 20, 40, 40, 1, value)) : pageText,
             PageText(TextBox(1, "City", "L", 30, 60, 60, 1))});
        const std::string path = folder.str() + "/" + name;
        QFile::remove(QString::fromStdString(path));
        EXPECT_TRUE(QFile::rename(QString::fromStdString(compiled), QString::fromStdString(path)));
        return path;
    }
    static void StartAndAwait(const std::string& path) {
        reader::StartReadingAhead(path, common::Keys().FormDocumentKey, common::Keys().PageSizeKey);
        reader::AwaitReadAhead();
    }
    static std::string FirstValue(ActiveDocument& doc) {
        return doc.Page().PageControls().TextBoxes().Item(1)->vbControl->Text().toStdString();
    }
    std::vector<std::string> reports;
};

std::string Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

void Write(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

struct AheadCase {
    const char* what;
    // Done to the file read ahead (`read`) once it is read; `other` is a second form. Gives the path opened.
    std::function<std::string(const std::string& read, const std::string& other)> change;
    std::string shown; // the first field's value shown, empty when the open fails
};

// Whatever became of the file since it was read ahead, the open shows the file as it stands.
TEST_F(ReadAheadTest, AnOpenShowsTheFileAsItStandsWhateverWasReadAhead) {
    const std::vector<AheadCase> cases = {
        {"unchanged", [](const std::string& read, const std::string&) { return read; }, "Ann"},
        {"written over in place",
         [](const std::string& read, const std::string& other) {
             Write(read, Bytes(other));
             return read;
         },
         "Beatrice"},
        {"replaced by a rename",
         [](const std::string& read, const std::string& other) {
             Write(read + ".new", Bytes(other));
             EXPECT_EQ(std::rename((read + ".new").c_str(), read.c_str()), 0);
             return read;
         },
         "Beatrice"},
        {"removed",
         [](const std::string& read, const std::string&) {
             QFile::remove(QString::fromStdString(read));
             return read;
         },
         ""},
        {"another file opened", [](const std::string&, const std::string& other) { return other; },
         "Beatrice"},
    };
    for (const AheadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string read = Form("read.kwf", "Ann"), other = Form("other.kwf", "Beatrice");
        StartAndAwait(read);
        const std::string opened = c.change(read, other);
        reports.clear();
        ActiveDocument doc(shell, surface);
        ASSERT_EQ(doc.DocumentSetUp(opened), !c.shown.empty());
        if (c.shown.empty()) {
            ASSERT_EQ(reports.size(), 1u); // what the open of a missing file reports, once
            EXPECT_EQ(reports[0].rfind("GetFileData: cannot open", 0), 0u) << reports[0];
            continue;
        }
        EXPECT_EQ(FirstValue(doc), c.shown);
        EXPECT_TRUE(reports.empty()) << reports.front();
        // What was read ahead went with the first open: the file read ahead opens as it stands.
        ActiveDocument again(shell, surface);
        ASSERT_TRUE(again.DocumentSetUp(read));
        EXPECT_EQ(FirstValue(again),
                  c.what == std::string("unchanged") || c.what == std::string("another file opened")
                      ? "Ann"
                      : "Beatrice");
    }
}

// The open takes the body as it was decrypted ahead, with the keys the program started with.
TEST_F(ReadAheadTest, TheOpenTakesTheBodyDecryptedAhead) {
    const std::string read = Form("read.kwf", "Ann");
    StartAndAwait(read);
    common::SuiteKeys other = common::Keys();
    other.FormDocumentKey = "another key altogether";
    common::SetKeys(other);
    ActiveDocument doc(shell, surface);
    ASSERT_TRUE(doc.DocumentSetUp(read));
    EXPECT_EQ(FirstValue(doc), "Ann");
    EXPECT_EQ(doc.Pages().Count(), 2);
}

// A first page the helper meets a failure in (a field whose value holds the closing tag of the value
// after it) is left to the open, which reports it as an open without the helper does: once, from the
// open, not from the helper.
TEST_F(ReadAheadTest, AFailureInTheFirstPageIsReportedByTheOpenAsWithoutTheReadAhead) {
    const std::string read = Form("read.kwf", "</TipText>");
    std::vector<std::string> without, with;
    for (const bool ahead : {false, true}) {
        reports.clear();
        if (ahead)
            StartAndAwait(read);
        ActiveDocument doc(shell, surface);
        ASSERT_TRUE(doc.DocumentSetUp(read));
        (ahead ? with : without) = reports;
    }
    ASSERT_EQ(without.size(), 1u);
    EXPECT_NE(without.front().find("TipText"), std::string::npos) << without.front();
    EXPECT_EQ(with, without);
}

} // namespace
