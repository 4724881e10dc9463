/*
 * Lets the user put together the ordered list of labels, bitmaps and free texts to be read for a
 * field, and returns it as one string. Entries are picked or typed in cboLabels and move into
 * lstLabels with ADD. The table itself is the only store: each handler that changes the list reads
 * it through Rows(), alters the copy and writes it back with SetRows(). An empty list is kept as
 * one blank row, which adding, deleting and saving all allow for. SAVE turns the rows into the
 * result with BuildValue() and hands it to Pick().
 */
#include "designer/properties/frmSec508Refs.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "designer/elements/ActivePage.h"
#include "designer/properties/DialogSession.h"
#include "designer/properties/ListItems.h"
#include "designer/support/Help.h"
#include "designer/support/ShellLists.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace designer {

namespace {

void NotSoFast(const char* text) {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Critical, "Not so fast . . .");
}

} // namespace

frmSec508Refs::frmSec508Refs(QWidget* owner) : PickerDialog(owner) {
    setObjectName("frmSec508Refs");
    setWindowTitle("Please select the label(s) that you want to be read whenever this field is selected.");
    // With these flags the title bar shows the title but no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* box = new QVBoxLayout(this);
    cboLabels = new QComboBox(this);
    cboLabels->setObjectName("cboLabels");
    cboLabels->setEditable(true);
    // Pressing Enter must not add typed text to the choices: ADD tells typed texts from offered
    // ones by looking them up in this list, and only typed ones are checked for reserved
    // characters.
    cboLabels->setInsertPolicy(QComboBox::NoInsert);
    Label1 = new QLabel("If you need the text reader to say something that is not in a label, then simply type "
                        "that text into the above space.",
                        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    lstLabels = new QTableWidget(1, 1, this);
    lstLabels->setObjectName("lstLabels");
    lstLabels->horizontalHeader()->hide();
    lstLabels->verticalHeader()->hide();
    lstLabels->horizontalHeader()->setStretchLastSection(true);
    lstLabels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstLabels->setSelectionMode(QAbstractItemView::SingleSelection);
    // The blank row that stands for an empty list; it is made current so that there is a current
    // row from the start.
    lstLabels->setItem(0, 0, new QTableWidgetItem);
    lstLabels->setCurrentCell(0, 0);
    box->addWidget(cboLabels);
    box->addWidget(Label1);
    box->addWidget(lstLabels);
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdAdd = NamedButton(this, "cmdAdd", "ADD"), 0, 0);
    buttons->addWidget(cmdMoveUp = NamedButton(this, "cmdMoveUp", "Move Up"), 0, 1);
    buttons->addWidget(cmdMoveDown = NamedButton(this, "cmdMoveDown", "Move Down"), 0, 2);
    buttons->addWidget(cmdDelete = NamedButton(this, "cmdDelete", "Delete"), 0, 3);
    buttons->addWidget(cmdCancel = NamedButton(this, "cmdCancel", "CANCEL"), 1, 0);
    buttons->addWidget(bttnHelp = NamedButton(this, "bttnHelp", "Help"), 1, 1);
    buttons->addWidget(cmdSave = NamedButton(this, "cmdSave", "SAVE"), 1, 3);
    box->addLayout(buttons);

    common::Guarded("Form_Load", [this] {
        ComboItems items(*cboLabels);
        DialogPage().PageControls().ListLabelsAndBitmaps(items);
        // Filling the box selects its first entry, so it is blanked again and ADD needs a
        // deliberate choice.
        cboLabels->setCurrentIndex(-1);
        cboLabels->setEditText({});
    });

    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdAdd_Click", [this] {
            const std::string text = common::ToAnsi(cboLabels->currentText());
            if (common::Trim(text).empty()) {
                NotSoFast("First you must select a command");
                return;
            }
            // A typed text goes into the list as it stands, so "|" would split it into two entries
            // and a tag start would break the page text that carries the list.
            if (cboLabels->findText(cboLabels->currentText(), Qt::MatchExactly) < 0 &&
                common::RefuseReservedValue(text, true))
                return;
            std::vector<std::string> rows = Rows();
            // The first entry replaces the blank row and later ones are appended: {""} becomes
            // {"A"}, then {"A", "B"}. The new entry becomes the current row.
            if (rows.size() == 1 && rows[0].empty())
                rows[0] = text;
            else
                rows.push_back(text);
            SetRows(rows, static_cast<int>(rows.size()) - 1);
            cboLabels->setCurrentIndex(-1);
            cboLabels->setEditText({});
        });
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdDelete_Click", [this] {
            std::vector<std::string> rows = Rows();
            // The last remaining row is blanked and not removed, so the table keeps at least one
            // row.
            if (rows.size() == 1) {
                if (common::Trim(rows[0]).empty())
                    NotSoFast("First you must select a command");
                else
                    SetRows({""}, 0);
                return;
            }
            const int row = lstLabels->currentRow();
            if (row < 0 || row >= static_cast<int>(rows.size()))
                return;
            rows.erase(rows.begin() + row);
            // The row that moves up into the gap becomes current. Deleting row 2 of three leaves
            // two rows, and min(2, 1) selects row 1, the new last one.
            SetRows(rows, std::min(row, static_cast<int>(rows.size()) - 1));
        });
    });
    connect(cmdMoveUp, &QPushButton::clicked, this,
            [this] { common::Guarded("cmdMoveUp_Click", [this] { AlterList("up"); }); });
    connect(cmdMoveDown, &QPushButton::clicked, this,
            [this] { common::Guarded("cmdMoveDown_Click", [this] { AlterList("down"); }); });
    // The qualified call runs QDialog's own reject() directly, without going through an override.
    connect(cmdCancel, &QPushButton::clicked, this,
            [this] { common::Guarded("cmdCancel_Click", [this] { QDialog::reject(); }); });
    connect(bttnHelp, &QPushButton::clicked, this,
            [] { common::Guarded("bttnHelp_Click", [] { ShowHelpTopic("frmSec508Refs"); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        const std::vector<std::string> rows = Rows();
        const int row = lstLabels->currentRow();
        // The current row is only tested for holding text; the value is built from all rows,
        // whichever one is current.
        if (row < 0 || row >= static_cast<int>(rows.size()) || common::Trim(rows[row]).empty()) {
            NotSoFast("First you must have selected a command");
            return;
        }
        Pick(BuildValue(rows));
    });
}

// Writes each row as a kind, "^" and a reference, joined by "|" in list order. The rows
// "LabelBox(3) Name" and "Good day" give "LBL^LabelBox(3)|OTH^Good day".
std::string frmSec508Refs::BuildValue(const std::vector<std::string>& rows) {
    std::string value;
    for (const std::string& row : rows) {
        // Blank rows are left out, so the placeholder of an empty list never reaches the result.
        if (common::Trim(row).empty())
            continue;
        std::string kind = "OTH", reference = row;
        // The prefix test is case-sensitive. A row shorter than the prefix simply compares
        // unequal, so no length check is needed.
        const bool label = row.compare(0, 8, "LabelBox") == 0;
        if (label || row.compare(0, 6, "Bitmap") == 0) {
            kind = label ? "LBL" : "BMP";
            const std::size_t close = row.find(')');
            // Keeps the text up to and including the first ")", dropping what follows it; without
            // a ")" the reference is empty.
            reference = close == std::string::npos ? std::string() : row.substr(0, close + 1);
        }
        // The separator goes in front of each entry but the first, so skipped rows leave no
        // doubled or trailing "|".
        if (!value.empty())
            value += '|';
        value += kind + "^" + reference;
    }
    return value;
}

std::vector<std::string> frmSec508Refs::Rows() const {
    std::vector<std::string> rows;
    for (int r = 0; r < lstLabels->rowCount(); ++r) {
        const QTableWidgetItem* item = lstLabels->item(r, 0);
        // A cell without an item counts as an empty text, so the result has exactly one element
        // per table row and indexes match.
        rows.push_back(item ? common::ToAnsi(item->text()) : std::string());
    }
    return rows;
}

void frmSec508Refs::SetRows(const std::vector<std::string>& rows, int current) {
    // The row count is set first because setItem() needs the row to exist. The table owns the new
    // items and deletes the ones they replace.
    lstLabels->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        lstLabels->setItem(r, 0, new QTableWidgetItem(common::FromAnsi(rows[r])));
    lstLabels->setCurrentCell(current, 0);
}

// Moves the current entry one place; a direction other than "up" means down.
void frmSec508Refs::AlterList(const std::string& direction) {
    common::Guarded("AlterList", [&] {
        std::vector<std::string> rows = Rows();
        const int row = lstLabels->currentRow();
        const int other = direction == "up" ? row - 1 : row + 1;
        // Nothing happens without a current row, on a blank entry, or at the ends: "up" on row 0
        // makes other -1, and "down" on the last row makes it equal to the row count.
        if (row < 0 || row >= static_cast<int>(rows.size()) || rows[row].empty() || other < 0 ||
            other >= static_cast<int>(rows.size()))
            return;
        std::swap(rows[row], rows[other]);
        // The refill drops empty entries; the moved one keeps the current row.
        std::vector<std::string> kept;
        int current = 0;
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            if (rows[r].empty())
                continue;
            // After the swap the moved entry stands at other, and its index among the kept rows
            // becomes current. From {"A", "", "B"}, moving row 2 up gives {"A", "B", ""}, which is
            // kept as {"A", "B"} with row 1 current.
            if (r == other)
                current = static_cast<int>(kept.size());
            kept.push_back(rows[r]);
        }
        SetRows(kept, current);
    });
}

std::string PickSec508Refs(QWidget* owner) {
    return RunPicker<frmSec508Refs>(owner);
}

} // namespace designer
