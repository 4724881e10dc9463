#include "resume/reporter/TableSheet.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace resume {

namespace {

bool IsDate(CellKind kind) {
    return kind == CellKind::Date || kind == CellKind::DateTime || kind == CellKind::Time;
}

// Days from the base of the workbook's date count.
std::optional<long long> DayNumber(const QDate& date, bool dates1904) {
    if (date > QDate(9999, 12, 31))
        return std::nullopt;
    if (dates1904)
        return date < QDate(1904, 1, 1) ? std::nullopt : std::optional(QDate(1904, 1, 1).daysTo(date));
    if (date < QDate(1900, 1, 1))
        return std::nullopt;
    // The 1900 count holds a 29 February 1900 that never was: from March on it counts from 30 December.
    return (date < QDate(1900, 3, 1) ? QDate(1899, 12, 31) : QDate(1899, 12, 30)).daysTo(date);
}

bool IsWhole(int type) {
    for (const int t : {QMetaType::Bool, QMetaType::Short, QMetaType::UShort, QMetaType::Int, QMetaType::UInt,
                        QMetaType::Long, QMetaType::LongLong})
        if (type == t)
            return true;
    return false;
}
bool IsNumber(int type) {
    return IsWhole(type) || type == QMetaType::ULong || type == QMetaType::ULongLong || type == QMetaType::Float ||
           type == QMetaType::Double;
}

// The value as the text of a sheet's number; with `fromText` a text that reads as a number counts.
std::optional<QString> NumberText(const QVariant& value, bool fromText) {
    const int type = value.typeId();
    if (IsWhole(type))
        return QString::number(value.toLongLong());
    if (type == QMetaType::ULong || type == QMetaType::ULongLong)
        return QString::number(value.toULongLong());
    if (!IsNumber(type) && !(fromText && type == QMetaType::QString))
        return std::nullopt;
    bool ok = true;
    // A text is read in the C locale, as every stored number.
    const double number = IsNumber(type) ? value.toDouble() : value.toString().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// A cell's text holds only characters that XML can carry; any other is written as the sheet's own
// escape _xHHHH_, and a text that looks like such an escape has its "_" escaped so that it reads back
// as it is.
QString SheetText(const QString& text) {
    static const QRegularExpression escapeLike("_(?=x[0-9A-Fa-f]{4}_)");
    QString out;
    out.reserve(text.size());
    const QString plain = QString(text).replace(escapeLike, "_x005F_");
    for (const QChar c : plain) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF)
            out += "_x" + QString::number(u, 16).toUpper().rightJustified(4, '0') + "_";
        else
            out += c;
    }
    return out;
}

} // namespace

CellKind CellKindOfDeclared(const QString& declared) {
    const QString type = declared.toUpper();
    if (type.contains("DATETIME") || type.contains("TIMESTAMP"))
        return CellKind::DateTime;
    if (type.contains("DATE"))
        return CellKind::Date;
    if (type.contains("TIME"))
        return CellKind::Time;
    for (const char* number : {"INT", "REAL", "FLOA", "DOUB", "NUMERIC", "DECIMAL", "BOOL", "CURRENCY", "MONEY"})
        if (type.contains(number))
            return CellKind::Number;
    return CellKind::Text;
}

CellKind CellKindOfType(QMetaType type) {
    switch (type.id()) {
    case QMetaType::QDate:
        return CellKind::Date;
    case QMetaType::QDateTime:
        return CellKind::DateTime;
    case QMetaType::QTime:
        return CellKind::Time;
    default:
        return IsNumber(type.id()) ? CellKind::Number : CellKind::Text;
    }
}

