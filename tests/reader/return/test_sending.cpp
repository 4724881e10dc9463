// The pieces a return is made of: the sender file name, the byte-for-byte copy, the upload body and its
// request against a real web server, the URL encoder, and the post and upload commands.
#include "tests/support/HttpReceiver.h"
#include "tests/support/SmallDisk.h"

#include "reader/return/Sending.h"

#include "tests/reader/document/FormFixture.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace reader;

namespace {

// A file that cannot be opened reads as an empty string, just as an empty file does, so a
// comparison with it proves something only when the other side is known to hold bytes.
std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// ASSERT_TRUE leaves this helper and not the test that called it. The file is closed when f goes
// out of scope, so the bytes can be read back as soon as the call returns.
void WriteAll(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed on its own so that a zero byte does not end the data, and without the
    // Text flag a "\r\n" is written as it stands.
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Keeps what a command hands to its shell, so that a test can compare it afterwards. Nothing is
// launched or shown by these overrides.
class CommandShell : public fixture::RecordingShell {
public:
    std::string uploadCopy, session;
    bool stopped = false;
    std::vector<QUrl> opened;
    // Replaces the first [SysDate] with a fixed date, which keeps the expected addresses constant.
    // In URL mode the date is encoded as well: "a=[SysDate]" becomes "a=1%2F15%2F2024".
    std::string substituteVariables(const std::string& text, bool urlMode) override {
        std::string s = text;
        const std::string token = "[SysDate]";
        if (auto at = s.find(token); at != std::string::npos)
            s.replace(at, token.size(), urlMode ? URLEncode("1/15/2024") : "1/15/2024");
        return s;
    }
    void setUploadCopyText(const std::string& t) override { uploadCopy = t; }
    void setSessionValue(const std::string& v) override { session = v; }
    void stopCommands() override { stopped = true; }
    // Answers true as if the address had been opened, so the calling command goes on along its
    // success path.
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
};

// A compiled form opened in the reader, saved as Survey.kwf in its own folder.
struct OpenForm : fixture::ReaderTest {
    // The document is built on this shell, not on the one of the base fixture, and it is declared
    // before doc so that it is destroyed after it.
    CommandShell commands;
    std::unique_ptr<ActiveDocument> doc;
    testsupport::TempFolder documents;
    // A failed ASSERT in here keeps the test body from running, so every test may count on an open
    // document and a Survey.kwf on disk.
    void SetUp() override {
        fixture::ReaderTest::SetUp();
        const std::string compiled =
            fixture::CompileForm({fixture::PageText(fixture::TextBox(1, "City", "L", 30, 40, 40, 1))});
        doc = std::make_unique<ActiveDocument>(commands, surface);
        ASSERT_TRUE(doc->DocumentSetUp(compiled));
        doc->PathOfDocument = documents.str() + "/";
        doc->SetNameOfDocument("Survey.kwf");
        // The number comes back in the history note, as in "|Return 3 sent on ".
        doc->ReturnNumber = 3;
        ASSERT_TRUE(doc->DocumentSave(4));
    }
    std::string Saved() const { return ReadAll(documents.str() + "/Survey.kwf"); }
    // The modification history of the saved document, as the reader reads it back.
    std::string SavedHistory() {
        // A second shell and surface serve the reopened file, so reading it back leaves doc and
        // the values recorded in commands alone.
        fixture::RecordingShell other;
        frmDesign otherSurface;
        ActiveDocument reopened(other, otherSurface);
        EXPECT_TRUE(reopened.DocumentSetUp(documents.str() + "/Survey.kwf"));
        return reopened.DateLastModified;
    }
};

} // namespace

TEST(SenderFile, NameIsDateAddressTimeWithoutLineBreaks) {
    // The parts follow each other with no separator: 20240115, then the address 00-1A-2B-3C-4D-5E,
    // then 103005. That is why the name starts with "2024011500-1A", and an empty address leaves
    // date and time side by side.
    const QDateTime when(QDate(2024, 1, 15), QTime(10, 30, 5));
    const std::pair<std::string, std::string> cases[] = {
        {"00-1A-2B-3C-4D-5E", "2024011500-1A-2B-3C-4D-5E103005.kwf"},
        {"00-1A-2B-3C-4D-5E\r\n", "2024011500-1A-2B-3C-4D-5E103005.kwf"},
        {"", "20240115103005.kwf"},
    };
    for (const auto& [mac, expected] : cases)
        EXPECT_EQ(GetSenderFileName(mac, when), expected) << mac;
    EXPECT_EQ(GetWorkstationTime(when), "20240115103005");
    EXPECT_EQ(ReturnNote(3, "20240115103005"), "|Return 3 sent on 20240115103005");
}

TEST(UrlEncoding, EncodesByTheTable) {
    // The line break rows keep three results apart: a "\r\n" pair becomes the one code %0A, a lone
    // "\n" becomes %0D, and a lone "\r" stays as it is. A backslash is not coded either, though
    // the colon before it is.
    const std::pair<std::string, std::string> cases[] = {
        {"a b+c%", "a+b%2Bc%25"},
        {"x\r\ny", "x%0Ay"},
        {"x\ny\rz", "x%0Dy\rz"},
        {"C:\\", "C%3A\\"},
        {"%2B", "%252B"}, // a code already in the text is encoded again, not kept
        {"a\"<b>&_~", "a%22%3Cb%3E%26%5F%7E"},
        {"\xC4\xE9\xE1\xE7", "%C4%E9\xE1\xE7"}, // listed accents are coded, others stay
        {"Az09", "Az09"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(URLEncode(text), expected) << text;
}

TEST(UploadRequest, BodyIsBuiltByteForByte) {
    const std::string b = kUploadBoundary;
    // The length 3 is needed because a string made from the literal alone would end at its first
    // zero byte.
    EXPECT_EQ(UploadBody("f.kwf", std::string("\0\r\n", 3)),
              "--" + b + "\r\nContent-Disposition: form-data; name=\"uploadfile\"; filename=\"f.kwf\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n" + std::string("\0\r\n", 3) + "\r\n--" + b + "--");
    // An empty file: the blank line runs straight into the closing delimiter.
    EXPECT_EQ(UploadBody("e.kwf", "").substr(UploadBody("e.kwf", "").find("stream")),
              "stream\r\n\r\n\r\n--" + b + "--");
}

TEST(UploadRequest, ReachesTheServerAndTurnsBreakMarksIntoLineEnds) {
    testsupport::TempFolder root, files;
    testservers::HttpReceiver http(root.path());
    ASSERT_TRUE(http.started()) << http.log();
    const std::string path = files.str() + "/Form 1.kwf";
    // A zero byte, a byte above 127 and a line end show that the file travels as bytes and not as
    // text; the blank in the file name must arrive unchanged too.
    WriteAll(path, std::string("bytes\0\xff\r\n", 9));
    // Only the upper case mark is turned into a line end, so the reply carries both spellings and
    // the lower case one must survive.
    http.SetReply("UPLOAD RESULT=DONE<BR>next<br>");
    const std::string reply = UploadFile(http.url(), path, 5000);
    EXPECT_EQ(reply, "UPLOAD RESULT=DONE\r\nnext<br>");
    EXPECT_TRUE(UploadSucceeded(reply));
    EXPECT_FALSE(UploadSucceeded("upload result=done"));
    EXPECT_EQ(http.Request(1), UploadBody("Form 1.kwf", std::string("bytes\0\xff\r\n", 9)));
    EXPECT_NE(http.Headers(1).find(std::string("Content-Type: multipart/form-data; boundary=") + kUploadBoundary),
              std::string::npos);

    // A file that is not there and a port where nobody listens are both reported by an exception,
    // so a returned string is a server's reply.
    EXPECT_THROW(UploadFile(http.url(), files.str() + "/missing.kwf", 5000), std::runtime_error);
    EXPECT_THROW(UploadFile("http://127.0.0.1:" + std::to_string(testservers::FreePort()) + "/", path, 5000),
                 std::runtime_error);
}

TEST_F(OpenForm, CopyIsByteEqualAndAFailedCopySaysSo) {
    common::DialogScript dialogs;
    const std::string copy = documents.str() + "/copy.kwf";
    ASSERT_TRUE(CopyFileInVista(*doc, documents.str() + "/Survey.kwf", copy));
    EXPECT_EQ(ReadAll(copy), Saved());

    // One answer for each of the two copies that fail below. The script was already in place for
    // the copy that works, so the count of two also shows that success asks nothing.
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    EXPECT_FALSE(CopyFileInVista(*doc, documents.str() + "/missing.kwf", copy));
    EXPECT_FALSE(CopyFileInVista(*doc, documents.str() + "/Survey.kwf", documents.str() + "/no/such/dir/c.kwf"));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].title, "CopyFileInVista function");
    EXPECT_EQ(ReadAll(copy), Saved()); // the earlier copy is untouched
    EXPECT_NE(ReadAll(folder.str() + "/SysLog.log").find("Error in the CopyFileInVista command: "), std::string::npos);
}

TEST_F(OpenForm, ASenderCopyKeepsTheBytesOfItsSaveWhateverIsSavedLater) {
    // A copy beside the document shares its bytes; one on another file system (the memory disk, when
    // there is one) is written out. Either way a later save leaves the copy as it was.
    std::vector<std::string> folders{documents.str()};
    // Its own folder is not used; its name, unique to this run, is borrowed for a folder on the
    // memory disk.
    testsupport::TempFolder other;
    if (QDir("/dev/shm").exists()) {
        const std::string shm = "/dev/shm/" + QFileInfo(other.path()).fileName().toStdString();
        if (QDir().mkpath(QString::fromStdString(shm)))
            folders.push_back(shm);
    }
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const std::string copy = folder + "/2024011500-1A103005.kwf";
        // The target already exists, so the snapshot has to replace it and not merely create it.
        WriteAll(copy, "an older copy of the same name");
        const std::string before = Saved();
        ASSERT_TRUE(SnapshotSavedDocument(*doc, documents.str() + "/Survey.kwf", copy));
        EXPECT_EQ(ReadAll(copy), before);
        // No helper file ending in ".link" may stay beside the finished copy.
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(copy + ".link")));
        doc->DateLastModified += "|changed";
        ASSERT_TRUE(doc->DocumentSave(4));
        // The later save must really have changed the document. If it wrote the same bytes, the
        // check on the copy below would pass without proving anything.
        ASSERT_NE(Saved(), before);
        EXPECT_EQ(ReadAll(copy), before);
    }
    // The folder on the memory disk was made by hand, so no TempFolder removes it.
    if (folders.size() > 1)
        QDir(QString::fromStdString(folders[1])).removeRecursively();

    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_FALSE(SnapshotSavedDocument(*doc, documents.str() + "/missing.kwf", documents.str() + "/c.kwf"));
    ASSERT_EQ(dialogs.asked().size(), 1u);
    // A failed snapshot shows the same box title as CopyFileInVista, so a person sees one kind of
    // message for both.
    EXPECT_EQ(dialogs.asked()[0].title, "CopyFileInVista function");
}

