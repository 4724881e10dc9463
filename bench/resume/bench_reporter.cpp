// 10,000 stored resumes with an education row each: the stored report page over all of them, the
// education report printed to PDF, the resume list and one resume click; each beside the raw cost of
// the same work in the same run.
#include "resume/reporter/ReportPreview.h"
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/text/Text.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The benchmarks share one Store, a temporary copy of the seed database filled with generated
// resumes and a reporter window opened on it. TheStore builds it on first use, and each benchmark
// fetches it ahead of its timed loop, so seeding is not measured. Benchmarks of the reporter's own
// code run beside Raw ones that do comparable work directly with Qt: a forward-only SELECT, text
// drawn at fixed places, a sorted name list. The queries only read, so the benchmarks can run in
// any order or singly.
constexpr int Resumes = 10000;

// Member order matters: folder is initialised from dir, so dir must be declared first.
struct Store {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    QSqlDatabase db;
    std::unique_ptr<resume::frmReporter> window;
    Store() {
        QFile::copy(RESUME_SEED_DB, QString::fromStdString(folder + "ReturnedData.db"));
        // The copy takes on the seed's permissions, so write access has to be set before the
        // inserts.
        QFile(QString::fromStdString(folder + "ReturnedData.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        db = QSqlDatabase::addDatabase("QSQLITE", "ResumeDatabase");
        db.setDatabaseName(QString::fromStdString(folder + "ReturnedData.db"));
        db.open();
        QSqlQuery q(db);
        // The recursion adds i + 1 while i is below the limit, so it stops at exactly 10,000 rows.
        // QString's arg fills only the lowest-numbered marker, %1, and leaves %05d for SQLite's
        // printf. The zero padding, as in Candidate 00042, makes text order match number order.
        q.exec(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO Tallywright (FullName, HomeAddress, HomeCity, HomeState, HomeZip, HomeEmail, "
                       "Summary, sw_Name_of_Returned_Form) SELECT printf('Candidate %05d', i), '1 Elm St', 'Dover', "
                       "'DE', '19901', printf('c%d@mail.test', i), 'Summary line one', printf('r%05d.kwf', i) FROM n")
                   .arg(Resumes));
        // This must follow the first insert: it adds one education row for each row already in
        // Tallywright and copies the returned form's name, which ties the two together.
        q.exec("INSERT INTO tallywright_education (Ed_Inst_Name, Ed_Inst_Year, Ed_Inst_Credential, Ed_WhatStudied, "
               "sw_Name_of_Returned_Form) SELECT 'State U', '1999', 'BA', 'History', sw_Name_of_Returned_Form FROM "
               "Tallywright");
        window = std::make_unique<resume::frmReporter>(folder, db, "SQLite", folder);
    }
};

// Kept to the end of the process: the window may not outlive the application's own teardown.
Store& TheStore() {
    // The library may call a benchmark several times while it settles on an iteration count; the
    // static keeps the seeding to one run.
    static Store* store = new Store;
    return *store;
}

// The called function is qualified because this benchmark has the same name.
void StoredReportPage(benchmark::State& state) {
    Store& s = TheStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(resume::StoredReportPage(s.db, "SELECT * FROM qRptEducation"));
}

// One SELECT of the same query read front to back, writing the same lines.
void RawReportSelect(benchmark::State& state) {
    // Forward-only has to be set before exec; it spares Qt from caching rows already passed.
    // Column 0 is the name and becomes a heading whenever it differs from the row before, so rows
    // of one person must be adjacent. The cells start at column 1.
    Store& s = TheStore();
    for (auto _ : state) {
        QSqlQuery q(s.db);
        q.setForwardOnly(true);
        q.exec("SELECT * FROM qRptEducation");
        const int n = q.record().count();
        std::string page, last;
        while (q.next()) {
            const std::string name = common::ToAnsi(q.value(0).toString());
            if (name != last)
                page += "<p><font size = 5>" + resume::HtmlText(name) + "</font>\r\n<Table width = 100%><tr></tr>\r\n";
            last = name;
            page += "<tr>";
            for (int c = 1; c < n; ++c)
                page += "<td cellpadding = 2>" + resume::HtmlText(common::ToAnsi(q.value(c).toString())) + "</td>";
            page += "</tr>\r\n";
        }
        benchmark::DoNotOptimize(page);
    }
}

// The design and the rows are fetched before the loop, so the time covers laying out and writing
// the PDF, not the query. Each iteration makes a new printer and writes the same file again.
void EducationPdf(benchmark::State& state) {
    Store& s = TheStore();
    const resume::ReportDesign* design = resume::FindDesign("RptEducation");
    const resume::ReportRows rows = resume::ReadReportRows(s.db, "SELECT * FROM qRptEducation");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(s.folder + "education.pdf"));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        state.counters["pages"] = resume::RenderReport(*design, rows, "Education", printer);
    }
}

