// Intake runs over a folder, an FTP server, a mailbox and a drive list: rows stored, files filed,
// duplicates renamed, unreadable resumes rejected with their reason, and a run stopped after storing a
// resume that files it next time without storing it twice.
#include "Resumes.h"
#include "SeedDatabase.h"

#include "tests/processor/FormDocuments.h"
#include "tests/support/Servers.h"

#include "resume/intake/DataInsertion.h"
#include "resume/intake/Intake.h"
#include "resume/intake/IntakeDisplay.h"

#include "common/dialogs/Dialogs.h"
#include "common/system/MountedVolumes.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace resume;
using testresume::Resume;

namespace {

// Stands in for the intake window. It keeps the captions in the order they were set and ignores
// the bar, the frame and the table rows.
struct Captions : IntakeDisplay {
    std::vector<std::string> seen;
    void SetCaption(const std::string& c) override { seen.push_back(c); }
    void SetBar(int) override {}
    void ShowFrame(bool) override {}
    void ShowTableRow(const std::string&, int) override {}
    // Looks for a part of a caption, since the text around it may vary.
    bool Saw(const std::string& part) const {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const std::string& s) { return s.find(part) != std::string::npos; });
    }
};

// The order of the members matters: the seed database is made from the working folder's path, so
// the folder has to come first, and it is destroyed last.
struct Run : ::testing::Test {
    testdocs::WorkingFolder wf;
    testresume::SeedDatabase seed{wf.path};
    common::DialogScript dialogs;
    Captions captions;

    // Each call makes a new Intake on the same folder and database, as a program started again
    // would. What a second run knows of the first comes from the files and rows alone. The
    // captions, however, add up over the calls.
    void Go(const std::string& source, const std::string& server = {}, common::VolumeLister volumes = {}) {
        Intake intake(wf.path, seed.db());
        intake.display = &captions;
        intake.volumes = std::move(volumes);
        intake.ProcessReturnedVeruz({source, server, ""});
    }
    // Gives each stored resume as name and filed name, such as "Bob:bob.kwf", in the order of the
    // row IDs.
    std::vector<std::string> Names() {
        return seed.Rows("SELECT FullName || ':' || sw_Name_of_Returned_Form FROM Tallywright ORDER BY ID");
    }
};

// The name ann.kwf is taken in the processed folder but no row carries it, so the resume gets a
// number, not a _ren_ mark. The free name has to be settled before the rows are final, because
// they must name the file as it is filed.
TEST_F(Run, FolderResumesAreStoredAndFiledUnderTheNameTheRowsCarry) {
    testdocs::Write(wf.inbox() + "ann.kwf", Resume("Ann O'Brien"));
    testdocs::Write(wf.inbox() + "notes.txt", "not a resume");
    // A resume of that name was filed before: this one is filed beside it as ann_#1.kwf.
    testdocs::Write(wf.processed() + "ann.kwf", "earlier");
    Go(wf.inbox());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann O'Brien:ann_#1.kwf"}));
    // The child rows carry the filed name too. If they kept ann.kwf, they would no longer match
    // their main row.
    EXPECT_EQ(
        seed.Rows("SELECT Ed_Inst_Name, sw_Name_of_Returned_Form FROM tallywright_education ORDER BY ID"),
        (std::vector<std::string>{"State U|ann_#1.kwf", "Tech|ann_#1.kwf"}));
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"ann.kwf", "ann_#1.kwf"}));
    // Only the resume is taken; a file of another kind stays where it was.
    EXPECT_EQ(testdocs::Files(wf.inbox()), (std::vector<std::string>{"notes.txt"}));
    EXPECT_TRUE(captions.Saw("Finished"));
}

TEST_F(Run, AFolderElsewhereIsReadInPlace) {
    testsupport::TempFolder lan;
    testdocs::Write(lan.str() + "/bob.kwf", Resume("Bob"));
    Go(lan.str());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bob:bob.kwf"}));
    // Reading in place still empties the folder: the resume is moved to the processed folder, not
    // copied.
    EXPECT_TRUE(testdocs::Files(lan.str()).empty());
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"bob.kwf"}));
}

// Here ann.kwf is already in a stored row and the second file has other content, so it counts as a
// new resume. It is stored under a name with a time stamp, and both files are kept.
TEST_F(Run, AFileNameStoredBeforeIsRenamedAndStoredAgain) {
    testdocs::Write(wf.inbox() + "ann.kwf", Resume("Ann"));
    Go(wf.inbox());
    testdocs::Write(wf.inbox() + "ann.kwf", Resume("Another Ann"));
    Go(wf.inbox());
    const auto names = Names();
    // Checked first because the lines below index both rows.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Ann:ann.kwf");
    // The stamp depends on the clock, so only its shape of 14 digits is checked.
    EXPECT_TRUE(QRegularExpression("^Another Ann:ann_ren_\\d{14}\\.kwf$")
                    .match(QString::fromStdString(names[1]))
                    .hasMatch())
        << names[1];
    EXPECT_EQ(testdocs::Files(wf.processed()).size(), 2u);
}