// A return's sender copy may replace one of the same name; the copy that was there is only handed back
// under its hidden name once the new one is whole at the target, and a failed copy leaves it in place.
TEST_F(OpenForm, ASenderCopySetsAsideTheCopyItReplaces) {
    const std::string target = documents.str() + "/2024011500-1A103005.kwf";
    // The name set aside is the target's own, with a dot in front and ".earlier" behind, in the
    // same folder.
    const std::string hidden = documents.str() + "/.2024011500-1A103005.kwf.earlier";
    struct Case {
        const char* name;
        const char* earlier; // what the target held before, or nothing
        bool sourceThere;
    } cases[] = {
        {"no copy of that name yet", nullptr, true},
        {"an earlier copy of that name", "an earlier copy", true},
        {"the copy fails", "an earlier copy", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the copy that the case before it left at the target.
        QFile::remove(QString::fromStdString(target));
        if (c.earlier)
            WriteAll(target, c.earlier);
        common::DialogScript dialogs;
        if (!c.sourceThere)
            dialogs.answer(common::MsgAnswer::OK);
        const std::string source = documents.str() + (c.sourceThere ? "/Survey.kwf" : "/missing.kwf");
        // The starting value is none of the expected results, so the checks below also show that
        // the call writes to it when nothing was set aside.
        std::string aside = "not told";
        EXPECT_EQ(SnapshotSavedDocument(*doc, source, target, &aside), c.sourceThere);
        EXPECT_EQ(dialogs.pending(), 0u);
        if (!c.sourceThere) {
            // The comparison reads earlier as a string, so a case without its source must name an
            // earlier copy and not nullptr.
            EXPECT_EQ(ReadAll(target), c.earlier);
            EXPECT_EQ(aside, "");
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(hidden)));
            continue;
        }
        EXPECT_EQ(ReadAll(target), Saved());
        if (c.earlier) {
            EXPECT_EQ(aside, hidden);
            EXPECT_EQ(ReadAll(aside), c.earlier);
            // The copy set aside is left to the caller to remove. If it stayed, the folder listing
            // at the end would show it.
            QFile::remove(QString::fromStdString(aside));
        } else {
            EXPECT_EQ(aside, "");
        }
    }
    // Hidden files are listed too, so a leftover of any of the cases would show up beside the two
    // expected names.
    EXPECT_EQ(QDir(documents.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
              "2024011500-1A103005.kwf Survey.kwf");
}

