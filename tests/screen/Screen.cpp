/*
 * Runs programs on a virtual X screen and lets a test watch and work them from outside. XServer
 * starts the screen and keeps one connection, through which it lists windows, reads the focus and
 * takes pictures, while mouse and keys go through xdotool. WindowManager and Program start
 * processes on that display, so the XServer has to outlive them. The free functions poll this
 * state with WaitUntil until a window comes, settles or goes. Look asks a program from the inside,
 * through files in a shared folder. Replies from xcb are null on failure and are released with
 * free.
 */
#include "tests/screen/Screen.h"

#include "tests/support/NumberLock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace screentest {

namespace {

// The connection is stored as an untyped pointer, and this gives it back its type.
xcb_connection_t* Conn(void* c) {
    return static_cast<xcb_connection_t*>(c);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // The 0 asks the server to create a name it does not know, so a property nobody has set is
    // later found absent and is no error here. A failed request gives XCB_ATOM_NONE, and free
    // accepts the null reply.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return atom;
}

QString Title(xcb_connection_t* c, xcb_window_t w) {
    // The UTF-8 title is tried first and the older WM_NAME second. A property of another type than
    // the one asked for comes back without a value, so it counts as missing and the next is tried.
    for (const auto& [property, type] : {std::pair{Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING")},
                                         std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        // The length is counted in units of four bytes, so 1024 reads at most 4096 bytes of title.
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr);
        QString title;
        if (r && xcb_get_property_value_length(r) > 0)
            title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                      xcb_get_property_value_length(r));
        std::free(r);
        if (!title.isEmpty())
            return title;
    }
    return {};
}

bool HasProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property) {
    // A length of 0 fetches no data: the type in the reply is enough, as it is none when the
    // window lacks the property.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
    const bool has = r && r->type != XCB_ATOM_NONE;
    std::free(r);
    return has;
}

std::vector<xcb_window_t> Children(xcb_connection_t* c, xcb_window_t w) {
    std::vector<xcb_window_t> children;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!tree)
        return children;
    const xcb_window_t* first = xcb_query_tree_children(tree);
    // The list lies inside the reply, so it is copied before the reply is freed. The order is the
    // server's, lowest window first.
    children.assign(first, first + xcb_query_tree_children_length(tree));
    std::free(tree);
    return children;
}

// The program's own window at or below `w`: the one that the window manager gave a WM_STATE; 0 when
// none (no window manager runs, or `w` holds no program's window). A frame holds it a level or two down.
xcb_window_t ClientIn(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wmState, int depth = 3) {
    // The window itself is tested before its children, and each level down uses up one of the
    // depth: with 3 the search reaches three levels below the start and then gives up with 0.
    if (HasProperty(c, w, wmState))
        return w;
    if (depth == 0)
        return 0;
    for (const xcb_window_t child : Children(c, w))
        if (const xcb_window_t client = ClientIn(c, child, wmState, depth - 1))
            return client;
    return 0;
}

// The test's own environment with another display; WindowManager and Program add their folders on
// top of it.
QProcessEnvironment Environment(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    return env;
}

// A tool of the X utilities run on `display`: its output, and whether it ended well within `ms`.
struct ToolRun {
    bool ok = false;
    QString output;
};
// Error text is merged into the output, so a caller can show why a tool failed. A tool that is not
// installed also ends here with ok false.
ToolRun RunTool(const QString& display, const QString& program, const QStringList& arguments, int ms) {
    QProcess tool;
    tool.setProcessEnvironment(Environment(display));
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // False on a time-out as well as on a failed start; a tool still running is killed when the
    // QProcess goes out of scope.
    const bool ended = tool.waitForFinished(ms);
    return {ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
            QString::fromLocal8Bit(tool.readAll())};
}

} // namespace

