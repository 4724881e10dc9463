/*
 * Asks whether a re-submitted form adds another record or updates the original one. The choice
 * travels both ways through the shared DialogResult: its text picks the button that starts
 * checked, and the save button writes one of the same two texts back. Any starting text other than
 * "OnResubmit=Add", an empty one included, starts on the update choice.
 */
#include "console/returnscripts/frmAddNewOrUpdate.h"

#include "console/core/Controls.h"
#include "console/core/State.h"

#include <QLabel>
#include <QVBoxLayout>

namespace console::scripts {

frmAddNewOrUpdate::frmAddNewOrUpdate(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAddNewOrUpdate");
    setWindowTitle("Database Loading Options");
    auto* box = new QVBoxLayout(this);
    auto* label = new QLabel("This function adds a form's data to a database. What do you want to do in case this form "
                             "is re-submitted?",
                             this);
    label->setWordWrap(true);
    optAdd = new QRadioButton("Add another record", this);
    optAdd->setObjectName("optAdd");
    optUpdate = new QRadioButton("Update the Original Record", this);
    optUpdate->setObjectName("optUpdate");
    cmdSaveAndClose = NamedButton(this, "cmdSaveAndClose", "SAVE AND CLOSE");
    box->addWidget(label);
    box->addWidget(optAdd);
    box->addWidget(optUpdate);
    box->addWidget(cmdSaveAndClose);
    // Wide enough that the desktop's title bar shows the whole title beside its buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 120);
    (DialogResult == "OnResubmit=Add" ? optAdd : optUpdate)->setChecked(true);
    connect(cmdSaveAndClose, &QPushButton::clicked, this, [this] {
        // DialogResult changes only here, so closing the dialog another way leaves the caller's
        // text as it was.
        DialogResult = optAdd->isChecked() ? "OnResubmit=Add" : "OnResubmit=Update";
        accept();
    });
}

} // namespace console::scripts
