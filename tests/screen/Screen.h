#pragma once
// The suite's programs as a person meets them: each runs as a process with a home folder of its own on
// an X server of its own (Xvfb, one per test program), is driven by real input events (xdotool, which
// sends them through the XTest extension), and is looked at through the server: its top-level windows
// (xwininfo), the one with the focus, their stacking and the pixels on screen. A failing check leaves a
// screenshot in the test's output folder.
#include "tests/support/TempFolder.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace screentest {

// One top-level window as the X server has it.
struct Window {
    std::uint32_t id = 0;
    QString title;
    QRect rect; // on the screen
    int stacking = 0; // 0 is the lowest
};

class XServer {
public:
    // A screen of that many pixels; a small one shows what a small laptop's screen does to a window.
    explicit XServer(QSize size = QSize(1280, 1024));
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool started() const { return connection_ != nullptr; }
    // Why the server could not start, for the skip message.
    const std::string& why() const { return why_; }
    QString display() const { return QStringLiteral(":%1").arg(number_); }
    QRect screen() const { return screen_; }

    // The mapped top-level windows, lowest first. Under a window manager each is the program's own
    // window inside the manager's frame, placed where it shows on the screen, stacked as its frame.
    std::vector<Window> Windows() const;
    // A program's top-level window whose title contains `title`, mapped or not (a minimised window is
    // unmapped); 0 when none. It is known only where a window manager runs.
    std::uint32_t ManagedWindow(const QString& title) const;
    // Whether a window manager has taken the screen over.
    bool HasWindowManager() const;
    // What xprop says of a property of a window ("WM_STATE", "_NET_WM_PID").
    QString Property(std::uint32_t window, const QString& name) const;
    std::optional<Window> Find(const QString& title) const;
    // The top-level window that holds the keyboard focus; 0 when none.
    std::uint32_t Focused() const;
    // The screen's pixels, or those of `area` alone: a small area is read in a fraction of a millisecond.
    QImage Shot(const QRect& area = {}) const;
    // The text that the program holding the clipboard gives for it (what its Ctrl+C copied); empty
    // when no program holds it or none answers within `ms`.
    QString Clipboard(int ms = 5000) const;
    // What a window manager sends when the window's close button is pressed.
    void Close(std::uint32_t window) const;
    // The server's own view of its windows, for failure messages.
    QString Tree() const;

    // xdotool on this display: "key ctrl+r", "type text", "mousemove x y click 1".
    bool Xdo(const QStringList& arguments) const;
    void Click(QPoint at) const;
    // Presses the left button at `from`, moves through the way to `to` and releases it there.
    void Drag(QPoint from, QPoint to) const;
    void Key(const QString& keys) const;
    void Type(const QString& text) const;

private:
    int number_ = -1;
    int lock_ = -1;
    QProcess xvfb_;
    void* connection_ = nullptr;
    std::uint32_t root_ = 0;
    QRect screen_;
    std::string why_;
};

// A window manager (openbox) on the server, for the walks that look at what only a window manager
// does: a window started minimised, the active window. The other walks run without one.
class WindowManager {
public:
    explicit WindowManager(const XServer& x);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool started() const { return started_; }
    const std::string& why() const { return why_; }

private:
    testsupport::TempFolder home_;
    QProcess process_;
    bool started_ = false;
    std::string why_;
};

// A program of the suite, started on the server with a fresh home folder.
class Program {
public:
    // `environment` holds NAME=value settings of its own, over those every program gets.
    Program(const XServer& x, const QString& executable, const QStringList& arguments = {},
            const QString& home = {}, const QStringList& environment = {});
    ~Program();
    bool running() const { return process_.state() != QProcess::NotRunning; }
    // Waits for the process to end, at most `ms`; true when it did.
    bool WaitForEnd(int ms);
    int exitCode() const { return process_.exitCode(); }
    qint64 pid() const { return process_.processId(); }
    QString output();
    QString home() const { return home_; }
    // What a program that does not end is doing: the stack of each of its threads and of each process it
    // started, as the debugger reads them.
    std::string Stacks() const;

private:
    std::unique_ptr<testsupport::TempFolder> ownHome_;
    QString home_;
    QProcess process_;
    QString output_;
};