// When a step fails, the reason is left in why_ and the connection stays null, which the methods
// that use it take as no screen and answer with an empty result.
XServer::XServer(QSize size) {
    const QString program = QStandardPaths::findExecutable("Xvfb");
    if (program.isEmpty()) {
        why_ = "Xvfb is not installed (Debian package xvfb)";
        return;
    }
    // The lock is kept until the destructor has ended Xvfb, so the number stays reserved for as
    // long as the display is in use.
    number_ = testsupport::HoldFreeDisplay(lock_);
    if (number_ < 0) {
        why_ = "no free display number";
        return;
    }
    screen_ = QRect(QPoint(0, 0), size);
    xvfb_.setProcessChannelMode(QProcess::MergedChannels);
    // A size of 1280 by 800 becomes "1280x800x24". The depth of 24 is what Shot counts on for its
    // four bytes a pixel, and -noreset keeps the server from resetting itself when its last client
    // leaves.
    xvfb_.start(program, {display(), "-screen", "0", QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                          "-nolisten", "tcp", "-noreset"});
    if (!xvfb_.waitForStarted(10000)) {
        why_ = "Xvfb did not start: " + xvfb_.errorString().toStdString();
        return;
    }
    const std::string name = display().toStdString();
    const QDeadlineTimer deadline(20000);
    // A started process does not yet accept connections, so it is tried every 50 ms for up to 20
    // seconds; if Xvfb exits the loop ends at once.
    while (!deadline.hasExpired() && xvfb_.state() == QProcess::Running) {
        xcb_connection_t* c = xcb_connect(name.c_str(), nullptr);
        if (c && !xcb_connection_has_error(c)) {
            connection_ = c;
            root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            return;
        }
        // xcb_connect hands back an object even when it could not connect, and that has to be
        // released too.
        if (c)
            xcb_disconnect(c);
        QThread::msleep(50);
    }
    // Gives Xvfb a moment to end, so that its last words are in the output that goes into the
    // reason.
    xvfb_.waitForFinished(100);
    why_ = "Xvfb on " + name + " did not answer: " + xvfb_.readAll().toStdString();
}

// The order counts: the connection is closed while the server still runs, then Xvfb is asked to
// end and killed after five seconds, and last the display number is given free.
XServer::~XServer() {
    if (connection_)
        xcb_disconnect(Conn(connection_));
    if (xvfb_.state() != QProcess::NotRunning) {
        xvfb_.terminate();
        if (!xvfb_.waitForFinished(5000)) {
            xvfb_.kill();
            xvfb_.waitForFinished(5000);
        }
    }
    if (lock_ >= 0)
        ::close(lock_);
}

// Lists what a person could see at the top level, from the lowest to the highest. Windows come and
// go while this runs, so a null reply just means that the window is skipped.
std::vector<Window> XServer::Windows() const {
    std::vector<Window> windows;
    if (!connection_)
        return windows;
    xcb_connection_t* c = Conn(connection_);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root_), nullptr);
    if (!tree)
        return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    for (int i = 0; i < n; ++i) { // the server lists them lowest first
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        // Hidden and minimised windows are not viewable and are left out.
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (!viewable)
            continue;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (!g)
            continue;
        // The toolkit's own helper windows of a pixel or three are no windows a person sees.
        if (g->width <= 3 || g->height <= 3) {
            std::free(g);
            continue;
        }
        Window w;
        w.id = children[i];
        w.rect = QRect(g->x, g->y, g->width, g->height);
        w.title = Title(c, children[i]);
        // The position among the windows kept, not among all children: if the first of three is
        // hidden, the other two get 0 and 1.
        w.stacking = static_cast<int>(windows.size());
        std::free(g);
        // A window manager's frame has no title of its own: the program's window inside it counts.
        const xcb_window_t client = w.title.isEmpty() ? ClientIn(c, w.id, Atom(c, "WM_STATE")) : 0;
        if (client && client != w.id) {
            xcb_get_geometry_reply_t* inner = xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr);
            // The geometry of a window is relative to its parent, so its corner is translated to
            // the root: a program's window at 4,24 in a frame at 100,80 lies at 104,104.
            xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, client, root_, 0, 0), nullptr);
            // Id, place and title change together or not at all; if either reply is missing, the
            // frame's own values stay.
            if (inner && at) {
                w.id = client;
                w.rect = QRect(at->dst_x, at->dst_y, inner->width, inner->height);
                w.title = Title(c, client);
            }
            std::free(inner);
            std::free(at);
        }
        windows.push_back(w);
    }
    std::free(tree);
    return windows;
}

