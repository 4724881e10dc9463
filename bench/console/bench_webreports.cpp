// Report previews beside the bare work they rest on, in the same run: 100,000 parent rows of six columns
// with a sum footer, and 1,000 parents with 100 child rows each. The bare work reads the same rows with
// one query and writes the same page bytes once.
#include "console/webreports/ReportLists.h"
#include "console/webreports/ReportPreview.h"
#include "console/webreports/ReportPrompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace rp = console::reports;

namespace {

// Keeps the preview's page from being opened on the desktop.
class Swallow : public QObject {
    Q_OBJECT
public slots:
    // The Bench constructor registers this slot with QDesktopServices by its name as text, so
    // renaming it breaks the link at run time, not at compile time.
    void open(const QUrl&) {}
};

// The handle is taken by value but shares the caller's connection. A failing statement throws with
// its own SQL as the message, so the set-up can't go on with a table missing or empty.
void Exec(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(sql.toStdString());
}

struct Bench {
    QTemporaryDir dir;
    QSqlDatabase db;
    Swallow swallow;
    rp::ReportLists flat, nested;
    Bench() {
        // Takes over file URLs only; other schemes keep their usual handling.
        QDesktopServices::setUrlHandler("file", &swallow, "open");
        db = QSqlDatabase::addDatabase("QSQLITE", "bench_target");
        db.setDatabaseName(dir.path() + "/target.db");
        db.open();
        Exec(db, "CREATE TABLE ORDERS (sw_Name_of_Returned_Form TEXT, NAME TEXT, CITY TEXT, CODE INTEGER, "
                 "PLACED TEXT, AMOUNT REAL)");
        Exec(db, "CREATE TABLE ITEMS (sw_Name_of_Returned_Form TEXT, ITEM TEXT, QTY INTEGER, PRICE REAL)");
        // The child query of kNested and the join in BM_NestedRaw both look up items by this
        // column. With the index SQLite finds the 100 rows of a form directly instead of scanning
        // 100,000.
        Exec(db, "CREATE INDEX ITEMS_FORM ON ITEMS (sw_Name_of_Returned_Form)");
        db.transaction();
        // Every value derives from the row number, so each run builds the same data. Row 30 is
        // 'f30', 'Name 30', 'City 30', 210, '2026-12-3' (the day has no leading zero) and 7.5.
        Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                 "INSERT INTO ORDERS SELECT 'f' || i, 'Name ' || i, 'City ' || (i % 97), i * 7, "
                 "'2026-12-' || (1 + i % 28), (i % 1000) / 4.0 FROM n");
        // Integer division gives each form 100 items in a row: items 1 to 100 go to f1, item 101
        // to f2 and item 100000 to f1000. Orders after f1000 have no items.
        Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                 "INSERT INTO ITEMS SELECT 'f' || (1 + (i - 1) / 100), 'Item ' || i, i % 9, (i % 50) / 2.0 FROM n");
        db.commit();
        flat.Set({{"ORDERS", "Orders"}},
                 {{"ORDERS", "sw_Name_of_Returned_Form", "Form", "Show"}, {"ORDERS", "NAME", "Name", "Show"},
                  {"ORDERS", "CITY", "City", "Show"}, {"ORDERS", "CODE", "Code", "Show"},
                  {"ORDERS", "PLACED", "Placed", "Show"}, {"ORDERS", "AMOUNT", "Amount", "Show", "Sum"}});
        nested.Set({{"ORDERS", "Orders"}, {"ITEMS", "Items"}},
                   {{"ORDERS", "NAME", "Name", "Show"}, {"ORDERS", "AMOUNT", "Amount", "Show", "Sum"},
                    {"ITEMS", "ITEM", "Item", "Show"}, {"ITEMS", "QTY", "Qty", "Show"},
                    {"ITEMS", "PRICE", "Price", "Show", "Sum"}});
    }
    // The destructor body runs before the members are destroyed, so Qt drops its pointer to
    // swallow while that object still exists.
    ~Bench() { QDesktopServices::unsetUrlHandler("file"); }
    // Builds a new filter and preview on each call, so their construction is part of the measured
    // time. A refused preview throws, and so can't pass for a very fast one.
    std::string Preview(const rp::ReportLists& lists, const rp::ReportTexts& texts, const QString& name) {
        rp::PromptFilter prompts(lists, "SQLite");
        rp::ReportPreview preview(db, lists, prompts, "SQLite");
        const std::string path = (dir.path() + "/" + name).toStdString();
        if (!preview.Write(texts, path))
            throw std::runtime_error("preview refused");
        return path;
    }
};

