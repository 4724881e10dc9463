// Deleting the selected resume: its rows in the nine child tables and its main row, all or none.
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"

#include <QSqlDriver>
#include <QSqlError>

namespace resume {

// Asks first, then deletes in the database, and only after the commit touches the list. An error
// on the way goes to Report and leaves the item where it was.
void frmReporter::DeleteResumeCommand() {
    if (LstMain->topLevelItemCount() == 0)
        return;
    try {
        QTreeWidgetItem* item = Selected();
        if (!item)
            throw DbFailure(91, "No resume is selected.");
        if (common::MsgBox(QStringLiteral("Are you sure that you want to delete ") + item->text(0) + "?",
                           common::MsgButtons::YesNo, common::MsgIcon::None, "DELETE BUTTON SELECTED", 1,
                           this) != common::MsgAnswer::Yes)
            return;
        // Counted from 1 and taken before the item is deleted, as its index is gone afterwards.
        const int position = LstMain->indexOfTopLevelItem(item) + 1;
        const auto id = SelectedId();
        std::optional<QVariant> name;
        if (id) {
            QSqlQuery q = Run(db_, "Select sw_Name_of_Returned_Form from Tallywright WHERE ID = ?", {*id});
            if (q.next())
                name = q.value(0);
        }
        // Without a main row for the ID there is nothing to delete in the database, and just the
        // list item goes.
        if (name) {
            // One transaction: a failing table leaves the whole resume as it was.
            if (!db_.transaction())
                throw DbFailure(1, common::ToAnsi(db_.lastError().text()));
            try {
                for (const std::string& table : ResumeTables()) {
                    // The child tables know the resume by its form name alone. The main row is
                    // also matched by ID, which still finds it when the name is NULL, since a
                    // comparison with NULL matches nothing.
                    if (table == "Tallywright")
                        Run(db_, "DELETE FROM Tallywright WHERE sw_Name_of_Returned_Form = ? OR ID = ?",
                            {*name, *id});
                    else
                        Run(db_, "DELETE FROM " + table + " WHERE sw_Name_of_Returned_Form = ?", {*name});
                }
                if (!db_.commit())
                    throw DbFailure(1, common::ToAnsi(db_.lastError().text()));
            } catch (...) {
                // Rolls back and passes the error on to the outer handler, which skips the changes
                // to the list.
                db_.rollback();
                throw;
            }
        }
        // Deleting the item also takes it out of the tree, so the count below is already one
        // lower.
        delete item;
        ShowPage(wb, folder_ + "empty.htm");
        const int remaining = LstMain->topLevelItemCount();
        if (remaining > 0)
            LstMain->setFocus();
        LstMain->clearSelection();
        // The item that moved up takes the place: after deleting the third of five, position is 3,
        // remaining is 4, and index 2 now holds the former fourth.
        if (position < remaining) {
            LstMain->setCurrentItem(LstMain->topLevelItem(position - 1));
            LstMain->topLevelItem(position - 1)->setSelected(true);
        }
        if (remaining == 1) {
            LstMain->setCurrentItem(LstMain->topLevelItem(0));
            LstMain->topLevelItem(0)->setSelected(true);
        }
        // Loads the newly selected resume in place of the empty page shown above.
        if (remaining > 0 && Selected())
            LstMain_Click();
    } catch (const std::exception& e) {
        Report(e);
    }
}

} // namespace resume