// The title may be any part of the window's title. The loop does not stop at the first match,
// because the list runs upwards and the last match is the highest.
std::optional<Window> XServer::Find(const QString& title) const {
    std::optional<Window> found;
    for (const Window& w : Windows())
        if (w.title.contains(title))
            found = w; // the highest of them
    return found;
}

// The result uses the same ids as Windows, so the two can be compared directly, as WaitForBoxOver
// does. 0 means that no window has the focus.
std::uint32_t XServer::Focused() const {
    if (!connection_)
        return 0;
    xcb_connection_t* c = Conn(connection_);
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t w = f ? f->focus : 0;
    std::free(f);
    // The focus may rest on a window inside a top-level one: climb to the child of the root, or to the
    // program's window inside a window manager's frame, as Windows lists them.
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    // No focus, the root and the pointer-root value are no windows to climb from, so these end the
    // search.
    while (w != 0 && w != root_ && w != XCB_INPUT_FOCUS_POINTER_ROOT) {
        // Tested before the climb, so that inside a frame the program's window is returned and not
        // the frame around it.
        if (HasProperty(c, w, wmState))
            return w;
        xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!t)
            return 0;
        const xcb_window_t parent = t->parent;
        std::free(t);
        // Without a window manager no window has a WM_STATE, and the child of the root is the
        // answer.
        if (parent == root_)
            return w;
        w = parent;
    }
    return 0;
}

bool XServer::HasWindowManager() const {
    // A window manager that follows the common desktop conventions sets this property on the root
    // window.
    return connection_ && HasProperty(Conn(connection_), root_, Atom(Conn(connection_), "_NET_SUPPORTING_WM_CHECK"));
}

// Unlike Find, this does not ask whether the window is viewable, so a minimised one is found too,
// and the lowest match is returned, not the highest.
std::uint32_t XServer::ManagedWindow(const QString& title) const {
    if (!connection_)
        return 0;
    xcb_connection_t* c = Conn(connection_);
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    for (const xcb_window_t top : Children(c, root_))
        if (const xcb_window_t client = ClientIn(c, top, wmState); client && Title(c, client).contains(title))
            return client;
    return 0;
}

QString XServer::Property(std::uint32_t window, const QString& name) const {
    // The output is returned whether or not xprop succeeded, so a failure shows as its error text.
    return RunTool(display(), "xprop", {"-id", QString::number(window), name}, 10000).output;
}

QImage XServer::Shot(const QRect& area) const {
    if (!connection_)
        return {};
    // A null area stands for the whole screen. Others are cut to the screen, since the server
    // refuses an image that reaches beyond it: 100 pixels wide from x = -10 becomes 90 from x = 0.
    // Pixel 0,0 of the picture is then the corner of the cut area.
    const QRect r = area.isNull() ? screen_ : area.intersected(screen_);
    if (r.isEmpty())
        return {};
    xcb_connection_t* c = Conn(connection_);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                      static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    QImage image;
    // Four bytes a pixel and no padding between rows are assumed; a shorter reply leaves the image
    // null. The copy is needed because QImage only refers to the reply's memory, which is freed
    // right after.
    if (xcb_get_image_data_length(reply) >= r.width() * r.height() * 4)
        image = QImage(xcb_get_image_data(reply), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32).copy();
    std::free(reply);
    return image;
}

