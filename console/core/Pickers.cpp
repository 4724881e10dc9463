/*
 * Lets the user choose a folder for a text box, either on this machine or from a stored listing of
 * a remote server's directories. PickFolderInto decides by where the workflow database lies, and
 * the dialogs exchange paths with it through the shared PickerStartPath and DialogResult. The
 * remote dialog fills its drive list from the workflow database shortly after opening, then reads
 * folders level by level from the server profile database. Each tree node carries its full path
 * with "|" between the levels, and that tag drives the queries, the result and the making of new
 * folders.
 */
#include "console/core/Pickers.h"

#include "console/core/Controls.h"
#include "console/core/ModMain.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"

#include "common/dialogs/Dialogs.h"
#include "common/dialogs/NewFolder.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <cmath>

namespace console {

namespace {

// Holds the one test in use, built on first call and returned by reference so that
// SetLocalFileSystemTest can replace it for the rest of the run.
LocalTest& Local() {
    static LocalTest test = [](const std::string& path) {
        // The folder that holds the file is examined, so the answer does not depend on the file
        // itself being there.
        const QStorageInfo storage(QString::fromStdString(GetParentFolder(path)));
        // A folder whose volume cannot be determined counts as not local, which leads to the
        // remote dialog.
        if (!storage.isValid())
            return false;
        const QByteArray type = storage.fileSystemType();
        // The type must match a name in full, which is why "nfs" and "nfs4" both have to be
        // listed. A type not named here counts as local.
        for (const char* remote : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "afs"})
            if (type == remote)
                return false;
        return true;
    };
    return test;
}

using common::FromAnsi;

int Px(int twips) {
    return static_cast<int>(std::lround(common::TwipsToPixels(twips)));
}

// The three buttons of the row share its width, ending where the drive box ends.
constexpr int kRowButtonWidth = 1395;

} // namespace

void SetLocalFileSystemTest(LocalTest test) {
    Local() = std::move(test);
}

bool OnLocalFileSystem(const std::string& path) {
    return Local()(path);
}

// DialogResult starts as the box's own text, so a dialog closed without a button writes back what
// was there. The dialog's return code is not looked at: DialogResult alone decides the new text.
// If opening a dialog throws, the box keeps its text because it is set last.
void PickFolderInto(QLineEdit* box) {
    PickerStartPath = common::ToAnsi(box->text());
    DialogResult = PickerStartPath;
    if (OnLocalFileSystem(GetWorkflowDatabasePath())) {
        frmDirectory dialog(box->window());
        dialog.exec();
    } else {
        frmRemoteDirectory dialog(box->window());
        dialog.exec();
    }
    box->setText(FromAnsi(DialogResult));
}

// Tries the given path, then its parent, then the workflow database's folder, and at last the home
// folder. With "/data/new" where only "/data" exists, the result is "/data". Text that does not
// start with "/" skips the first two steps.
QString PickerStartFolder(const QString& current) {
    if (current.startsWith('/')) {
        const QFileInfo at(current);
        if (at.isDir())
            return QDir::cleanPath(current);
        // Only one level up is tried; if that is no folder either, the workflow database's folder
        // is next.
        if (QFileInfo(at.path()).isDir())
            return QDir::cleanPath(at.path());
    }
    try {
        const QString database = FromAnsi(GetParentFolder(GetWorkflowDatabasePath()));
        if (database.startsWith('/') && QFileInfo(database).isDir())
            return QDir::cleanPath(database);
    } catch (const std::exception&) {
        // no workflow database named: the home folder
    }
    return QDir::homePath();
}

