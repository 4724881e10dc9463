// Graphs and their print, raw tables and their export.
#include "tests/resume/reporter/ReporterFixture.h"

#include "resume/reporter/GraphCode.h"

#include "common/richtext/Contrast.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QHeaderView>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QTableView>
#include <QValueAxis>
#include <cmath>

using namespace resume;
using testreporter::Reporter;

namespace {
// Follows graphs and raw tables from the database to the screen, the printer and the workbook. The
// grids behind the charts are checked first as bare numbers and labels, then the charts and tables
// the window shows once their entries are clicked, and last the printed page and the exported
// file, which outside tools read back. A test that changes rows clicks the entry afterwards, so
// that what it checks is drawn from the new rows. Answers to dialogs are queued before the click
// that asks for them. Row reads with at(), so a grid short of a row throws instead of reading past
// its end.
std::vector<double> Row(const ChartGrid& g, std::size_t r) {
    return g.values.at(r);
}
} // namespace

TEST(GraphData, PiesOfSharesWithTheirLabels) {
    // Each row is one pie: the share that meets the criteria, then what is left of 100. Three of
    // ten give 30 and 70, one of ten gives 10 and 90.
    const ChartGrid languages = TwoPieGrid(10, 3, 1, "One", "Two");
    EXPECT_EQ(Row(languages, 0), (std::vector<double>{30, 70}));
    EXPECT_EQ(Row(languages, 1), (std::vector<double>{10, 90}));
    EXPECT_EQ(languages.seriesLabels,
              (std::vector<std::string>{"Candidates Meeting Criteria", "Candidates Not Meeting Criteria"}));
    const std::pair<double, const char*> labels[] = {{30, "30%"}, {70, "70%"}, {10, "10%"}, {90, "90%"}};
    for (const auto& [value, label] : labels)
        EXPECT_EQ(PercentLabel(value, 100), label);
    // More resumes than the 16 bits of old.
    EXPECT_EQ(Row(TwoPieGrid(40000, 10000, 4000, "a", "b"), 1), (std::vector<double>{10, 90}));
}

