#pragma once
// Sample values for the test rows of a generated web front end, and whether a front end was built.
#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace console {

// Lowest + the whole part of r * count, r uniform in [0, 1).
long RandomNumber(long lowest, long count);
// A sample value for a column of that name from the Sampledata table; empty when none is found.
std::string GetSampleValue(const std::string& fieldName);
// The same with the sample column chosen by the caller (1 to 12).
std::string GetSampleValue(const std::string& fieldName, int sampleColumn);
bool HasWebFrontEnd();

// The Sampledata table read once, for a caller that wants samples for many columns. The row found for
// a name does not depend on the sample column, so it is found once per column and reused.
class SampleTable {
public:
    // Reads every row; throws DatabaseError when the table cannot be read.
    static SampleTable Load();
    // The row that holds the samples for a column of that name; -1 when none does.
    int FindRow(const std::string& fieldName) const;
    // Sample column 1 to 12 of a row found above; empty for no row or another column.
    std::string Value(int row, int sampleColumn) const;

private:
    struct Row {
        bool nameIsNull = true;
        QString name;
        std::vector<QString> samples;
        // The name as the matching reads it, made once for every column looked up.
        QList<uint> letters;
        QStringList parts; // split at "_", empty parts left out
    };
    std::vector<Row> rows_;
};

} // namespace console
