// 1,000 returned resumes of 3 pages, 40 fields and 6 child rows taken in from LocalInbox by a whole
// intake run, and again when every one of them is a repeat; beside the raw cost of the same work in
// the same run: read, decrypt, inflate and store the rows with prepared inserts, one transaction a
// resume. Memory is sampled after the first tenth, at half and at the end.
#include "resume/intake/DataInsertion.h"
#include "resume/intake/Intake.h"
#include "resume/intake/IntakeDisplay.h"
#include "resume/intake/ResumeDocument.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

// The benchmark builds 1,000 sealed resume texts in memory, writes each one to an inbox folder and
// to a separate raw folder, and times three passes over them. The first pass runs the intake on an
// unused copy of the seed database; the second puts the same files in the inbox and runs the same
// Intake object again. The third, RawSeconds, reads the raw copies into a database of its own.
// Sampler hangs on the intake's display hook and takes memory readings as resumes go by. The
// results are the counters, taken from explicit clocks, since the framework's own time also covers
// writing the files.
constexpr int Resumes = 1000;

// The second field of statm counts resident pages, so it is scaled by the page size in KB: 25,000
// pages of 4,096 bytes give 100,000. If the file cannot be read, both numbers stay 0 and so does
// the result.
long RssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The value goes in unescaped, so it must hold no markup: RawSeconds cuts values out by searching
// for the literal Text tags. The element's own name does not disturb that search, because TextBox_
// has no closing bracket right after Text.
std::string Box(int i, const std::string& field, const std::string& table, const std::string& row,
                const std::string& value) {
    const std::string n = std::to_string(i);
    return "<TextBox_" + n + "><FieldName>" + field + "</FieldName><TableName>" + table +
           "</TableName><FieldType>L</FieldType><MaxNumOfChars>80</MaxNumOfChars><RowNumber>" + row +
           "</RowNumber><Text>" + value + "</Text></TextBox_" + n + ">";
}

// Pages 1 and 2: 22 fields of the main row; page 3: 18 fields, 3 in each of 6 education rows.
std::string Resume(int d) {
    // Sizes grows as a bar before each length, such as |2100|2105|3300. The leading bar leaves
    // entry 0 empty once split, so a page's number indexes its own size directly.
    std::string sizes, pages;
    for (int p = 1; p <= 3; ++p) {
        std::string controls;
        // Page 1 carries F1 to F11 and page 2 F12 to F22, as (2 - 1) * 11 + 1 is 12. On page 3 the
        // field cycles through E0, E1 and E2 while the row moves on every third box: box 4 is E0
        // of row 2, box 18 is E2 of row 6.
        if (p < 3)
            for (int i = 1; i <= 11; ++i)
                controls += Box(i, "F" + std::to_string((p - 1) * 11 + i), "Tallywright", "0",
                                "value " + std::to_string(i) + " of resume " + std::to_string(d));
        else
            for (int i = 1; i <= 18; ++i)
                controls += Box(i, "E" + std::to_string((i - 1) % 3), "tallywright_education",
                                std::to_string((i - 1) / 3 + 1), "school " + std::to_string(i));
        const std::string text = "<PAGE_HEADER></PAGE_HEADER><CONTROLS>" + controls + "</CONTROLS>";
        // The length is taken before compression, because DecompressPage is given the inflated
        // size.
        sizes += "|" + std::to_string(text.size());
        pages += "<PAGE_" + std::to_string(p) + ">" + common::CompressPage(text) + "</PAGE_" +
                 std::to_string(p) + ">";
    }
    // The page sizes are sealed under a key of their own and then again with the whole body, so a
    // reader has to open the body first and the PAGE_KEY value after it.
    const std::string body = "<QRN_DOCUMENT><DOCUMENT_HEADER><ID_CODE>00-11</ID_CODE><PROTECTION_LEVEL>1"
                             "</PROTECTION_LEVEL><PAGE_KEY>" +
                             common::EncryptString(sizes, common::Keys().PageSizeKey) +
                             "</PAGE_KEY><DATABASE_NAME>Tallywright</DATABASE_NAME></DOCUMENT_HEADER>" +
                             pages + "<DOCUMENT_FOOTER></DOCUMENT_FOOTER></QRN_DOCUMENT>";
    return common::JoinContainer(common::FormMarker("3.1", false, "Resume"),
                                 common::EncryptString(body, common::Keys().FormDocumentKey));
}

