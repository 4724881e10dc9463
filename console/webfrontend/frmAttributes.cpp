/*
 * Runs the dialog that assigns validations to form fields. Form_Load fills the left list from the
 * JavaScript table; choosing an entry there makes LstMain_Click rebuild the right list with that
 * entry's ticks. A mouse release over the right list calls LstFields_MouseUp, which reads the new
 * tick from the item and stores it through SetValidationTick. The items carry only text and a
 * number, so the database rows behind them are looked up again on each store.
 */
#include "frmAttributes.h"

#include "Validation.h"

#include "console/configurations/FieldMapping.h"
#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace console::webfront {

namespace {

// Holds the catalogue's order number on items of LstMain and the form row on items of LstFields.
constexpr int kRowRole = Qt::UserRole;

// The check list acts on a mouse release only after its own handling has changed the tick.
class FieldList : public QListWidget {
public:
    FieldList(QWidget* parent, std::function<void()> released) : QListWidget(parent), released_(std::move(released)) {}

protected:
    // Runs the callback on every release, whether or not a tick changed; the handler then stores
    // the state it finds.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QListWidget::mouseReleaseEvent(event);
        released_();
    }

private:
    std::function<void()> released_;
};

// The field name of an item: its text up to the blank before the first "[".
std::string ItemField(const QListWidgetItem* item) {
    // "qty [07]" gives "qty"; a text without " [" gives an empty name, as max turns the -1 of a
    // failed search into 0.
    const QString text = item->text();
    return common::ToAnsi(text.left(std::max<qsizetype>(0, text.indexOf(" ["))));
}

} // namespace

QString FieldItemText(const std::string& field, int row) {
    if (row < 0 || row > 999)
        return {};
    // Row 0, a single field, is shown as "[0]", 7 as "[07]" and 123 as "[123]". The padding puts
    // rows 1 to 99 in number order when sorted as text, and "[01]" marks the first row of a
    // repeating field for LstFields_MouseUp.
    const QString number = row == 0 ? QString("0") : QString("%1").arg(row, row < 100 ? 2 : 3, 10, QChar('0'));
    return common::FromAnsi(common::Lower(field)) + " [" + number + "]";
}

