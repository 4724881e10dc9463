/*
 * Turns the sample form of the current configuration into a pick list of field names.
 * FillFieldCombo looks up the form's path and hands it to ExtractFieldList, which reads the
 * document through the shared Reader state and refills the box. FindItemDataIndex stands apart and
 * searches a box by item data.
 */
#include "console/core/FieldPickers.h"

#include "console/core/FormReader.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <set>

namespace console {

void FillFieldCombo(QComboBox* box) {
    if (box->currentText() != "GET_FIELDS")
        return;
    QSqlQuery q = RunWorkflow("SELECT SampleForm FROM Configurations WHERE ConfigID = ?",
                              {QVariant(static_cast<qlonglong>(CurrentConfigID))});
    if (!q.next())
        throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
    const std::string path = ServerDataRoot + "/Templates/" + ColumnText(q, "SampleForm");
    q.finish();
    if (ExtractFieldList(path, box))
        common::MsgBox("Please open the list again. All TOP fields from the document are now listed.",
                       common::MsgButtons::OK, common::MsgIcon::Information, "List Made!");
    else
        common::MsgBox("Unable to populate list.");
}

bool ExtractFieldList(const std::string& pathAndFile, QComboBox* box) {
    QWidget* window = box->window();
    const QString caption = window->windowTitle();
    window->setWindowTitle("Extracting data");
    struct Restore {
        QWidget* window;
        QString caption;
        ~Restore() { window->setWindowTitle(caption); }
    } restore{window, caption};
    const common::WaitCursor busy;
    try {
        // The header step needs the decrypted text and the page step needs the header's page
        // sizes. A cancelled password prompt returns normally with empty text, so
        // LoadDocHeaderData is what throws then.
        GetWholeDocument(pathAndFile, GetConfigFormPassword());
        LoadDocHeaderData();
        ReadDocumentPages();
        box->clear();
        for (const char* token : {"[GET_DATE]", "[GET_TIME]", "[GET_PARENT_ROW_COUNT]", "[GET_FORM_GUID]"})
            box->addItem(token);
        std::set<std::string> added;
        for (const DocumentField& f : Reader.Fields) {
            bool ok = false;
            const double row = QString::fromStdString(f.row).toDouble(&ok);
            if (!ok)
                return false;
            // Row 0 marks a top field. The row is tested first, so a name seen on row 1 is not
            // remembered and can still be listed when it turns up on row 0.
            if (row == 0 && added.insert(f.name).second)
                box->addItem(common::FromAnsi("[" + f.name + "]"));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int FindItemDataIndex(int value, QComboBox* list) {
    // An entry without data would read as 0 through toInt(), so the isValid() test keeps a search
    // for 0 from stopping there.
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).isValid() && list->itemData(i).toInt() == value)
            return i;
    return 0;
}

} // namespace console