// A program's windows as the program itself has them, looked at from inside it by the plugin that the
// environment of a Look loads into it: where its named controls lie and which of its texts are cut, as
// the program measures them with the X server's fonts.
struct Inside {
    QString title;
    QString name; // the window's object name, or its class
    QRect rect;
    std::vector<std::pair<QString, QRect>> controls; // by object name, on the screen
    std::vector<std::string> cut; // each a text wider than the control it stands in
    // The control named `name`, on the screen; empty when it is not shown.
    QRect control(const QString& name) const;
};

class Look {
public:
    Look();
    // The settings a Program is started with for the look to reach it.
    QStringList environment() const;
    // The program's shown windows, once it has answered within `ms`; none when it did not.
    std::vector<Inside> Windows(int ms = 15000) const;
    // The shown window titled `title`, or none.
    std::optional<Inside> Find(const QString& title, int ms = 15000) const;

private:
    testsupport::TempFolder folder_;
};

// Polls `done` (letting this program's events run) until it holds or `ms` have passed.
bool WaitUntil(const std::function<bool()>& done, int ms = 30000);
// Waits for a mapped top-level window whose title contains `title`.
std::optional<Window> WaitForWindow(const XServer& x, const QString& title, int ms = 30000);
// Waits for the window titled `title` to stand still: the same rectangle for `still` milliseconds running, as
// a window manager and the program have placed and sized it. The window, or none.
std::optional<Window> WaitForSettled(const XServer& x, const QString& title, int ms = 15000, int still = 400);
// Waits until no mapped top-level window's title contains `title`.
bool WaitForNoWindow(const XServer& x, const QString& title, int ms = 30000);

// Resizes the program's window titled `title` to `size` and waits until the program has laid its page out
// at the new size: the place `find` gives for it in a screenshot and the window's rectangle has left the one
// it had in the window before, holds `whole`, and is the same twice running. The page on the screen, or an
// empty rectangle; `window` is the window at its new size.
QRect ResizedPage(const XServer& x, std::optional<Window>& window, const QString& title, QSize size,
                  const std::function<QRect(const QImage&, const QRect&)>& find,
                  const std::function<bool(const QRect&)>& whole);

// Opens a menu with the keys `menu` and, once its window shows, picks an entry with the keys `entry`: keys
// or a drag that come before the menu has opened go to the window under it.
void PickFromMenu(const XServer& x, const QString& menu, const QString& entry);

// Presses the close button of `main` and answers a question about saving with No once it is there with
// the focus; the program may also end without asking.
void CloseWithoutSaving(const XServer& x, const Window& main, const Program& program);

// Waits for a box of the program in front of `owner`: a window narrower than the owner that holds the
// focus.
std::optional<Window> WaitForBoxOver(const XServer& x, const Window& owner, int ms = 30000);
// The same for a box other than `box`, the one answered a moment ago, which may still hold the focus.
std::optional<Window> WaitForNextBoxOver(const XServer& x, const Window& owner, const Window& box, int ms = 30000);
// Waits for the box titled `title`, checks that it has the focus and lies on the screen, answers it with
// `keys` and waits for it to go.
void Answer(const XServer& x, const QString& title, const QString& keys);

// The white pixels along the row `y` of `window` that lie between dark ones on both sides: the sheet of
// a page on the darker area around it (the dots and lines drawn on the sheet leave most of it white).
// `span`, when given, receives the first and the last of them.
int PaperAcross(const QImage& shot, const QRect& window, int y, std::pair<int, int>* span = nullptr);
// The sheet of the page within `window`: every row whose paper is at least `wide` pixels; empty when none.
QRect PaperIn(const QImage& shot, const QRect& window, int wide = 300);

// Findings a person would see at once: windows not wholly on the screen.
std::vector<std::string> OffScreen(const XServer& x);
// Findings on a modal box: that it is the focused window and above `owner`.
std::vector<std::string> InFrontOf(const XServer& x, const Window& box, const Window& owner);

// Writes a screenshot of the whole screen into the test's output folder (the working folder of the test
// program) under the running test's name, and says where.
std::string SaveShot(const XServer& x);

} // namespace screentest

// Skips the test when no X server could be started, with the reason.
#define SCREEN_OR_SKIP(x)                                                                                  \
    if (!(x).started())                                                                                    \
    GTEST_SKIP() << "no X server for the screen tests: " << (x).why()

// Skips the test when no window manager could be started, with the reason.
#define WINDOW_MANAGER_OR_SKIP(wm)                                                                         \
    if (!(wm).started())                                                                                   \
    GTEST_SKIP() << "no window manager for the screen test: " << (wm).why()
