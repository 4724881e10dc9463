/*
 * Keeps one hidden record of the run's shared values and works on the undo folders under Undos/.
 * The getters and setters go through S() to that record, so the window, canvas and Properties code
 * share state without knowing one another. UndoFolder() is built from the session stamp, so the
 * stamp has to be set before the folder is made, locked or emptied. LockSessionFolder() marks the
 * folder as in use by a lock file beside it, and DeleteFolderTree() reads such marks to tell live
 * runs from ended ones.
 */
#include "designer/shell/ShellState.h"

#include "designer/canvas/InsertTool.h"
#include "designer/shell/frmMain.h"

#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QWidget>
#include <memory>

namespace designer {

namespace {

struct State {
    std::string pickedValue;
    float grabX = 0, grabY = 0;
    bool toolsEnabled = false, mouseIsDown = false, startUp = false;
    // Not owned: only the address is kept, so a tool passed to SetInsertTool() must outlive its
    // use here.
    const InsertTool* insertTool = &InsertTool::Pointer();
    std::string propertyWindowKind;
    std::string stamp;
    frmMain* window = nullptr;
    std::unique_ptr<QLockFile> sessionLock;
};

// Built on first call, so code that asks early still finds the defaults.
State& S() {
    static State s;
    return s;
}

// A run holds "<stamp>.lock" beside its folder while it lives.
QString LockPathOf(const QString& sessionFolder) {
    // The trailing slash must go first: "Undos/4529678/" gives "Undos/4529678.lock", a file next
    // to the folder and not one inside it.
    QString path = sessionFolder;
    while (path.endsWith('/'))
        path.chop(1);
    return path + QStringLiteral(".lock");
}

} // namespace

std::string GetPickedValue() { return S().pickedValue; }
void SetPickedValue(const std::string& value) { S().pickedValue = value; }
float GetGrabRatioX() { return S().grabX; }
void SetGrabRatioX(float ratio) { S().grabX = ratio; }
float GetGrabRatioY() { return S().grabY; }
void SetGrabRatioY(float ratio) { S().grabY = ratio; }
bool GetToolsEnabled() { return S().toolsEnabled; }
void SetToolsEnabled(bool enabled) { S().toolsEnabled = enabled; }
bool GetMouseIsDown() { return S().mouseIsDown; }
void SetMouseIsDown(bool down) { S().mouseIsDown = down; }
const InsertTool& GetInsertTool() { return *S().insertTool; }
std::string GetPropertyWindowKind() { return S().propertyWindowKind; }
void SetPropertyWindowKind(const std::string& kind) { S().propertyWindowKind = kind; }
bool GetStartUpFlag() { return S().startUp; }
void SetStartUpFlag(bool value) { S().startUp = value; }

// Without a main window the tool is still stored; only the button reset and the cursor change are
// skipped.
void SetInsertTool(const InsertTool& tool) {
    if (frmMain* w = MainWindow())
        w->ResetToolbarButtons();
    S().insertTool = &tool;
    if (frmMain* w = MainWindow())
        w->setCursor(tool.IsPointer() ? Qt::ArrowCursor : Qt::CrossCursor);
}

std::string SessionStamp() { return S().stamp; }
void SetSessionStamp(const std::string& stamp) { S().stamp = stamp; }
std::string UndoFolder() { return common::WorkingFolder() + "Undos/" + S().stamp + "/"; }

frmMain* MainWindow() { return S().window; }
void SetMainWindow(frmMain* window) { S().window = window; }

bool IsPropertyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmCtlProps"))
            return true;
    return false;
}

void DeleteUndoFiles() {
    QDir dir(QString::fromStdString(UndoFolder()));
    for (const QString& name : dir.entryList({QStringLiteral("Page*.xml")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

void LockSessionFolder() {
    auto lock = std::make_unique<QLockFile>(LockPathOf(QString::fromStdString(UndoFolder())));
    // Zero turns off ageing. With the default of thirty seconds a long session would look
    // abandoned, while a lock left by an ended process is still recognised by its process id.
    lock->setStaleLockTime(0);
    // If the lock cannot be taken the run goes on without one, and sessionLock stays null.
    if (lock->tryLock(0))
        S().sessionLock = std::move(lock);
}

bool DeleteFolderTree(const std::string& folder) {
    const std::string trimmed = common::Trim(folder);
    // An empty path would make QDir mean the current directory, whose sub-folders would then be
    // emptied.
    if (trimmed.empty())
        return false;
    QDir dir(QString::fromStdString(trimmed));
    if (!dir.exists())
        return true;
    const QString ours = S().sessionLock ? S().sessionLock->fileName() : QString();
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString lockPath = LockPathOf(entry.absoluteFilePath());
        // This run's own lock is passed over, so its own folder is removed along with those of
        // ended runs.
        if (lockPath != ours && QFileInfo::exists(lockPath)) {
            // A lock that can be taken belongs to a run that has ended; a held one to a live designer.
            QLockFile probe(lockPath);
            probe.setStaleLockTime(0);
            if (!probe.tryLock(0))
                continue;
            // Unlocking also deletes the lock file, so no stray ".lock" stays behind for a folder
            // that is about to go.
            probe.unlock();
        }
        QDir sub(entry.absoluteFilePath());
        for (const QString& name : sub.entryList(QDir::Files | QDir::Hidden | QDir::System))
            sub.remove(name);
        // rmdir takes only an empty folder, so one that has sub-folders of its own loses its files
        // but stays.
        dir.rmdir(entry.fileName());
    }
    // Our own lock is given up after the loop, and only when it lies under the folder just
    // cleared.
    if (S().sessionLock && ours.startsWith(dir.absolutePath())) {
        S().sessionLock->unlock();
        S().sessionLock.reset();
    }
    return true;
}

} // namespace designer