// Opening for writing truncates, so a file of the same name is replaced. The length is passed
// along with the data, which keeps zero bytes in the sealed text, and the file closes on return,
// before an intake looks for it.
void Write(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Each hiding of the frame counts as one resume finished. The count runs on through the repeat
// pass, but the marks are tested for equality, at 100 and 500, so each is recorded once at most.
struct Sampler : resume::IntakeDisplay {
    int stored = 0;
    long tenth = 0, half = 0;
    void ShowFrame(bool shown) override {
        if (shown)
            return;
        // The increment sits in this first test and must run on every hide; the test for the half
        // reads the count it leaves.
        if (++stored == Resumes / 10)
            tenth = RssKb();
        if (stored == Resumes / 2)
            half = RssKb();
    }
    void SetCaption(const std::string&) override {}
    void SetBar(int) override {}
    void ShowTableRow(const std::string&, int) override {}
};

// QFile::copy does not overwrite, so the path must be new. It also carries over the seed's
// permissions, which is why write access is set before the database is opened. The caller must let
// go of every handle on the connection before removing it by name.
QSqlDatabase Open(const QString& name, const std::string& path) {
    QFile::copy(RESUME_SEED_DB, QString::fromStdString(path));
    QFile(QString::fromStdString(path)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
    db.setDatabaseName(QString::fromStdString(path));
    db.open();
    return db;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The raw cost: the same files read, decrypted, inflated and their rows stored with one prepared insert
// a table, one transaction a resume.
double RawSeconds(const std::string& folder, const std::vector<std::string>& files) {
    double seconds = 0;
    {
        // The database and its queries live in this inner block so that they are gone before
        // removeDatabase; Qt warns about a connection still in use otherwise.
        QSqlDatabase db = Open("raw", folder + "raw.db");
        QSqlQuery q(db);
        q.exec("CREATE TABLE m (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
               "F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,"
               "F15,F16,F17,F18,F19,F20,F21,F22, a, b, c, d)");
        q.exec("CREATE TABLE e (ID INTEGER PRIMARY KEY AUTOINCREMENT, E0, E1, E2, a, b, c, d)");
        QSqlQuery main(db), child(db);
        // There are 26 placeholders: 22 fields and four extra columns. Both inserts are prepared
        // before the clock starts, so only binding and executing are timed.
        main.prepare(
            "INSERT INTO m (F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,F15,F16,F17,F18,F19,F20,F21,F22,"
            "a,b,c,d) VALUES (" +
            QStringList(26, "?").join(",") + ")");
        child.prepare("INSERT INTO e (E0,E1,E2,a,b,c,d) VALUES (?,?,?,?,?,?,?)");
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : files) {
            const std::string file = common::GetFileData(path);
            const auto cipher = common::CutCipherText(file);
            const std::string body = common::DecryptString(*cipher, common::Keys().FormDocumentKey);
            const std::string header = common::GetValue("DOCUMENT_HEADER", body);
            const auto sizes = common::SplitBars(
                common::DecryptString(common::GetValue("PAGE_KEY", header), common::Keys().PageSizeKey));
            std::vector<std::string> values;
            for (const common::ContainerPage& page : common::ReadPageBlocks(body)) {
                const std::string text =
                    common::DecompressPage(page.compressed, std::stol(sizes[page.number]));
                // The opening tag is 6 characters long. With it at 100 and the closing tag at 114,
                // the value starts at 106 and is 114 - 100 - 6 = 8 long. Values pile up in page
                // order: 0 to 21 for the main row, 22 to 39 for the education rows.
                for (std::size_t at = 0; (at = text.find("<Text>", at)) != std::string::npos; at += 6)
                    values.push_back(text.substr(at + 6, text.find("</Text>", at) - at - 6));
            }
            // One transaction covers the resume's seven inserts; without it SQLite would commit
            // each of them separately.
            db.transaction();
            for (int f = 0; f < 22; ++f)
                main.bindValue(f, QString::fromStdString(values[f]));
            for (int s = 0; s < 4; ++s)
                main.bindValue(22 + s, QString::fromStdString(path));
            main.exec();
            for (int r = 0; r < 6; ++r) {
                // The last education value, r = 5 and c = 2, is 22 + 15 + 2 = 39, the end of the
                // 40 collected.
                for (int c = 0; c < 3; ++c)
                    child.bindValue(c, QString::fromStdString(values[22 + r * 3 + c]));
                for (int s = 0; s < 4; ++s)
                    child.bindValue(3 + s, QString::fromStdString(path));
                child.exec();
            }
            db.commit();
        }
        seconds = Seconds(start);
    }
    QSqlDatabase::removeDatabase("raw");
    return seconds;
}

void BM_IntakeFromInbox(benchmark::State& state) {
    // The keys must be in place before the texts are built, since Resume seals with them and
    // RawSeconds opens the files with them.
    common::SetKeys(
        {"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
    std::vector<std::string> texts;
    for (int d = 0; d < Resumes; ++d)
        texts.push_back(Resume(d));
    for (auto _ : state) {
        QTemporaryDir temp;
        const std::string folder = temp.path().toStdString() + "/";
        QDir().mkpath(QString::fromStdString(folder + "LocalInbox"));
        QDir().mkpath(QString::fromStdString(folder + "raw"));
        std::vector<std::string> rawFiles;
        for (int d = 0; d < Resumes; ++d) {
            const std::string name = "r" + std::to_string(d) + ".kwf";
            Write(folder + "LocalInbox/" + name, texts[d]);
            Write(folder + "raw/" + name, texts[d]);
            rawFiles.push_back(folder + "raw/" + name);
        }
        double first = 0, repeats = 0;
        Sampler sampler;
        {
            // This block ends the intake and its database handle before the connection is removed
            // below.
            QSqlDatabase db = Open("intake", folder + "ReturnedData.db");
            resume::Intake intake(folder, db);
            intake.display = &sampler;
            auto start = std::chrono::steady_clock::now();
            intake.ProcessReturnedVeruz({folder + "LocalInbox", "", ""});
            first = Seconds(start);
            // The same files again: every one is a repeat of a resume taken in already.
            for (int d = 0; d < Resumes; ++d)
                Write(folder + "LocalInbox/r" + std::to_string(d) + ".kwf", texts[d]);
            // The clock restarts only after the inbox has been filled again, so writing the files
            // is not counted.
            start = std::chrono::steady_clock::now();
            intake.ProcessReturnedVeruz({folder + "LocalInbox", "", ""});
            repeats = Seconds(start);
        }
        QSqlDatabase::removeDatabase("intake");
        const double raw = RawSeconds(folder, rawFiles);
        // With a first pass of 20 s and a raw pass of 8 s, this shows 50 resumes a second and the
        // ratio to raw 2.5. The rates rise with speed, while the ratios fall towards the raw cost.
        state.counters["resumes_per_s"] = Resumes / first;
        state.counters["repeats_per_s"] = Resumes / repeats;
        state.counters["raw_per_s"] = Resumes / raw;
        state.counters["ratio_to_raw"] = first / raw;
        state.counters["repeat_ratio_to_raw"] = repeats / raw;
        state.counters["rss_tenth_kb"] = static_cast<double>(sampler.tenth);
        state.counters["rss_half_kb"] = static_cast<double>(sampler.half);
        // The last reading comes after the repeats and the raw pass as well. All three readings
        // include the prepared texts, which stay in memory throughout.
        state.counters["rss_end_kb"] = static_cast<double>(RssKb());
    }
}
// A single iteration already holds all three passes over the 1,000 files.
BENCHMARK(BM_IntakeFromInbox)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
