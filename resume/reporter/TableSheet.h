#pragma once
// The sheet that an export adds to its workbook: the table's column names in the first row and its
// rows below them, each value in a cell of the kind its column is declared as, each column as wide as
// its texts. A value that is not of its column's kind (SQLite keeps any value in any column) is written
// as what it is.
#include "resume/reporter/WorkbookPackage.h"

#include <QByteArray>
#include <QMetaType>
#include <QSqlQuery>
#include <QVariant>
#include <QXmlStreamWriter>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace resume {

// The kind of a column from the type SQLite declares for it (INTEGER, REAL, DATE, DATETIME, ...).
CellKind CellKindOfDeclared(const QString& declared);
// The kind of a column whose values the database driver gives as `type`.
CellKind CellKindOfType(QMetaType type);
// The letters that name column `index` (from 0) of a sheet: A .. Z, AA ..
QString ColumnLetters(int index);
// The number a sheet keeps for a date, a time or both, counted in days from the workbook's base;
// nothing for a value that is none or lies before the base or after the year 9999.
std::optional<double> DateNumber(const QVariant& value, CellKind kind, bool dates1904);

class TableSheet {
public:
    // `styles` gives the workbook's cell format for each kind of date among `kinds`.
    TableSheet(const std::vector<QString>& names, std::vector<CellKind> kinds, std::map<CellKind, int> styles,
               bool dates1904);
    // A row of the table: the query's values, in the columns' order.
    void AddRow(const QSqlQuery& row);
    // The sheet's part.
    std::string Finish();

private:
    void Cell(int column, const QVariant& value);
    void TextCell(const QString& ref, const QString& text);
    // Widens the column to hold the text as shown.
    void Fit(int column, const QString& shown);

    std::vector<CellKind> kinds_;
    std::map<CellKind, int> styles_;
    bool dates1904_;
    long long row_ = 0;
    std::vector<double> widths_; // in characters, of the longest text of each column
    QByteArray bytes_;
    QXmlStreamWriter w_;
};

} // namespace resume
