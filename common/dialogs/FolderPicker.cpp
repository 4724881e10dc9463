/*
 * Keeps a drive list, a folder tree and a path box in step, and holds the program-wide hook
 * through which other dialogs reach a picker. A chosen drive or a typed folder goes through
 * SetPath to the tree, and the tree's change of current folder then fills the path box. The result
 * is read back with currentPath, which looks at the box before the tree.
 */
#include "common/dialogs/FolderPicker.h"

#include "common/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <stdexcept>

namespace common {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default, so Enter in the path box would press one of them as
    // well as opening the typed folder.
    b->setAutoDefault(false);
    return b;
}

} // namespace

FolderPicker::FolderPicker(const QString& start, const QString& otherwise, QWidget* parent) : QDialog(parent) {
    setObjectName("frmDirectory");
    setWindowTitle("Select a Directory");
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel("Select Local or Network Drive", this));
    Drive1 = new QComboBox(this);
    Drive1->setObjectName("Drive1");
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        Drive1->addItem(s.rootPath());
    box->addWidget(Drive1);
    box->addWidget(new QLabel("Select Directory", this));
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath("/");
    Dir1 = new QTreeView(this);
    Dir1->setObjectName("Dir1");
    Dir1->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        Dir1->hideColumn(c);
    box->addWidget(Dir1);
    // A folder may also be typed, or pasted, whole.
    box->addWidget(new QLabel("Folder", this));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName("txtPath");
    box->addWidget(txtPath);
    auto* row = new QHBoxLayout;
    row->addWidget(cmdNewDir = Button(this, "cmdNewDir", "Make New Folder Here"));
    row->addWidget(bttnOK = Button(this, "bttnOK", "OK"));
    row->addWidget(bttnCancel = Button(this, "bttnCancel", "Cancel"));
    row->addWidget(bttnHelp = Button(this, "bttnHelp", "Help"));
    box->addLayout(row);
    // The box is still empty and not yet connected to the tree, so currentPath reads the tree here
    // and the first text is set by hand.
    SetPath(QDir::cleanPath(start.startsWith('/') && QDir(start).exists() ? start : otherwise));
    txtPath->setText(currentPath());
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                txtPath->setText(index.isValid() ? model_->filePath(index) : QString());
            });
    connect(txtPath, &QLineEdit::returnPressed, this, [this] {
        if (QFileInfo(txtPath->text()).isDir())
            SetPath(QDir::cleanPath(txtPath->text()));
    });
    // Connected after the list is filled: the first addItem already changes the current text and
    // would move the tree to that volume.
    connect(Drive1, &QComboBox::currentTextChanged, this, [this](const QString& root) { Drive1_Change(root); });
}

void FolderPicker::Drive1_Change(const QString& root) {
    Guarded("Drive1_Change", [&] {
        // A volume unmounted or unreadable since the list was made: the folder list stays where it was.
        const QFileInfo folder(root);
        const QStorageInfo volume(root);
        // Listing a folder needs read permission and entering it needs execute permission, so both
        // are checked before the tree moves.
        if (!folder.isDir() || !folder.isReadable() || !folder.isExecutable() || !volume.isValid() ||
            !volume.isReady())
            throw std::runtime_error("The drive " + root.toStdString() + " is not ready.");
        SetPath(root);
    });
}

// Selecting the folder that is already current emits no change, so the path box then keeps its
// text.
void FolderPicker::SetPath(const QString& path) {
    const QModelIndex index = model_->index(path);
    Dir1->setCurrentIndex(index);
    Dir1->expand(index);
}

// An absolute path in the box is returned whether or not that folder exists; "/tmp/a/../b" gives
// "/tmp/b". Relative text falls through to the tree's folder.
QString FolderPicker::currentPath() const {
    // What the path box holds wins: it follows the tree, and a typed folder need not be opened there.
    if (txtPath && txtPath->text().startsWith('/'))
        return QDir::cleanPath(txtPath->text());
    const QModelIndex index = Dir1->currentIndex();
    return index.isValid() ? model_->filePath(index) : QStringLiteral("/");
}

namespace {
// A local static is built on first use, so the hook can be set even while other globals are still
// being initialised.
FolderIntoBoxHook& IntoBoxHook() {
    static FolderIntoBoxHook hook;
    return hook;
}
} // namespace

// A later call replaces the earlier hook, and an empty function removes it.
void SetFolderIntoBoxHook(FolderIntoBoxHook hook) {
    IntoBoxHook() = std::move(hook);
}

void PickFolderIntoBox(QLineEdit* box, QWidget* owner) {
    if (IntoBoxHook())
        IntoBoxHook()(box, owner);
}

} // namespace common
