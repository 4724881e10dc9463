/*
 * Finds sample values by matching a column's name against the names in the Sampledata table, from
 * full equality down to one shared part. A lookup loads the table, picks a row, then reads one of
 * its twelve sample columns; a caller with many columns can keep one loaded table and repeat just
 * the last two steps. Matching runs in memory, so the caller's name never enters the SQL text. The
 * check for a built front end is separate: it looks on disk for a page in the current
 * configuration's target folder.
 */
#include "console/core/Samples.h"

#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

namespace console {

long RandomNumber(long lowest, long count) {
    // The cast drops the fraction: with lowest 1 and count 12, a draw of 0.999 gives 1 + 11 = 12,
    // so the result stays within 1 to 12.
    return lowest + static_cast<long>(QRandomGenerator::global()->generateDouble() * static_cast<double>(count));
}

std::string GetSampleValue(const std::string& fieldName) {
    return GetSampleValue(fieldName, static_cast<int>(RandomNumber(1, 12)));
}

namespace {

constexpr int kSampleColumns = 12;

// SQLite's LIKE without an escape: "%" any run, "_" any one character, ASCII letters without case.
bool Like(const QList<uint>& text, const QList<uint>& pattern) {
    auto fold = [](uint c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    // starP is the last "%" met and starT the text position where its run currently ends; starP
    // stays -1 until a "%" is met, and then a mismatch is final.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == '_' || fold(pattern[p]) == fold(text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // Lets the last "%" swallow one more character and tries again behind it. "%AB%" on
            // "AAB" fails at the second A, restarts there and then matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // A "%" left over at the end matches an empty run.
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

// The pattern that finds `part` anywhere in a text.
QList<uint> Anywhere(const QString& part) {
    // A "_" inside the part stays a wildcard, so "CUST_ID" also finds "CUSTXID". An empty part
    // gives "%%", which matches every text.
    return ("%" + part + "%").toUcs4();
}

} // namespace

SampleTable SampleTable::Load() {
    QString columns = "FIELD_NAME";
    // Builds SAMPLE_01 to SAMPLE_12; the number is padded to two digits.
    for (int c = 1; c <= kSampleColumns; ++c)
        columns += QString(", SAMPLE_%1").arg(c, 2, 10, QChar('0'));
    SampleTable table;
    QSqlQuery q = RunWorkflow("SELECT " + columns + " FROM Sampledata");
    while (q.next()) {
        Row row;
        row.nameIsNull = q.value(0).isNull();
        row.name = q.value(0).toString();
        for (int c = 1; c <= kSampleColumns; ++c)
            row.samples.push_back(q.value(c).toString());
        // Whole code points, so that "_" stands for one character even where UTF-16 needs two
        // units.
        row.letters = row.name.toUcs4();
        row.parts = row.name.split('_', Qt::SkipEmptyParts);
        table.rows_.push_back(std::move(row));
    }
    return table;
}

// The first row, in table order, whose name equals the column's name in capitals; else the first that
// contains it; else the first that contains all its parts of two characters or more, then any one of
// them; else the first row whose own parts all occur in the name, then any one of them.
int SampleTable::FindRow(const std::string& fieldName) const {
    const QString name = common::FromAnsi(fieldName).toUpper();
    const int count = static_cast<int>(rows_.size());
    // Only the wanted name is put in capitals. A row name in small letters is missed here but can
    // be found by the next step, which ignores case.
    for (int i = 0; i < count; ++i)
        if (!rows_[i].nameIsNull && rows_[i].name == name)
            return i;
    const QList<uint> whole = Anywhere(name);
    for (int i = 0; i < count; ++i)
        if (!rows_[i].nameIsNull && Like(rows_[i].letters, whole))
            return i;
    std::vector<QList<uint>> kept;
    for (const QString& part : name.split('_'))
        if (part.size() >= 2)
            kept.push_back(Anywhere(part));
    // A name such as "A_B" has no usable part and ends here, before the reverse search.
    if (kept.empty())
        return -1;
    for (bool all : {true, false})
        for (int i = 0; i < count; ++i) {
            if (rows_[i].nameIsNull)
                continue;
            // Starts true when all parts must hit and false when one is enough, so one loop serves
            // both passes.
            bool match = all;
            for (const QList<uint>& part : kept) {
                const bool hit = Like(rows_[i].letters, part);
                match = all ? match && hit : match || hit;
            }
            if (match)
                return i;
        }
    for (bool all : {true, false})
        for (int i = 0; i < count; ++i) {
            bool match = all;
            for (const QString& p : rows_[i].parts) {
                // Case counts here: the name is in capitals, so a row part in small letters never
                // hits. A part of one character is a miss and rules its row out of the first pass.
                const bool hit = p.size() >= 2 && name.contains(p);
                if (all && !hit)
                    match = false;
                if (!all && hit)
                    match = true;
            }
            if (match)
                return i;
        }
    return -1;
}

std::string SampleTable::Value(int row, int sampleColumn) const {
    // Takes the -1 of FindRow as it comes, so callers need no check between the two calls.
    if (row < 0 || row >= static_cast<int>(rows_.size()) || sampleColumn < 1 || sampleColumn > kSampleColumns)
        return {};
    return common::ToAnsi(rows_[static_cast<std::size_t>(row)].samples[static_cast<std::size_t>(sampleColumn - 1)]);
}

std::string GetSampleValue(const std::string& fieldName, int sampleColumn) {
    try {
        const SampleTable table = SampleTable::Load();
        return table.Value(table.FindRow(fieldName), sampleColumn);
    } catch (const std::exception&) {
        return {};
    }
}

bool HasWebFrontEnd() {
    try {
        QSqlQuery q = RunWorkflow("SELECT FrontEndTargetDirectory FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        const std::string folder = q.next() ? common::Trim(ColumnText(q, "FrontEndTargetDirectory", true)) : std::string();
        // Must come before folder.back(), which needs a non-empty text.
        if (folder.empty())
            return false;
        const QFileInfo page(common::FromAnsi(folder) + (folder.back() == '/' ? "" : "/") + "DataIntro.asp");
        // A hidden page counts as not built.
        return page.isFile() && !page.isHidden();
    } catch (const std::exception& e) {
        common::MsgBox(common::FromAnsi(e.what()));
        return false;
    }
}

} // namespace console
