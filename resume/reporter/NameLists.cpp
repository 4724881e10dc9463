// The printed name list of the listed candidates, and the group name given to the selected ones.
#include "resume/reporter/ReportPreview.h"
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"

#include <QSqlError>
#include <algorithm>

namespace resume {

// Two commands work on the entries of LstMain. One copies their texts into sysTempList and opens
// the report over qMain; the other writes a typed group name into Batch for the selected resumes.
// Both pass exceptions from their database work to Report instead of letting them leave the
// command. Marking relies on the key each entry holds under KeyRole, which carries the resume's
// ID.
void frmReporter::PrintNameListCommand() {
    try {
        // The names are committed before the report reads them through its own connection.
        if (!db_.transaction())
            throw DbFailure(1, common::ToAnsi(db_.lastError().text()));
        try {
            // The old names go in the same transaction as the new ones arrive, so a failed insert
            // rolls back to the list that was there before.
            Run(db_, "DELETE FROM sysTempList");
            for (int i = 0; i < LstMain->topLevelItemCount(); ++i)
                Run(db_, "INSERT INTO sysTempList (ListName) VALUES (?)", {LstMain->topLevelItem(i)->text(0)});
            if (!db_.commit())
                throw DbFailure(1, common::ToAnsi(db_.lastError().text()));
        } catch (...) {
            db_.rollback();
            throw;
        }
        // Asked after the commit, so no transaction stays open while the user types. A box that
        // returns nothing gives an empty title, and the report still opens.
        const QString title = common::InputBox("Would you like to give the report a title?",
                                               "Generating Report . . .", {}, false, this)
                                  .value_or(QString());
        ShowReport("RptList", common::ToAnsi(title), "SELECT * FROM qMain");
    } catch (const std::exception& e) {
        Report(e);
    }
}

void frmReporter::MarkListItemsCommand() {
    const QList<QTreeWidgetItem*> selected = LstMain->selectedItems();
    const int n = static_cast<int>(selected.size());
    if (n <= 1 && common::MsgBox("Are you sure that you only want to mark one record?\r\n\r\nYou can, after all, "
                                 "make multiple selections.",
                                 common::MsgButtons::YesNo, common::MsgIcon::Information,
                                 "Only one item selected?", 1, this) != common::MsgAnswer::Yes)
        return;
    QString name;
    for (;;) {
        name = common::InputBox("Please give this grouping a name. Limit: 50 characters.",
                                QStringLiteral("Number of records selected: ") + QString::number(n), " ", false,
                                this)
                   .value_or(QString())
                   .trimmed();
        // The name is already trimmed when it is measured. One of 53 characters is reported as 3
        // too long and asked for again.
        if (name.size() <= 50)
            break;
        common::MsgBox(name + " is " + QString::number(name.size() - 50) + " characters too long. Try again.",
                       common::MsgButtons::OK, common::MsgIcon::None, {}, 1, this);
    }
    // In list order, whatever order the entries were picked in.
    std::vector<QVariant> ids;
    for (int i = 0; i < LstMain->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LstMain->topLevelItem(i);
        bool ok = false;
        // mid(2) drops the two letters before the number, so the key ID42 gives 42. A key without
        // a number after them leaves ok false, and the entry is passed over.
        const long long id = item->data(0, KeyRole).toString().mid(2).toLongLong(&ok);
        if (item->isSelected() && ok)
            ids.push_back(id);
    }
    if (ids.empty())
        return;
    try {
        // In pieces, so that no statement holds more values than the database takes.
        constexpr std::size_t kPiece = 500;
        // 1200 IDs run as the pieces 0 to 499, 500 to 999 and 1000 to 1199. With the name in
        // front, a full piece binds 501 values.
        for (std::size_t from = 0; from < ids.size(); from += kPiece) {
            const std::size_t to = std::min(ids.size(), from + kPiece);
            std::string marks;
            for (std::size_t i = from; i < to; ++i)
                marks += i > from ? ",?" : "?";
            // The name comes first because the mark in SET stands before those of the IN list.
            std::vector<QVariant> values{name};
            values.insert(values.end(), ids.begin() + static_cast<std::ptrdiff_t>(from),
                          ids.begin() + static_cast<std::ptrdiff_t>(to));
            Run(db_, "UPDATE Tallywright SET Batch = ? WHERE ID IN (" + marks + ")", values);
        }
    } catch (const std::exception& e) {
        Report(e);
    }
    // The resume on show carries its new group name at once.
    QueryOutput();
}

} // namespace resume