TEST_F(OpenForm, PostFileCopiesTheSavedDocumentWithItsNote) {
    testsupport::TempFolder target;
    doc->PathOfDocument = documents.str(); // given back its "/" before the save
    bool posted = false;
    // The same folder with and without its closing slash; both must lead to the same upload copy
    // text.
    for (const std::string& given : {target.str(), target.str() + "/"}) {
        SCOPED_TRACE(given);
        // Emptied before each round, so that the single file found afterwards is the one this
        // round posted.
        QDir(target.path()).removeRecursively();
        QDir().mkpath(target.path());
        const std::string before = doc->DateLastModified;
        // Posted already and unchanged since, it goes again as a return of its own once the person says so.
        common::DialogScript dialogs;
        if (posted)
            dialogs.answer(common::MsgAnswer::Yes);
        ASSERT_TRUE(PostFile(*doc, given));
        EXPECT_EQ(dialogs.asked().size(), posted ? 1u : 0u);
        posted = true;
        const QStringList files = QDir(target.path()).entryList(QDir::Files);
        ASSERT_EQ(files.size(), 1);
        // The posted file equals the document as it is on disk after the call, and the history
        // checks below show that this already includes the note. The note is therefore saved
        // before the copy is taken.
        EXPECT_EQ(ReadAll(target.str() + "/" + files[0].toStdString()), Saved());
        EXPECT_EQ(commands.uploadCopy, target.str() + "/ \\ " + files[0].toStdString());
        // rfind with position 0 tests for a beginning. The time of sending is not known here, and
        // in the second round the earlier history already holds the first note.
        EXPECT_EQ(doc->DateLastModified.rfind(before + "|Return 3 sent on ", 0), 0u);
        EXPECT_EQ(SavedHistory().rfind(doc->DateLastModified, 0), 0u); // the save adds its own stamp
    }
    EXPECT_EQ(doc->PathOfDocument, documents.str() + "/");
    EXPECT_FALSE(commands.stopped);

    // A folder that cannot be made stops the button's remaining tasks.
    common::DialogScript dialogs;
    // The answers go in the order of the boxes: yes to sending again, then the notice about
    // creating the folder, then the failure. Neither a nor a/b exists in the target.
    dialogs.answer(common::MsgAnswer::Yes).answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    EXPECT_FALSE(PostFile(*doc, target.str() + "/a/b"));
    EXPECT_TRUE(commands.stopped);
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[0].title, "Return to Sender");
    EXPECT_EQ(dialogs.asked()[1].text.toStdString(), "Attempting to create " + target.str() + "/a/b/");
    EXPECT_EQ(dialogs.asked()[2].title, "Problem in File Posting Routine.");
}

