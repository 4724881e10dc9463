/*
 * Lets the user pick or create a folder and puts the chosen path straight into a line edit that
 * belongs to the caller. Browsing comes from the folder picker base, started at the working
 * folder; the constructor adds what the buttons do. The installer registers the dialog with a
 * shared hook, so code that calls the hook needs no knowledge of this class.
 */
#include "designer/properties/frmDirectory.h"

#include "common/Errors.h"
#include "common/dialogs/NewFolder.h"
#include "common/text/WorkingFolder.h"
#include "designer/support/Help.h"

namespace designer {

frmDirectory::frmDirectory(QLineEdit* target, QWidget* owner)
    : common::FolderPicker(QString::fromStdString(common::WorkingFolder()), "/", owner), target_(target) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(cmdNewDir, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdNewDir_Click", [this] {
            QString parent = currentPath();
            // The root "/" already ends in a slash and stays as it is, while "/mnt/a" becomes
            // "/mnt/a/".
            if (!parent.endsWith('/'))
                parent += '/';
            common::NewFolderQuestion question{"New directory will fall under " + parent, "New Directory", true, true,
                                               "cmdNewDir_Click"};
            // The open folder stays open; the new one is listed under it.
            const QString open = currentPath();
            if (common::AskAndMakeFolder(parent, question))
                SetPath(open);
        });
    });
    connect(bttnOK, &QPushButton::clicked, this, [this] {
        common::Guarded("bttnOK_Click", [this] {
            // Without a target box the dialog still closes as accepted; the path is just not
            // written.
            if (target_)
                target_->setText(currentPath());
            accept();
        });
    });
    connect(bttnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bttnHelp, &QPushButton::clicked, this,
            [] { common::Guarded("bttnHelp_Click", [] { ShowHelpTopic("Security Tab"); }); });
}

void InstallLanFolderPicker() {
    common::SetFolderIntoBoxHook([](QLineEdit* box, QWidget* owner) {
        // exec() blocks until the dialog closes, so the box has its new text, or its old one after
        // Cancel, when the hook returns.
        frmDirectory picker(box, owner);
        picker.exec();
    });
}

} // namespace designer
