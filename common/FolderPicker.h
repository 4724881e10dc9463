#pragma once
// The local folder picker of the programs: a drive list over a folder tree, and the four buttons
// "Make New Folder Here", OK, Cancel and Help, which each program's own dialog wires to its own ends.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeView>

class QFileSystemModel;

namespace common {

class FolderPicker : public QDialog {
public:
    // The tree opens at `start` when it is an existing absolute folder, else at `otherwise`.
    FolderPicker(const QString& start, const QString& otherwise, QWidget* parent);
    // The folder selected in the tree; "/" when none is.
    QString currentPath() const;
    void SetPath(const QString& path);
    QComboBox* Drive1;
    QTreeView* Dir1;
    QPushButton *cmdNewDir, *bttnOK, *bttnCancel, *bttnHelp;

private:
    QFileSystemModel* model_;
};

} // namespace common
