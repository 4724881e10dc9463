/*
 * Moves the bound fields of the shown page to rows behind those used on the other pages and
 * carries the change into the push-button command lists. RenumberRows drives the work: for each
 * table it combines the highest row elsewhere with the lowest and highest row on this page into a
 * map from old to new rows, then writes the new rows into the element values. The same maps,
 * together with the table of each field name, then let RenumberReferences rewrite the command
 * lists. The maps must be complete before that last step, because one list may name fields of
 * several tables.
 */
#include "reader/fillin/ContinuationRows.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/fillin/FieldCollection.h"

#include "common/crypto/PageCompression.h"
#include "common/text/Text.h"

namespace reader {

namespace {

// Calls f(FieldName, TableName, RowNumber&) for every field control of the shown page, the row being
// its element's, so that a renumbered row is what the page is saved with.
template <class C, class F> void EachIn(ControlArray<C>& array, F& f) {
    // Control indexes may have gaps, so Find can give null; unbound controls are left out too.
    for (int i = 1; i <= array.UBound(); ++i)
        if (C* c = array.Find(i); c && c->IsBound())
            f(c->FieldName(), c->TableName(), c->Values().RowNumber);
}
// The row is handed over as a reference to the element's own value. A callback that takes it by
// value only reads it, while the one in RenumberRows takes long long& and so changes it.
template <class F> void EachField(ActivePage& page, F&& f) {
    frmDesign& surface = page.Surface();
    EachIn(surface.txt, f);
    EachIn(surface.cbo, f);
    EachIn(surface.chk, f);
}

bool NameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '.';
}

} // namespace

QStringList ListPageTables(ActivePage& page) {
    QStringList tables;
    EachField(page, [&](const QString&, const QString& table, long long) {
        if (!tables.contains(table))
            tables << table;
    });
    return tables;
}

// Reads the other pages from their stored, compressed text. The shown page is left out, as its own
// rows are the ones about to move.
int GetHighestRowOnOtherPages(ActiveDocument& document, const QString& table, bool repeating) {
    std::vector<DocumentField> fields;
    StoredPages& pages = document.Pages();
    for (int n = 1; n <= pages.Count(); ++n)
        if (n != document.CurrentPageNumber()) {
            const StoredPage& stored = pages.Item(n);
            CollectStoredPageFields(common::DecompressPage(stored.CompressedText(), stored.DecompressedSize),
                                    repeating, fields);
        }
    int highest = 0;
    for (const DocumentField& field : fields)
        if (field.table == table) {
            // Stored fields deliver the row as " (12)", so blanks and parentheses go before the
            // number is read. Rows of 0 or less never raise the result.
            QString row = field.row;
            row.remove(' ').remove('(').remove(')');
            const int value = common::ValInt(row.toStdString());
            if (value > highest)
                highest = value;
        }
    return highest;
}

int GetLowestTableRow(ActivePage& page, const QString& table) {
    // If no row lies below 1000 this start value is returned.
    int low = 1000;
    EachField(page, [&](const QString&, const QString& t, int row) {
        if (t == table && row < low)
            low = row;
    });
    return low;
}

int GetHighestTableRow(ActivePage& page, const QString& table) {
    int high = 0;
    EachField(page, [&](const QString&, const QString& t, int row) {
        if (t == table && row > high)
            high = row;
    });
    return high;
}

QString RenumberReferences(const QString& formula, const QMap<QString, QString>& tableOfField,
                           const QMap<QString, QMap<int, int>>& rows) {
    QString out;
    qsizetype from = 0;
    while (true) {
        // The first ")" after the "(" closes the reference. When either is missing, the rest of
        // the text is copied unchanged and the scan ends.
        const qsizetype open = formula.indexOf('(', from);
        const qsizetype close = open < 0 ? -1 : formula.indexOf(')', open + 1);
        if (open < 0 || close < 0)
            return out + formula.mid(from);
        // Walks back over the name but not past the part already copied, so no text is used twice.
        // The name is upper-cased below because the keys of tableOfField are.
        qsizetype begin = open;
        while (begin > from && NameChar(formula.at(begin - 1)))
            --begin;
        const QString name = formula.mid(begin, open - begin).toUpper();
        bool number = false;
        const int row = formula.mid(open + 1, close - open - 1).toInt(&number);
        out += formula.mid(from, open + 1 - from);
        const auto table = tableOfField.constFind(name);
        if (number && table != tableOfField.constEnd() && rows.value(*table).contains(row)) {
            out += QString::number(rows.value(*table).value(row)) + ')';
            from = close + 1;
        } else {
            // Only the "(" is passed, so a reference inside the parentheses is still found: in
            // "Sum(Total(3))" the outer pair holds no number, and the next round reaches Total(3).
            // After a replacement the scan continues behind the ")", so a new row is not mapped
            // again.
            from = open + 1;
        }
    }
}

void ContinuationRows::RenumberRows(ActiveDocument& document) {
    ActivePage& page = document.Page();
    QMap<QString, QMap<int, int>> rows;  // table -> old row -> new row
    QMap<QString, QString> tableOfField; // upper-cased field name -> its table, the first one seen
    EachField(page, [&](const QString& name, const QString& table, long long) {
        if (!tableOfField.contains(name.toUpper()))
            tableOfField.insert(name.toUpper(), table);
    });
    for (const QString& table : ListPageTables(page)) {
        const int highestElsewhere = GetHighestRowOnOtherPages(document, table, true);
        const int low = GetLowestTableRow(page, table);
        const int high = GetHighestTableRow(page, table);
        QMap<int, int>& map = rows[table];
        // The numbering starts just behind the highest row elsewhere. With rows 3 and 5 here and 7
        // as the highest elsewhere, 3 becomes 8 and 5 becomes 10; the unused 4 maps to 9, which
        // keeps the gap.
        for (int j = low; j <= high; ++j)
            map.insert(j, highestElsewhere + (j - low + 1));
        // each field moves once: its old row is read before any row of the table changes
        EachField(page, [&](const QString&, const QString& t, long long& row) {
            if (t == table && map.contains(static_cast<int>(row)))
                row = map.value(static_cast<int>(row));
        });
    }
    // Runs once after all tables, since a second pass could take an already moved row for an old
    // one and shift it again.
    for (auto& e : page.PageControls().PushButtons())
        e->values.Formula = common::ToAnsi(
            RenumberReferences(common::FromAnsi(e->values.Formula), tableOfField, rows));
}

} // namespace reader
