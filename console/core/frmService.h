#pragma once
// The window onto the outside service: its log of the day, newest line first, read again every 20
// seconds; the control requests; the service's logging type.
#include <QAction>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <string>

namespace console {

class frmService : public QMainWindow {
    Q_OBJECT
public:
    explicit frmService(QWidget* parent = nullptr);
    QPlainTextEdit* Text1;
    QTimer *tmr, *tmrLog;
    QAction *mnuRebuild, *mnuExit, *mnuCopyFile, *mnuAbbreviated, *mnuVerbose, *mnuSuspend, *mnuResume, *mnuRefresh,
        *mnuHelpIndex;
    const std::string& LogPath() const { return logPath_; }
    void RefreshLog();
    void ReadLoggingType();
    void SetLoggingType(bool verbose);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::string logPath_;
};

// The view of a log: the heading line, then the lines of the file from the last to the first.
std::string LogView(const std::string& fileText, const std::string& heading);

} // namespace console
