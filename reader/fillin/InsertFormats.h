#pragma once
// The texts that InsertDate and InsertTime write: the picker's answer in the format its code names,
// and the canonical value the command keeps for later statements.
#include <QChar>
#include <QString>
#include <optional>

namespace reader {

struct InsertedValue {
    QString shown;                   // written into the target
    std::optional<QString> calendar; // "yyyy-mm-dd" or "hh:mm:ss"; none leaves the kept value alone
};

// Codes "1" to "4" are times (12-hour, the locale's long time, 24-hour, 24-hour with seconds); "A",
// "E", "F", "L" and "S" are dates (month first, day first, full month, weekday and full month,
// sortable); any other code writes the answer as it came. An empty answer writes nothing; an answer
// that is no date or time is written as it came and keeps nothing.
InsertedValue FormatInserted(const QString& answer, QChar code);

// The locale's date separator, "/" when its short format shows none.
QString DateSeparator();

} // namespace reader