// X keeps no clipboard text of its own: the program that holds it must be asked, and it answers
// with an event. Without an answer in time, or when the holder has no text to give, the result is
// empty.
QString XServer::Clipboard(int ms) const {
    if (!connection_)
        return {};
    xcb_connection_t* c = Conn(connection_);
    // The holder writes the text into a property of a window of ours and says so.
    const xcb_window_t own = xcb_generate_id(c);
    // Never mapped, so it does not show up on the screen; it serves just as the address for the
    // answer.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, own, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING"), into = Atom(c, "VELMORA_CLIPBOARD");
    xcb_convert_selection(c, own, Atom(c, "CLIPBOARD"), utf8, into, XCB_CURRENT_TIME);
    // Requests are buffered, so without the flush the question might not leave before the wait
    // begins.
    xcb_flush(c);
    QString text;
    const QDeadlineTimer deadline(ms);
    bool answered = false;
    while (!answered && !deadline.hasExpired()) {
        // Polling keeps the deadline in force, where a blocking wait would hang on a holder that
        // never answers. Other events are read and dropped.
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            QThread::msleep(20);
            continue;
        }
        // The top bit marks an event that another client sent, as the holder's answer is; it is
        // cleared before comparing, so 159 counts as 31.
        if ((e->response_type & ~0x80) == XCB_SELECTION_NOTIFY) {
            answered = true;
            // No property in the answer is a refusal, which also ends the wait.
            if (reinterpret_cast<xcb_selection_notify_event_t*>(e)->property != XCB_ATOM_NONE) {
                // The 1 deletes the property once it has been read to its end. At most 4096 units
                // of four bytes are fetched, which is 16384 bytes.
                xcb_get_property_reply_t* r =
                    xcb_get_property_reply(c, xcb_get_property(c, 1, own, into, utf8, 0, 4096), nullptr);
                if (r)
                    text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                             xcb_get_property_value_length(r));
                std::free(r);
            }
        }
        std::free(e);
    }
    xcb_destroy_window(c, own);
    xcb_flush(c);
    return text;
}

