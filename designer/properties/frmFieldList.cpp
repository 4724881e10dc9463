/*
 * Shows a list of field names and hands the chosen one back as a string. The constructor builds
 * the controls and fills the list; the button and a double-click both read the selected item
 * through one helper and pass it to Pick of the base class. PickFieldName wraps the whole exchange
 * in a single call.
 */
#include "designer/properties/frmFieldList.h"

#include "common/Errors.h"
#include "common/text/Text.h"
#include "designer/properties/ListItems.h"
#include "designer/support/ShellLists.h"

#include <QEvent>
#include <QVBoxLayout>

namespace designer {

namespace {
// In Qt the current item and the selected item are separate states, so an item that merely has the
// focus gives an empty string here.
std::string ItemText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? common::ToAnsi(item->text()) : std::string();
}
} // namespace

frmFieldList::frmFieldList(QWidget* owner) : PickerDialog(owner) {
    setObjectName("frmFieldList");
    setWindowTitle("Field List");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(common::TwipsToPixels(2550), common::TwipsToPixels(4860));
    auto* box = new QVBoxLayout(this);
    Label1 = new QLabel("Double-click on any item below in order to select it.", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    LstFields = new QListWidget(this);
    LstFields->setObjectName("LstFields");
    cmdSelect = new QPushButton("Select", this);
    cmdSelect->setObjectName("cmdSelect");
    QFont bold = cmdSelect->font();
    bold.setBold(true);
    cmdSelect->setFont(bold);
    box->addWidget(Label1);
    box->addWidget(LstFields);
    box->addWidget(cmdSelect);

    // The fill runs under its own guard, after the controls exist and before the signals are
    // connected.
    common::Guarded("Form_Load", [this] {
        ListWidgetItems items(*LstFields);
        FillPropertyFieldList(items);
    });
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // miss the double-clicks.
    LstFields->viewport()->installEventFilter(this);
    connect(cmdSelect, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdSelect_Click", [this] {
            // Unlike the double-click, the button ignores an empty name and leaves the window
            // open.
            const std::string name = ItemText(LstFields);
            if (!name.empty())
                Pick(name);
        });
    });
}

bool frmFieldList::eventFilter(QObject* watched, QEvent* event) {
    // Read once the list has handled the click, so that the item under the pointer is the selected one.
    if (watched == LstFields->viewport() && event->type() == QEvent::MouseButtonDblClick)
        QMetaObject::invokeMethod(
            this, [this] { common::Guarded("LstFields_DblClick", [this] { Pick(ItemText(LstFields)); }); },
            Qt::QueuedConnection);
    // The event is passed on, so the list still does its own selecting before the queued call
    // runs.
    return PickerDialog::eventFilter(watched, event);
}

std::string PickFieldName(QWidget* owner) {
    return RunPicker<frmFieldList>(owner);
}

} // namespace designer
