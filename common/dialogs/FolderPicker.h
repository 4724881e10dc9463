#pragma once
// The local folder picker of the programs: a drive list over a folder tree, a box holding the chosen
// folder's path, and the four buttons "Make New Folder Here", OK, Cancel and Help, which each program's
// own dialog wires to its own ends.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeView>
#include <functional>

class QLineEdit;

class QFileSystemModel;

namespace common {

class FolderPicker : public QDialog {
public:
    // The tree opens at `start` when it is an existing absolute folder, else at `otherwise`.
    FolderPicker(const QString& start, const QString& otherwise, QWidget* parent);
    // The folder selected in the tree; "/" when none is.
    QString currentPath() const;
    void SetPath(const QString& path);
    // Opens the chosen volume's root; a volume that is not ready is reported and the folder list stays.
    void Drive1_Change(const QString& root);
    QComboBox* Drive1;
    QTreeView* Dir1;
    // The folder as a path, to read or to type.
    QLineEdit* txtPath = nullptr;
    QPushButton *cmdNewDir, *bttnOK, *bttnCancel, *bttnHelp;

private:
    QFileSystemModel* model_;
};

// A program's folder picker that writes its result into a caller's box, for dialogs that lie below
// the library holding the picker: the picker's library installs the hook, the dialog calls it.
using FolderIntoBoxHook = std::function<void(QLineEdit* box, QWidget* owner)>;
void SetFolderIntoBoxHook(FolderIntoBoxHook hook);
// Does nothing when no picker is installed.
void PickFolderIntoBox(QLineEdit* box, QWidget* owner);

} // namespace common