// The same text lines drawn at fixed places, the same number to a page.
void RawTextPdf(benchmark::State& state) {
    Store& s = TheStore();
    const resume::ReportRows rows = resume::ReadReportRows(s.db, "SELECT * FROM qRptEducation");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(s.folder + "raw.pdf"));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // Declared after the printer, the painter is destroyed first, which finishes the PDF
        // within the iteration.
        QPainter painter(&printer);
        // Coordinates are in units of 1/1440 inch. At 1,200 dots an inch the scale is 0.833, and
        // the font's 240 units are a sixth of an inch.
        const double scale = printer.resolution() / 1440.0;
        painter.scale(scale, scale);
        QFont font("Times New Roman");
        font.setPixelSize(240);
        painter.setFont(font);
        const double height = printer.pageLayout().paintRectPixels(printer.resolution()).height() / scale;
        double y = 1515;
        for (const auto& row : rows.rows) {
            // A row takes 300 + 285 = 585 units, and the page turns before one that would not fit.
            // On an 11-inch page, 15,840 units high, rows start at 1515 and 24 fit: the last ends
            // at 15,555, and another would reach 16,140.
            if (y + 585 > height) {
                printer.newPage();
                y = 1515;
            }
            painter.drawText(QRectF(432, y, 2448, 285), row[0].toString());
            y += 300;
            painter.drawText(QRectF(2880, y, 2310, 285), row[1].toString());
            painter.drawText(QRectF(5472, y, 2310, 285), row[2].toString());
            painter.drawText(QRectF(7920, y, 855, 285), row[3].toString());
            painter.drawText(QRectF(8928, y, 1740, 285), row[4].toString());
            y += 285;
        }
    }
}

void ViewResumes(benchmark::State& state) {
    Store& s = TheStore();
    for (auto _ : state)
        s.window->ViewResumes();
}

// The same SELECT into a list of names.
void RawNameList(benchmark::State& state) {
    // The query has no ORDER BY, so the names are sorted in memory and the sort counts towards the
    // time.
    Store& s = TheStore();
    for (auto _ : state) {
        QSqlQuery q(s.db);
        q.setForwardOnly(true);
        q.exec("Select ID, FullName from Tallywright");
        std::vector<std::pair<QString, QString>> names;
        while (q.next())
            names.emplace_back(q.value(0).toString(), q.value(1).toString());
        std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        benchmark::DoNotOptimize(names);
    }
}

void ResumeClick(benchmark::State& state) {
    Store& s = TheStore();
    // The list must be filled before the loop, as the remainder below would divide by zero on an
    // empty one.
    s.window->ViewResumes();
    QTreeWidget* list = s.window->LstMain;
    int i = 0;
    for (auto _ : state) {
        // Successive clicks go down the list and start again at the top after the last item, so
        // one resume is not simply opened over and over.
        QTreeWidgetItem* item = list->topLevelItem(i++ % list->topLevelItemCount());
        list->clearSelection();
        list->setCurrentItem(item);
        item->setSelected(true);
        s.window->LstMain_Click();
    }
}

} // namespace

BENCHMARK(StoredReportPage)->Unit(benchmark::kMillisecond);
BENCHMARK(RawReportSelect)->Unit(benchmark::kMillisecond);
// The PDF pair runs a fixed three iterations; for the others the library picks the count.
BENCHMARK(EducationPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawTextPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ViewResumes)->Unit(benchmark::kMillisecond);
BENCHMARK(RawNameList)->Unit(benchmark::kMillisecond);
BENCHMARK(ResumeClick)->Unit(benchmark::kMillisecond);