// Asks the program to close the window, as the close button of a frame does. The program decides
// what follows and may put up a question first.
void XServer::Close(std::uint32_t window) const {
    if (!connection_)
        return;
    xcb_connection_t* c = Conn(connection_);
    xcb_client_message_event_t event;
    // The whole event is sent, so the data words not set below must be zero.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the message goes to the client that created the window.
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

QString XServer::Tree() const {
    QString tree;
    // The unnamed windows of the toolkit make most of the listing; the named ones tell the story.
    for (const QString& line : RunTool(display(), "xwininfo", {"-root", "-tree"}, 10000).output.split('\n'))
        if (line.contains('"'))
            tree += line + '\n';
    return tree;
}

// A failure marks the running test as failed but does not stop it, so a caller may ignore the
// result.
bool XServer::Xdo(const QStringList& arguments) const {
    const ToolRun run = RunTool(display(), "xdotool", arguments, 15000);
    if (!run.ok)
        ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << ": " << run.output.toStdString();
    return run.ok;
}

void XServer::Click(QPoint at) const {
    // A synchronous move waits for the pointer to move, which it never does when it is there already (a
    // second press on a button that stayed where it was): it first steps one pixel aside.
    Xdo({"mousemove", QString::number(at.x() + 1), QString::number(at.y()), "mousemove", "--sync",
         QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void XServer::Drag(QPoint from, QPoint to) const {
    // Each leg waits until the pointer has arrived. A drag from 10,10 to 110,50 passes through
    // 60,30, and press and release belong to the same run.
    auto at = [](QPoint p) { return QStringList{"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}; };
    // Through a point on the way, so that the program sees the button held while the mouse moves.
    Xdo(at(from) + QStringList{"mousedown", "1"} + at((from + to) / 2) + at(to) + QStringList{"mouseup", "1"});
}

// The keys are separated by spaces and pressed one after the other: "alt+f s" is the combination
// and then a plain s.
void XServer::Key(const QString& keys) const {
    Xdo(QStringList{"key", "--delay", "40"} + keys.split(' ', Qt::SkipEmptyParts));
}

void XServer::Type(const QString& text) const {
    Xdo({"type", "--delay", "30", text});
}

// As with XServer, a failure leaves its reason in why_. The caller's XServer has to be connected,
// since the manager counts as started once that sees it on the root window.
WindowManager::WindowManager(const XServer& x) {
    const QString program = QStandardPaths::findExecutable("openbox");
    if (program.isEmpty()) {
        why_ = "openbox is not installed (Debian package openbox)";
        return;
    }
    // A home of its own: its settings are its defaults, whatever the user running the tests keeps.
    QProcessEnvironment env = Environment(x.display());
    env.insert("HOME", home_.path());
    env.insert("XDG_CONFIG_HOME", home_.path() + "/.config");
    env.insert("XDG_CACHE_HOME", home_.path() + "/.cache");
    env.insert("XDG_DATA_HOME", home_.path() + "/.local/share");
    // Keeps it from joining the session bus of the person running the tests.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, {"--sm-disable"});
    if (!process_.waitForStarted(10000)) {
        why_ = "openbox did not start: " + process_.errorString().toStdString();
        return;
    }
    // It has taken the screen over once it names its check window on the root.
    started_ = WaitUntil([&] { return process_.state() == QProcess::Running && x.HasWindowManager(); }, 20000);
    if (!started_)
        why_ = "openbox did not take the screen over: " + process_.readAll().toStdString();
}

// Asked to end first and killed if it has not gone after five seconds.
WindowManager::~WindowManager() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

Program::Program(const XServer& x, const QString& executable, const QStringList& arguments, const QString& home,
                 const QStringList& environment) {
    // Without a home given, the program gets a temporary one that goes with this object. A given
    // home belongs to the caller and stays, so a second run can find what the first one saved.
    if (home.isEmpty()) {
        ownHome_ = std::make_unique<testsupport::TempFolder>();
        home_ = ownHome_->path();
    } else {
        home_ = home;
    }
    QDir().mkpath(home_ + "/.run");
    // A runtime folder must be open to its owner alone, or Qt complains about it.
    QFile::setPermissions(home_ + "/.run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = Environment(x.display());
    env.insert("HOME", home_);
    env.insert("XDG_CONFIG_HOME", home_ + "/.config");
    env.insert("XDG_DATA_HOME", home_ + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", home_ + "/.run");
    // Forces the X platform, since the environment taken over from a desktop session may choose
    // another one and the window would then not appear on this display.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.remove("QT_QPA_PLATFORMTHEME");
    // The caller's settings come last and so win over those above. Each is split at its first
    // equals sign: "A=b=c" sets A to "b=c".
    for (const QString& setting : environment)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setWorkingDirectory(home_);
    process_.start(executable, arguments);
    // Does not stop the test; a program that did not start shows up again as a window that never
    // comes.
    EXPECT_TRUE(process_.waitForStarted(10000)) << executable.toStdString() << ": " << process_.errorString().toStdString();
}

// Killed outright, so a program still running here gets no chance to save or to ask. A test that
// cares about the ending uses WaitForEnd first.
Program::~Program() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool Program::WaitForEnd(int ms) {
    // Goes through WaitUntil because the state of a QProcess changes while events are being
    // handled.
    return WaitUntil([this] { return process_.state() == QProcess::NotRunning; }, ms);
}

QString Program::output() {
    // Reading empties the pipe, so the text is gathered here and each call returns everything
    // written so far.
    output_ += QString::fromLocal8Bit(process_.readAll());
    return output_;
}

// For a program that hangs: the stacks of its threads and those of its direct children, taken by
// attaching gdb. A program that has ended gives an empty string.
std::string Program::Stacks() const {
    if (process_.state() == QProcess::NotRunning)
        return {};
    QStringList pids{QString::number(process_.processId())};
    // Its children, found by their parent in the process table.
    const QStringList all = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : all) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLocal8Bit(stat.readAll());
        // The name in brackets may itself hold spaces or brackets, so counting starts after the
        // last one: "42 (a b) S 17" leaves "S" and "17", and the second is the parent.
        const QStringList after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[1] == pids.front())
            pids << pid;
    }
    std::string stacks;
    for (const QString& pid : pids) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        cmdline.open(QIODevice::ReadOnly);
        // The arguments in this file are separated by zero bytes, which become spaces to make the
        // line readable.
        stacks += "\n== process " + pid.toStdString() + ": " + cmdline.readAll().replace('\0', ' ').toStdString() + "\n";
        // Up to 25 frames for each thread, and a minute for each process before gdb is given up.
        stacks += RunTool({}, "gdb", {"-p", pid, "-batch", "-nx", "-ex", "thread apply all bt 25"}, 60000)
                      .output.toStdString();
    }
    return stacks;
}

// The condition is tested at least once, even with 0 ms, and before the deadline is looked at, so
// a success in the last round still counts. Events are handled in between because QProcess needs
// them. A slow condition can stretch the wait beyond ms.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(30);
    }
}

// An empty rectangle when no control has that name.
QRect Inside::control(const QString& name) const {
    for (const auto& [n, r] : controls)
        if (n == name)
            return r;
    return {};
}

Look::Look() = default;

QStringList Look::environment() const {
    // Meant for the environment argument of Program: Qt then loads the plugin inside the program
    // and tells it the shared folder. The Look has to outlive the program, as the folder belongs
    // to it.
    return {"QT_PLUGIN_PATH=" SCREEN_PLUGINS, "QT_QPA_GENERIC_PLUGINS=velmoralook", "VELMORA_SCREEN_LOOK=" + folder_.path()};
}

std::vector<Inside> Look::Windows(int ms) const {
    const QString answer = folder_.file("answer");
    // An answer from an earlier call must go before the new question is put, or the wait below
    // would end at once with old data.
    QFile::remove(answer);
    QFile ask(folder_.file("ask"));
    if (!ask.open(QIODevice::WriteOnly))
        return {};
    ask.close();
    // No answer in time gives an empty list, the same as a program without windows.
    if (!WaitUntil([&] { return QFile::exists(answer); }, ms))
        return {};
    QFile read(answer);
    if (!read.open(QIODevice::ReadOnly))
        return {};
    // A rectangle comes as four numbers, x, y, width and height; one that is missing reads as 0.
    const auto rect = [](const QJsonValue& v) {
        const QJsonArray a = v.toArray();
        return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
    };
    std::vector<Inside> windows;
    for (const QJsonValue& v : QJsonDocument::fromJson(read.readAll()).array()) {
        const QJsonObject o = v.toObject();
        Inside w{o["title"].toString(), o["name"].toString(), rect(o["rect"]), {}, {}};
        const QJsonObject controls = o["controls"].toObject();
        for (auto it = controls.begin(); it != controls.end(); ++it)
            w.controls.emplace_back(it.key(), rect(it.value()));
        for (const QJsonValue& c : o["cut"].toArray())
            w.cut.push_back(c.toString().toStdString());
        windows.push_back(std::move(w));
    }
    return windows;
}

// Here the first match is returned, in the order in which the program lists its windows.
std::optional<Inside> Look::Find(const QString& title, int ms) const {
    for (Inside& w : Windows(ms))
        if (w.title.contains(title))
            return std::move(w);
    return std::nullopt;
}

std::optional<Window> WaitForWindow(const XServer& x, const QString& title, int ms) {
    std::optional<Window> found;
    // Each round overwrites the result, so after a time-out it is empty.
    WaitUntil([&] { return (found = x.Find(title)).has_value(); }, ms);
    return found;
}

std::optional<Window> WaitForSettled(const XServer& x, const QString& title, int ms, int still) {
    std::optional<Window> found;
    QRect last;
    QDeadlineTimer since(still);
    WaitUntil([&] {
        found = x.Find(title);
        if (!found)
            return false;
        // A changed rectangle starts the quiet time anew. With still at 300, a window that last
        // moves at 200 ms counts as settled at about 500.
        if (found->rect != last) {
            last = found->rect;
            since.setRemainingTime(still);
        }
        return since.hasExpired();
    }, ms);
    // Checked once more because the wait may have ended by time-out, with a window found that was
    // still moving.
    return found && found->rect == last && since.hasExpired() ? found : std::nullopt;
}

bool WaitForNoWindow(const XServer& x, const QString& title, int ms) {
    return WaitUntil([&] { return !x.Find(title); }, ms);
}

// Returns the page's rectangle on the screen once the window has its new size and the page has
// come to rest, or an empty one. The window is looked up afresh each time, so the caller's copy is
// current at the end.
QRect ResizedPage(const XServer& x, std::optional<Window>& window, const QString& title, QSize size,
                  const std::function<QRect(const QImage&, const QRect&)>& find,
                  const std::function<bool(const QRect&)>& whole) {
    // The page's place in the window, which moves only when the program lays the page out anew.
    QRect seen, before;
    const auto inWindow = [&] {
        before = seen;
        // The page is noted relative to its window, so moving the window does not count as a
        // change of the page.
        seen = (window = x.Find(title)) ? find(x.Shot(), window->rect).translated(-window->rect.topLeft()) : QRect();
        return seen;
    };
    if (!(window = x.Find(title)))
        return {};
    // Where it stands at the first size, once it stands still (nowhere if it never shows there).
    WaitUntil([&] { return !inWindow().isEmpty() && seen == before; }, 10000);
    const QRect first = seen;
    if (!window)
        return {};
    x.Xdo({"windowsize", QString::number(window->id), QString::number(size.width()), QString::number(size.height())});
    // A window that does not get exactly this size ends the attempt here.
    if (!WaitUntil([&] { return (window = x.Find(title)) && window->rect.size() == size; }, 10000))
        return {};
    // The call of inWindow stands first because it renews both places the other two conditions
    // compare. The page must be whole, be elsewhere than before the resize and be in the same
    // place twice running; the second condition rules out a picture taken before the new layout.
    if (!WaitUntil([&] { return whole(inWindow()) && seen != first && seen == before; }, 20000))
        return {};
    // Back to screen coordinates: 40,90 in a window at 100,50 is 140,140.
    return seen.translated(window->rect.topLeft());
}

void PickFromMenu(const XServer& x, const QString& menu, const QString& entry) {
    // Counted before the key is sent. An open menu is a window of its own, so a higher count tells
    // that it is there and can take the next key.
    const std::size_t windows = x.Windows().size();
    x.Key(menu);
    EXPECT_TRUE(WaitUntil([&] { return x.Windows().size() > windows; }, 10000)) << "no menu\n" << SaveShot(x);
    x.Key(entry);
}

std::optional<Window> WaitForBoxOver(const XServer& x, const Window& owner, int ms) {
    std::optional<Window> box;
    WaitUntil([&] {
        // A box is a window other than the owner that has the focus and is narrower than it; the
        // width keeps another main window from being taken for one.
        for (const Window& w : x.Windows())
            if (w.id != owner.id && w.id == x.Focused() && w.rect.width() < owner.rect.width())
                box = w;
        return box.has_value();
    }, ms);
    return box;
}

std::optional<Window> WaitForNextBoxOver(const XServer& x, const Window& owner, const Window& box, int ms) {
    std::optional<Window> next;
    // The inner wait is kept to 100 ms so that the outer one can look again often. The old box may
    // still be up and have the focus, so its id has to differ.
    WaitUntil([&] { return (next = WaitForBoxOver(x, owner, 100)) && next->id != box.id; }, ms);
    // After a time-out the old box may be what was seen last, and it must not pass for the next
    // one.
    if (next && next->id == box.id)
        next.reset();
    return next;
}

// Keys go to whichever window has the focus, so the box must have it before they are sent. If the
// box never comes, the ASSERT leaves this function and the caller goes on.
void Answer(const XServer& x, const QString& title, const QString& keys) {
    const auto box = WaitForWindow(x, title);
    ASSERT_TRUE(box) << title.toStdString() << " never came\n" << SaveShot(x) << "\n" << x.Tree().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return x.Focused() == box->id; }, 10000))
        << title.toStdString() << " has no focus\n" << SaveShot(x);
    EXPECT_EQ(OffScreen(x), std::vector<std::string>{}) << SaveShot(x);
    x.Key(keys);
    EXPECT_TRUE(WaitForNoWindow(x, title, 10000)) << SaveShot(x);
}