TEST_F(Reporter, TheClearancePieLeavesTheRestToNoClearance) {
    // The last share is 100 less the others and is not held at zero: twelve clearances among ten
    // resumes make 120 and leave -20.
    struct Case {
        std::vector<const char*> levels;
        std::vector<double> shares; // Top Secret, Secret, Confidential, Limited, none, of 10 resumes
    } cases[] = {
        {{"Top Secret", "Secret", "Secret"}, {10, 20, 0, 0, 70}},
        {{}, {0, 0, 0, 0, 100}},
        {std::vector<const char*>(12, "Confidential"), {0, 0, 120, 0, -20}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or the levels of the case before would be counted again.
        Exec("DELETE FROM tallywright_clearances");
        for (const char* level : c.levels)
            Exec("INSERT INTO tallywright_clearances (Clearancelevel) VALUES (?)", {QString(level)});
        // The number of resumes is handed in, so the shares are of 10 whatever the resume table
        // holds.
        const ChartGrid grid = ClearanceGrid(window->database(), 10);
        EXPECT_EQ(grid.seriesLabels.back(), "No Clearance");
        EXPECT_EQ(Row(grid, 0), c.shares);
    }
}

TEST_F(Reporter, StoredGraphsDrawTheirColumns) {
    // A first column of text names the categories and the other columns become series. Without
    // one, as in the last case, the first column is a series too and the rows are numbered from 1.
    // A column whose name starts with ign_ is left out, but only in small letters: IGN_y is drawn.
    struct Case {
        const char* sql;
        std::vector<std::string> categories, series;
        std::vector<std::vector<double>> values;
    } cases[] = {
        {"SELECT 'a' AS Cat, 1 AS One, 2 AS Two UNION ALL SELECT 'b', 3, 4", {"a", "b"}, {"One", "Two"}, {{1, 2}, {3, 4}}},
        {"SELECT 'a' AS Cat, 1 AS ign_x, 5 AS Kept, 6 AS IGN_y", {"a"}, {"Kept", "IGN_y"}, {{5, 6}}},
        {"SELECT 7 AS N, 8 AS M", {"1"}, {"N", "M"}, {{7, 8}}},
    };
    for (const Case& c : cases) {
        const auto grid = StoredGraphGrid(window->database(), c.sql);
        // Stops the test here when there is no grid, since the lines below dereference it.
        ASSERT_TRUE(grid) << c.sql;
        EXPECT_EQ(grid->rowLabels, c.categories) << c.sql;
        EXPECT_EQ(grid->seriesLabels, c.series) << c.sql;
        EXPECT_EQ(grid->values, c.values) << c.sql;
    }
    // A statement that returns no rows gives no grid at all, not an empty one.
    EXPECT_FALSE(StoredGraphGrid(window->database(), "SELECT 1 WHERE 0"));
}

TEST_F(Reporter, GraphsAreListedDrawnAndPrinted) {
    Click("Graphs");
    EXPECT_EQ(ListTexts().front(), "Candidates by Home State");
    EXPECT_TRUE(window->MSChart1->isVisibleTo(window.get()));
    EXPECT_EQ(window->MSChart1->chart()->title(), "Candidates by Home State");
    ClickEntry("Foreign Languages");
    auto pies = window->MSChart1->chart()->series();
    ASSERT_EQ(pies.size(), 2);
    auto* first = qobject_cast<QPieSeries*>(pies[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->slices()[0]->label(), "67%"); // two of three resumes
    // A pie that nobody meets still has its first slice, labelled 0%.
    EXPECT_EQ(qobject_cast<QPieSeries*>(pies[1])->slices()[0]->label(), "0%");
    // Without resumes there is nothing to draw.
    Exec("DELETE FROM Tallywright");
    // Both kinds of graph are tried without resumes, pies here and bars next: the label must take
    // the chart's place in each.
    ClickEntry("Degrees");
    EXPECT_TRUE(window->lblChartDisplay->isVisibleTo(window.get()));
    EXPECT_FALSE(window->MSChart1->isVisibleTo(window.get()));
    ClickEntry("Candidates by Home State");
    EXPECT_TRUE(window->lblChartDisplay->isVisibleTo(window.get()));
    Exec("INSERT INTO Tallywright (FullName, HomeState) VALUES ('X', 'DE')");
    ClickEntry("Candidates by Home State");
    // Made twice as wide as high before it is printed; the page must then come out wider than high
    // too.
    window->MSChart1->resize(600, 300);
    dialogs.answer(false); // a Cancel still prints
    Click("Print Graph");
    EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
    const std::string info = PdfInfo();
    // Both start at zero, so a size that does not scan fails the comparison below.
    double w = 0, h = 0;
    std::sscanf(info.c_str() + info.find("Page size:"), "Page size: %lf x %lf", &w, &h);
    EXPECT_GT(w, h) << info;
}

// A chart says what it counts: pies name the colours in the legend, not their shares, and themselves below,
// their shares read on their slices; bars count up the side under the series' name, over named categories.
TEST_F(Reporter, ChartsNameWhatTheyCount) {
    Click("Graphs");
    ClickEntry("Degrees");
    QChart* chart = window->MSChart1->chart();
    ASSERT_EQ(chart->series().size(), 2);
    for (QAbstractSeries* pie : chart->series()) {
        QStringList legend;
        // The markers are asked for pie by pie, since each pie must name both of its colours.
        for (QLegendMarker* m : chart->legend()->markers(pie))
            legend << m->label();
        EXPECT_EQ(legend, (QStringList{"Candidates Meeting Criteria", "Candidates Not Meeting Criteria"}));
    }
    QStringList names;
    // The pies' names are plain text items placed directly on the chart. QGraphicsItem is no
    // QObject, so dynamic_cast has to pick them out, and the comparison below also holds them to
    // their order.
    for (QGraphicsItem* item : chart->childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            names << text->text();
    EXPECT_EQ(names, (QStringList{"One Or More Degrees", "Two or More Degrees"}));
    // Checked on every slice of both pies, because label and slice colours can differ from one to
    // the next.
    for (QAbstractSeries* series : chart->series())
        for (QPieSlice* slice : qobject_cast<QPieSeries*>(series)->slices())
            EXPECT_GE(common::ContrastRatio(slice->labelColor(), slice->color()), 4.5)
                << slice->label().toStdString() << " on " << slice->color().name().toStdString();

    // With every state NULL the resumes fall into a single group, which must show a name in place
    // of an empty label.
    Exec("UPDATE Tallywright SET HomeState = NULL");
    ClickEntry("Candidates by Home State");
    chart = window->MSChart1->chart();
    // value(0) gives a null pointer when the chart has no such axis, so the assertion below
    // catches that as well as an axis of another type.
    auto* states = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->titleText(), "State");
    EXPECT_EQ(states->categories(), QStringList{"(none)"}) << "a bar without a name";
    EXPECT_EQ(chart->axes(Qt::Vertical).value(0)->titleText(), "Candidates");
}

TEST_F(Reporter, RawTablesAreShownAndExported) {
    Click("Raw Data");
    const std::vector<std::string> tables = ListTexts();
    EXPECT_EQ(tables.front(), "tallywright_awards");
    // The resume table itself is not offered, only the tables that go with it.
    EXPECT_EQ(std::count(tables.begin(), tables.end(), "Tallywright"), 0);
    EXPECT_EQ(window->DataGrid1->model()->rowCount(), 2); // the two awards
    ClickEntry("tallywright_education");
    // Column 0 holds the ID, so the first name stands in column 1.
    EXPECT_EQ(window->DataGrid1->model()->data(window->DataGrid1->model()->index(0, 1)).toString(), "State U");
    EXPECT_EQ(window->DataGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    dialogs.answer(common::MsgAnswer::OK);
    Click("Export to Excel");
    // Once the workbook is written, a message says so and names it.
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked().back().title, "Export to Excel");
    EXPECT_EQ(dialogs.asked().back().text.toStdString(),
              "The table tallywright_education was exported to " + data + "Export.xlsx.");
    // and the workbook is handed to the desktop to open.
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(data + "Export.xlsx"))});
    // The added sheet comes after the template's, which is why the script reads the last one.
    const std::string out = Tool(
        {"/usr/bin/python3", "-c",
         "import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); ws=wb.worksheets[-1]; print(wb.sheetnames); "
         "[print([c for c in r]) for r in ws.iter_rows(values_only=True)]",
         QString::fromStdString(data + "Export.xlsx")});
    EXPECT_NE(out.find("['About this export', 'tallywright_education']"), std::string::npos) << out;
    EXPECT_NE(out.find("'Ed_Inst_Name', 'Ed_Inst_Year'"), std::string::npos) << out;
    EXPECT_NE(out.find("'State U', '1999', 'BA', 'History', 'ann.kwf'"), std::string::npos) << out;
    // Every column is as wide as its longest text, so that a sheet program shows each whole.
    EXPECT_EQ(Tool({"/usr/bin/python3", "-c",
                    "import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1])['tallywright_education']; "
                    "from openpyxl.utils import get_column_letter as L; "
                    "[print(L(c), ws.column_dimensions[L(c)].width) for c in range(1, ws.max_column + 1) "
                    "if ws.column_dimensions[L(c)].width < max(len(str(v)) for (v,) in "
                    "ws.iter_rows(min_col=c, max_col=c, values_only=True) if v is not None)]; "
                    "print(ws.column_dimensions['A'].customWidth)",
                    QString::fromStdString(data + "Export.xlsx")}),
              "True\n");
    // Of 65,536 rows the first 65,535 go below the names.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 65534) "
         "INSERT INTO tallywright_awards (AwardName) SELECT i FROM n");
    // Two awards were there and the statement adds 65,534, one row more than fits below the
    // heading.
    ASSERT_EQ(Value("SELECT COUNT(*) FROM tallywright_awards"), "65536");
    ClickEntry("tallywright_awards");
    dialogs.answer(common::MsgAnswer::OK);
    Click("Export to Excel");
    // The heading and 65,535 rows fill 65,536 lines. The two earlier awards take the first places,
    // so the last row written is number 65533 of the added ones, and 65534 is left out.
    EXPECT_EQ(Tool({"/usr/bin/python3", "-c",
                    "import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1])['tallywright_awards']; "
                    "print(ws.max_row, ws.cell(ws.max_row, 2).value)",
                    QString::fromStdString(data + "Export.xlsx")}),
              "65536 65533\n");
}