TEST_F(OpenForm, PostFilesReturnNoteIsStampedInTheUsersDateForm) {
    testsupport::TempFolder target;
    const std::string before = doc->DateLastModified;
    const QLocale locale;
    // The German form writes the date as 15.01.2024, which the pattern below accepts and a form
    // with slashes would not match.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const bool posted = PostFile(*doc, target.str());
    // Put back before anything is asserted, since a failed ASSERT ends the test and would leave
    // the German form to the tests after it.
    QLocale::setDefault(locale);
    ASSERT_TRUE(posted);
    const std::string note = doc->DateLastModified.substr(before.size());
    EXPECT_TRUE(QString::fromStdString(note).contains(
        QRegularExpression(R"(^\|Return 3 sent on \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d$)")))
        << note;
}

TEST_F(OpenForm, PostFileIntoAFolderItCannotWriteSaysSoUnderItsOwnTitleAndStopsTheButton) {
    testsupport::SmallDisk disk;
    // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
    if (const std::string why = disk.Mount(); !why.empty())
        GTEST_SKIP() << why;
    // The folder exists but takes no files, so no box about creating it comes up and the failure
    // is the only one.
    ASSERT_TRUE(disk.ReadOnly(true));
    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_FALSE(PostFile(*doc, disk.path()));
    EXPECT_TRUE(commands.stopped);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title.toStdString(), "Problem in File Posting Routine.");
    EXPECT_EQ(dialogs.asked()[0].icon, common::MsgIcon::Critical);
    // Only the presence of a reason is checked, not its wording.
    EXPECT_FALSE(dialogs.asked()[0].text.isEmpty());
    EXPECT_TRUE(disk.ReadOnly(false));
}