// Counts the pure white pixels of one row of the window and gives the first and last of them in
// span. Writing on the paper lowers the count but not the span. With no paper in the row the
// result is 0 and span is left alone.
int PaperAcross(const QImage& shot, const QRect& window, int y, std::pair<int, int>* span) {
    int first = -1, last = -1, white = 0;
    for (int x = window.left(); x <= window.right(); ++x)
        if (shot.pixelColor(x, y) == Qt::white) {
            first = first < 0 ? x : first;
            last = x;
            ++white;
        }
    if (first < 0)
        return 0;
    auto darkRun = [&](int from, int to) {
        int dark = 0;
        for (int x = from; x <= to; ++x)
            dark += shot.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        return dark;
    };
    // Paper must have at least 20 dark pixels on both sides. With white from 200 to 799 in a
    // window from 0 to 999, the stretches 0 to 199 and 800 to 999 are examined; a white panel
    // reaching the window's edge fails this.
    if (darkRun(window.left(), first - 1) < 20 || darkRun(last + 1, window.right()) < 20)
        return 0;
    if (span)
        *span = {first, last};
    return white;
}

// Joins the rows that have at least `wide` white pixels into one rectangle. `wide` must be above
// 0, since a row without paper counts as 0.
QRect PaperIn(const QImage& shot, const QRect& window, int wide) {
    QRect sheet;
    const QRect rows = window.intersected(shot.rect());
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        std::pair<int, int> span;
        if (PaperAcross(shot, rows, y, &span) >= wide)
            sheet |= QRect(QPoint(span.first, y), QPoint(span.second, y));
    }
    return sheet;
}