// A graph of counts names each bar by its category below it and counts up the side in whole numbers.
TEST_F(Reporter, CountsStandOnNamedBarsOverWholeNumbers) {
    // Three resumes are in DE throughout. Two more in MD leave the tallest bar at 3, while 37 push
    // the top of the axis up to 40.
    struct Case {
        int more; // resumes added in MD
        QStringList states;
        int top;
    } cases[] = {
        {0, {"DE"}, 3},         // one bar of three
        {2, {"DE", "MD"}, 3},
        {37, {"DE", "MD"}, 40}, // more than ten: whole steps of a nice size
    };
    Click("Graphs");
    for (const Case& c : cases) {
        // Takes away the resumes the case before added, so that `more` is the whole count for MD.
        Exec("DELETE FROM Tallywright WHERE HomeState = 'MD'");
        for (int i = 0; i < c.more; ++i)
            AddResume("Md " + std::to_string(i), "md" + std::to_string(i) + ".kwf");
        // The added resumes are known by the start of their names, and moving them afterwards
        // leaves the three in DE alone.
        Exec("UPDATE Tallywright SET HomeState = 'MD' WHERE FullName LIKE 'Md %'");
        ClickEntry("Candidates by Home State");
        QChart* chart = window->MSChart1->chart();
        const auto across = chart->axes(Qt::Horizontal);
        ASSERT_EQ(across.size(), 1) << c.more;
        auto* states = qobject_cast<QBarCategoryAxis*>(across[0]);
        ASSERT_NE(states, nullptr);
        EXPECT_EQ(states->categories(), c.states);
        EXPECT_TRUE(states->isVisible() && states->labelsVisible());
        auto* counts = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
        ASSERT_NE(counts, nullptr);
        EXPECT_EQ(counts->labelFormat(), "%d");
        EXPECT_EQ(counts->min(), 0);
        EXPECT_EQ(counts->max(), c.top) << c.more;
        // At least two ticks are needed, or the step below would be divided by zero.
        ASSERT_GE(counts->tickCount(), 2);
        // The ticks include both ends, so there is one step fewer than ticks: 0 to 3 with four
        // ticks makes steps of 1.
        const double step = (counts->max() - counts->min()) / (counts->tickCount() - 1);
        EXPECT_EQ(step, std::floor(step)) << "a tick between two whole numbers: " << step;
        // Up to ten, every whole number has its own tick, and zero adds one more.
        if (c.top <= 10)
            EXPECT_EQ(counts->tickCount(), c.top + 1);
    }
}

