#pragma once
// The folder pickers: the local one for a console that works on the server's own disks, and the server
// folder picker that browses the record of the server's folders that the service keeps.
#include "common/dialogs/FolderPicker.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTreeWidget>
#include <functional>
#include <string>

namespace console {

// Fills the box from a picker: the local one when the workflow database lies on a local file system,
// else the server folder picker. Cancel leaves the box as it was.
void PickFolderInto(QLineEdit* box);
// Whether a path lies on a local file system; tests replace it.
using LocalTest = std::function<bool(const std::string& path)>;
void SetLocalFileSystemTest(LocalTest test);
bool OnLocalFileSystem(const std::string& path);

// Where a folder picker for a box holding `current` opens: that folder, else the folder it lies in, else
// the workflow database's folder, else the home folder.
QString PickerStartFolder(const QString& current);

// Starts at PickerStartFolder(PickerStartPath) and leaves its answer in DialogResult (the start path when
// cancelled).
class frmDirectory : public common::FolderPicker {
    Q_OBJECT
public:
    explicit frmDirectory(QWidget* parent = nullptr);
};

// A new server folder's name: refused when it holds a control character, "|", "\" or "/" (each would
// change the request line or the recorded path).
bool IsAcceptableServerFolderName(const QString& name);

// Puts the folders under a node of the server's folder tree (its path, drive first, in the node's data
// joined by "|") below it, read from ServerProfile; a failing step is skipped.
void FillChildNodes(QSqlDatabase profile, QTreeWidgetItem* node);

class frmRemoteDirectory : public QDialog {
    Q_OBJECT
public:
    explicit frmRemoteDirectory(QWidget* parent = nullptr);
    ~frmRemoteDirectory() override;
    QComboBox* cboDrives;
    QTreeWidget* tvFolders;
    QPushButton *bttnCancel, *bttnHelp, *bttnOK, *bttnNew;
    // The tree's pop-up menu (any button but the left one): a new folder under the selected one.
    QMenu* mnuFile;
    QAction *mnuNew, *mnuCancel;
    // A folder node's picture: a closed folder, an open one while the node is selected.
    static QIcon FolderImage();
    void tmr_Timer();
    void ListDriveFolders(const QString& drive);
    void ExpandNode(QTreeWidgetItem* node);
    void MakeNewFolder();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSqlDatabase profile_;
    int listing_ = 0; // counts the top-level listings, so an older one stops
};

} // namespace console