// One line for each window that sticks out of the screen, so that a comparison with an empty list
// prints the offenders.
std::vector<std::string> OffScreen(const XServer& x) {
    std::vector<std::string> found;
    for (const Window& w : x.Windows())
        if (!x.screen().contains(w.rect))
            found.push_back("\"" + w.title.toStdString() + "\" lies at " + std::to_string(w.rect.x()) + "," +
                            std::to_string(w.rect.y()) + " " + std::to_string(w.rect.width()) + "x" +
                            std::to_string(w.rect.height()) + ", not wholly on the screen");
    return found;
}

std::vector<std::string> InFrontOf(const XServer& x, const Window& box, const Window& owner) {
    std::vector<std::string> found;
    std::optional<Window> nowBox, nowOwner;
    // Both windows are looked up again by id, because the copies passed in keep the stacking of an
    // earlier moment.
    for (const Window& w : x.Windows()) {
        if (w.id == box.id)
            nowBox = w;
        if (w.id == owner.id)
            nowOwner = w;
    }
    if (!nowBox)
        return {"\"" + box.title.toStdString() + "\" is not on the screen"};
    // A higher number lies further up. An owner that has gone cannot cover the box and is passed
    // over.
    if (nowOwner && nowOwner->stacking > nowBox->stacking)
        found.push_back("\"" + box.title.toStdString() + "\" lies below \"" + owner.title.toStdString() + "\"");
    if (x.Focused() != box.id)
        found.push_back("\"" + box.title.toStdString() + "\" does not have the focus");
    return found;
}

void CloseWithoutSaving(const XServer& x, const Window& main, const Program& program) {
    x.Close(main.id);
    std::optional<Window> question;
    // Two endings are possible: a program with nothing to save simply ends, while one with changes
    // puts up a question that takes the focus.
    WaitUntil([&] {
        for (const Window& w : x.Windows())
            if (w.id != main.id && w.id == x.Focused())
                question = w;
        return !program.running() || question.has_value();
    }, 20000);
    // The key is sent only if a question came, and the function does not wait for the program to
    // end after it.
    if (question)
        x.Key("alt+n");
}

// The picture is named after the running test, so a later one in the same test replaces it. The
// result is a line of text for the failure message, also when nothing could be saved.
std::string SaveShot(const XServer& x) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = test ? QStringLiteral("%1.%2").arg(test->test_suite_name(), test->name()) : "screen";
    const QString folder = QDir::currentPath() + "/screen-failures";
    QDir().mkpath(folder);
    const QString file = folder + "/" + name + ".png";
    const QImage shot = x.Shot();
    if (shot.isNull() || !shot.save(file))
        return "no screenshot could be written";
    return "screenshot: " + file.toStdString();
}

} // namespace screentest