Bench& TheBench() {
    static Bench bench;
    return bench;
}

// The columns stand in the order of the flat lists set in Bench(). The three empty lists are where
// kNested has its child query, link column and child table.
const rp::ReportTexts kFlat{"SELECT sw_Name_of_Returned_Form, NAME, CITY, CODE, PLACED, AMOUNT FROM ORDERS ;",
                            {}, {}, {}, "ORDERS", "Orders", "Orders"};
// The limit of 1,000 parents goes with the ITEMS insert, which gives rows to f1 through f1000
// only; change the two together.
const rp::ReportTexts kNested{
    "SELECT sw_Name_of_Returned_Form, NAME, AMOUNT FROM ORDERS WHERE sw_Name_of_Returned_Form IN "
    "(SELECT sw_Name_of_Returned_Form FROM ORDERS LIMIT 1000) ;",
    {"SELECT ITEM, QTY, PRICE FROM ITEMS  WHERE sw_Name_of_Returned_Form = '{MERGE_FOREIGN_KEY_VALUE}';"},
    {"sw_Name_of_Returned_Form"},
    {"ITEMS"},
    "ORDERS",
    "Orders",
    "Orders"};

// The same rows read by one query, each value taken as text, and the page's bytes written once.
// REPORTS_KEEP_PAGES=folder keeps a copy of each page the raw work writes, to compare the bytes of two
// builds.
void Raw(benchmark::State& state, const char* sql, const std::string& pagePath) {
    Bench& b = TheBench();
    if (const char* keep = std::getenv("REPORTS_KEEP_PAGES")) {
        const QString name = QFileInfo(QString::fromStdString(pagePath)).fileName();
        QDir().mkpath(keep);
        // QFile::copy doesn't overwrite, so a copy kept by an earlier run has to go first.
        QFile::remove(QString(keep) + "/" + name);
        QFile::copy(QString::fromStdString(pagePath), QString(keep) + "/" + name);
    }
    // The page is read into memory before the loop, which leaves only its writing in the timing.
    QFile page(QString::fromStdString(pagePath));
    page.open(QIODevice::ReadOnly);
    const QByteArray bytes = page.readAll();
    for (auto _ : state) {
        QSqlQuery q(b.db);
        // Must be set before exec. It tells the driver that rows are read once in order, so it
        // needn't cache them.
        q.setForwardOnly(true);
        q.exec(sql);
        std::size_t seen = 0;
        const int columns = q.record().count();
        while (q.next())
            for (int i = 0; i < columns; ++i)
                seen += q.value(i).toString().size();
        // Keeps the compiler from dropping the text conversions, whose sum is otherwise unused.
        benchmark::DoNotOptimize(seen);
        // The file closes at the end of each iteration, so flushing Qt's buffer is timed too.
        QFile out(b.dir.path() + "/raw.htm");
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
}

void BM_FlatPreview(benchmark::State& state) {
    for (auto _ : state)
        TheBench().Preview(TheBench().flat, kFlat, "Flat.htm");
}
BENCHMARK(BM_FlatPreview)->Unit(benchmark::kMillisecond);

void BM_FlatRaw(benchmark::State& state) {
    // The preview is an argument, so it is drawn once before Raw starts and stays outside the
    // timed loop.
    Raw(state, "SELECT sw_Name_of_Returned_Form, NAME, CITY, CODE, PLACED, AMOUNT FROM ORDERS",
        TheBench().Preview(TheBench().flat, kFlat, "FlatOnce.htm"));
}
BENCHMARK(BM_FlatRaw)->Unit(benchmark::kMillisecond);

void BM_NestedPreview(benchmark::State& state) {
    for (auto _ : state)
        TheBench().Preview(TheBench().nested, kNested, "Nested.htm");
}
BENCHMARK(BM_NestedPreview)->Unit(benchmark::kMillisecond);

void BM_NestedRaw(benchmark::State& state) {
    // The join repeats the parent's three columns on each child row: 1,000 parents with 100 items
    // make 100,000 rows of six values, as many as in the flat case.
    Raw(state,
        "SELECT o.sw_Name_of_Returned_Form, o.NAME, o.AMOUNT, i.ITEM, i.QTY, i.PRICE FROM "
        "(SELECT * FROM ORDERS LIMIT 1000) o JOIN ITEMS i ON i.sw_Name_of_Returned_Form = o.sw_Name_of_Returned_Form",
        TheBench().Preview(TheBench().nested, kNested, "NestedOnce.htm"));
}
BENCHMARK(BM_NestedRaw)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench_webreports.moc"
