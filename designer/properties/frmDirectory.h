#pragma once
// The folder to which recipients return documents over the local network: the mounted volumes, the
// folders of the one chosen, and a new folder made under the open one. OK writes the open folder into
// the caller's box; Cancel and the close box leave it.
#include "common/dialogs/FolderPicker.h"

#include <QLineEdit>

namespace designer {

class frmDirectory : public common::FolderPicker {
public:
    frmDirectory(QLineEdit* target, QWidget* owner);

private:
    QLineEdit* target_;
};

// Installs the picker behind common::PickFolderIntoBox, which the Document Properties dialog calls.
void InstallLanFolderPicker();

} // namespace designer
