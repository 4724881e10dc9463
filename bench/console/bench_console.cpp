// The console's three heavy reads against the bare work they rest on:
// - the reader on a form of 40 pages and 500 fields against reading, decrypting and inflating it;
// - a monitor refresh of a 100,000-line day log (the view, newest line first) against reading, splitting
//   and reversing it;
// - expanding a node of a 200,000-row server profile against its grouped query alone.
#include "console/core/FormReader.h"
#include "console/core/Pickers.h"
#include "console/core/frmService.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/WorkingFolder.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Made on first use and removed with its contents when the program ends. The form, the log and the
// profile database all lie in it.
QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// Has to run before anything reads common::Keys(). FormPath calls it while it builds the form, so
// a benchmark that asks for the path first finds the keys in place.
void Keys() {
    common::SetKeys({"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"});
}

// The file is closed when f goes out of scope, so a caller can read it as soon as this returns.
// The explicit length keeps zero bytes in the encrypted content.
void WriteFile(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// 40 pages, 500 text boxes with the properties a designer writes.
const std::string& FormPath() {
    // The form is built and written on the first call only; later calls just return its path. Both
    // form benchmarks ask for it before their loop, so the building is not timed.
    static const std::string path = [] {
        Keys();
        std::string sizes, pages;
        // Counts on across the pages while i starts again at 1 on each. TextBox_1 therefore occurs
        // on every page, but the field names run from Field0 to Field499 without a repeat, which
        // gives the 500 fields checked later.
        int field = 0;
        for (int p = 1; p <= 40; ++p) {
            std::string controls;
            const int count = p <= 20 ? 13 : 12; // 260 + 240 = 500
            for (int i = 1; i <= count; ++i, ++field) {
                const std::string n = std::to_string(i);
                controls += "\t<TextBox_" + n + ">\r\n\t\t<Name>txt</Name>\r\n\t\t<Height>21</Height>\r\n\t\t<Width>121</Width>\r\n"
                            "\t\t<Left>40</Left>\r\n\t\t<Top>" + std::to_string(30 * i) + "</Top>\r\n\t\t<Text>value " +
                            std::to_string(field) + "</Text>\r\n\t\t<FontName>Arial</FontName>\r\n\t\t<FontSize>10</FontSize>\r\n"
                            "\t\t<FieldName>Field" + std::to_string(field) + "</FieldName>\r\n\t\t<TableName>Main</TableName>\r\n"
                            "\t\t<RowNumber>0</RowNumber>\r\n\t\t<FieldType>L</FieldType>\r\n\t\t<DecimalPlaces>0</DecimalPlaces>\r\n"
                            "\t\t<MaxNumOfChars>50</MaxNumOfChars>\r\n\t\t<IsVisible>True</IsVisible>\r\n\t</TextBox_" + n + ">\r\n";
            }
            const std::string text = "\t<PAGE_HEADER>\r\n\t\t<WIDTH>768</WIDTH>\r\n\t</PAGE_HEADER>\r\n\t<CONTROLS>\r\n" +
                                     controls + "</CONTROLS>\r\n";
            // Holds the length of each page before compression, in page order. The leading bar
            // leaves an empty entry at index 0 when the list is split, so page 1 finds its size at
            // index 1 and page 40 at index 40.
            sizes += "|" + std::to_string(text.size());
            pages += "<PAGE_" + std::to_string(p) + ">" + common::CompressPage(text) + "</PAGE_" + std::to_string(p) + ">";
        }
        // Two layers of encryption: the size list has its own key inside the header, and the whole
        // body is then encrypted with the document key. A reader has to undo the outer one first.
        const std::string body = "<QRN_DOCUMENT><DOCUMENT_HEADER><PROTECTION_LEVEL>1</PROTECTION_LEVEL><PAGE_KEY>" +
                                 common::EncryptString(sizes, common::Keys().PageSizeKey) +
                                 "</PAGE_KEY></DOCUMENT_HEADER>" + pages +
                                 "<DOCUMENT_FOOTER></DOCUMENT_FOOTER></QRN_DOCUMENT>";
        const std::string p = Folder().path().toStdString() + "/form.kwf";
        WriteFile(p, common::JoinContainer(common::FormMarker("3.1", false, "Survey"),
                                           common::EncryptString(body, common::Keys().FormDocumentKey)));
        return p;
    }();
    return path;
}

void BM_ReaderOnForm(benchmark::State& state) {
    const std::string& path = FormPath();
    for (auto _ : state) {
        // The reader keeps its results in the shared console::Reader, so each pass begins by
        // clearing the lists. The check after the loop expects the 500 fields of one pass, not a
        // sum over all passes.
        console::ClearFieldLists();
        console::GetWholeDocument(path);
        console::LoadDocHeaderData();
        console::ReadDocumentPages();
        benchmark::DoNotOptimize(console::Reader.Fields.size());
    }
    if (console::Reader.Fields.size() != 500)
        state.SkipWithError("the reader did not find 500 fields");
}

// Does by hand what any reading of the form needs, without looking for fields. The difference from
// BM_ReaderOnForm is the reader's own share.
void BM_ReadDecryptInflate(benchmark::State& state) {
    const std::string& path = FormPath();
    for (auto _ : state) {
        const std::string file = common::GetFileData(path);
        const std::string body = common::DecryptString(*common::CutCipherText(file), common::Keys().FormDocumentKey);
        // PAGE_KEY lies inside the encrypted body, so this can only follow the decryption above.
        const std::string sizes = common::DecryptString(common::GetValue("PAGE_KEY", body), common::Keys().PageSizeKey);
        std::size_t total = 0;
        for (const common::ContainerPage& page : common::ReadPageBlocks(body)) {
            const auto list = common::SplitBarList(sizes);
            // The page number is used directly as the index, which fits because entry 0 is the
            // empty one before the first bar. DecompressPage gets the length that FormPath noted
            // before compressing.
            total += common::DecompressPage(page.compressed, std::stol(list[static_cast<std::size_t>(page.number)])).size();
        }
        benchmark::DoNotOptimize(total);
    }
}

const std::string& DayLog() {
    static const std::string text = [] {
        std::string t;
        // The minutes run from 10 to 59, so they have two digits without padding. Every line ends
        // in a line break, the last one too.
        for (int i = 0; i < 100000; ++i)
            t += "15.12.2026 09:" + std::to_string(10 + i % 50) + ":00 -- Processed returned form " + std::to_string(i) +
                 ".kwf for configuration Survey\r\n";
        return t;
    }();
    return text;
}

void BM_MonitorRefresh(benchmark::State& state) {
    const std::string path = Folder().path().toStdString() + "/Today.log";
    // Written before the loop, so a pass times the reading but not the writing.
    // BM_ReadSplitReverse writes the same content to the same path and can therefore run alone.
    WriteFile(path, DayLog());
    for (auto _ : state) {
        const std::string view = console::LogView(common::GetFileData(path), "This screen was last refreshed at now");
        benchmark::DoNotOptimize(view.size());
    }
}

void BM_ReadSplitReverse(benchmark::State& state) {
    const std::string path = Folder().path().toStdString() + "/Today.log";
    WriteFile(path, DayLog());
    for (auto _ : state) {
        const std::string text = common::GetFileData(path);
        std::vector<std::string> lines;
        // Each round takes the text up to the next line break and then steps over its two
        // characters. When none is left, the rest is stored and the loop ends. As the log ends in
        // a line break, that rest is empty: 100,000 lines give 100,001 entries, and the reversed
        // text starts with an empty line.
        for (std::size_t start = 0;;) {
            const std::size_t at = text.find("\r\n", start);
            lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos)
                break;
            start = at + 2;
        }
        std::reverse(lines.begin(), lines.end());
        std::string out;
        for (const std::string& l : lines)
            out += l + "\r\n";
        benchmark::DoNotOptimize(out.size());
    }
}