QString ColumnLetters(int index) {
    QString letters;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

std::optional<double> DateNumber(const QVariant& value, CellKind kind, bool dates1904) {
    QDate date;
    QTime time;
    switch (value.typeId()) {
    case QMetaType::QDate:
        date = value.toDate();
        break;
    case QMetaType::QDateTime:
        date = value.toDateTime().date();
        time = value.toDateTime().time();
        break;
    case QMetaType::QTime:
        time = value.toTime();
        break;
    case QMetaType::QString: {
        // SQLite keeps dates as ISO texts, "2024-05-01", "2024-05-01 13:45:00" or with a "T".
        QString text = value.toString().trimmed();
        if (kind == CellKind::Time)
            time = QTime::fromString(text, Qt::ISODateWithMs);
        if (!time.isValid() && text.size() == 10)
            date = QDate::fromString(text, Qt::ISODate);
        if (!time.isValid() && !date.isValid()) {
            if (text.size() > 10 && text[10] == ' ')
                text[10] = 'T';
            const QDateTime both = QDateTime::fromString(text, Qt::ISODateWithMs);
            date = both.date();
            time = both.time();
        }
        break;
    }
    default:
        return std::nullopt;
    }
    if (!date.isValid() && !time.isValid())
        return std::nullopt;
    double days = 0;
    if (date.isValid()) {
        const auto number = DayNumber(date, dates1904);
        if (!number)
            return std::nullopt;
        days = static_cast<double>(*number);
    }
    if (time.isValid())
        days += time.msecsSinceStartOfDay() / 86400000.0;
    return days;
}

TableSheet::TableSheet(const std::vector<QString>& names, std::vector<CellKind> kinds,
                       std::map<CellKind, int> styles, bool dates1904)
    : kinds_(std::move(kinds)), styles_(std::move(styles)), dates1904_(dates1904), widths_(names.size(), 0),
      w_(&bytes_) {
    // The rows are written first: the columns' widths, which the sheet names before its rows, are known
    // only once every value has been seen.
    w_.writeStartElement("sheetData");
    row_ = 1;
    w_.writeStartElement("row");
    w_.writeAttribute("r", "1");
    for (std::size_t c = 0; c < names.size(); ++c)
        TextCell(ColumnLetters(static_cast<int>(c)) + "1", names[c]);
    w_.writeEndElement();
}

void TableSheet::AddRow(const QSqlQuery& row) {
    ++row_;
    w_.writeStartElement("row");
    w_.writeAttribute("r", QString::number(row_));
    for (std::size_t c = 0; c < kinds_.size(); ++c)
        Cell(static_cast<int>(c), row.value(static_cast<int>(c)));
    w_.writeEndElement();
}

void TableSheet::Cell(int column, const QVariant& value) {
    if (value.isNull())
        return;
    const QString ref = ColumnLetters(column) + QString::number(row_);
    const CellKind kind = kinds_[static_cast<std::size_t>(column)];
    std::optional<QString> number;
    int style = -1;
    if (IsDate(kind)) {
        if (const auto days = DateNumber(value, kind, dates1904_)) {
            number = QString::number(*days, 'g', QLocale::FloatingPointShortest);
            style = styles_.at(kind);
        }
    }
    if (!number && kind != CellKind::Text)
        number = NumberText(value, kind == CellKind::Number);
    if (!number) {
        TextCell(ref, value.toString());
        return;
    }
    // A date shows as its day and time, a number as its digits.
    Fit(column, IsDate(kind) && style >= 0 ? value.toString() : *number);
    w_.writeStartElement("c");
    w_.writeAttribute("r", ref);
    if (style >= 0)
        w_.writeAttribute("s", QString::number(style));
    w_.writeTextElement("v", *number);
    w_.writeEndElement();
}

void TableSheet::Fit(int column, const QString& shown) {
    std::size_t longest = 0;
    for (const QStringView line : QStringView(shown).split(u'\n'))
        longest = std::max<std::size_t>(longest, static_cast<std::size_t>(line.size()));
    double& width = widths_[static_cast<std::size_t>(column)];
    width = std::max(width, static_cast<double>(longest));
}

void TableSheet::TextCell(const QString& ref, const QString& text) {
    int column = 0;
    for (const QChar ch : ref) {
        if (!ch.isLetter())
            break;
        column = column * 26 + (ch.unicode() - 'A' + 1);
    }
    if (column > 0 && static_cast<std::size_t>(column) <= widths_.size())
        Fit(column - 1, text);
    w_.writeStartElement("c");
    w_.writeAttribute("r", ref);
    w_.writeAttribute("t", "inlineStr");
    w_.writeStartElement("is");
    w_.writeStartElement("t");
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()))
        w_.writeAttribute("xml:space", "preserve");
    w_.writeCharacters(SheetText(text));
    w_.writeEndElement();
    w_.writeEndElement();
    w_.writeEndElement();
}

std::string TableSheet::Finish() {
    w_.writeEndElement(); // sheetData
    QByteArray sheet;
    QXmlStreamWriter head(&sheet);
    head.writeStartDocument("1.0", true);
    head.writeStartElement("worksheet");
    head.writeAttribute("xmlns", "http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    // Each column as wide as its longest text (in characters of the sheet's font, with a margin), within
    // bounds: a long text wraps in a column of a readable width rather than one past the screen.
    if (!widths_.empty())
        head.writeStartElement("cols");
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        head.writeEmptyElement("col");
        head.writeAttribute("min", QString::number(c + 1));
        head.writeAttribute("max", QString::number(c + 1));
        head.writeAttribute("width", QString::number(std::clamp(widths_[c] + 2, 8.0, 60.0), 'f', 1));
        head.writeAttribute("customWidth", "1");
    }
    if (!widths_.empty())
        head.writeEndElement();
    else
        head.writeCharacters(""); // closes the start tag of the worksheet before its rows
    return sheet.toStdString() + bytes_.toStdString() + "</worksheet>";
}

} // namespace resume