TEST(RenamedDuplicate, NamesKeepOneRenMark) {
    // A name without a mark gets _ren_ and the stamp before its extension. In the second case the
    // old stamp is replaced, so a file renamed again and again does not grow a chain of marks.
    EXPECT_EQ(Intake::RenamedDuplicate("resume.kwf", "20260314093015"), "resume_ren_20260314093015.kwf");
    EXPECT_EQ(Intake::RenamedDuplicate("resume_ren_20260314093015.kwf", "20260315101010"),
              "resume_ren_20260315101010.kwf");
}

TEST_F(Run, UnreadableResumesAreRejectedWithTheirReason) {
    // One resume is too short and one is good, to show that a refusal does not end the run. The
    // refused file goes to the rejected folder.
    testdocs::Write(wf.inbox() + "short.kwf", std::string(199, 'x'));
    testdocs::Write(wf.inbox() + "good.kwf", Resume("Cy"));
    Go(wf.inbox());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Cy:good.kwf"}));
    EXPECT_EQ(testdocs::Files(wf.rejected()), (std::vector<std::string>{"short.kwf"}));
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"good.kwf"}));
    // The reason must reach both the log and the caption, with the file's name in front of it.
    const std::string log = testdocs::Read(wf.path + "Intake.log");
    EXPECT_NE(log.find("Rejected short.kwf: The file holds 199 characters"), std::string::npos) << log;
    EXPECT_TRUE(captions.Saw("short.kwf: The file holds 199 characters"));
}

// Differs from a duplicate name by the content: the stored hash equals that of the file in the
// inbox, so the run only has to finish the filing. No rename and no second insert may happen.
TEST_F(Run, ARunStoppedBeforeFilingFilesTheResumeNextTimeWithoutStoringItTwice) {
    testdocs::Write(wf.inbox() + "ann.kwf", Resume("Ann"));
    {
        // What a run stopped between the commit and the move leaves: the rows and the file in the inbox.
        ResumeDocument doc;
        ReadResumeDocument(doc, wf.inbox() + "ann.kwf", {});
        const std::string bytes = testdocs::Read(wf.inbox() + "ann.kwf");
        // SHA-256 over the raw file bytes, as hex text. It must be worked out just as the intake
        // does it, or the next run would take the file for a different resume.
        const std::string hash =
            QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
                .toHex()
                .toStdString();
        // Stores the rows and leaves the file where it is. Were this to fail, the run below would
        // be an ordinary first one and prove nothing.
        ASSERT_TRUE(InsertData(seed.db(), doc, "ann.kwf", hash).stored);
    }
    Go(wf.inbox());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann:ann.kwf"}));
    // The resume has two education rows, so storing it twice would give 4.
    EXPECT_EQ(seed.Rows("SELECT COUNT(*) FROM tallywright_education"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"ann.kwf"}));
    EXPECT_TRUE(testdocs::Files(wf.inbox()).empty());
}

// Looking for "ftp" in the address is not enough: /srv/ftp/returns is a folder. Nor is a leading
// slash, since /odd|path counts as FTP because of its separator. The address with commas is a
// mailbox, and a relative path is no source.
TEST(Sources, KindByAddress) {
    const std::pair<std::string, SourceKind> cases[] = {
        {"/home/ann/returns", SourceKind::Folder},
        {"/srv/ftp/returns", SourceKind::Folder},
        {"AD=127.0.0.1|DR=/incoming|ID=ann|PW=x", SourceKind::Ftp},
        {"/odd|path", SourceKind::Ftp},
        {"ftp.example.org", SourceKind::Ftp},
        {"pop.example.org, ann@example.org, pw", SourceKind::Mail},
        {"relative/folder", SourceKind::None},
        {"", SourceKind::None},
    };
    for (const auto& [address, kind] : cases)
        EXPECT_EQ(KindOfSource(address), kind) << address;
}

TEST_F(Run, FtpResumesAreFetchedAndTheServerEmptied) {
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/incoming/resumes");
    testdocs::Write(root.str() + "/incoming/resumes/dee.kwf", Resume("Dee"));
    testservers::FtpServer server{root.path()};
    ASSERT_TRUE(server.started()) << "the FTP server could not be started";
    // The address is built after the server has started, with the port that the server reports.
    Go("AD=127.0.0.1|DR=/incoming/resumes|ID=ann|PW=secret|PN=" + std::to_string(server.port()) + "|TM=5000");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Dee:dee.kwf"}));
    // A fetched resume is removed from the server, so the next run does not meet it again.
    EXPECT_TRUE(testdocs::Files(root.str() + "/incoming/resumes").empty());
    EXPECT_EQ(testdocs::Files(wf.processed()), (std::vector<std::string>{"dee.kwf"}));
}

