#pragma once
// The rows of a new continuation page: each table's rows on the shown page move behind the highest
// row that table's repeating fields hold on the other pages, keeping their gaps, and the row
// references in the page's push-button lists follow the fields they name.
#include "reader/document/ContinuationPage.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace reader {

class ActivePage;

// The table names of the shown page's text, drop-down and check boxes, each once, in that order.
QStringList ListPageTables(ActivePage& page);
// The highest row of the table among the fields of every other page whose repeating flag is
// `repeating`; 0 when there is none.
int GetHighestRowOnOtherPages(ActiveDocument& document, const QString& table, bool repeating);
// The lowest row below 1000 of the table on the shown page (1000 when none), and its highest above 0
// (0 when none).
int GetLowestTableRow(ActivePage& page, const QString& table);
int GetHighestTableRow(ActivePage& page, const QString& table);

// Rewrites every "name(n)" of a command list whose name is a field of a table in `rows` and whose n
// that table maps, once each, to the mapped row.
QString RenumberReferences(const QString& formula, const QMap<QString, QString>& tableOfField,
                           const QMap<QString, QMap<int, int>>& rows);

class ContinuationRows : public RowRenumbering {
public:
    void RenumberRows(ActiveDocument& document) override;
};

} // namespace reader