// The database is filled on the first call only. Later calls fetch the open connection by its
// name, so a benchmark calls this before its loop and does not time the filling.
QSqlDatabase Profile() {
    static const bool made = [] {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-profile");
        db.setDatabaseName(Folder().path() + "/serverprofiler.db");
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE ServerProfile (ID INTEGER PRIMARY KEY AUTOINCREMENT, LEVEL_0 TEXT, LEVEL_1 TEXT, LEVEL_2 TEXT, "
               "LEVEL_3 TEXT, LEVEL_4 TEXT)");
        // Starts with the two levels the grouped query filters on and also holds the third, so
        // SQLite can find and group the rows from the index.
        q.exec("CREATE INDEX ServerProfileLevels ON ServerProfile (LEVEL_0, LEVEL_1, LEVEL_2, LEVEL_3)");
        // One transaction for all rows; otherwise SQLite would commit each of the 200,000 inserts
        // on its own.
        db.transaction();
        q.prepare("INSERT INTO ServerProfile (LEVEL_0, LEVEL_1, LEVEL_2, LEVEL_3) VALUES ('D:', ?, ?, ?)");
        // 200,000 folders: 20 top folders, 100 under each, 100 under each of those.
        for (int i = 0; i < 200000; ++i) {
            // The three values act like the digits of one number, so no folder occurs twice: row
            // 43 is Top3, Mid2, Leaf0, and row 2043 is Top3, Mid2, Leaf1.
            q.addBindValue(QString("Top%1").arg(i % 20));
            q.addBindValue(QString("Mid%1").arg((i / 20) % 100));
            q.addBindValue(QString("Leaf%1").arg(i / 2000));
            q.exec();
        }
        db.commit();
        return true;
    }();
    (void)made;
    return QSqlDatabase::database("bench-profile");
}

void BM_ExpandNode(benchmark::State& state) {
    QSqlDatabase db = Profile();
    QTreeWidget tree;
    // The tree owns the node and deletes it at the end of the function. The node's data carries
    // its path, with the levels joined by a bar.
    auto* node = new QTreeWidgetItem(&tree, QStringList{"Top3"});
    node->setData(0, Qt::UserRole, "D:|Top3");
    for (auto _ : state) {
        // The same node is filled in every pass, and the check below still expects 100 children,
        // so the passes must not add up.
        console::FillChildNodes(db, node);
        benchmark::DoNotOptimize(node->childCount());
    }
    if (node->childCount() != 100)
        state.SkipWithError("the node did not get its 100 folders");
}

void BM_GroupedQuery(benchmark::State& state) {
    QSqlDatabase db = Profile();
    for (auto _ : state) {
        QSqlQuery q(db);
        // The rows are read once from first to last, so Qt need not keep those already passed.
        q.setForwardOnly(true);
        q.prepare("SELECT LEVEL_0, LEVEL_1, LEVEL_2 FROM ServerProfile WHERE LEVEL_0 = ? AND LEVEL_1 = ? "
                  "GROUP BY LEVEL_0, LEVEL_1, LEVEL_2");
        q.addBindValue("D:");
        q.addBindValue("Top3");
        q.exec();
        int n = 0;
        while (q.next())
            n += !q.value(2).isNull();
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

// Registered in pairs, each console read directly before its bare work, so the two times to
// compare stand together in the report.
BENCHMARK(BM_ReaderOnForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDecryptInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonitorRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSplitReverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandNode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedQuery)->Unit(benchmark::kMillisecond);