// A desktop with no program for the workbook leaves it where it is, and a box says where that is.
TEST_F(Reporter, AnExportNoProgramOpensSaysWhereTheWorkbookIs) {
    // Has to come before the export, which would otherwise hand the workbook to the handler set
    // for files.
    QDesktopServices::unsetUrlHandler("file"); // this platform opens nothing
    Click("Raw Data");
    ClickEntry("tallywright_education");
    // Two answers, for two boxes in a row: the first says that the table was exported, the second
    // that nothing opens the workbook.
    dialogs.answer(common::MsgAnswer::OK).answer(common::MsgAnswer::OK);
    Click("Export to Excel");
    ASSERT_EQ(dialogs.asked().size(), 2u);
    EXPECT_EQ(dialogs.asked()[1].title, "Export to Excel");
    EXPECT_EQ(dialogs.asked()[1].text.toStdString(), "No program on this computer opens the workbook. It is " + data +
                                                         "Export.xlsx; open it with a spreadsheet program.");
    // The box belongs to the main window and does not stand on its own.
    EXPECT_EQ(dialogs.asked()[1].owner, window.get());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(data + "Export.xlsx")));
}

// Every column of a raw table is as wide as its heading at least, however short its values.
TEST_F(Reporter, RawTableHeadingsAreReadWhole) {
    Click("Raw Data");
    for (const char* table : {"tallywright_education", "tallywright_languages", "tallywright_awards"}) {
        ClickEntry(table);
        const QHeaderView* header = window->DataGrid1->horizontalHeader();
        // Measured in the heading's own font, which need not be that of the cells.
        const QFontMetrics metrics(header->font());
        // Makes sure that there are columns to measure; with none the loop would pass without
        // checking anything.
        ASSERT_GT(header->count(), 3) << table;
        for (int c = 0; c < header->count(); ++c) {
            const QString name = window->DataGrid1->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(name)) << table << " " << name.toStdString();
        }
    }
}