TEST_F(OpenForm, HttpFileUploadJudgesTheReplyByItsMarker) {
    testsupport::TempFolder root;
    testservers::HttpReceiver http(root.path());
    ASSERT_TRUE(http.started()) << http.log();
    ASSERT_TRUE(HTTPFileUpload(*doc, http.url()));
    EXPECT_EQ(commands.session, "Upload was successful.");
    // The folder is named after the document without its ending, and the file in it bears the name
    // the upload is sent under.
    const QStringList copies = QDir(QString::fromStdString(folder.str() + "/UploadCopies/Survey")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(http.Request(1), UploadBody(copies[0].toStdString(), Saved()));
    EXPECT_EQ(ReadAll(http.uploads().toStdString() + "/" + copies[0].toStdString()), Saved());

    // The server answers, but without the success marker, so the upload counts as failed although
    // the request went through.
    http.SetReply("Server busy");
    {
        // Its own block ends this script before the next one is set up for the unreachable server.
        common::DialogScript sendAgain; // uploaded already: the person says it goes again
        sendAgain.answer(common::MsgAnswer::Yes);
        EXPECT_FALSE(HTTPFileUpload(*doc, http.url()));
    }
    EXPECT_EQ(commands.session,
              "Upload was not successful. Click on Help ----> Show Session Log File for details.");

    common::DialogScript dialogs;
    dialogs.answer(common::MsgAnswer::OK);
    EXPECT_FALSE(HTTPFileUpload(*doc, "http://127.0.0.1:" + std::to_string(testservers::FreePort()) + "/"));
    ASSERT_EQ(dialogs.asked().size(), 1u);
}

TEST_F(OpenForm, ShellOutOpensOnlyWebAddresses) {
    const std::pair<std::string, std::string> cases[] = {
        {"host/x?a=[SysDate]", "http://host/x?a=1%2F15%2F2024"},
        {"HTTPS://host/page", "HTTPS://host/page"},
        {"http://host/", "http://host/"},
    };
    for (const auto& [given, opened] : cases) {
        commands.opened.clear();
        EXPECT_EQ(EnsureHttpScheme(*doc, given), opened);
        ASSERT_TRUE(HTTPShellOut(*doc, given));
        ASSERT_EQ(commands.opened.size(), 1u);
        // QUrl lowers the case of a scheme, so "HTTPS" and "https" are equal here; the string
        // comparison above is the one that sees the spelling.
        EXPECT_EQ(commands.opened[0], QUrl(QString::fromStdString(opened)));
    }
}