// PickerStartPath must be set before the dialog is built, since the starting folder is worked out
// from it here.
frmDirectory::frmDirectory(QWidget* parent)
    : common::FolderPicker(PickerStartFolder(FromAnsi(PickerStartPath)), QDir::homePath(), parent) {
    connect(cmdNewDir, &QPushButton::clicked, this, [this] {
        Trap("cmdNewDir_Click", [this] {
            QString parent = currentPath();
            // The slash is added only where it is missing, so the root is shown as "/" and not
            // "//".
            const QString shown = parent.endsWith('/') ? parent : parent + "/";
            if (const auto made = common::AskAndMakeFolder(
                    parent, {"New directory will fall under " + shown, "New Directory", true}))
                SetPath(*made);
        });
    });
    connect(bttnOK, &QPushButton::clicked, this, [this] {
        DialogResult = common::ToAnsi(currentPath());
        accept();
    });
    // Cancel puts the starting text back into DialogResult, because PickFolderInto copies that
    // value whatever button was used.
    connect(bttnCancel, &QPushButton::clicked, this, [this] {
        DialogResult = PickerStartPath;
        reject();
    });
    connect(bttnHelp, &QPushButton::clicked, this, [this] { Trap("bttnHelp_Click", [this] { GetHelpContext(bttnHelp); }); });
}

// "|" separates the levels in a node's tag, and "\" and "/" separate folders in a path, so any of
// them would turn one name into several levels. Codes below 32 take in line breaks. An empty name
// passes; MakeNewFolder turns that away itself.
bool IsAcceptableServerFolderName(const QString& name) {
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || c == '|' || c == '\\' || c == '/')
            return false;
    return true;
}

frmRemoteDirectory::frmRemoteDirectory(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmRemoteDirectory");
    setWindowTitle("Remote Directory");
    // Fixed places, in twips as the window was drawn, 15 to a pixel.
    setFixedSize(Px(5130), Px(5400));
    cboDrives = new QComboBox(this);
    cboDrives->setObjectName("cboDrives");
    cboDrives->setGeometry(Px(300), Px(180), Px(4515), cboDrives->sizeHint().height());
    tvFolders = new QTreeWidget(this);
    tvFolders->setObjectName("tvFolders");
    tvFolders->setHeaderHidden(true);
    tvFolders->setGeometry(Px(300), Px(600), Px(4515), Px(3675));
    QFont buttonFont("MS Sans Serif");
    buttonFont.setPointSizeF(9.75);
    buttonFont.setBold(true);
    auto place = [&](const char* name, const char* caption, int left, int top, int width) {
        QPushButton* b = NamedButton(this, name, caption);
        b->setFont(buttonFont);
        b->setGeometry(Px(left), Px(top), Px(width), Px(375));
        return b;
    };
    // The lefts 300, 1860 and 3420 with a width of 1395 leave gaps of 165 and end at 4815, which
    // is also 300 + 4515, the right edge of the drive box.
    bttnCancel = place("bttnCancel", "Cancel", 300, 4380, kRowButtonWidth);
    bttnHelp = place("bttnHelp", "Help", 1860, 4380, kRowButtonWidth);
    bttnOK = place("bttnOK", "OK", 3420, 4380, kRowButtonWidth);
    bttnNew = place("bttnNew", "Make a New Directory", 300, 4860, 4500);

    std::string text = ReadIniValue("Database", "ServProString", ConfigIni());
    std::string path = DatabasePathOf(text);
    // Without a path in the settings, the profile database is looked for beside the workflow
    // database.
    if (path.empty())
        path = GetParentFolder(GetWorkflowDatabasePath()) + "/serverprofiler.db";
    // A named connection keeps this database apart from the application's default one; the
    // destructor removes it under the same name.
    profile_ = QSqlDatabase::addDatabase("QSQLITE", "console-server-profile");
    profile_.setDatabaseName(FromAnsi(path));
    if (!profile_.open())
        throw DatabaseError("The server profile database " + path + " cannot be opened.");

    connect(cboDrives, qOverload<int>(&QComboBox::activated), this, [this](int) {
        Trap("cboDrives_Click", [this] {
            const QString entry = cboDrives->currentText();
            // The end of the entry comes from the INI table. While it says "Now Updating" the
            // drive is not listed, and the tree keeps what it showed before.
            if (entry.contains("Now Updating")) {
                common::MsgBox("Please wait while this drive's file list is being updated.\r\nIt could require several minutes.",
                               common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast . . .");
                return;
            }
            // "Remote Server's Drive " is 22 characters long, so the two characters at index 22
            // are the drive, such as "C:". The wording in tmr_Timer must stay in step with this
            // index and with the one in MakeNewFolder.
            ListDriveFolders(entry.mid(22, 2));
        });
    });
    tvFolders->setIconSize(QSize(16, 16));
    mnuFile = new QMenu("File", this);
    mnuFile->setObjectName("mnuFile");
    mnuNew = mnuFile->addAction("Add a New Folder");
    mnuNew->setObjectName("mnuNew");
    mnuCancel = mnuFile->addAction("Cancel");
    mnuCancel->setObjectName("mnuCancel");
    connect(mnuNew, &QAction::triggered, this, [this] { Trap("mnuNew_Click", [this] { MakeNewFolder(); }); });
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // not see them.
    tvFolders->viewport()->installEventFilter(this);
    // One click toggles a folder. Each opening goes through ExpandNode, which reads the children
    // again, so rows added since the last time appear.
    connect(tvFolders, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item->isExpanded())
            item->setExpanded(false);
        else
            ExpandNode(item);
    });
    connect(bttnNew, &QPushButton::clicked, this, [this] { Trap("bttnNew_Click", [this] { MakeNewFolder(); }); });
    connect(bttnOK, &QPushButton::clicked, this, [this] {
        Trap("bttnOK_Click", [this] {
            QTreeWidgetItem* node = tvFolders->currentItem();
            // The throw comes before DialogResult is set and before accept, so neither happens
            // without a chosen folder.
            if (!node)
                throw std::runtime_error("No folder is selected.");
            // A tag such as "C:|Data|In" becomes the server path "C:\Data\In".
            DialogResult = common::ToAnsi(node->data(0, Qt::UserRole).toString().replace('|', '\\'));
            accept();
        });
    });
    connect(bttnCancel, &QPushButton::clicked, this, [this] {
        DialogResult = PickerStartPath;
        reject();
    });
    connect(bttnHelp, &QPushButton::clicked, this, [this] { Trap("bttnHelp_Click", [this] { GetHelpContext(bttnHelp); }); });
    // The timer can fire only once an event loop runs, so the drive list is built after exec has
    // started and the window can show its progress.
    QTimer::singleShot(10, this, [this] { Trap("tmr_Timer", [this] { tmr_Timer(); }); });
}

