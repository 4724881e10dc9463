/*
 * Turns database results into a ChartGrid and draws it as a Qt chart in the reporter's graph tab.
 * ShowGraphList fills the list from sysGraphs, and ShowSelectedGraph picks the source by the
 * graph's id: some graphs are counted in code and drawn as pies, others run the SQL stored with
 * them. Both ways meet in DrawChart, which starts from a fresh chart made by ResetChart. In a
 * grid, values[r][s] belongs to rowLabels[r] and seriesLabels[s]; the drawing code indexes by
 * these without checking, so whoever builds a grid must keep the sizes equal.
 */
#include "resume/reporter/GraphCode.h"

#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/richtext/Contrast.h"
#include "common/text/Text.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QSqlRecord>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace resume {

namespace {
// The whole text has to be a number: "12" passes, "12 years" and an empty text do not.
bool IsNumberText(const QString& text) {
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}
} // namespace

// Fills only labels and values; type, stacking and legend are left for the caller to set. A query
// without rows gives std::nullopt, which ShowSelectedGraph shows as having no data.
std::optional<ChartGrid> StoredGraphGrid(const QSqlDatabase& db, const std::string& sql) {
    QSqlQuery q = Run(db, sql);
    const QSqlRecord record = q.record();
    std::vector<std::vector<QVariant>> rows;
    while (q.next()) {
        std::vector<QVariant> row;
        for (int c = 0; c < record.count(); ++c)
            row.push_back(q.value(c));
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        return std::nullopt;
    ChartGrid grid;
    // Judges a column by its first row alone, so it may be called only after the check for empty
    // rows. A text such as "2019" counts as a number, and its column is then drawn as a series.
    const auto isText = [&](int c) {
        const QVariant& v = rows.front()[static_cast<std::size_t>(c)];
        return v.typeId() == QMetaType::QString && !IsNumberText(v.toString());
    };
    int first = 0;
    // A text column at the front names the categories and is not drawn. Without one the rows are
    // numbered from 1, and column 0 stays in as a series.
    if (record.count() > 0 && isText(0)) {
        first = 1;
        grid.categoryTitle = common::ToAnsi(record.fieldName(0));
        for (const auto& row : rows)
            grid.rowLabels.push_back(Text(row[0]));
    } else {
        for (std::size_t r = 0; r < rows.size(); ++r)
            grid.rowLabels.push_back(std::to_string(r + 1));
    }
    std::vector<int> columns;
    for (int c = first; c < record.count(); ++c) {
        const std::string name = common::ToAnsi(record.fieldName(c));
        // Lets a stored query return columns that are not drawn, for example one named "ign_Order"
        // that it needs for sorting.
        if (name.compare(0, 4, "ign_") == 0)
            continue;
        columns.push_back(c);
        grid.seriesLabels.push_back(name);
    }
    // Goes by the list of kept columns, so the values stay in step with seriesLabels when a column
    // is left out. A value that cannot be read as a number becomes 0.
    for (const auto& row : rows) {
        std::vector<double> values;
        for (int c : columns)
            values.push_back(row[static_cast<std::size_t>(c)].toDouble());
        grid.values.push_back(std::move(values));
    }
    return grid;
}

// Builds two pies that compare two counts with the same total. total must not be 0, which
// ShowSelectedGraph checks first.
ChartGrid TwoPieGrid(long long total, long long one, long long two, const std::string& firstCaption,
                     const std::string& secondCaption) {
    ChartGrid grid;
    grid.type = 14;
    grid.legend = true;
    grid.percentLabels = true;
    grid.seriesLabels = {"Candidates Meeting Criteria", "Candidates Not Meeting Criteria"};
    grid.rowLabels = {firstCaption, secondCaption};
    const double a = static_cast<double>(one) / static_cast<double>(total) * 100;
    const double b = static_cast<double>(two) / static_cast<double>(total) * 100;
    // With total 200, one 50 and two 20 the rows are {25, 75} and {10, 90}: the share that meets
    // the criteria first, the rest second, in the order of seriesLabels.
    grid.values = {{a, 100 - a}, {b, 100 - b}};
    return grid;
}

// "ALL" asks for the sum over the levels, any other text for the count of that one level. A
// missing row and a failed query both give 0, so trouble here shows as an empty slice and not as a
// message.
long long GetClearanceCount(const QSqlDatabase& db, const std::string& level) {
    try {
        QSqlQuery q = level == "ALL"
                          ? Run(db, "SELECT Sum(qGraphClearances.ClearanceCount) AS TotalCount FROM qGraphClearances")
                          : Run(db, "SELECT ClearanceCount FROM qGraphClearances WHERE ClearanceLevel = ?",
                                {common::FromAnsi(level)});
        return q.next() ? q.value(0).toLongLong() : 0;
    } catch (const DbFailure&) {
        return 0;
    }
}

// One pie with a slice per level and one for the rest. total is the divisor and must not be 0.
ChartGrid ClearanceGrid(const QSqlDatabase& db, long long total) {
    ChartGrid grid;
    grid.type = 14;
    grid.legend = true;
    grid.percentLabels = true;
    // The empty name still makes one pie; NamePie then draws no caption below it.
    grid.rowLabels = {""};
    const double t = static_cast<double>(total);
    std::vector<double> row;
    // These texts are compared with ClearanceLevel in the query and also name the slices, so
    // rewording one for display would make its count 0.
    for (const char* level : {"Top Secret", "Secret", "Confidential", "Limited Access Authorization"}) {
        grid.seriesLabels.push_back(level);
        row.push_back(static_cast<double>(GetClearanceCount(db, level)) / t * 100);
    }
    grid.seriesLabels.push_back("No Clearance");
    // The rest is taken from the sum of all levels. With 50 resumes, 5 Top Secret and 10 Secret,
    // the slices are 10, 20 and (50 - 15) / 50 * 100 = 70 percent.
    row.push_back(static_cast<double>(total - GetClearanceCount(db, "ALL")) / t * 100);
    grid.values = {row};
    return grid;
}

// A pie whose values add up to 0 is labelled "0%" instead of dividing by zero. Labels are rounded
// one by one, so they need not add up to 100: 12.5 and 87.5 become "13%" and "88%".
std::string PercentLabel(double value, double pieTotal) {
    const double share = pieTotal == 0 ? 0 : value / pieTotal * 100;
    return std::to_string(std::llround(share)) + "%";
}

// Puts an empty chart with just the title into the view, so no series or axis of the last graph
// remains. Pointers to the former chart or its parts are invalid afterwards.
void ResetChart(QChartView* view, const std::string& title) {
    auto* chart = new QChart;
    QFont font = chart->titleFont();
    font.setPointSize(16);
    font.setBold(true);
    chart->setTitleFont(font);
    chart->setTitle(common::FromAnsi(title));
    chart->setBackgroundBrush(Qt::white);
    chart->legend()->hide();
    QChart* old = view->chart();
    view->setChart(chart);
    // setChart hands the former chart back to the caller, so it has to be deleted here, and only
    // after the view has let go of it.
    delete old;
}

namespace {

const QColor kSeriesColours[] = {QColor(0, 0, 250), QColor(250, 0, 0)};

// Only the first two series get fixed colours; later ones keep those of the chart's theme. For
// bars the colour belongs to the set and not to the series, hence the extra argument.
void Colour(QAbstractSeries* series, int index, QBarSet* set = nullptr) {
    if (index >= 2)
        return;
    if (set)
        set->setColor(kSeriesColours[index]);
    else if (auto* line = qobject_cast<QXYSeries*>(series))
        line->setColor(kSeriesColours[index]);
    else if (auto* area = qobject_cast<QAreaSeries*>(series))
        area->setColor(kSeriesColours[index]);
}

// Makes one column of the grid into a line with the row index as x. A step line gets two points
// for each row, from r to r + 1 at the same height, so point i belongs to row i / 2; the stacking
// in DrawChart counts on that.
QLineSeries* LineOf(const ChartGrid& grid, std::size_t s, bool step, double base = 0) {
    auto* line = new QLineSeries;
    line->setName(common::FromAnsi(grid.seriesLabels[s]));
    for (std::size_t r = 0; r < grid.values.size(); ++r) {
        const double y = grid.values[r][s] + base;
        if (step) {
            line->append(static_cast<double>(r), y);
            line->append(static_cast<double>(r) + 1, y);
        } else {
            line->append(static_cast<double>(r), y);
        }
    }
    return line;
}

// The pie's name below it, kept there as the chart's plot area changes.
void NamePie(QChart* chart, QPieSeries* pie, const QString& name) {
    if (name.isEmpty())
        return;
    // The chart is the caption's parent, so the caption goes when ResetChart deletes the chart.
    auto* caption = new QGraphicsSimpleTextItem(name, chart);
    QFont font = caption->font();
    font.setPointSize(11);
    font.setBold(true);
    caption->setFont(font);
    // Centres the name under its pie, 4 pixels below the edge. In an area of 800 by 300 a pie of
    // size 0.4 has the radius 0.4 * 300 / 2 = 60, as the shorter side counts. The last line keeps
    // the text from dropping below the plot area.
    const auto place = [chart, pie, caption] {
        const QRectF area = chart->plotArea();
        const double radius = pie->pieSize() * std::min(area.width(), area.height()) / 2;
        const QRectF box = caption->boundingRect();
        const double x = area.left() + area.width() * pie->horizontalPosition() - box.width() / 2;
        const double y = area.top() + area.height() * pie->verticalPosition() + radius + 4;
        caption->setPos(x, std::min(y, area.bottom() - box.height()));
    };
    QObject::connect(chart, &QChart::plotAreaChanged, chart, place);
    // Places it once now; the connection above only acts on later changes of the area.
    place();
}

} // namespace

// Draws any grid by its type number: 14 as pies, 0, 1, 8 and 9 as bars, 16 as scattered points, 4
// and 5 as areas, 6 and 7 as steps, and other numbers as plain lines.
void DrawChart(QChartView* view, const ChartGrid& grid, const std::string& title) {
    ResetChart(view, title);
    QChart* chart = view->chart();
    const std::size_t seriesCount = grid.seriesLabels.size();
    QStringList categories;
    for (const std::string& label : grid.rowLabels)
        categories << (common::Trim(label).empty() && grid.type != 14 ? QStringLiteral("(none)")
                                                                           : common::FromAnsi(label));
    const int type = grid.type;
    if (type == 14) {
        // One pie per row, side by side.
        const double n = static_cast<double>(grid.values.size());
        for (std::size_t r = 0; r < grid.values.size(); ++r) {
            auto* pie = new QPieSeries;
            pie->setName(categories.value(static_cast<int>(r)));
            // The labels show shares of the pie's own sum, so the values need not add up to 100.
            double sum = 0;
            for (double v : grid.values[r])
                sum += v;
            for (std::size_t s = 0; s < seriesCount; ++s) {
                QPieSlice* slice = pie->append(common::FromAnsi(grid.seriesLabels[s]), grid.values[r][s]);
                if (s < 2)
                    slice->setColor(kSeriesColours[s]);
                if (grid.percentLabels) {
                    slice->setLabel(QString::fromStdString(PercentLabel(grid.values[r][s], sum)));
                    slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
                    QFont font = slice->labelFont();
                    font.setPointSize(12);
                    slice->setLabelFont(font);
                    slice->setLabelVisible(true);
                }
            }
            // Gives each pie an equal part of the width: two pies have the size 0.4 and sit at
            // 0.25 and 0.75, so they do not overlap.
            pie->setPieSize(0.8 / n);
            pie->setHorizontalPosition((static_cast<double>(r) + 0.5) / n);
            chart->addSeries(pie);
            // The slices have their colours once the pie is on the chart.
            if (grid.percentLabels)
                for (QPieSlice* slice : pie->slices())
                    slice->setLabelColor(common::ReadableOn(slice->color()));
            // The legend names what the colours stand for, once for all the pies, which share them.
            const QList<QLegendMarker*> markers = chart->legend()->markers(pie);
            for (qsizetype s = 0; s < markers.size(); ++s) {
                if (static_cast<std::size_t>(s) < seriesCount)
                    markers[s]->setLabel(common::FromAnsi(grid.seriesLabels[static_cast<std::size_t>(s)]));
                markers[s]->setVisible(r == 0);
            }
            NamePie(chart, pie, categories.value(static_cast<int>(r)));
        }
    } else {
        const bool bars = type == 0 || type == 1 || type == 8 || type == 9;
        // Types 8 and 9 draw the last series as a line over the bars: three series make two sets
        // of bars and one line. A single series stays a bar.
        const std::size_t barSeries = (type == 8 || type == 9) && seriesCount > 1 ? seriesCount - 1 : seriesCount;
        auto* x = new QBarCategoryAxis;
        x->append(categories);
        auto* y = new QValueAxis;
        x->setGridLineVisible(false);
        y->setGridLineVisible(false);
        x->setTitleText(common::FromAnsi(grid.categoryTitle));
        if (seriesCount == 1)
            y->setTitleText(common::FromAnsi(grid.seriesLabels.front()));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        // Starting at 0 keeps the zero line on the axis even when all values lie well above it.
        double low = 0, high = 0;
        for (const auto& row : grid.values) {
            double stack = 0;
            for (double v : row) {
                low = std::min(low, v);
                // A stacked chart needs room for the sum of a row: values 3 and 4 raise high to 7
                // and not to 4.
                high = std::max(high, grid.stacked ? (stack += v) : v);
            }
        }
        bool whole = true;
        for (const auto& row : grid.values)
            for (double v : row)
                whole = whole && v == std::floor(v);
        if (whole) {
            // Counts: whole-number ticks, one for each value up to ten, nice steps of whole numbers above.
            const double top = std::max(1.0, high);
            y->setRange(low, top);
            y->setLabelFormat("%d");
            if (top - low <= 10)
                y->setTickCount(static_cast<int>(top - low) + 1);
            else
                y->applyNiceNumbers();
        } else {
            // Leaves a tenth of the height free at the top: a highest value of 12.5 gives an axis
            // up to 13.75.
            y->setRange(low, high > low ? high * 1.1 : 1);
        }
        // The series has to be on the chart before an axis can be attached to it, so addSeries
        // comes first.
        const auto attach = [&](QAbstractSeries* series) {
            chart->addSeries(series);
            series->attachAxis(y);
            if (!qobject_cast<QAbstractBarSeries*>(series)) {
                auto* linear = new QValueAxis;
                // Lines use row numbers as x, so they get a hidden number axis instead of the
                // categories. Five rows run from 0 to 4, or from 0 to 5 for steps, whose last
                // tread ends at 5. The lower limit of 1 keeps a single row from giving an empty
                // range.
                linear->setRange(0, std::max<double>(1, static_cast<double>(grid.values.size()) - (type == 6 || type == 7 ? 0 : 1)));
                linear->setVisible(false);
                chart->addAxis(linear, Qt::AlignTop);
                series->attachAxis(linear);
            } else {
                series->attachAxis(x);
            }
        };
        if (bars) {
            QAbstractBarSeries* series = grid.stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                                      : new QBarSeries;
            for (std::size_t s = 0; s < barSeries; ++s) {
                auto* set = new QBarSet(common::FromAnsi(grid.seriesLabels[s]));
                for (const auto& row : grid.values)
                    *set << row[s];
                Colour(series, static_cast<int>(s), set);
                series->append(set);
            }
            attach(series);
            // Added after the bars. Its colour goes by its place in the grid, so next to a single
            // set of bars it gets the second fixed colour.
            if (barSeries < seriesCount) {
                QLineSeries* line = LineOf(grid, seriesCount - 1, false);
                Colour(line, static_cast<int>(seriesCount - 1));
                attach(line);
            }
        } else if (type == 16) {
            // XY: the columns pair up as x and y.
            for (std::size_t s = 0; s + 1 < seriesCount; s += 2) {
                auto* scatter = new QScatterSeries;
                scatter->setName(common::FromAnsi(grid.seriesLabels[s + 1]));
                for (const auto& row : grid.values)
                    scatter->append(row[s], row[s + 1]);
                Colour(scatter, static_cast<int>(s / 2));
                chart->addSeries(scatter);
            }
            // Comes after all sets are added, since the axes are fitted to the series present. It
            // also replaces the category and value axes added above, which do not suit points.
            chart->createDefaultAxes();
        } else {
            const bool step = type == 6 || type == 7;
            const bool area = type == 4 || type == 5;
            // Holds the height reached so far in each row, so a stacked series can start where the
            // one before ended.
            std::vector<double> base(grid.values.size(), 0);
            for (std::size_t s = 0; s < seriesCount; ++s) {
                QLineSeries* upper = LineOf(grid, s, step);
                // Lifts the points by the series below: if a row holds 3 and 4, its second line
                // runs at 7.
                if (grid.stacked)
                    for (int i = 0; i < upper->count(); ++i)
                        upper->replace(i, upper->at(i).x(),
                                       upper->at(i).y() + base[static_cast<std::size_t>(step ? i / 2 : i)]);
                QAbstractSeries* series = upper;
                // The lower edge is the height reached before this series, or 0 when nothing is
                // stacked, so the area covers just its own share.
                if (area) {
                    auto* lower = new QLineSeries;
                    for (int i = 0; i < upper->count(); ++i)
                        lower->append(upper->at(i).x(),
                                      grid.stacked ? base[static_cast<std::size_t>(step ? i / 2 : i)] : 0);
                    auto* a = new QAreaSeries(upper, lower);
                    a->setName(upper->name());
                    series = a;
                }
                // Must wait until both edges are drawn; adding the values earlier would lift this
                // series by its own height.
                if (grid.stacked)
                    for (std::size_t r = 0; r < base.size(); ++r)
                        base[r] += grid.values[r][s];
                Colour(series, static_cast<int>(s));
                attach(series);
            }
        }
    }
    if (grid.legend)
        chart->legend()->show();
    else
        chart->legend()->hide();
}

// Fills the list with the stored graphs. If the query fails, the error is reported and the menu is
// still built for whatever items were added.
void frmReporter::ShowGraphList() {
    SetListMode("graphs");
    LstMain->setSortingEnabled(false);
    LstMain->clear();
    LstMain->setHeaderLabel("Please Select a Graph");
    try {
        QSqlQuery q = Run(db_, "Select * from sysGraphs");
        // The key is the id behind a "K", which ShowSelectedGraph cuts off again, so both must
        // keep to the same form.
        while (q.next())
            AddItem("K" + Text(q.value("Graph_Id")), Text(q.value("Graph_Name")));
    } catch (const std::exception& e) {
        Report(e);
    }
    // Sorting was off while the items were added, so that they were not rearranged at each one. It
    // is done here, before the first item is selected.
    LstMain->setSortingEnabled(true);
    LstMain->sortItems(0, Qt::AscendingOrder);
    BuildMenu(kGraphsMenu);
    SelectFirstItem();
}

// Clears the chart first and then fills it, so an early return leaves an empty chart with the
// graph's name and not the last graph.
void frmReporter::ShowSelectedGraph() {
    SSTab1->setCurrentIndex(2);
    QTreeWidgetItem* item = Selected();
    const std::string name = item ? common::ToAnsi(item->text(0)) : std::string();
    MSChart1->show();
    lblChartDisplay->hide();
    MSChart1->raise();
    ResetChart(MSChart1, name);
    lblChartDisplay->move(pct->width() / 2 - lblChartDisplay->width() / 2,
                          pct->height() / 2 - lblChartDisplay->height() / 2);
    if (!item)
        return;
    // "K10" gives 10. A key without a number behind its first letter gives 0, which no branch
    // below accepts.
    const long long id = item->data(0, KeyRole).toString().mid(1).toLongLong();
    const auto noData = [this] {
        lblChartDisplay->show();
        MSChart1->hide();
    };
    try {
        if (id == 9 || id == 10 || id == 11) {
            // The inner handler hides both the chart and the label before the outer one reports
            // the error.
            try {
                const long long total = CountResumes(db_);
                // Also protects the grids below, which divide by this total.
                if (total == 0)
                    return noData();
                const ChartGrid grid =
                    id == 9    ? TwoPieGrid(total, CountWithLanguages(db_), CountWithTwoLanguages(db_),
                                            "One Or More Languages, excluding English",
                                            "Two or More Languages, excluding English")
                    : id == 10 ? TwoPieGrid(total, CountWithDegrees(db_), CountWithTwoDegrees(db_),
                                            "One Or More Degrees", "Two or More Degrees")
                               : ClearanceGrid(db_, total);
                DrawChart(MSChart1, grid, name);
                MSChart1->show();
            } catch (...) {
                MSChart1->hide();
                lblChartDisplay->hide();
                throw;
            }
            return;
        }
        // The graphs from 1 to 7 have their SQL in sysGraphs; for any other id the chart stays
        // empty.
        if (id < 1 || id > 7)
            return;
        if (id == 7 && ReadIniType() == "SqlServer")
            QSqlQuery(db_).exec("spCollegeCalc");
        QSqlQuery q = Run(db_, "Select * from sysGraphs WHERE Graph_Name = ?", {item->text(0)});
        if (!q.next())
            return;
        // A NULL would otherwise read as 0 or as an empty text and pass for a real setting, so it
        // is raised as an error.
        for (const char* column : {"Graph_SQL_Text", "Graph_Is_Stacked", "Graph_Type", "Graph_ShowLegend"})
            if (q.value(column).isNull())
                throw DbFailure(94, "Invalid use of Null");
        const std::string sql = Text(q.value("Graph_SQL_Text"));
        const bool stacked = q.value("Graph_Is_Stacked").toLongLong() != 0;
        const int type = q.value("Graph_Type").toInt();
        const bool legend = q.value("Graph_ShowLegend").toLongLong() != 0;
        if (common::Trim(sql).empty())
            return;
        std::optional<ChartGrid> grid = StoredGraphGrid(db_, sql);
        if (!grid)
            return noData();
        // StoredGraphGrid does not know these settings, so they have to be copied in before
        // DrawChart chooses the kind of chart by them.
        grid->stacked = stacked;
        grid->type = type;
        grid->legend = legend;
        DrawChart(MSChart1, *grid, name);
        MSChart1->show();
    } catch (const std::exception& e) {
        Report(e);
    }
}

} // namespace resume