// Form_Load comes last because it fills widgets made here. The window flags leave a title bar
// without a close button.
frmAttributes::frmAttributes(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAttributes");
    setWindowTitle("Field Attributes");
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    lblExplanation = new QLabel(this);
    lblExplanation->setObjectName("lblExplanation");
    lblExplanation->setAlignment(Qt::AlignCenter);
    QFont bold = lblExplanation->font();
    bold.setBold(true);
    lblExplanation->setFont(bold);
    // The splitter keeps the field list's right edge where the dialog puts it.
    pct = new QSplitter(Qt::Horizontal, this);
    pct->setObjectName("pct");
    // Neither list can be dragged down to no width.
    pct->setChildrenCollapsible(false);
    LstMain = new QListWidget(pct);
    LstMain->setObjectName("LstMain");
    LstFields = new FieldList(pct, [this] { LstFields_MouseUp(); });
    LstFields->setObjectName("LstFields");
    cmdHelp = NamedButton(this, "cmdHelp", "HELP");
    cmdClose = NamedButton(this, "cmdClose", "CLOSE");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    layout->addWidget(lblExplanation);
    layout->addWidget(pct, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    // A choice by mouse or by the arrow keys shows that validation's ticks.
    connect(LstMain, &QListWidget::currentItemChanged, this, [this] { LstMain_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Trap("cmdHelp_Click", [this] { GetHelpContext(this); }); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Trap("cmdClose_Click", [this] { accept(); }); });
    Form_Load();
}

// Adds to LstMain without clearing it, so it is meant to run once, from the constructor. An entry
// without a name stops the filling there, and the items before it stay.
void frmAttributes::Form_Load() {
    lblExplanation->setText("This page sets field validations. Click on a validation function on the left.\n"
                            "Then select any fields to which it should apply on the right.");
    Trap("Form_Load", [this] {
        QSqlQuery q = RunWorkflow("SELECT JS_List_Name, JS_Order_Number FROM JavaScript ORDER BY JS_Order_Number");
        while (q.next()) {
            if (q.value(0).isNull())
                throw std::runtime_error("A validation of the catalogue has no name.");
            auto* item = new QListWidgetItem(q.value(0).toString(), LstMain);
            item->setData(kRowRole, q.value(1));
        }
    });
}

// The result is set only inside the Trap body, so it is still empty when the query fails.
std::string frmAttributes::GetFieldName(short number) {
    std::string out;
    Trap("GetFieldName", [&] {
        QSqlQuery q = RunWorkflow("SELECT JS_Field FROM JavaScript WHERE JS_Order_Number = ?", {number});
        out = q.next() ? common::ToAnsi(q.value(0).toString()) : "-1";
    });
    return out;
}

// Empties the field list first, so a failure further on cannot leave the ticks of the previous
// validation on show. The caption and the list have separate try blocks: without a caption the
// fields still appear.
void frmAttributes::LstMain_Click() {
    LstFields->clear();
    QListWidgetItem* chosen = LstMain->currentItem();
    if (!chosen)
        return;
    const short number = static_cast<short>(chosen->data(kRowRole).toInt());
    try {
        QSqlQuery q = RunWorkflow("SELECT JS_List_Name, JS_Event_Title FROM JavaScript WHERE JS_Order_Number = ?",
                                  {number});
        if (q.next())
            lblExplanation->setText("\n" + q.value(0).toString() + " " + q.value(1).toString());
    } catch (const std::exception&) {
    }
    try {
        std::vector<MatchRow> rows = MatchRows(CurrentConfigID);
        // Decides the order of equal texts: the later sort by text is stable, so "qty [01]" of two
        // tables stays in table order.
        std::stable_sort(rows.begin(), rows.end(), [](const MatchRow& a, const MatchRow& b) {
            return std::tie(a.formTable, a.formField) < std::tie(b.formTable, b.formField);
        });
        std::map<long, bool> ticks;
        // When the ticks cannot be read, the fields are still listed, all unticked.
        try {
            ticks = ValidationTicks(GetFieldName(number));
        } catch (const std::exception&) {
        }
        struct Entry {
            QString text;
            int row;
            bool ticked;
        };
        std::vector<Entry> entries;
        for (const MatchRow& r : rows) {
            const QString text = FieldItemText(r.formField, r.formRow);
            // Fields whose names begin with "sw_" in lower case are left out, as are rows outside
            // 0 to 999, for which the text is empty.
            if (r.formField.compare(0, 3, "sw_") != 0 && !text.isEmpty())
                entries.push_back({text, r.formRow, ticks.count(r.id) != 0});
        }
        // By text, character by character, whatever the locale.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.text < b.text; });
        for (const Entry& e : entries) {
            auto* item = new QListWidgetItem(e.text, LstFields);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setData(kRowRole, e.row);
            // Setting the state from code stores nothing, because storing hangs on the mouse
            // release and not on a change of the item.
            item->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const std::exception&) {
    }
}

// Stores the tick for one row or, after a question on row 1 of a repeating field, for all rows
// with that field name.
void frmAttributes::LstFields_MouseUp() {
    QListWidgetItem* chosen = LstMain->currentItem();
    QListWidgetItem* item = LstFields->currentItem();
    if (!chosen || !item)
        return;
    Trap("LstFields_MouseUp", [&] {
        const std::string column = GetFieldName(static_cast<short>(chosen->data(kRowRole).toInt()));
        const bool on = item->checkState() == Qt::Checked;
        const std::string field = ItemField(item);
        const int row = item->data(kRowRole).toInt();
        // Field names are matched without regard to case: the list shows them in lower case.
        std::vector<MatchRow> named;
        for (MatchRow& r : MatchRows(CurrentConfigID))
            if (common::Lower(r.formField) == common::Lower(field))
                named.push_back(std::move(r));
        // When no row matches any more, the list of ids is empty and nothing is written.
        auto rowOnly = [&] {
            const auto first = std::find_if(named.begin(), named.end(), [&](const MatchRow& r) { return r.formRow == row; });
            SetValidationTick(column, first != named.end() ? std::vector<long>{first->id} : std::vector<long>{}, on);
        };
        // The opening bracket belongs to the test: "[01]" asks the question, "[101]" does not.
        if (!item->text().endsWith("[01]")) {
            rowOnly();
            return;
        }
        const QString question = QString(on ? "Select Entire Column for " : "Deselect Entire Column for ") +
                                 common::FromAnsi(field) + "?";
        if (common::MsgBox(question, common::MsgButtons::YesNo, common::MsgIcon::Question,
                           "This is a repeating field.", 1, this) != common::MsgAnswer::Yes) {
            rowOnly();
            return;
        }
        // Takes every row of that name in the configuration, whichever table it belongs to.
        std::vector<long> ids;
        for (const MatchRow& r : named)
            ids.push_back(r.id);
        SetValidationTick(column, ids, on);
        // Comes after the store, so if that throws, the other items keep their old ticks. Both
        // names come from item texts, already in lower case, so a plain comparison is enough.
        for (int i = 0; i < LstFields->count(); ++i)
            if (ItemField(LstFields->item(i)) == field)
                LstFields->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
}

} // namespace console::webfront