// The order matters: Qt wants no QSqlDatabase object left on a connection when it is removed, so
// the member is closed and replaced by an empty one first.
frmRemoteDirectory::~frmRemoteDirectory() {
    profile_.close();
    profile_ = QSqlDatabase();
    QSqlDatabase::removeDatabase("console-server-profile");
}

// Built once and shared by the nodes. The selected state uses the open folder, so the chosen node
// stands out without a change of icon in the code.
QIcon frmRemoteDirectory::FolderImage() {
    static const QIcon image = [] {
        QStyle* style = QApplication::style();
        QIcon icon;
        for (const int size : {16, 32}) {
            icon.addPixmap(style->standardIcon(QStyle::SP_DirClosedIcon).pixmap(size), QIcon::Normal);
            icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(size), QIcon::Selected);
        }
        return icon;
    }();
    return image;
}

bool frmRemoteDirectory::eventFilter(QObject* watched, QEvent* event) {
    // Any button but the left one opens the pop-up menu and leaves the selection where it was, so the
    // menu acts on the folder that was chosen before.
    if (watched == tvFolders->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            // The menu opens on release only, so a click brings it up once; the press and the
            // double click are just swallowed.
            if (event->type() == QEvent::MouseButtonRelease)
                mnuFile->popup(tvFolders->viewport()->mapToGlobal(mouse->position().toPoint()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape is not passed on, because QDialog would close the window on it. Here it can only ask for
// help.
void frmRemoteDirectory::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (AsksForHelp(*event))
            Trap("Form_KeyPress", [this] { GetHelpContext(focusWidget() ? focusWidget() : bttnHelp); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// Each "C:LastUpdatedBeganOn" row stands for one drive: its first two characters give "C:", and
// the time shown is read from "C:LastUpdatedEndedOn".
void frmRemoteDirectory::tmr_Timer() {
    setWindowTitle("Building List of Remote Drives");
    // Remembered so that a window which was never shown is not taken for one closed during the
    // loop.
    const bool shown = isVisible();
    QSqlQuery q = RunWorkflow("SELECT * FROM INI WHERE PROPERTY_NAME LIKE '%LastUpdatedBeganOn'");
    while (q.next()) {
        const std::string drive = ColumnText(q, "PROPERTY_NAME").substr(0, 2);
        cboDrives->addItem(FromAnsi("Remote Server's Drive " + drive + " as of " +
                                    GetIniTableValue(drive + "LastUpdatedEndedOn")));
        setWindowTitle(windowTitle() + " .");
        QCoreApplication::processEvents();
    }
    if (shown && isHidden()) // closed while the list was built
        return;
    // With no drives known there is nothing to browse, so the path is typed in and the dialog ends
    // at once. A cancelled prompt gives an empty DialogResult.
    if (cboDrives->count() == 0) {
        const auto answer = common::InputBox("Please enter the path of the directory as it appears on the remote server:",
                                             "The server's directory tree listing is not available.");
        DialogResult = answer ? common::ToAnsi(*answer) : std::string();
        done(QDialog::Accepted);
        return;
    }
    cboDrives->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to list the first
    // drive as a user's choice would.
    emit cboDrives->activated(0);
    setWindowTitle("Ready");
}

void frmRemoteDirectory::ListDriveFolders(const QString& drive) {
    tvFolders->clear();
    // A failing step shows its reason in a plain box; a query that cannot be read ends the listing.
    auto say = [](const QString& text) { common::MsgBox(text); };
    QSqlQuery q(profile_);
    q.setForwardOnly(true);
    // A first-level folder can occur in many rows, one for each deeper path; the grouping lists it
    // once.
    if (!q.prepare("SELECT LEVEL_0, LEVEL_1 FROM ServerProfile WHERE LEVEL_0 = ? GROUP BY LEVEL_0, LEVEL_1")) {
        say(q.lastError().text());
        return;
    }
    q.addBindValue(drive);
    if (!q.exec()) {
        say(q.lastError().text());
        return;
    }
    // The rows are read one by one with the window's events let through between them, so the dialog
    // answers while a large drive is listed. A listing started meanwhile, or the dialog closed, ends
    // this one.
    const int listing = ++listing_;
    const bool shown = isVisible();
    while (q.next()) {
        // A row without a first-level folder describes only the drive and gets no node.
        if (!q.value(1).isNull() && !q.value(1).toString().isEmpty()) {
            auto* node = new QTreeWidgetItem(tvFolders, {q.value(1).toString()});
            node->setData(0, Qt::UserRole, drive + "|" + q.value(1).toString());
            node->setIcon(0, FolderImage());
        }
        QCoreApplication::processEvents();
        // If listing 1 is running and the user picks another drive, the events above start listing
        // 2, which clears and fills the tree. Back here 1 no longer equals 2, so the older loop
        // stops before it mixes in its own rows. No node may be used after the events, as that
        // clearing deletes it.
        if (listing != listing_ || (shown && isHidden()))
            return;
    }
}

// Reads the level below a node. The tag "C:|Data" has two parts, so k is 1: LEVEL_0 to LEVEL_2 are
// selected where LEVEL_0 and LEVEL_1 match, and column 2 holds the children's names. The old
// children go first, so a failure leaves the node empty.
void FillChildNodes(QSqlDatabase profile, QTreeWidgetItem* node) {
    try {
        qDeleteAll(node->takeChildren());
        const QString tag = node->data(0, Qt::UserRole).toString();
        const QStringList parts = tag.split('|');
        const int k = static_cast<int>(parts.size()) - 1;
        QString columns, where;
        for (int i = 0; i <= k + 1; ++i)
            columns += QString(i ? ", " : "") + "LEVEL_" + QString::number(i);
        for (int i = 0; i <= k; ++i)
            where += QString(i ? " AND " : "") + "LEVEL_" + QString::number(i) + " = ?";
        QSqlQuery q(profile);
        q.setForwardOnly(true);
        // A level deeper than the table has columns for fails here and simply yields no children.
        if (!q.prepare("SELECT " + columns + " FROM ServerProfile WHERE " + where + " GROUP BY " + columns))
            return;
        for (const QString& p : parts)
            q.addBindValue(p);
        if (!q.exec())
            return;
        QList<QTreeWidgetItem*> children;
        while (q.next()) {
            // A null at this level belongs to the row of the folder itself, not to a child.
            if (q.value(k + 1).isNull())
                continue;
            const QString name = q.value(k + 1).toString();
            auto* child = new QTreeWidgetItem(QStringList{name});
            child->setData(0, Qt::UserRole, tag + "|" + name);
            children.append(child);
        }
        node->addChildren(children);
    } catch (...) {
        // a failing step of the expansion is skipped
    }
}

// FillChildNodes sets no icons, so they are added here, before the node opens.
void frmRemoteDirectory::ExpandNode(QTreeWidgetItem* node) {
    FillChildNodes(profile_, node);
    for (int i = 0; i < node->childCount(); ++i)
        node->child(i)->setIcon(0, FolderImage());
    node->setExpanded(true);
}

// Without a chosen node the new folder goes directly under the drive picked in the box. The dialog
// does not make the folder itself: it writes a service request and enters the folder in the
// profile table so that later listings show it.
void frmRemoteDirectory::MakeNewFolder() {
    QTreeWidgetItem* node = tvFolders->currentItem();
    const bool driveMode = node == nullptr;
    const QString parent = driveMode ? cboDrives->currentText().mid(22, 2) : node->data(0, Qt::UserRole).toString();
    // A usable parent begins with a drive such as "C:"; an empty drive box gives no colon and ends
    // here.
    if (!parent.contains(':')) {
        common::MsgBox("Please -- at very least -- you must select a drive on the remote machine.", common::MsgButtons::OK,
                       common::MsgIcon::Critical);
        return;
    }
    const auto answer = common::InputBox("This folder goes under " + QString(parent).replace('|', '\\'),
                                         "Enter a new folder name.");
    if (!answer || answer->trimmed().isEmpty())
        return;
    const QString name = *answer;
    if (!IsAcceptableServerFolderName(name)) {
        common::MsgBox("A folder name cannot hold a line break, a control character, \"|\", \"\\\" or \"/\".",
                       common::MsgButtons::OK, common::MsgIcon::Critical, "Enter a new folder name.");
        return;
    }
    const QString path = parent + "|" + name;
    // For the tag "C:|Data|New" the request is "MKDIR C:\Data\New", and the insert below fills
    // LEVEL_0 to LEVEL_2 with the three parts.
    WriteServiceRequest(common::ToAnsi("MKDIR " + QString(path).replace('|', '\\')));
    const QStringList parts = path.split('|');
    QString columns, marks;
    for (int i = 0; i < parts.size(); ++i) {
        columns += QString(i ? ", " : "") + "LEVEL_" + QString::number(i);
        marks += QString(i ? ", " : "") + "?";
    }
    QSqlQuery q(profile_);
    if (q.prepare("INSERT INTO ServerProfile (" + columns + ") VALUES (" + marks + ")")) {
        for (const QString& p : parts)
            q.addBindValue(p);
        q.exec();
    }
    if (driveMode) {
        // The drive is read again from the table, so the new folder appears only if the insert
        // worked.
        ListDriveFolders(parent);
    } else {
        // The node then shows just the new folder, whether or not the insert worked; closing and
        // opening it reads the full set of children again.
        qDeleteAll(node->takeChildren());
        auto* child = new QTreeWidgetItem(node, {name});
        child->setData(0, Qt::UserRole, path);
        child->setIcon(0, FolderImage());
        node->setExpanded(true);
    }
}

} // namespace console
