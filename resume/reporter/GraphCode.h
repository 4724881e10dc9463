#pragma once
// The graphs: the grid of numbers a graph draws, worked out from its stored statement or from the
// counts of the fixed graphs, and drawn on the chart view.
#include <QChartView>
#include <QColor>
#include <QSqlDatabase>
#include <optional>
#include <string>
#include <vector>

namespace resume {

struct ChartGrid {
    int type = 1;                          // the chart-type code of sysGraphs
    bool stacked = false;
    bool legend = false;
    bool percentLabels = false;            // "0%" labels inside the slices
    std::vector<std::string> rowLabels;    // categories; for a pie, one pie per row, named below it
    std::string categoryTitle;             // what the categories are ("State"), under them
    std::vector<std::string> seriesLabels; // one per drawn series
    std::vector<std::vector<double>> values; // [row][series]
};

// A stored graph's statement read into a grid: a text first column gives the categories; every other
// column is a series under its name, except the "ign_" ones. std::nullopt when it returns no rows.
std::optional<ChartGrid> StoredGraphGrid(const QSqlDatabase& db, const std::string& sql);
// The two pies of the language and degree graphs: shares of all resumes with at least one (A) and at
// least two (B).
ChartGrid TwoPieGrid(long long total, long long one, long long two, const std::string& firstCaption,
                     const std::string& secondCaption);
// The clearance pie of all resumes; the "No Clearance" share is what the levels leave, negative when
// candidates hold several levels.
ChartGrid ClearanceGrid(const QSqlDatabase& db, long long total);
long long GetClearanceCount(const QSqlDatabase& db, const std::string& level);
// The label of a slice: its share of its pie as a whole percentage.
std::string PercentLabel(double value, double pieTotal);

// Replaces whatever the view shows by the grid under the title: a bar or line chart counts up the side
// under the name of its one series, with its categories named (an empty one as "(none)"); pies bear
// their shares in a colour that reads on their slices, their names below them and the series' names in
// the legend.
void DrawChart(QChartView* view, const ChartGrid& grid, const std::string& title);
void ResetChart(QChartView* view, const std::string& title);

} // namespace resume