// A resume the server will not hand out stays there, logged; the ones around it are stored.
TEST_F(Run, AResumeThatCannotBeFetchedDoesNotStopTheCollection) {
    testsupport::TempFolder root;
    QDir().mkpath(root.path() + "/drop/m.kwf"); // a folder named as a resume: no download gets it
    // The names put the failing entry between two good ones, so Zed is stored only if the
    // collection goes on after the failure.
    testdocs::Write(root.str() + "/drop/a.kwf", Resume("Ada"));
    testdocs::Write(root.str() + "/drop/z.kwf", Resume("Zed"));
    testservers::FtpServer server{root.path()};
    ASSERT_TRUE(server.started()) << "the FTP server could not be started";
    Go("AD=127.0.0.1|DR=/drop|ID=ann|PW=secret|PN=" + std::to_string(server.port()) + "|TM=5000");
    // The failure goes to the log alone; a message box would hold up the run until someone
    // answered it.
    EXPECT_TRUE(dialogs.asked().empty()) << common::DescribeRequest(dialogs.asked().front()).toStdString();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ada:a.kwf", "Zed:z.kwf"}));
    EXPECT_TRUE(QFileInfo(root.path() + "/drop/m.kwf").isDir()) << "it stays on the server";
    EXPECT_NE(testdocs::Read(wf.path + "Intake.log").find("m.kwf could not be fetched"), std::string::npos);
}

TEST_F(Run, MailResumesAreFetchedAndTheMailboxEmptied) {
    testsupport::TempFolder root;
    testservers::Pop3Server server{root.path()};
    ASSERT_TRUE(server.started()) << "the POP3 server could not be started";
    server.Deliver("1.eml", testservers::MessageWithAttachments("eve@example.org", "Tue, 15 Dec 2026 04:05:09 +0000",
                                                                 {{"eve.kwf", Resume("Eve")}}));
    // The mail source is the server with its port, the mailbox and the password, parted by commas.
    Go("127.0.0.1:" + std::to_string(server.port()) + ", ann@example.org, secret");
    const auto names = Names();
    ASSERT_EQ(names.size(), 1u);
    // The filed name starts with the message's date, 15 December 2026, not with the attachment's
    // name. Only this beginning is compared.
    EXPECT_EQ(names[0].rfind("Eve:20261215", 0), 0u) << names[0];
    EXPECT_EQ(server.Messages(), 0);
    EXPECT_TRUE(captions.Saw("Attachment found and saved"));
}

TEST_F(Run, ADriveResumeIsTakenWhenTheUserSaysSo) {
    testsupport::TempFolder usb, fixed;
    testdocs::Write(usb.str() + "/first.kwf", Resume("Fay"));
    testdocs::Write(usb.str() + "/second.kwf", Resume("Gil"));
    testdocs::Write(fixed.str() + "/fixed.kwf", Resume("Never"));
    // Answers in the order of the questions: No to first.kwf, Yes to second.kwf.
    dialogs.answer(common::MsgAnswer::No).answer(common::MsgAnswer::Yes);
    // The two volumes differ in the first flag, and only the one where it is true is searched:
    // fixed.kwf is neither asked about nor stored. The lister may capture by reference because it
    // is used while Go runs.
    Go("", "A Removable Drive", [&] {
        return std::vector<common::Volume>{{fixed.str() + "/", false, true}, {usb.str() + "/", true, true}};
    });
    EXPECT_EQ(Names(), (std::vector<std::string>{"Gil:second.kwf"}));
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[0].text, "Is the file called first.kwf?");
    EXPECT_EQ(dialogs.asked()[0].title, "Velmora Form has been found.");
    // Both files remain, even the one that was stored, whereas a folder source is emptied.
    EXPECT_EQ(testdocs::Files(usb.str()).size(), 2u) << "the drive's files stay";
}

TEST_F(Run, AnEmptyDriveSearchOffersAnotherFolder) {
    testsupport::TempFolder other;
    testdocs::Write(other.str() + "/hal.kwf", Resume("Hal"));
    // OK accepts the offer to search elsewhere, and the path answers the folder question that
    // follows.
    dialogs.answer(common::MsgAnswer::OK).answer(std::optional<QString>(other.path()));
    Go("", "A Removable Drive", [] { return std::vector<common::Volume>{}; });
    // At least one box is needed before its texts can be read; further ones are allowed.
    ASSERT_GE(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].title, "Empty Directory");
    EXPECT_EQ(dialogs.asked()[0].text.toStdString(),
              "No file was found in " + wf.path +
                  "LocalInbox\r\n\r\nIf you want to search another directory, "
                  "press ''OK.''\r\n\r\nTo return to the Tallywright's main screen, press ''Cancel.''");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hal:hal.kwf"}));
    // A folder picked this way is treated like a drive: its resume is stored, but the file stays.
    EXPECT_EQ(testdocs::Files(other.str()), (std::vector<std::string>{"hal.kwf"}));
}

} // namespace
